// The daily exit backup and the clean-up of its folder, on real files: the copy is a
// checked database, one file per day, a failure keeps the earlier copy and prunes nothing.

#include "ExitBackup.h"
#include "AccountSetBackup.h"
#include "CppSQLite3.h"
#include "Registry.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr std::time_t kDay = 24 * 3600;

class ExitBackupTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("XDG_CONFIG_HOME", m_folder.file("config").c_str(), 1);
        std::filesystem::create_directories(m_folder.file("home"));
        m_root = CString::FromUtf8(m_folder.file("home") + "/");
        m_backupFolder = CExitBackup::BackupFolder(m_root);
        m_data = CString::FromUtf8(m_folder.file("data.lmr"));
        WriteAccountSet(u"first");
    }

    // A small account set whose one row tells the copies apart.
    void WriteAccountSet(const CString& mark) {
        CppSQLite3DB db;
        db.open(m_data);
        db.execDML(u"create table if not exists SystemInfo (Version text, Mark text)");
        db.execDML(u"delete from SystemInfo");
        db.execDML(u"insert into SystemInfo (Version, Mark) values ('2.1.0.5', ?)", mark);
        db.close();
    }

    static CString MarkOf(const CString& file) {
        CppSQLite3DB db;
        db.open(file);
        CppSQLite3Query query = db.execQuery(u"select Mark from SystemInfo");
        const CString mark = query.eof() ? CString() : CString(query.getStringField(0));
        query.finalize();
        db.close();
        return mark;
    }

    static CString RegistryPath() {
        CRegKey key;
        CString value;
        if (key.Open(HKEY_CURRENT_USER, CExitBackup::kRegistryKey) != ERROR_SUCCESS ||
            key.QueryStringValue(CExitBackup::kRegistryValue, value) != ERROR_SUCCESS) {
            return CString();
        }
        return value;
    }

    std::string Touch(const std::string& name, std::time_t modified) const {
        const std::string path = m_backupFolder.ToUtf8() + name;
        std::filesystem::create_directories(m_backupFolder.ToUtf8());
        m_folder.write("home/LMRBackupData/" + name, "x");
        utimbuf times{modified, modified};
        utime(path.c_str(), &times);
        return path;
    }

    int BackupFileCount() const {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(m_backupFolder.ToUtf8())) {
            count += entry.path().extension() == ".bak" ? 1 : 0;
        }
        return count;
    }

    TempFolder m_folder;
    CString m_root;
    CString m_backupFolder;
    CString m_data;
    const CTime m_day{2026, 3, 5, 18, 30, 0};
};

} // namespace

TEST_F(ExitBackupTest, TheDaysCopyIsACheckedDatabaseNamedInTheRegistry) {
    CString file;
    CString error;
    ASSERT_EQ(CExitBackup::Result::Written,
              CExitBackup::TakeAndPrune(m_data, m_backupFolder, m_day, false, file, error))
        << error.ToUtf8();
    EXPECT_EQ(m_backupFolder + u"data_20260305.bak", file);
    EXPECT_TRUE(CAccountSetBackup::CheckIntegrity(file, error)) << error.ToUtf8();
    EXPECT_EQ(CString(u"first"), MarkOf(file));
    EXPECT_EQ(file, RegistryPath());
    // No temporary file is left beside it.
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_backupFolder.ToUtf8())) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(1, entries);
}

TEST_F(ExitBackupTest, TwoExitsOnOneDayLeaveOneFileWithTheLaterCopy) {
    CString file;
    CString error;
    ASSERT_EQ(CExitBackup::Result::Written,
              CExitBackup::TakeAndPrune(m_data, m_backupFolder, m_day, false, file, error));
    WriteAccountSet(u"second");
    const CTime later(2026, 3, 5, 23, 59, 0);
    ASSERT_EQ(CExitBackup::Result::Written,
              CExitBackup::TakeAndPrune(m_data, m_backupFolder, later, false, file, error));
    EXPECT_EQ(1, BackupFileCount());
    EXPECT_EQ(CString(u"second"), MarkOf(file));
    EXPECT_EQ(file, RegistryPath());
    // The next day has its own file.
    ASSERT_EQ(CExitBackup::Result::Written,
              CExitBackup::TakeAndPrune(m_data, m_backupFolder, CTime(2026, 3, 6, 0, 0, 1), false,
                                        file, error));
    EXPECT_EQ(2, BackupFileCount());
    EXPECT_EQ(m_backupFolder + u"data_20260306.bak", RegistryPath());
}

