// The migration tool's window on small account sets written by the test, offscreen: the
// path typed into the edit and the start button clicked, the message the user sees, what
// the log holds and what data.lmr holds afterwards.

#include "AWMainDlg.h"
#include "AccountSetReplacement.h"
#include "ProgramFolderFixture.h"
#include "QtTestApplication.h"
#include "ScriptFixture.h"
#include "ProgramFolder.h"
#include "UpdateTestSupport.h"
#include "UpgradeHandOff.h"
#include "smallui/MsgBoxDlg.h"
#include "smallui/SkinEdit.h"
#include "smallui/SkinLabel.h"

#include <QLocalServer>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

using namespace lumaro_update;
namespace fs = std::filesystem;

namespace {

// The logger keeps the program folder it found when the library loaded.
const std::string g_logFolder = std::getenv("LUMARO_HOME") ? std::getenv("LUMARO_HOME") : "";

// Joins the raw bytes of the three log files. The logs outlive a single test, so callers look for
// a message in them or compare sizes before and after a step.
std::string ReadLogs() {
    std::string all;
    for (const char* name : {"log1.txt", "log2.txt", "log3.txt"}) {
        all += ReadBytes(fs::path(g_logFolder) / name);
    }
    return all;
}

// The log files hold UTF-16 little-endian text.
std::string Utf16Bytes(const CString& text) {
    std::string bytes;
    for (char16_t ch : text.str()) {
        // Low byte first, to match the files: the digit 2 becomes 0x32 0x00, and U+5347 becomes
        // 0x47 0x53. ReadLogs returns bytes, so a message must be converted this way before it can
        // be found there.
        bytes += static_cast<char>(ch & 0xFF);
        bytes += static_cast<char>(ch >> 8);
    }
    return bytes;
}

// WriteCatalogueFiles and CatalogueFilesLeft both work from this list, so a count of 3 means the
// catalogue was left alone and 0 that it was removed.
const char* const kCatalogueFiles[] = {"appstoreUser.xml", "appstoreUser_new.xml",
                                       "appstoreInfo.xml"};

// Gives each test a program folder that is also the installation folder, with a current data.lmr,
// one update script, the catalogue files and an open dialog. Tests type a path, click start, then
// compare the recorded message, the logs and data.lmr with the state SetUp left.
class UpdateDialogTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        EnsureTestApplication();
        ProgramFolderTest::SetUp();
        SetInstallFolder(CString(m_folder.str()));
        m_data = (m_folder.path() / "data.lmr").string();
        WriteStandInMainProgram(m_folder.path());
        WriteAccountSet(m_data, u"2.1.0.5", u"零售");
        // The account set the user has now, with a row of its own.
        CppSQLite3DB db;
        db.open(CString::FromUtf8(m_data));
        db.execDML(u"INSERT INTO Goods (Name) VALUES ('现有货品')");
        db.close();
        // Taken after the connection is closed, so the bytes are the finished file. Tests of
        // refusals and failures compare data.lmr with them.
        m_before = ReadBytes(m_data);
        fs::create_directories(m_folder.path() / "scripts");
        WriteUpdateScript((m_folder.path() / "scripts" / "2.0.8.1.0.sql").string(),
                          {u"CREATE TABLE Migrated (x)", u"INSERT INTO Migrated VALUES (1)"});
        WriteCatalogueFiles();
        // A real message box would block the click that opened it. The hook records the request
        // and answers 2, the result of the OK button in button set 0.
        m_previousHook = smallui::SetMsgBoxHook([this](const smallui::MsgBoxRequest& request) {
            m_boxes.push_back(request);
            return 2;
        });
        m_dlg = std::make_unique<CAWMainDlg>();
        m_dlg->OnInitDialog();
        m_dlg->show();
    }

    void TearDown() override {
        // The dialog goes first, while the hook and the install folder it worked with are still
        // set. The hook captures the fixture, so it must be replaced before the fixture is gone.
        m_dlg.reset();
        smallui::SetMsgBoxHook(m_previousHook);
        SetInstallFolder(CString());
    }

    void WriteCatalogueFiles() {
        fs::create_directories(m_folder.path() / "upgrade");
        for (const char* name : kCatalogueFiles) {
            std::ofstream(m_folder.path() / "upgrade" / name) << "<apps/>";
        }
    }

    int CatalogueFilesLeft() const {
        int left = 0;
        for (const char* name : kCatalogueFiles) {
            left += fs::exists(m_folder.path() / "upgrade" / name) ? 1 : 0;
        }
        return left;
    }

    // A data file the user picks, written beside the program folder.
    std::string Chosen(const CString& version, const CString& industry = u"百货") {
        // The path is the same for each call, so a test that picks several files has one chosen.db
        // with changing content.
        const std::string path = (m_folder.path() / "chosen.db").string();
        WriteAccountSet(path, version, industry);
        return path;
    }

    void TypePath(const std::string& path) {
        QWidget* edit = m_dlg->Control(IDC_EDIT_PATH);
        // Typed keys are added to what the edit holds, so a second path in the same test would be
        // appended to the first without this.
        static_cast<smallui::CSkinEdit*>(edit)->SetWindowText(CString());
        QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
        QTest::keyClicks(edit, QString::fromStdString(path));
    }

    void ClickStart() {
        QWidget* start = m_dlg->Control(IDC_BTN_START);
        // The click is handled before mouseClick returns, so callers can check the message and the
        // files on the next line.
        QTest::mouseClick(start, Qt::LeftButton, {}, start->rect().center());
    }

    CString LastMessage() const { return m_boxes.empty() ? CString() : m_boxes.back().text; }

    bool NoSafetyCopyLeft() const {
        return !fs::exists(CAccountSetReplacement::SafetyPathOf(m_data));
    }

    std::string m_data;
    std::string m_before;
    std::vector<smallui::MsgBoxRequest> m_boxes;
    smallui::MsgBoxHook m_previousHook;
    // A pointer, so that SetUp can build the dialog after the files and the hook are in place, and
    // TearDown can destroy it before they are reset.
    std::unique_ptr<CAWMainDlg> m_dlg;
};

