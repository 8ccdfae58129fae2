// The restore half of the local backup page: files that are no account set, the version
// check before anything changes, the update scripts of an older backup, the restart after
// a success, and a failure in the middle of the copy.

#include "../db/ScriptFixture.h"
#include "AccountSetBackup.h"
#include "BackupTestSupport.h"
#include "CommonTool.h"

#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Adds the two halves of a restore test. MakeBackup copies the live account set into m_target and
// edits only the copy, so a test decides exactly how the file differs from the live data. Restore
// then feeds a path and the answers to the page and waits for the posted restart, after which the
// test compares dumps, boxes and commands.
class RestorePage : public BackupPageTest {
protected:
    // A backup of the current account set, changed by the statements, at target/name.
    std::string MakeBackup(const std::string& name, const std::vector<CString>& changes) {
        const std::string path = m_target.file(name);
        CString error;
        // EXPECT and not ASSERT, because an ASSERT can only be used in a function that returns
        // void.
        EXPECT_TRUE(CAccountSetBackup::CopyToFile(m_context.m_db, Text(path), error))
            << error.ToUtf8();
        CppSQLite3DB db;
        db.open(Text(path));
        for (const CString& change : changes) {
            db.execDML(change);
        }
        return path;
    }

    // Runs the restore with the confirmation answered OK and further answers scripted.
    void Restore(const std::string& path, std::vector<int> answers = {}) {
        SetRestoreField(path);
        // Answers are given in the order they are queued: the confirmation comes first, then the
        // question about a newer version if there is one.
        m_boxes.Answer(MSGBOX_RESULT_OK);
        for (int answer : answers) {
            m_boxes.Answer(answer);
        }
        m_page->OnStartRestore();
        // The restart command is posted: let it arrive.
        QCoreApplication::processEvents();
    }

    std::vector<CString> Texts() const {
        // Holds every box since the start of the test, not only those of the last restore, so a
        // loop has to cut off the earlier ones itself.
        std::vector<CString> texts;
        for (const MsgBoxRequest& call : m_boxes.Calls()) {
            texts.push_back(call.text);
        }
        return texts;
    }

    // Hidden temporary copies and journals left in the program folder.
    std::vector<std::string> LeftTemporaries() const {
        std::vector<std::string> left;
        for (const std::string& name : Files(m_home.path())) {
            // The finished safety copy data_restore.bak does not match these patterns: it is meant
            // to stay after a successful restore.
            if (name.find(".tmp-") != std::string::npos ||
                name.find("-journal") != std::string::npos) {
                left.push_back(name);
            }
        }
        return left;
    }

    CString Version() {
        return CString(m_context.m_db.execScalarStr(u"select Version from SystemInfo limit 1"));
    }
};