TEST_F(ExitBackupTest, AFailedCopyKeepsTheEarlierFileTheRegistryAndTheOldFiles) {
    CString file;
    CString error;
    ASSERT_EQ(CExitBackup::Result::Written,
              CExitBackup::TakeAndPrune(m_data, m_backupFolder, m_day, false, file, error));
    const CString earlier = RegistryPath();
    const std::time_t now = static_cast<std::time_t>(m_day.GetTime());
    const std::string old = Touch("old.db", now - 8 * kDay);
    struct Case {
        const char* name;
        const char* content; // what data.lmr holds
    };
    for (const Case& row : {Case{"not a database", "this is no SQLite file at all......"},
                            Case{"missing account set", nullptr}}) {
        SCOPED_TRACE(row.name);
        std::filesystem::remove(m_data.ToUtf8());
        if (row.content != nullptr) {
            m_folder.write("data.lmr", row.content);
        }
        EXPECT_EQ(CExitBackup::Result::Failed,
                  CExitBackup::TakeAndPrune(m_data, m_backupFolder, m_day, false, file, error));
        EXPECT_FALSE(error.IsEmpty());
        EXPECT_EQ(CString(u"first"), MarkOf(earlier));
        EXPECT_EQ(earlier, RegistryPath());
        EXPECT_TRUE(std::filesystem::exists(old)) << "nothing is pruned after a failure";
        EXPECT_EQ(1, BackupFileCount());
    }
    // A missing account set is not created by the attempt.
    EXPECT_FALSE(std::filesystem::exists(m_data.ToUtf8()));
}

TEST_F(ExitBackupTest, KeepingTodaysFileLeavesItAsItWas) {
    CString file;
    CString error;
    ASSERT_EQ(CExitBackup::Result::Written,
              CExitBackup::TakeAndPrune(m_data, m_backupFolder, m_day, false, file, error));
    WriteAccountSet(u"restored");
    EXPECT_EQ(CExitBackup::Result::KeptExisting,
              CExitBackup::TakeAndPrune(m_data, m_backupFolder, m_day, true, file, error));
    EXPECT_EQ(CString(u"first"), MarkOf(file));
    // Without a file of the day, keeping has nothing to keep: the copy is made.
    EXPECT_EQ(CExitBackup::Result::Written,
              CExitBackup::TakeAndPrune(m_data, m_backupFolder, CTime(2026, 3, 6, 9, 0, 0), true,
                                        file, error));
    EXPECT_EQ(CString(u"restored"), MarkOf(file));
}

TEST_F(ExitBackupTest, TheCleanUpDeletesOnlyDbFilesOlderThanSevenDays) {
    const std::time_t now = static_cast<std::time_t>(m_day.GetTime());
    struct Case {
        const char* name;
        std::time_t age;
        bool deleted;
    };
    const Case cases[] = {
        {"old.db", 8 * kDay, true},
        {"data_20260203.bak", 30 * kDay, false}, // the daily backups stay
        {"recent.db", 6 * kDay, false},
        {"exactly.db", 7 * kDay, false}, // strictly more than 7 days
        {"just.db", 7 * kDay + 1, true},
        {"copy.db.bak", 9 * kDay, true}, // the name holds ".db"
        {"notes.txt", 40 * kDay, false},
    };
    for (const Case& row : cases) {
        Touch(row.name, now - row.age);
    }
    // A folder with such a name is never deleted.
    std::filesystem::create_directories(m_backupFolder.ToUtf8() + "folder.db");
    utimbuf times{now - 20 * kDay, now - 20 * kDay};
    utime((m_backupFolder.ToUtf8() + "folder.db").c_str(), &times);

    EXPECT_EQ(3, CExitBackup::DeleteOldFiles(m_backupFolder, now));
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(!row.deleted, std::filesystem::exists(m_backupFolder.ToUtf8() + row.name));
    }
    EXPECT_TRUE(std::filesystem::is_directory(m_backupFolder.ToUtf8() + "folder.db"));
    EXPECT_EQ(0, CExitBackup::DeleteOldFiles(m_root + u"missing/", now));
}
