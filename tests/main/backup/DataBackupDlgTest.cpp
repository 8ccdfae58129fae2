// The backup half of the local backup page: the name and folder rules, the overwrite
// question, a backup taken while another connection writes, and a target that cannot be
// written.

#include "AccountSetBackup.h"
#include "BackupTestSupport.h"
#include "ControlId.h"

#include <QLabel>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <regex>
#include <thread>

namespace {

using BackupPage = BackupPageTest;

// The rows share m_target and run in order: the first one creates x.lmr.txt, which a later row
// uses as if it were a folder. Moving that row up would make it test a missing folder instead.
TEST_F(BackupPage, NamesAndFoldersAreCheckedBeforeAnythingIsWritten) {
    struct Case {
        const char* name;
        std::string path;
        std::string balloon; // "" when the backup is made
    };
    const std::string folder = m_target.path().string();
    const std::vector<Case> cases = {
        {"an extension anywhere in the name", folder + "/x.lmr.txt", ""},
        {"plain .bak", folder + "/data_20240301120000.bak", ""},
        {".db", folder + "/shop.db", ""},
        {"no backup extension", folder + "/x.txt",
         "请输入正确的文件名称(以.lmr或.bak后轰名结尾)！"},
        {"upper case is not the extension", folder + "/x.LMR",
         "请输入正确的文件名称(以.lmr或.bak后轰名结尾)！"},
        {"missing folder", folder + "/missing/x.lmr", "您选择的数据备份路径不存在！"},
        {"a file as the folder", folder + "/x.lmr.txt/y.lmr", "您选择的数据备份路径不存在！"},
        {"no folder at all", "x.lmr", "您选择的数据备份路径不存在！"},
        {"empty", "", "请输入或选择数据备份的路径！"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // The recorder keeps its tips, so without this a row that shows none would read the
        // balloon of the row before.
        m_tips.Clear();
        SetBackupField(row.path);
        // Boxes pile up over the rows, so each row is judged by the growth of the list.
        const std::size_t boxesBefore = m_boxes.Calls().size();
        m_page->OnStartBackup();
        if (row.balloon.empty()) {
            EXPECT_EQ(LastTip(), "");
            EXPECT_TRUE(std::filesystem::is_regular_file(row.path));
            CString error;
            EXPECT_TRUE(CAccountSetBackup::CheckIntegrity(Text(row.path), error)) << error.ToUtf8();
            // Exactly one box means success without an overwrite question, as each accepted name
            // is new in the folder. ASSERT stops here before back() could return the box of an
            // earlier row.
            ASSERT_EQ(m_boxes.Calls().size(), boxesBefore + 1);
            EXPECT_EQ(m_boxes.Calls().back().iconKind, MSGBOX_ICON_SUCCESS);
        } else {
            EXPECT_EQ(LastTip(), row.balloon);
            EXPECT_EQ(m_boxes.Calls().size(), boxesBefore);
        }
    }
    // Only the three accepted backups were written.
    EXPECT_EQ(Files(m_target.path()),
              (std::vector<std::string>{"data_20240301120000.bak", "shop.db", "x.lmr.txt"}));
}

TEST_F(BackupPage, NoToTheOverwriteQuestionLeavesEveryFile) {
    // The old content is plain text, not a database. Finding it again shows that the file was left
    // alone, and a passed integrity check later shows that it was replaced.
    m_target.write("data.bak", "an older backup");
    SetBackupField(m_target.file("data.bak"));
    // The box has Yes and No buttons, but the scripted results are CANCEL for No and OK for Yes.
    m_boxes.Answer(MSGBOX_RESULT_CANCEL);
    m_page->OnStartBackup();
    ASSERT_EQ(m_boxes.Calls().size(), 1u);
    EXPECT_EQ(m_boxes.Calls()[0].caption, CString(u"备份恢复"));
    EXPECT_EQ(m_boxes.Calls()[0].text, CString(u"该目录下已存在同名备份文件，是否覆盖？"));
    EXPECT_EQ(m_boxes.Calls()[0].iconKind, MSGBOX_ICON_QUESTION);
    EXPECT_EQ(m_boxes.Calls()[0].buttonSet, MSGBOX_BUTTONS_YESNO);
    EXPECT_EQ(m_target.read("data.bak"), "an older backup");
    EXPECT_EQ(Files(m_target.path()), std::vector<std::string>{"data.bak"});
    // The path is remembered only after a backup that was made, so a refused overwrite leaves the
    // key unwritten.
    EXPECT_EQ(Ini(u"DataBackup", u"PATH"), CString(u"<none>"));
    // The connections stayed open throughout.
    EXPECT_GT(m_context.m_db.execScalar(u"select count(*) from SystemInfo"), 0);

    // Yes replaces it with a real backup.
    m_boxes.Answer(MSGBOX_RESULT_OK);
    m_page->OnStartBackup();
    CString error;
    EXPECT_TRUE(CAccountSetBackup::CheckIntegrity(Text(m_target.file("data.bak")), error));
    EXPECT_EQ(Files(m_target.path()), std::vector<std::string>{"data.bak"});
}

// A second connection in its own thread inserts rows into the live file while the page copies it.
// The copy must then be a consistent state from some moment of that writing: intact, with a
// plausible number of rows and no row half written.
TEST_F(BackupPage, ABackupTakenWhileAnotherConnectionWritesIsWholeAndRemembered) {
    m_context.m_db.execDML(u"create table Busy (ID integer primary key, Note text)");
    // Both variables are used by two threads at once, so they are atomic.
    std::atomic<bool> stop{false};
    std::atomic<int> written{0};
    std::thread writer([&] {
        CppSQLite3DB db;
        db.open(Text(m_home.file("data.lmr")));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The writer ends on stop, at 20000 rows or after 20 seconds, whichever comes first.
        while (!stop && written < 20000 && std::chrono::steady_clock::now() < deadline) {
            try {
                db.execDML(u"insert into Busy (Note) values (?)", CString(u"一行数据"));
                // Counted only after the insert has returned, so the count never runs ahead of the
                // rows in the table.
                ++written;
            } catch (const CppSQLite3Exception&) {
                // Busy while the backup reads: the next turn tries again.
            }
        }
    });
    // Waiting for 50 rows makes sure that the writer is at work when the backup starts, and gives
    // the lower bound for the rows checked below.
    while (written < 50) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const std::string path = m_target.file("data_20240301120000.bak");
    SetBackupField(path);
    m_page->OnStartBackup();
    // Read before stop is set, so that rows written after the backup widen the upper bound as
    // little as possible.
    const int writtenAtEnd = written;
    stop = true;
    writer.join();

    CString error;
    ASSERT_TRUE(CAccountSetBackup::CheckIntegrity(Text(path), error)) << error.ToUtf8();
    CppSQLite3DB backup;
    backup.open(Text(path));
    const int rows = backup.execScalar(u"select count(*) from Busy");
    EXPECT_GE(rows, 50);
    EXPECT_LE(rows, writtenAtEnd);
    // Every row was inserted with the same text, so any other text in the copy would be damage.
    EXPECT_EQ(backup.execScalar(u"select count(*) from Busy where Note <> '一行数据'"), 0);
    // The exact list also rules out a journal or temporary copy left beside the backup.
    EXPECT_EQ(Files(m_target.path()), std::vector<std::string>{"data_20240301120000.bak"});

    EXPECT_EQ(Ini(u"DataBackup", u"PATH"), Text(path));
    EXPECT_EQ(Utf8(m_page->RestoreEdit()), path);
    ASSERT_EQ(m_boxes.Calls().size(), 1u);
    EXPECT_EQ(m_boxes.Calls()[0].text, Text("数据已备份至：\n" + path));
    EXPECT_EQ(m_boxes.Calls()[0].iconKind, MSGBOX_ICON_SUCCESS);
    // A page opened later offers the last backup for a restore.
    CDataBackupDlg later(m_context, &m_mainWindow);
    EXPECT_EQ(Utf8(later.RestoreEdit()), path);
    EXPECT_EQ(Utf8(later.BackupEdit()), "");
}

TEST_F(BackupPage, AFolderThatCannotBeWrittenGivesTheFailureTextAndNoFile) {
    std::filesystem::create_directory(m_target.path() / "locked");
    const std::string locked = (m_target.path() / "locked").string();
    // Mode 0555 still lets the folder be listed and entered, so the page's check that the folder
    // exists passes and the failure comes from the writing itself.
    chmod(locked.c_str(), 0555);
    std::string folder = locked;
    if (access(locked.c_str(), W_OK) == 0) {
        // Root writes anywhere on a normal file system; /proc takes no file even from root.
        folder = "/proc";
    }
    SetBackupField(folder + "/data_20240301120000.bak");
    m_page->OnStartBackup();
    ASSERT_EQ(m_boxes.Calls().size(), 1u);
    EXPECT_EQ(m_boxes.Calls()[0].caption, CString(u"备份恢复"));
    EXPECT_EQ(m_boxes.Calls()[0].text, CString(u"数据备份失败，请确认备份路径！"));
    EXPECT_EQ(m_boxes.Calls()[0].iconKind, MSGBOX_ICON_WARNING);
    EXPECT_FALSE(std::filesystem::exists(folder + "/data_20240301120000.bak"));
    EXPECT_TRUE(Files(locked).empty());
    EXPECT_EQ(Ini(u"DataBackup", u"PATH"), CString(u"<none>"));
    EXPECT_EQ(Utf8(m_page->RestoreEdit()), "");
    chmod(locked.c_str(), 0755);
}

// The hints read whole, and the advice names no Windows drive.
TEST_F(BackupPage, TheHintsAreWholeAndNameNoWindowsDrive) {
    const char* const expected[] = {
        "请先点击\"浏览\"按钮，选择数据储存位置,再点击\"开始备份\"按钮",
        "建议：不要备份到主文件夹所在的磁盘，以免数据丢失",
        "请先点击\"打开\"按钮，选择备份文件,再点击\"开始恢复\"按钮",
        "提示：数据恢复将覆盖当前数据",
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // The four labels have consecutive control ids in the order of the expected texts: i = 2
        // looks up 1753, the first hint of the restore half.
        auto* hint = qobject_cast<QLabel*>(FindDlgItem(m_page.get(), 1751 + i));
        ASSERT_NE(nullptr, hint);
        EXPECT_EQ(hint->text().toStdString(), expected[i]);
        EXPECT_FALSE(hint->text().contains(QStringLiteral("C盘")));
        // The label must be at least as wide as its text in its own font, otherwise the end of the
        // hint would be cut off.
        EXPECT_GE(hint->width(), hint->fontMetrics().horizontalAdvance(hint->text()));
    }
}

TEST_F(BackupPage, BrowsePutsATimeStampedNameOfThePickedFolderIntoTheField) {
    m_pickedFolder = Text(m_target.path().string());
    m_page->OnBrowse();
    ASSERT_EQ(m_folderTitles.size(), 1u);
    EXPECT_EQ(m_folderTitles[0], CString(u"选择备份数据的目录:"));
    const std::string field = Utf8(m_page->BackupEdit());
    // The stamp is fourteen digits, as in data_20240301120000.bak. Only its form is checked, since
    // its value depends on the clock.
    EXPECT_TRUE(
        std::regex_match(field, std::regex(m_target.path().string() + R"(/data_\d{14}\.bak)")))
        << field;
    EXPECT_TRUE(m_page->BackupEdit()->hasSelectedText());

    // An empty folder stands for a cancelled pick: the name already in the field must survive, and
    // the button must be usable again.
    m_pickedFolder.Empty();
    m_page->OnBrowse();
    EXPECT_EQ(Utf8(m_page->BackupEdit()), field);
    EXPECT_TRUE(m_page->BrowseButton()->isEnabled());
}

} // namespace