// A row fills either balloon or message. Balloon rows fail on the path or name before the
// confirmation, so no box appears; message rows pass that stage and are refused for their content
// after the user has agreed.
TEST_F(RestorePage, FilesThatAreNoAccountSetAreRefusedAndChangeNothing) {
    struct Case {
        const char* name;
        std::string path;
        std::string balloon; // an input error shown as a balloon
        std::string message; // or the message after the confirmation
    };
    m_target.write("text.bak", "这不是数据库\nplain text\n");
    m_target.write("notes.txt", "x");
    // Both files are valid SQLite databases that lack only the SystemInfo data, so they must be
    // refused for what they hold and not for their format.
    const std::string emptyInfo = MakeBackup("empty.lmr", {u"delete from SystemInfo"});
    const std::string noInfo = MakeBackup("noinfo.db", {u"drop table SystemInfo"});
    const std::vector<Case> cases = {
        {"a text file named .bak", m_target.file("text.bak"), "", "请选择有效备份文件还原数据！"},
        {"an empty SystemInfo", emptyInfo, "", "请选择有效备份文件还原数据！"},
        {"no SystemInfo", noInfo, "", "请选择有效备份文件还原数据！"},
        {"no such file", m_target.file("missing.bak"), "数据文件路径错误", ""},
        {"a folder", m_target.path().string(), "数据文件路径错误", ""},
        {"not a backup name", m_target.file("notes.txt"), "数据文件格式错误！", ""},
    };
    // Taken once for all rows, as none of them may change the account set.
    const std::string before = Dump(m_context.m_db);
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        m_tips.Clear();
        const std::size_t boxesBefore = m_boxes.Calls().size();
        Restore(row.path);
        EXPECT_EQ(LastTip(), row.balloon);
        if (!row.message.empty()) {
            // Two boxes: the confirmation and then the refusal.
            ASSERT_EQ(m_boxes.Calls().size(), boxesBefore + 2);
            EXPECT_EQ(m_boxes.Calls()[boxesBefore].text,
                      CString(u"本次操作将覆盖原来的数据！请确认是否进行恢复数据操作？"));
            // The reason follows on the next line.
            EXPECT_EQ(m_boxes.Calls().back().text.Find(Text(row.message)), 0);
            EXPECT_EQ(m_boxes.Calls().back().iconKind, 64);
        } else {
            EXPECT_EQ(m_boxes.Calls().size(), boxesBefore);
        }
    }
    EXPECT_EQ(Dump(m_context.m_db), before);
    // A refused file must not get as far as leaving a safety copy, sending the restart or marking
    // the tables.
    EXPECT_FALSE(std::filesystem::exists(m_home.file("data_restore.bak")));
    EXPECT_TRUE(m_mainWindow.commands.empty());
    EXPECT_EQ(Ini(u"USERDATA", u"DROPTB"), CString(u"<none>"));
}

// Each row makes a backup with its own version and restores it over an account set that carries
// the program's version. The Marker table exists only in the backup, so finding it in the live
// data proves the restore, while ScriptRan shows whether the update script was run.
TEST_F(RestorePage, VersionsDecideTheQuestionAndTheScripts) {
    const CString program = CCommonTool::GetFileVersion();
    struct Case {
        const char* name;
        CString version;
        std::vector<int> answers; // after the confirmation
        bool asked;
        bool restored;
    };
    const std::vector<Case> cases = {
        {"older: scripts from its version", u"2.0.0.1", {}, false, true},
        {"equal: no question", program, {}, false, true},
        {"newer, cancelled", u"9.0.0.0", {MSGBOX_RESULT_CANCEL}, true, false},
        {"newer, continued", u"9.0.0.0", {MSGBOX_RESULT_OK}, true, true},
    };
    // A script between the old backup and this program: only the older backup runs it.
    std::filesystem::create_directories(m_home.path() / "UpdateScripts");
    WriteUpdateScript(m_home.file("UpdateScripts/2.1.0.0.0.sql"),
                      {u"create table ScriptRan (ID integer)"});
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const std::size_t first = m_boxes.Calls().size();
        // A successful restore hides the page, so it is shown again for the next row.
        m_page->show();
        m_mainWindow.commands.clear();
        // A restore in an earlier row leaves this file, and the cancelled row checks that it is
        // absent.
        std::filesystem::remove(m_home.file("data_restore.bak"));
        // An earlier row may have restored both tables into the live set. MakeBackup copies that
        // set, so its create table Marker would fail on a table already there, and a leftover
        // ScriptRan would look like a script that ran.
        m_context.m_db.execDML(u"drop table if exists Marker");
        m_context.m_db.execDML(u"drop table if exists ScriptRan");
        const std::string path =
            MakeBackup("v.lmr", {u"update SystemInfo set Version='" + row.version + u"'",
                                 u"create table Marker (Name text)",
                                 u"insert into Marker values ('" + row.version + u"')"});
        // Done after the copy was made, so the backup keeps the row's version while the live set
        // gets the program's.
        m_context.m_db.execDML(u"update SystemInfo set Version='" + program + u"'");
        const std::string before = Dump(m_context.m_db);
        Restore(path, row.answers);

        const std::vector<CString> all = Texts();
        // Keeps only the boxes of this row.
        const std::vector<CString> texts(all.begin() + first, all.end());
        CString question;
        question.Format(u"该备份文件的版本(%s)高于本程序的版本(%s)，是否继续恢复？", row.version,
                        program);
        EXPECT_EQ(std::count(texts.begin(), texts.end(), question), row.asked ? 1 : 0);
        if (row.asked) {
            // Box first is the confirmation, so the version question is the one after it.
            EXPECT_EQ(m_boxes.Calls()[first + 1].iconKind, MSGBOX_ICON_WARNING);
            EXPECT_EQ(m_boxes.Calls()[first + 1].buttonSet, MSGBOX_BUTTONS_OKCANCEL);
        }
        if (!row.restored) {
            EXPECT_EQ(Dump(m_context.m_db), before);
            EXPECT_FALSE(std::filesystem::exists(m_home.file("data_restore.bak")));
            EXPECT_TRUE(m_mainWindow.commands.empty());
            continue;
        }
        // The select fails if Marker is missing, so this row count shows that the backup's data is
        // in the live set.
        EXPECT_EQ(m_context.m_db.execScalar(u"select count(*) from Marker"), 1);
        const bool older = row.version == CString(u"2.0.0.1");
        EXPECT_EQ(m_context.m_db.tableExists(u"ScriptRan"), older);
        // The scripts raise an older backup to the program's version. The others keep their own,
        // so the continued newer one still says 9.0.0.0.
        EXPECT_EQ(Version(), older ? program : row.version);
        EXPECT_EQ(texts.back(), CString(u"数据恢复成功！Lumaro会重新启动！"));
        EXPECT_EQ(m_mainWindow.commands, std::vector<WPARAM>{ID_MAIN_RESTART});
    }
}