// A file the tool must turn down: the version and industry written to it, and the full text
// expected both in the box and in the log.
struct RefusalCase {
    const char* title;
    CString version;
    CString industry;
    const char16_t* message;
};

} // namespace

TEST_F(UpdateDialogTest, AnEmptyPathAsksForAFileAndLogsNothing) {
    // The log may already hold entries of earlier tests, so its size is compared before and after
    // the click.
    const std::size_t logged = ReadLogs().size();
    ClickStart();
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, CString(u"请选择要升级的账套！"));
    EXPECT_EQ(m_boxes[0].caption, CString(u"Lumaro"));
    EXPECT_EQ(m_boxes[0].iconKind, 0x60);
    EXPECT_EQ(m_boxes[0].buttonSet, 0);
    EXPECT_EQ(ReadLogs().size(), logged);
    EXPECT_EQ(ReadBytes(m_data), m_before);
    EXPECT_FALSE(m_dlg->Control(IDC_LBL_PROGRESS)->isVisible());
}

TEST_F(UpdateDialogTest, RefusedFilesLeaveTheAccountSetByteForByte) {
    // The first file is refused for its version, whatever its industry. The second has a version
    // that can be migrated and is refused for its industry alone.
    const RefusalCase cases[] = {
        {"the tool's own version", u"2.0.9.0", u"百货", u"您的程序版本2.0.9.0,暂时不支持升级!"},
        {"apparel data of 2.0.8.0", u"2.0.8.0", u"服装鞋帽",
         u"单据使用了服装行业特性并已发生业务的Qutavo数据文件不可迁移至Lumaro，"
         u"请选择没有使用服装行业特性的数据进行迁移！"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.title);
        // Each case expects exactly one box, so those of the case before are dropped.
        m_boxes.clear();
        TypePath(Chosen(c.version, c.industry));
        ClickStart();
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(LastMessage(), CString(c.message));
        EXPECT_NE(ReadLogs().find(Utf16Bytes(c.message)), std::string::npos);
        EXPECT_EQ(ReadBytes(m_data), m_before);
        EXPECT_TRUE(NoSafetyCopyLeft());
        // A refusal keeps the main program's catalogue.
        EXPECT_EQ(CatalogueFilesLeft(), 3);
    }
}

TEST_F(UpdateDialogTest, ANewerFileIsTakenOverWithoutMigration) {
    // Newer than the tool, or a version too short to compare.
    const char16_t* versions[] = {u"3.0.0.0", u"2.0.9.1", u"2.0"};
    for (const char16_t* version : versions) {
        SCOPED_TRACE(CString(version).ToUtf8());
        // A file taken over removes the catalogue, so it is written again for each version;
        // otherwise the count of 0 below would prove nothing after the first pass.
        WriteCatalogueFiles();
        TypePath(Chosen(version));
        ClickStart();
        EXPECT_EQ(LastMessage(), CString(u"已经是最新版本，不用升级!"));
        // The version is kept as it was in the chosen file, 2.0 included, and is not raised to
        // 2.0.9.0.
        EXPECT_EQ(QueryText(m_data, u"SELECT Version FROM SystemInfo"), CString(version).ToUtf8());
        EXPECT_TRUE(
            QueryText(m_data, u"SELECT name FROM sqlite_master WHERE name='Migrated'").empty());
        EXPECT_TRUE(NoSafetyCopyLeft());
        EXPECT_EQ(CatalogueFilesLeft(), 0);
    }
}

