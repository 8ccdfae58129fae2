// The migration tool's window offered hostile and damaged data files: each is refused with
// its reason in Chinese while data.lmr stays byte for byte and row for row as it was, the
// chosen file is never written, and the tool goes on working. A file's rollback journal or
// write-ahead log is brought in on a private copy.

#include "AWMainDlg.h"
#include "AccountSetReplacement.h"
#include "DatabaseDump.h"
#include "ProgramFolderFixture.h"
#include "QtTestApplication.h"
#include "ScriptFixture.h"
#include "ProgramFolder.h"
#include "UpdateTestSupport.h"
#include "smallui/MsgBoxDlg.h"
#include "smallui/SkinEdit.h"

#include <QTest>

#include <sqlite3.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

using namespace lumaro_update;
namespace fs = std::filesystem;

namespace {

// Opens a connection of its own and closes it again, so the statements are committed and the file
// is released before the tool or another helper reads it. A failed statement is reported with its
// text and the next one still runs.
void Exec(const std::string& path, const std::vector<const char*>& statements) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    for (const char* sql : statements) {
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK)
            << sql << ": " << (message != nullptr ? message : "");
        // sqlite3_exec allocates the message, so it is freed here; after a success it is null,
        // which sqlite3_free accepts.
        sqlite3_free(message);
    }
    sqlite3_close(db);
}

int PageSize(const std::string& path) {
    return std::stoi(QueryText(path, u"PRAGMA page_size"));
}

// Overwrites one page of the file with a pattern.
void OverwritePage(const std::string& path, int page, char pattern) {
    // The size is read before the file is opened for writing, since afterwards the damaged page
    // may keep SQLite from answering.
    const int size = PageSize(path);
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    // SQLite numbers pages from 1: with pages of 4096 bytes, page 5 starts at byte 16384. The cast
    // comes before the multiplication so that the offset is computed in the wide type.
    file.seekp(static_cast<std::streamoff>(page - 1) * size);
    file << std::string(static_cast<std::size_t>(size), pattern);
}

// The page where the table's tree begins. Damage there hits the table's content, while page 1 with
// the file header and the schema stays readable.
int RootPage(const std::string& path, const char* name) {
    return std::stoi(QueryText(path, u"SELECT rootpage FROM sqlite_master WHERE name='" +
                                         CString::FromUtf8(name) + u"'"));
}

// Looks in the folder TMPDIR names, which SetUp points into the test's own folder, so other
// programs' temporary folders are not counted.
int TemporaryFoldersLeft() {
    int left = 0;
    for (const auto& entry : fs::directory_iterator(fs::temp_directory_path())) {
        left += entry.path().filename().string().rfind("lumaro-update-", 0) == 0 ? 1 : 0;
    }
    return left;
}

// Texts of SQLite that must never reach the user.
const char* const kEnglishTexts[] = {"database",    "malformed",  "no such",
                                     "file is not", "constraint", "disk"};