TEST_F(RestorePage, ASuccessKeepsASafetyCopyMarksTheTablesAndRestarts) {
    const std::string before = Dump(m_context.m_db);
    const std::string path =
        MakeBackup("data_20240301120000.bak", {u"update SystemInfo set CompanyName='恢复的店'"});
    const std::string restored = DumpFile(path);
    // If the two dumps were equal, the comparisons below would pass without any restore.
    ASSERT_NE(restored, before);
    Restore(path);

    EXPECT_EQ(Dump(m_context.m_db), restored);
    // The safety copy holds the data that was replaced, not the data that was restored.
    EXPECT_EQ(DumpFile(m_home.file("data_restore.bak")), before);
    // The mark in the ini file is written only by a successful restore; the tests of refused and
    // failed restores find it unwritten.
    EXPECT_EQ(Ini(u"USERDATA", u"DROPTB"), CString(u"1"));
    EXPECT_FALSE(m_page->isVisible());
    EXPECT_EQ(m_mainWindow.commands, std::vector<WPARAM>{ID_MAIN_RESTART});
    ASSERT_FALSE(m_boxes.Calls().empty());
    EXPECT_EQ(m_boxes.Calls().back().caption, CString(u"提示信息"));
    EXPECT_EQ(m_boxes.Calls().back().iconKind, MSGBOX_ICON_SUCCESS);
    // Another connection of the same file sees the restored data: it is data.lmr itself.
    EXPECT_EQ(DumpFile(m_home.file("data.lmr")), restored);
}