TEST_F(UpdateDialogTest, AnOlderFileOfAnotherIndustryIsMigrated) {
    // The industry begins with the refused name but is longer, so this passes only if the whole
    // text is compared and not its start.
    TypePath(Chosen(u"2.0.8.0", u"服装鞋帽以外"));
    ClickStart();
    EXPECT_EQ(LastMessage(), CString(u"升级成功!"));
    EXPECT_NE(ReadLogs().find(Utf16Bytes(u"升级成功!")), std::string::npos);
    EXPECT_EQ(QueryText(m_data, u"SELECT Version FROM SystemInfo"), "2.0.9.0");
    EXPECT_EQ(QueryText(m_data, u"SELECT x FROM Migrated"), "1");
    EXPECT_EQ(QueryText(m_data, u"SELECT Name FROM Goods"), "旧货品");
    EXPECT_EQ(CatalogueFilesLeft(), 0);
    EXPECT_TRUE(NoSafetyCopyLeft());
    // The progress label is hidden again after the run but keeps its last value, so 100 can still
    // be read from it.
    EXPECT_FALSE(m_dlg->Control(IDC_LBL_PROGRESS)->isVisible());
    EXPECT_EQ(static_cast<smallui::CSkinLabel*>(m_dlg->Control(IDC_LBL_PROGRESS))->GetProgress(),
              100);
}