// Holds one open migration window over a known data.lmr. SetUp takes the bytes and the dump of
// that file before the window exists, Migrate works the window like a user, and
// ExpectAccountSetUntouched compares against the two snapshots. The environment variable, the
// install folder and the message box hook are global to the process, so TearDown puts them back.
class MigrationHostileFileTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        EnsureTestApplication();
        ProgramFolderTest::SetUp();
        // The tool's private copies go to a temporary folder of this test alone (the
        // template of the account sets stays in the usual one for the whole program).
        NewAccountSetTemplate();
        // Copied into a string before setenv, which may invalidate the pointer getenv returned. An
        // unset variable is kept as empty text, and TearDown then unsets it again.
        m_previousTemp = std::getenv("TMPDIR") != nullptr ? std::getenv("TMPDIR") : "";
        // The folder has to exist before TMPDIR names it, because temp_directory_path fails on a
        // path that is no directory.
        fs::create_directories(m_folder.path() / "tmp");
        setenv("TMPDIR", (m_folder.path() / "tmp").c_str(), 1);
        SetInstallFolder(CString(m_folder.str()));
        WriteStandInMainProgram(m_folder.path());
        m_data = (m_folder.path() / "data.lmr").string();
        WriteAccountSet(m_data, u"2.1.0.5");
        Exec(m_data, {"INSERT INTO Goods (Name) VALUES ('现有货品')"});
        // Both snapshots are taken after the extra Goods row is in. They complement each other:
        // the bytes show any write to the file, the dump shows the rows themselves.
        m_before = ReadBytes(m_data);
        m_beforeDump = DumpDatabaseFile(m_data);
        // The hook captures this and has to be in place before the window is built, so that a box
        // shown during OnInitDialog would be recorded as well.
        m_previousHook = smallui::SetMsgBoxHook([this](const smallui::MsgBoxRequest& request) {
            m_boxes.push_back(request);
            return 2;
        });
        m_dlg = std::make_unique<CAWMainDlg>();
        m_dlg->OnInitDialog();
        m_dlg->show();
    }

    void TearDown() override {
        // The window goes first, while the hook and the folders it works with are still in force.
        m_dlg.reset();
        smallui::SetMsgBoxHook(m_previousHook);
        SetInstallFolder(CString());
        if (m_previousTemp.empty()) {
            unsetenv("TMPDIR");
        } else {
            setenv("TMPDIR", m_previousTemp.c_str(), 1);
        }
    }

    // An older account set of another industry with sale lines, as the user would pick it.
    std::string Chosen(const std::string& name = "chosen.db") {
        // Gives the two sale lines that later checks look for in data.lmr: a successful migration
        // must leave 茶壶 and 茶杯 there.
        const std::string path = (m_folder.path() / name).string();
        WriteAccountSet(path, u"2.0.8.0", u"百货");
        Exec(path,
             {"INSERT INTO SaleBillItems (SaleID, ProductID, BillCode, ProductCode, ProductName) "
              "VALUES (1, 1, 'XS-1', 'P1', '茶壶')",
              "INSERT INTO SaleBillItems (SaleID, ProductID, BillCode, ProductCode, ProductName) "
              "VALUES (1, 2, 'XS-1', 'P2', '茶杯')"});
        return path;
    }

    void Migrate(const std::string& path) {
        // Boxes of an earlier run are dropped, so the count and the last text belong to this run
        // alone.
        m_boxes.clear();
        QWidget* edit = m_dlg->Control(IDC_EDIT_PATH);
        // Without clearing, the keys typed below would be added to the path left by the run
        // before.
        static_cast<smallui::CSkinEdit*>(edit)->SetWindowText(CString());
        QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
        QTest::keyClicks(edit, QString::fromStdString(path));
        QWidget* start = m_dlg->Control(IDC_BTN_START);
        // QTest delivers the click directly to the widget, so the callers look at the recorded
        // boxes as soon as this returns.
        QTest::mouseClick(start, Qt::LeftButton, {}, start->rect().center());
    }

    // Empty when no box was shown, so a comparison fails with a readable message instead of
    // reading past the vector.
    std::string Shown() const { return m_boxes.empty() ? "" : m_boxes.back().text.ToUtf8(); }

    void ExpectAccountSetUntouched() {
        // Compared inside EXPECT_TRUE so that a difference does not print two whole database
        // files.
        EXPECT_TRUE(ReadBytes(m_data) == m_before);
        EXPECT_TRUE(DumpDatabaseFile(m_data) == m_beforeDump);
        EXPECT_FALSE(fs::exists(CAccountSetReplacement::SafetyPathOf(m_data)));
        // A rollback journal or log left beside the file would be applied by SQLite at the next
        // opening, so equal bytes alone would not prove the account set unchanged.
        EXPECT_FALSE(fs::exists(m_data + "-journal"));
        EXPECT_FALSE(fs::exists(m_data + "-wal"));
    }

    std::string m_previousTemp;
    std::string m_data;
    std::string m_before;
    std::string m_beforeDump;
    std::vector<smallui::MsgBoxRequest> m_boxes;
    smallui::MsgBoxHook m_previousHook;
    std::unique_ptr<CAWMainDlg> m_dlg;
};

// The file is made by a function that runs only when its turn comes. Most cases use the same name
// chosen.db, and building them all at once would leave just the last one.
struct HostileCase {
    const char* title;
    // Writes the file and returns its path.
    std::function<std::string()> make;
    // Only a part of the message, such as the name of the trigger or table, so the wording around
    // it may change.
    const char* reasonPart;
};

} // namespace