TEST_F(RestorePage, AFailureInTheMiddleOfTheCopyLeavesTheDataAsBefore) {
    // Enough pages for several steps of the copy.
    std::vector<CString> changes = {u"create table Bulk (ID integer primary key, Note text)"};
    for (int i = 0; i < 40; ++i) {
        // Each statement adds 500 rows of 500 digits, so the 40 of them give 20000 rows and about
        // 10 MB of text.
        changes.push_back(u"insert into Bulk (Note) select printf('%0500d', value) from "
                          u"(with recursive n(value) as (select 1 union all select value + 1 "
                          u"from n limit 500) select value from n)");
    }
    const std::string path = MakeBackup("big.lmr", changes);
    // With pages of 4096 bytes the file is larger than two steps of the copy, so the check below
    // stops it while pages are still left to copy.
    ASSERT_GT(std::filesystem::file_size(path),
              std::uintmax_t(2) * CAccountSetBackup::kRestoreStepPages * 4096);
    const std::string before = Dump(m_context.m_db);
    int steps = 0;
    // The first call returns true (1 < 2) and the second false (2 < 2), which breaks off the copy
    // after it has begun. The lambda refers to the local steps, while the page lives until
    // TearDown, so the check must not be called once this body has ended.
    m_page->Service().SetRestoreStepCheck([&steps] { return ++steps < 2; });
    Restore(path);

    // Exactly 2: after the refusal the copy is not tried again.
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(Dump(m_context.m_db), before);
    // Read from the file by its path as well, so that the check covers what is on disk and not
    // only what the page's own connection sees.
    EXPECT_EQ(DumpFile(m_home.file("data.lmr")), before);
    // The safety copy becomes data_restore.bak only with a restore that succeeded.
    EXPECT_FALSE(std::filesystem::exists(m_home.file("data_restore.bak")));
    EXPECT_EQ(LeftTemporaries(), std::vector<std::string>{});
    ASSERT_FALSE(m_boxes.Calls().empty());
    EXPECT_EQ(m_boxes.Calls().back().caption, CString(u"备份恢复"));
    EXPECT_EQ(m_boxes.Calls().back().text, CString(u"数据恢复失败，当前数据未改变！"));
    EXPECT_EQ(m_boxes.Calls().back().iconKind, MSGBOX_ICON_WARNING);
    EXPECT_TRUE(m_mainWindow.commands.empty());
    EXPECT_EQ(Ini(u"USERDATA", u"DROPTB"), CString(u"<none>"));
    // Only a success hides the page; after a failure the user still has it in front of them.
    EXPECT_TRUE(m_page->isVisible());
    CString error;
    EXPECT_TRUE(CAccountSetBackup::CheckIntegrity(Text(m_home.file("data.lmr")), error));
}