TEST_F(UpdateDialogTest, FailuresReportAnErrorAndPutTheAccountSetBack) {
    struct Case {
        const char* title;
        // Builds the file when its turn comes. Some cases also change the program folder, by
        // adding a failing script or removing LumaroMain, and doing that up front would break the
        // cases before them.
        std::function<std::string()> chosen;
        const char* reasonPart;
    };
    const Case cases[] = {
        {"a file that is no database",
         [this] {
             const std::string path = (m_folder.path() / "text.bak").string();
             // An SQLite file starts with a fixed header text, which 4096 times x does not have.
             // The temporary stream closes at the end of the statement, so the file is complete
             // when the path is returned.
             std::ofstream(path) << std::string(4096, 'x');
             return path;
         },
         "文件不是有效的数据库"},
        {"a file without SystemInfo",
         [this] {
             const std::string path = (m_folder.path() / "other.db").string();
             fs::remove(path);
             CppSQLite3DB db;
             db.open(CString::FromUtf8(path));
             db.execDML(u"CREATE TABLE t (x)");
             db.close();
             return path;
         },
         "缺少数据表"},
        {"a file that is not there", [this] { return (m_folder.path() / "missing.db").string(); },
         "missing.db"},
        {"a folder",
         [this] {
             fs::create_directories(m_folder.path() / "folder.db");
             return (m_folder.path() / "folder.db").string();
         },
         "folder.db"},
        {"a script statement that fails",
         [this] {
             // The first statement succeeds and the second names a table that does not exist, so
             // the script stops halfway. The byte comparison below then shows that the half-done
             // work does not stay in data.lmr.
             WriteUpdateScript(
                 (m_folder.path() / "scripts" / "2.0.8.2.0.sql").string(),
                 {u"INSERT INTO Goods (Name) VALUES ('迁移中')", u"INSERT INTO nosuch VALUES (1)"});
             return Chosen(u"2.0.8.0");
         },
         "迁移脚本2.0.8.2.0.sql执行失败"},
        {"a SystemInfo without a row to take the version",
         [this] {
             const std::string path = (m_folder.path() / "norow.db").string();
             WriteAccountSet(path, u"", u"", false);
             return path;
         },
         "SystemInfo"},
        {"no main program version to store",
         [this] {
             fs::remove(m_folder.path() / "LumaroMain");
             return Chosen(u"2.0.8.0");
         },
         "LumaroMain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        m_boxes.clear();
        // Unlike a refusal, a failure also removes the catalogue, so each case needs a new one for
        // its count of 0.
        WriteCatalogueFiles();
        TypePath(c.chosen());
        ClickStart();
        ASSERT_EQ(m_boxes.size(), 1u);
        const std::string shown = LastMessage().ToUtf8();
        // rfind with position 0 can match at the start only, so this tests that the message begins
        // with Error:.
        EXPECT_EQ(shown.rfind("Error:", 0), 0u) << shown;
        EXPECT_NE(shown.find(c.reasonPart), std::string::npos) << shown;
        EXPECT_NE(ReadLogs().find(Utf16Bytes(LastMessage())), std::string::npos);
        EXPECT_EQ(ReadBytes(m_data), m_before);
        EXPECT_TRUE(NoSafetyCopyLeft());
        EXPECT_EQ(CatalogueFilesLeft(), 0);
        // Undoes what a case may have changed in the program folder: the failing script is
        // removed, which does nothing if there is none, and the main program is written again.
        // Left in place, either change would make the next cases fail for the wrong reason.
        fs::remove_all(m_folder.path() / "scripts" / "2.0.8.2.0.sql");
        WriteStandInMainProgram(m_folder.path());
    }
}

// Three runs in one dialog over the same path: a refusal, a migration and a plain takeover. Each
// must go by the current content of chosen.db and keep nothing from the run before.
TEST_F(UpdateDialogTest, ASecondAttemptWorksOnTheNewFile) {
    TypePath(Chosen(u"2.0.9.0"));
    ClickStart();
    ASSERT_EQ(LastMessage(), CString(u"您的程序版本2.0.9.0,暂时不支持升级!"));
    TypePath(Chosen(u"2.0.8.0"));
    ClickStart();
    EXPECT_EQ(LastMessage(), CString(u"升级成功!"));
    EXPECT_EQ(QueryText(m_data, u"SELECT Version FROM SystemInfo"), "2.0.9.0");
    // And once more over the account set the second attempt left.
    TypePath(Chosen(u"3.0.0.0"));
    ClickStart();
    EXPECT_EQ(LastMessage(), CString(u"已经是最新版本，不用升级!"));
    EXPECT_EQ(QueryText(m_data, u"SELECT Version FROM SystemInfo"), "3.0.0.0");
    EXPECT_TRUE(m_dlg->IsConnectionOpen());
}

TEST_F(UpdateDialogTest, ARunningMainProgramIsRefusedBeforeAnythingIsCopied) {
    QLocalServer standIn;
    // The name is derived from the program folder, so listening on it makes the tool see a main
    // program running on this very folder.
    const QString name =
        QString::fromStdString(upgrade_handoff::MainInstanceName(GetProgramFolder().ToUtf8()));
    // On Unix a socket file left by a crashed run would make listen fail, so it is removed first.
    QLocalServer::removeServer(name);
    ASSERT_TRUE(standIn.listen(name));
    TypePath(Chosen(u"2.0.8.0"));
    ClickStart();
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(LastMessage().ToUtf8().rfind("Error:", 0), 0u);
    EXPECT_NE(LastMessage().Find(u"主程序正在运行"), -1);
    EXPECT_EQ(ReadBytes(m_data), m_before);
    EXPECT_EQ(CatalogueFilesLeft(), 3);
    standIn.close();
    // The path is still in the edit, so with the server closed a second click is enough to migrate
    // the file.
    ClickStart();
    EXPECT_EQ(LastMessage(), CString(u"升级成功!"));
}

TEST_F(UpdateDialogTest, BrowseWritesThePickedPathWithTheQutavoFilter) {
    CString filter;
    // The replaced picker opens no file dialog; it returns a path and keeps the filter it was
    // given. It writes to a local variable, so the previous picker is put back right after the
    // click.
    const auto previous = CAWMainDlg::SetFilePicker([&](QWidget*, const CString& given) {
        filter = given;
        return CString(u"/home/shop/店铺.bak");
    });
    QWidget* browse = m_dlg->Control(IDC_BTN_BROWSE);
    QTest::mouseClick(browse, Qt::LeftButton, {}, browse->rect().center());
    CAWMainDlg::SetFilePicker(previous);
    EXPECT_EQ(m_dlg->GetPath(), CString(u"/home/shop/店铺.bak"));
    // Position 0 means that the filter text begins with the Qutavo entry.
    EXPECT_EQ(filter.Find(u"Qutavo数据文件(*.bak;*.db)"), 0);
}

TEST_F(UpdateDialogTest, CancelClosesTheWindowAndTheConnection) {
    TypePath(Chosen(u"3.0.0.0"));
    ClickStart();
    // A takeover leaves the connection open. Checking this first gives the closed state after the
    // cancel click its meaning.
    ASSERT_TRUE(m_dlg->IsConnectionOpen());
    QWidget* cancel = m_dlg->Control(IDC_BTN_CANCEL);
    QTest::mouseClick(cancel, Qt::LeftButton, {}, cancel->rect().center());
    EXPECT_FALSE(m_dlg->IsConnectionOpen());
    EXPECT_FALSE(m_dlg->isVisible());
}

TEST_F(UpdateDialogTest, EnterAndEscEndTheTool) {
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(key);
        // Each key gets a dialog of its own, since the first key already closes the window. The
        // key goes to the dialog itself and not to the edit.
        CAWMainDlg dlg;
        dlg.OnInitDialog();
        dlg.show();
        QTest::keyClick(&dlg, key);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_FALSE(dlg.IsConnectionOpen());
    }
}