TEST_F(MigrationHostileFileTest, HostileFilesAreRefusedAndTheAccountSetStaysAsItWas) {
    const HostileCase cases[] = {
        {"a trigger on SystemInfo that empties the sale lines",
         [this] {
             const std::string path = Chosen();
             // Any update of SystemInfo would silently empty the sale lines, with no SQL error to
             // notice. The refusal must therefore come from the schema itself and name the
             // trigger.
             Exec(path, {"CREATE TRIGGER wipe AFTER UPDATE ON SystemInfo BEGIN "
                         "DELETE FROM SaleBillItems; END"});
             return path;
         },
         "触发器 wipe"},
        {"a trigger on a bill table",
         [this] {
             const std::string path = Chosen();
             Exec(path, {"CREATE TRIGGER keep AFTER INSERT ON SaleBills BEGIN "
                         "UPDATE Products SET ProductName = ''; END"});
             return path;
         },
         "触发器 keep"},
        {"an overwritten page of a table",
         [this] {
             const std::string path = Chosen();
             // No SQLite tree page begins with the byte 0x55, so the table cannot be read although
             // the file still opens.
             OverwritePage(path, RootPage(path, "SaleBillItems"), '\x55');
             return path;
         },
         "数据库文件已损坏"},
        {"a damaged index",
         [this] {
             const std::string path = Chosen();
             // The index now claims an order its entries do not have.
             Exec(path, {"CREATE INDEX goods_name ON Goods (Name)",
                         "INSERT INTO Goods (Name) VALUES ('乙'), ('甲'), ('丙')",
                         "PRAGMA writable_schema = ON",
                         "UPDATE sqlite_master SET sql = 'CREATE INDEX goods_name ON Goods "
                         "(Name DESC)' WHERE name = 'goods_name'"});
             return path;
         },
         "数据库文件已损坏"},
        {"the first half of an account set",
         [this] {
             const std::string path = Chosen();
             // The header in the first page still states the full number of pages, of which half
             // are now gone.
             fs::resize_file(path, fs::file_size(path) / 2);
             return path;
         },
         "数据库文件已损坏"},
        {"a table of the account set missing",
         [this] {
             const std::string path = Chosen();
             // The file remains a sound database, so only a comparison with the expected schema
             // can tell that it is not a complete account set.
             Exec(path, {"DROP TABLE Stocks"});
             return path;
         },
         "缺少数据表 Stocks"},
        {"a column of the account set missing",
         [this] {
             const std::string path = Chosen();
             Exec(path, {"ALTER TABLE Companies DROP COLUMN Fax"});
             return path;
         },
         "数据表 Companies 缺少字段 Fax"},
        {"a table of the account set replaced by a view",
         [this] {
             const std::string path = Chosen();
             // The name Warehouse still exists in the schema, so looking for the name without its
             // kind would accept this file.
             Exec(path,
                  {"DROP TABLE Warehouse", "CREATE VIEW Warehouse AS SELECT 1 AS WarehouseID"});
             return path;
         },
         "Warehouse"},
        {"rows whose parent is missing",
         [this] {
             const std::string path = Chosen();
             // SQLite enforces foreign keys only on connections that ask for it, so the child row
             // 5 is stored although Parent is empty. It takes an explicit check to find it.
             Exec(path, {"CREATE TABLE Parent (id INTEGER PRIMARY KEY)",
                         "CREATE TABLE Child (parent INTEGER REFERENCES Parent (id))",
                         "INSERT INTO Child VALUES (5)"});
             return path;
         },
         "外键"},
        {"no row in SystemInfo",
         [this] {
             const std::string path = Chosen();
             Exec(path, {"DELETE FROM SystemInfo"});
             return path;
         },
         "SystemInfo 没有记录"},
        {"a file that is no database",
         [this] {
             const std::string path = (m_folder.path() / "text.bak").string();
             // Long enough to hold pages but without the SQLite header, so it is refused as a
             // format and not for its tables.
             std::ofstream(path) << std::string(8192, 'x');
             return path;
         },
         "文件不是有效的数据库"},
        {"an empty file",
         [this] {
             const std::string path = (m_folder.path() / "empty.db").string();
             // SQLite takes a file of zero bytes as a valid empty database. That is why the
             // expected reason is a missing table and not a wrong format.
             std::ofstream(path, std::ios::trunc).flush();
             return path;
         },
         "缺少数据表"},
        {"a FIFO",
         [this] {
             const std::string path = (m_folder.path() / "pipe.db").string();
             // mkfifo fails on an existing path, so a leftover is removed first.
             fs::remove(path);
             // Opening a FIFO for reading blocks until somebody writes to it. The tool has to look
             // at the kind of file before opening it, otherwise this case would hang.
             mkfifo(path.c_str(), 0600);
             return path;
         },
         "不是数据文件"},
        {"a journal that is not the file's",
         [this] {
             const std::string path = Chosen();
             // These bytes are no journal header, so SQLite has nothing to roll back from them and
             // the damaged Goods page stays damaged. The case must end like one without a journal.
             std::ofstream(path + "-journal") << std::string(4096, '\x7f');
             OverwritePage(path, RootPage(path, "Goods"), '\x33');
             return path;
         },
         "数据库文件已损坏"},
    };
    // Counted before the first case; each refusal must bring the number back to this, which shows
    // that the private copy was removed.
    const int temporaries = TemporaryFoldersLeft();
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.title);
        const std::string path = c.make();
        // Reading the FIFO here would block the test itself, so its bytes are neither taken nor
        // compared.
        const bool regular = fs::is_regular_file(path);
        const std::string chosenBytes = regular ? ReadBytes(path) : std::string();
        const std::string journalBytes = ReadBytes(path + "-journal");
        Migrate(path);
        // Exactly one box: a second one, or none, would mean the refusal was not the end of the
        // run. ASSERT stops here because the checks below read that box.
        ASSERT_EQ(m_boxes.size(), 1u);
        const std::string shown = Shown();
        EXPECT_EQ(shown.rfind("Error:", 0), 0u) << shown;
        EXPECT_NE(shown.find(c.reasonPart), std::string::npos) << shown;
        // The search is case-sensitive and covers the whole message, table names included, so a
        // name containing one of these words would fail it too.
        for (const char* english : kEnglishTexts) {
            EXPECT_EQ(shown.find(english), std::string::npos) << shown;
        }
        ExpectAccountSetUntouched();
        // The chosen file and its journal are only read.
        if (regular) {
            EXPECT_TRUE(ReadBytes(path) == chosenBytes);
        }
        EXPECT_TRUE(ReadBytes(path + "-journal") == journalBytes);
        EXPECT_EQ(TemporaryFoldersLeft(), temporaries);
        EXPECT_TRUE(m_dlg->isVisible());
        // The next case may write chosen.db again, and a journal left from this one would be taken
        // for the new file's own.
        fs::remove(path);
        fs::remove(path + "-journal");
    }
    // The tool still works: a sound file is migrated afterwards.
    Migrate(Chosen());
    EXPECT_EQ(Shown(), "升级成功!");
    // The two sale lines written by Chosen, now in data.lmr: the same window that refused every
    // case has replaced the account set.
    EXPECT_EQ(QueryText(m_data, u"SELECT COUNT(*) FROM SaleBillItems"), "2");
    EXPECT_EQ(QueryText(m_data, u"PRAGMA integrity_check"), "ok");
}

