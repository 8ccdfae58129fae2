// A backup and a restore killed (SIGKILL) at random points in a child process: afterwards
// data.lmr holds the old or the new data, whole, a backup file is whole or absent, and the
// next start leaves no temporary file behind.

#include "AccountSetBackup.h"
#include "AccountSetDB.h"
#include "CppSQLite3.h"
#include "DataBackupService.h"
#include "DatabaseDump.h"
#include "ProgramFolder.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kKills = 50;

CString Text(const std::string& utf8) {
    return CString::FromUtf8(utf8);
}

std::string Dump(const std::string& path) {
    return DumpDatabaseFile(path);
}

bool Whole(const std::string& path) {
    CString error;
    return CAccountSetBackup::CheckIntegrity(Text(path), error);
}

// Names in the folder that only an unfinished copy leaves.
std::vector<std::string> Temporaries(const std::filesystem::path& folder) {
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".tmp-") != std::string::npos || name.find("-journal") != std::string::npos ||
            name == ".backup-pending") {
            left.push_back(name);
        }
    }
    return left;
}

class BackupKillTest : public ::testing::Test {
protected:
    enum class Work { Backup, Restore };

    void SetUp() override {
        setenv("LUMARO_HOME", m_logs.path().c_str(), 1);
        SetProgramFolder(CString(m_logs.str()));
        // An account set of a few megabytes, so that a kill can land inside a copy.
        {
            CppSQLite3DB db;
            CppSQLite3DB web;
            CAccountSetDB accountSet(db, web, CString(m_template.str()));
            CString error;
            ASSERT_TRUE(accountSet.OpenDataBase(error)) << error.ToUtf8();
            db.execDML(u"create table Bulk (ID integer primary key, Note text)");
            db.execDML(u"insert into Bulk (Note) select printf('%08000d', value) from (with "
                       u"recursive n(value) as (select 1 union all select value + 1 from n "
                       u"limit 600) select value from n)");
            CString copyError;
            ASSERT_TRUE(CAccountSetBackup::CopyToFile(db, Text(m_source), copyError))
                << copyError.ToUtf8();
        }
        {
            CppSQLite3DB source;
            source.open(Text(m_source));
            source.execDML(u"update SystemInfo set CompanyName='恢复的店'");
            source.execDML(u"update Bulk set Note=printf('%08000d', ID * 7)");
        }
        m_oldDump = Dump(m_template.file("data.lmr"));
        m_newDump = Dump(m_source);
        ASSERT_NE(m_oldDump, m_newDump);
    }

    // A program folder with the template's account set and an empty backup folder.
    void FreshHome(const TempFolder& home) {
        for (const char* name : {"data.lmr", "web.info"}) {
            std::filesystem::copy_file(m_template.file(name), home.file(name));
        }
        std::filesystem::create_directory(home.file("out"));
    }

    // Runs the work in a child; kills it after delay unless it ends first. True when the
    // child ended by itself with success.
    bool RunChild(const TempFolder& home, Work work, std::chrono::microseconds delay,
                  std::chrono::microseconds* took = nullptr) {
        int ready[2];
        if (pipe(ready) != 0) {
            ADD_FAILURE() << "pipe";
            return false;
        }
        const pid_t child = fork();
        if (child == 0) {
            close(ready[0]);
            int code = 1;
            try {
                CppSQLite3DB db;
                CppSQLite3DB web;
                db.open(Text(home.file("data.lmr")));
                web.open(Text(home.file("web.info")));
                CDataBackupService service(db, web, CString(home.str()));
                CString version;
                CString error;
                (void)!write(ready[1], "s", 1);
                const bool ok =
                    work == Work::Backup
                        ? service.BackupTo(Text(home.file("out/data_backup.bak")), error)
                        : service.CheckRestoreFile(Text(m_source), version, error) &&
                              service.RestoreChecked(error);
                code = ok ? 0 : 2;
            } catch (...) {
                code = 3;
            }
            _exit(code);
        }
        close(ready[1]);
        char byte = 0;
        const bool started = read(ready[0], &byte, 1) == 1;
        close(ready[0]);
        const auto start = std::chrono::steady_clock::now();
        if (delay.count() >= 0) {
            std::this_thread::sleep_for(delay);
            kill(child, SIGKILL);
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (took != nullptr) {
            *took = std::chrono::duration_cast<std::chrono::microseconds>(
                std::chrono::steady_clock::now() - start);
        }
        EXPECT_TRUE(started);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    // The next start: the account set opened as the program opens it.
    static void Start(const TempFolder& home) {
        CppSQLite3DB db;
        CppSQLite3DB web;
        CAccountSetDB accountSet(db, web, CString(home.str()));
        CString error;
        EXPECT_TRUE(accountSet.OpenDataBase(error)) << error.ToUtf8();
    }

    void KillAtRandomPoints(Work work) {
        // One run to its end gives the span in which the kills fall.
        std::chrono::microseconds span{0};
        {
            TempFolder home;
            FreshHome(home);
            ASSERT_TRUE(RunChild(home, work, std::chrono::microseconds(-1), &span));
        }
        std::mt19937 random(20240301);
        std::uniform_int_distribution<long> point(0, span.count() + span.count() / 5);
        int finished = 0;
        for (int run = 0; run < kKills; ++run) {
            TempFolder home;
            FreshHome(home);
            const std::chrono::microseconds delay(point(random));
            SCOPED_TRACE("run " + std::to_string(run) + ", killed after " +
                         std::to_string(delay.count()) + " us");
            finished += RunChild(home, work, delay) ? 1 : 0;

            // What a kill leaves, before anything opens it again.
            const std::string live = Dump(home.file("data.lmr"));
            EXPECT_TRUE(Whole(home.file("data.lmr")));
            const std::string backup = home.file("out/data_backup.bak");
            const std::string safety = home.file("data_restore.bak");
            if (work == Work::Backup) {
                EXPECT_EQ(live, m_oldDump);
                if (std::filesystem::exists(backup)) {
                    EXPECT_TRUE(Whole(backup));
                    EXPECT_EQ(Dump(backup), m_oldDump);
                }
            } else {
                EXPECT_TRUE(live == m_oldDump || live == m_newDump);
                if (std::filesystem::exists(safety)) {
                    EXPECT_TRUE(Whole(safety));
                    EXPECT_EQ(Dump(safety), m_oldDump);
                }
            }
            Start(home);
            EXPECT_EQ(Temporaries(home.path()), std::vector<std::string>{});
            EXPECT_EQ(Temporaries(home.path() / "out"), std::vector<std::string>{});
        }
        // Some kills came before the end: the loop tested interrupted work.
        EXPECT_LT(finished, kKills);
    }

    TempFolder m_logs;
    TempFolder m_template;
    TempFolder m_sourceFolder;
    const std::string m_source = m_sourceFolder.file("restore.lmr");
    std::string m_oldDump;
    std::string m_newDump;
};

TEST_F(BackupKillTest, ABackupKilledAnywhereLeavesTheDataAndNoTemporaryFile) {
    KillAtRandomPoints(Work::Backup);
}

TEST_F(BackupKillTest, ARestoreKilledAnywhereLeavesTheOldOrTheNewDataWhole) {
    KillAtRandomPoints(Work::Restore);
}

} // namespace