// Each row picks one prepared file and states how it must end: refused with a reason, stopped by a
// balloon, cancelled, or restored. The rows share one account set and one safety copy, so both are
// dumped before every row and the result is compared with that state.
TEST_F(RestorePage, HostileFilesAreRefusedOrRestoredAndNothingElseChanges) {
    struct Case {
        const char* name;
        std::string path;
        std::vector<int> answers; // after the confirmation
        std::string reason;       // "" when the file is restored
        std::string balloon;      // an input error shown as a balloon instead
    };
    const std::string whole =
        MakeBackup("whole.lmr", {u"update SystemInfo set CompanyName='整套'"});
    // Half of a whole account set.
    {
        const auto size = std::filesystem::file_size(whole);
        std::filesystem::copy_file(whole, m_target.file("truncated.bak"));
        // The first half keeps the SQLite header, so the file still looks like a database at its
        // start and the damage shows only in a check of its content.
        std::filesystem::resize_file(m_target.file("truncated.bak"), size / 2);
    }
    // A real SQLite header has a zero byte after "SQLite format 3"; here a space follows, so the
    // file only resembles a database.
    m_target.write("text.bak", "SQLite format 3 but no more\n");
    {
        CppSQLite3DB one;
        one.open(Text(m_target.file("one-table.db")));
        // It has a SystemInfo row with a version, so a check of that table alone would let it
        // pass.
        one.execDML(u"create table SystemInfo (Version varchar(30))");
        one.execDML(u"insert into SystemInfo values ('2.1.0.5')");
    }
    const std::string noTable = MakeBackup("no-table.lmr", {u"drop table Stocks"});
    const std::string noColumn =
        MakeBackup("no-column.lmr", {u"alter table Companies drop column Remark"});
    // The new row refers to product 987654, which is not in Products. The insert works only
    // because this connection does not enforce foreign keys, so the broken reference has to be
    // found when the file is checked.
    const std::string danglingKey =
        MakeBackup("dangling.lmr", {u"create table Extra (ID integer, ProductID integer references "
                                    u"Products(ProductID))",
                                    u"insert into Extra values (1, 987654)"});
    // Such a trigger does nothing during the restore, but would empty Products at the next sale
    // bill saved. The file is therefore refused although its data is whole.
    const std::string trigger = MakeBackup(
        "trigger.lmr", {u"create trigger Wipe after insert on SaleBills begin delete from "
                        u"Products; end"});
    const std::string newer = MakeBackup("newer.lmr", {u"update SystemInfo set Version='9.0.0.0'"});
    // A trigger under the name of one that keeps the debt sums, with statements of its own.
    const std::string debtTrigger = MakeBackup(
        "debt-trigger.lmr",
        {u"drop trigger companydebts_salebills_insert",
         u"create trigger companydebts_salebills_insert after insert on SaleBills begin delete "
         u"from Products; end"});
    // A trigger under the name of one that keeps the ledger's names, with statements of its own.
    const std::string namesTrigger = MakeBackup(
        "names-trigger.lmr",
        {u"drop trigger stocknames_update",
         u"create trigger stocknames_update after update of ProductName on Stocks begin delete "
         u"from Products; end"});
    // A backup of the version before the ledger's names.
    const std::string withoutNames = MakeBackup(
        "without-names.lmr", {u"drop trigger stocknames_insert", u"drop trigger stocknames_update",
                              u"drop table StockNames"});
    // A backup of the version before the debt sums.
    std::vector<CString> withoutSums = {u"drop table CompanyDebts"};
    // Three tables and three events give nine triggers, such as companydebts_purbills_delete. They
    // have to be dropped by name, because a trigger goes only with the table it is attached to and
    // not with CompanyDebts.
    for (const char16_t* table : {u"salebills", u"purbills", u"account"}) {
        for (const char16_t* event : {u"insert", u"delete", u"update"}) {
            withoutSums.push_back(u"drop trigger companydebts_" + CString(table) + u"_" + event);
        }
    }
    const std::string older = MakeBackup("older.lmr", withoutSums);
    // An earlier safety copy, picked as the file to restore.
    const std::string safety = m_home.file("data_restore.bak");
    // The file goes exactly where a restore puts its own safety copy, so it exists from the first
    // row on and a refused restore must leave its content alone.
    std::filesystem::copy_file(
        MakeBackup("safety.lmr", {u"update SystemInfo set CompanyName='上次恢复前'"}), safety);
    // Opening a pipe can wait for a process at the other end, so the kind of file has to be found
    // out before any attempt to read it.
    const std::string fifo = m_target.file("pipe.bak");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(m_target.file("folder.bak"));
    // The path and name differ from the live file's, so comparing path texts would miss that a
    // restore would copy the account set onto itself.
    std::filesystem::create_symlink(m_home.file("data.lmr"), m_target.file("live-link.lmr"));
    // The link has an accepted extension, so the name rule passes and the refusal must come from
    // the kind of file behind it.
    std::filesystem::create_symlink("/dev/null", m_target.file("device.bak"));

    // The reasons are parts of the message, and several name the table, column or trigger at
    // fault, so the user learns what is wrong with the file.
    const std::vector<Case> cases = {
        {"truncated", m_target.file("truncated.bak"), {}, "数据库文件已损坏", ""},
        {"not SQLite", m_target.file("text.bak"), {}, "不是有效的数据库", ""},
        {"SQLite with one table", m_target.file("one-table.db"), {}, "缺少数据表", ""},
        {"a table missing", noTable, {}, "缺少数据表 Stocks", ""},
        {"a column missing", noColumn, {}, "数据表 Companies 缺少字段 Remark", ""},
        {"a key to nowhere", danglingKey, {}, "数据表 Extra 的外键", ""},
        {"a trigger of its own", trigger, {}, "含有触发器 Wipe", ""},
        {"a debt trigger of other text",
         debtTrigger,
         {},
         "含有触发器 companydebts_salebills_insert",
         ""},
        {"a names trigger of other text", namesTrigger, {}, "含有触发器 stocknames_update", ""},
        {"a newer version, cancelled", newer, {MSGBOX_RESULT_CANCEL}, "", ""},
        {"the live file", m_home.file("data.lmr"), {}, "正在使用的账套", ""},
        {"a link to the live file", m_target.file("live-link.lmr"), {}, "正在使用的账套", ""},
        {"a FIFO", fifo, {}, "不是普通文件", ""},
        {"a device", m_target.file("device.bak"), {}, "不是普通文件", ""},
        {"a folder", m_target.file("folder.bak"), {}, "", "数据文件路径错误"},
        {"the safety copy itself", safety, {}, "", ""},
        {"a backup without the debt sums", older, {}, "", ""},
        {"a backup without the ledger's names", withoutNames, {}, "", ""},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        m_page->show();
        m_tips.Clear();
        m_mainWindow.commands.clear();
        const std::string before = Dump(m_context.m_db);
        const std::string safetyBefore =
            std::filesystem::exists(safety) ? DumpFile(safety) : std::string();
        // An empty reason alone does not mean a restore: the cancelled newer version has none
        // either. A row restores only if it also has no balloon and no further answer.
        const bool restores = row.reason.empty() && row.balloon.empty() && row.answers.empty();
        // Dumped before the restore, because picking the safety copy itself replaces that file on
        // the way; a later dump would show the data that was just overwritten.
        const std::string expected = restores ? DumpFile(row.path) : before;
        const std::size_t first = m_boxes.Calls().size();
        Restore(row.path, row.answers);

        EXPECT_EQ(LastTip(), row.balloon);
        if (!row.reason.empty()) {
            ASSERT_GT(m_boxes.Calls().size(), first);
            const CString text = m_boxes.Calls().back().text;
            // The message opens with the fixed sentence and a line break; the reason is then
            // looked for anywhere in the text.
            EXPECT_EQ(text.Find(u"请选择有效备份文件还原数据！\n"), 0) << text.ToUtf8();
            EXPECT_GE(text.Find(Text(row.reason)), 0) << text.ToUtf8();
        }
        // For the backups without the debt sums or the ledger's names this also means that the
        // restore brings back the data just as it is in the file, without adding the absent
        // tables.
        EXPECT_EQ(Dump(m_context.m_db), expected);
        EXPECT_EQ(DumpFile(m_home.file("data.lmr")), expected);
        CString error;
        EXPECT_TRUE(CAccountSetBackup::CheckIntegrity(Text(m_home.file("data.lmr")), error))
            << error.ToUtf8();
        EXPECT_EQ(LeftTemporaries(), std::vector<std::string>{});
        if (restores) {
            // The data it replaced is the new safety copy, also when it was picked itself.
            EXPECT_EQ(DumpFile(safety), before);
            EXPECT_EQ(m_mainWindow.commands, std::vector<WPARAM>{ID_MAIN_RESTART});
        } else {
            // A refused or cancelled restore must leave the earlier safety copy as it was, since
            // it may be the user's only way back.
            EXPECT_EQ(std::filesystem::exists(safety) ? DumpFile(safety) : std::string(),
                      safetyBefore);
            EXPECT_TRUE(m_mainWindow.commands.empty());
        }
    }
}

} // namespace