// A journal beside a file with half-written pages must be used to recover the last committed
// state, but on a copy. Opened in place, SQLite would rewrite the chosen file and delete its
// journal.
TEST_F(MigrationHostileFileTest, AHotJournalIsRolledBackOnAPrivateCopy) {
    const std::string original = Chosen("original.db");
    const std::string path = (m_folder.path() / "chosen.db").string();
    // A writer that died in the middle of a transaction: its changed pages already in the
    // file, the journal beside it. Copied while the transaction is open.
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(original.c_str(), &writer), SQLITE_OK);
    // A cache of one page forces changed pages out to the file before the commit. With the usual
    // cache they could stay in memory, and the copied file would show no trace of the transaction.
    ASSERT_EQ(sqlite3_exec(writer,
                           "PRAGMA cache_size = 1; BEGIN; UPDATE SaleBillItems SET ProductName = "
                           "'未提交'; DELETE FROM NoteCitation; DELETE FROM SysPrintTestData;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Proves that the transaction is still open on disk; without the journal the copies below
    // would not stand for a crash.
    ASSERT_TRUE(fs::exists(original + "-journal"));
    fs::copy_file(original, path, fs::copy_options::overwrite_existing);
    // SQLite finds a journal by name, so the copy has to be called after the copied database.
    fs::copy_file(original + "-journal", path + "-journal", fs::copy_options::overwrite_existing);
    // Restores original.db, which from here on serves as the reference for the committed state.
    sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(writer);
    const std::string chosenBytes = ReadBytes(path);
    const std::string journalBytes = ReadBytes(path + "-journal");
    // The file alone holds the unfinished transaction.
    ASSERT_TRUE(chosenBytes != ReadBytes(original));

    Migrate(path);
    EXPECT_EQ(Shown(), "升级成功!");
    EXPECT_EQ(QueryText(m_data, u"SELECT group_concat(ProductName) FROM SaleBillItems"),
              "茶壶,茶杯");
    // The unfinished transaction had deleted all these rows, so an equal count shows that the
    // rollback took place before the migration.
    EXPECT_EQ(QueryText(m_data, u"SELECT COUNT(*) FROM NoteCitation"),
              QueryText(original, u"SELECT COUNT(*) FROM NoteCitation"));
    EXPECT_EQ(QueryText(m_data, u"PRAGMA integrity_check"), "ok");
    EXPECT_FALSE(fs::exists(m_data + "-journal"));
    // The chosen file still contains the uncommitted pages and its journal still lies beside it,
    // so the recovery touched neither.
    EXPECT_TRUE(ReadBytes(path) == chosenBytes);
    EXPECT_TRUE(ReadBytes(path + "-journal") == journalBytes);
}

// Committed rows may exist only in the log. The tool has to bring the log along, or the third sale
// line would be lost without an error.
TEST_F(MigrationHostileFileTest, ChangesStillInTheWriteAheadLogAreMigrated) {
    const std::string original = Chosen("original.db");
    const std::string path = (m_folder.path() / "chosen.db").string();
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(original.c_str(), &writer), SQLITE_OK);
    // With automatic checkpoints off, the insert stays in the log and the copied database file
    // does not contain it.
    ASSERT_EQ(
        sqlite3_exec(
            writer,
            "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; "
            "INSERT INTO SaleBillItems (SaleID, ProductID, BillCode, ProductCode, ProductName) "
            "VALUES (2, 3, 'XS-2', 'P3', '茶盘');",
            nullptr, nullptr, nullptr),
        SQLITE_OK);
    // Copied while the writer still holds its log, as after a crash.
    fs::copy_file(original, path, fs::copy_options::overwrite_existing);
    fs::copy_file(original + "-wal", path + "-wal", fs::copy_options::overwrite_existing);
    const std::string chosenBytes = ReadBytes(path);
    const std::string walBytes = ReadBytes(path + "-wal");
    // Closing the last connection writes the log into original.db and removes it, so the copies
    // had to be made before this.
    sqlite3_close(writer);

    Migrate(path);
    EXPECT_EQ(Shown(), "升级成功!");
    // The third name comes from the log; from the database file alone there would be two.
    EXPECT_EQ(QueryText(m_data, u"SELECT group_concat(ProductName) FROM SaleBillItems"),
              "茶壶,茶杯,茶盘");
    // The chosen file was in WAL mode, but the new data.lmr must be an ordinary file that needs no
    // log beside it.
    EXPECT_EQ(QueryText(m_data, u"PRAGMA journal_mode"), "delete");
    EXPECT_FALSE(fs::exists(m_data + "-wal"));
    EXPECT_TRUE(ReadBytes(path) == chosenBytes);
    EXPECT_TRUE(ReadBytes(path + "-wal") == walBytes);
    // SQLite creates this index of the log when it opens a WAL database in place, so its absence
    // shows that only the copy was opened.
    EXPECT_FALSE(fs::exists(path + "-shm"));
}
