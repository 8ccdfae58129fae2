// The migration runner on real account sets with scripts written as they ship: which
// scripts run and in which order, the progress, the stored version, and the failures that
// the caller's transaction takes back.

#include "MigrationRunner.h"
#include "ProgramFolderFixture.h"
#include "ScriptFixture.h"
#include "ProgramFolder.h"
#include "UpdateTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

using namespace lumaro_update;

namespace {

// One file of the scripts folder. Its name carries the version that decides whether and when it
// runs; each entry of sql becomes a line of the file.
struct Script {
    std::string name;
    std::vector<std::u16string> sql;
    ScriptLayout layout = {};
    // Written as they are, not encoded.
    bool raw = false;
};

// A case gives the scripts and the version of the data, and states everything that can be observed
// afterwards: the order of the scripts, the progress reports, the tables and the error.
struct RunnerCase {
    const char* title;
    CString dataVersion;
    std::vector<Script> scripts;
    bool succeeds;
    // The names the scripts wrote into table ran, in order.
    std::vector<std::string> ran;
    // One report after each finished script and a closing 100. The step is 100 divided by the
    // number of scripts to run, cut to a whole number: three scripts give 33, 66, 99 and then 100.
    std::vector<int> progress;
    // Tables that must exist afterwards.
    std::vector<std::string> tables = {};
    const char* errorPart = "";
};

// Each script leaves its mark as a row, so the rowid order of the table ran is the order of
// execution.
std::u16string Ran(const char* name) {
    return u"INSERT INTO ran (name) VALUES ('" + std::u16string(CString(name).GetString()) + u"')";
}

// Calls the runner without the window. Run plays the part of the caller that owns the transaction;
// the other helpers open data.lmr anew, so they see only what was committed.
class MigrationRunnerTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // Installed where the data is, unless a test says otherwise.
        SetInstallFolder(CString(m_folder.str()));
        WriteStandInMainProgram(m_folder.path());
        m_data = (m_folder.path() / "data.lmr").string();
    }

    // The install folder is global to the process and would otherwise point a later test at this
    // one's folder.
    void TearDown() override { SetInstallFolder(CString()); }

    // Only adds or overwrites files. A test that runs several cases has to remove the folder in
    // between, or older scripts would run again.
    void WriteScripts(const std::vector<Script>& scripts) {
        const std::filesystem::path folder = m_folder.path() / "scripts";
        std::filesystem::create_directories(folder);
        for (const Script& script : scripts) {
            const std::string path = (folder / script.name).string();
            if (script.raw) {
                WriteRawScript(path, script.sql, script.layout);
            } else {
                WriteUpdateScript(path, script.sql, script.layout);
            }
        }
    }

    // Runs inside a transaction as the window does: committed on success, else rolled back.
    bool Run(const CString& dataVersion, std::vector<int>& progress, CString& error) {
        // The connection lives for this call only and is closed at the end, so that checks and the
        // next case can open or replace the file. Progress is appended, never cleared.
        CppSQLite3DB db;
        db.open(CString::FromUtf8(m_data));
        db.execDML(u" begin transaction;");
        CMigrationRunner runner(db, CString(m_folder.str() + "/"));
        const bool ok = runner.RunMigrationScripts(
            dataVersion, [&](int position) { progress.push_back(position); }, error);
        // The runner reports failure but the rollback happens here, and it also takes back the
        // scripts that had already succeeded.
        db.execDML(ok ? u" Commit  transaction ;" : u"Rollback transaction;");
        db.close();
        return ok;
    }

    std::vector<std::string> RanNames() {
        std::vector<std::string> names;
        CppSQLite3DB db;
        db.open(CString::FromUtf8(m_data));
        CppSQLite3Query query = db.execQuery(u"SELECT name FROM ran ORDER BY rowid");
        for (; !query.eof(); query.nextRow()) {
            names.push_back(CString(query.getStringField(0)).ToUtf8());
        }
        // SQLite does not close a connection that still has an open statement, so the query is
        // finished first.
        query.finalize();
        db.close();
        return names;
    }

    bool TableExists(const std::string& name) {
        CppSQLite3DB db;
        db.open(CString::FromUtf8(m_data));
        const bool exists = db.tableExists(CString::FromUtf8(name));
        db.close();
        return exists;
    }

    std::string m_data;
};

} // namespace

TEST_F(MigrationRunnerTest, RunsTheNewerScriptsInVersionOrder) {
    const RunnerCase cases[] = {
        {"two of three newer",
         u"2.0.8.0",
         {{"2.0.9.0.0.sql", {Ran("909")}},
          {"2.0.8.1.0.sql", {Ran("881")}},
          {"2.0.8.0.0.sql", {Ran("880")}}},
         true,
         {"881", "909"},
         {50, 100, 100}},
        {"three of five",
         u"2.0.8.0",
         {{"2.0.7.0.0.sql", {Ran("870")}},
          {"2.0.8.0.0.sql", {Ran("880")}},
          {"2.0.8.1.0.sql", {Ran("881")}},
          {"2.0.8.2.0.sql", {Ran("882")}},
          {"2.0.9.0.0.sql", {Ran("909")}}},
         true,
         {"881", "882", "909"},
         {33, 66, 99, 100}},
        {"abc.sql counts and never runs",
         u"2.0.8.0",
         {{"abc.sql", {Ran("abc")}}, {"2.0.8.1.0.sql", {Ran("881")}}},
         true,
         {"881"},
         {100, 100}},
        {"four-part name sorts as five parts",
         u"2.0.8.0",
         {{"2.0.9.0.0.sql", {Ran("909")}},
          {"2.0.8.5.sql", {Ran("885")}},
          {"2.0.8.4.0.sql", {Ran("884")}}},
         true,
         {"884", "885", "909"},
         {33, 66, 99, 100}},
        {"two statements and empty ones on a line",
         u"2.0.8.0",
         {{"2.0.8.1.0.sql", {u"CREATE TABLE a(x);;CREATE TABLE b(y);"}}},
         true,
         {},
         {100, 100},
         {"a", "b"}},
        {"an existing table is passed over",
         u"2.0.8.0",
         {{"2.0.8.1.0.sql", {u"CREATE TABLE ran (name TEXT)", Ran("after")}}},
         true,
         {"after"},
         {100, 100}},
        {"a file without byte-order mark runs its first line whole",
         u"2.0.8.0",
         {{"2.0.8.1.0.sql", {Ran("first"), Ran("second")}, {ScriptMark::None}}},
         true,
         {"first", "second"},
         {100, 100}},
        {"no script is newer", u"2.0.9.0", {{"2.0.8.1.0.sql", {Ran("881")}}}, true, {}, {100}},
        {"an empty data version runs nothing",
         u"",
         {{"2.0.8.1.0.sql", {Ran("881")}}},
         true,
         {},
         {100}},
        {"a failing statement takes the whole run back",
         u"2.0.8.0",
         {{"2.0.8.1.0.sql", {Ran("881")}},
          {"2.0.8.2.0.sql", {Ran("882"), u"INSERT INTO nosuch VALUES (1)"}}},
         false,
         {},
         {50},
         {},
         "迁移脚本2.0.8.2.0.sql执行失败"},
        {"a damaged line takes the run back",
         u"2.0.8.0",
         {{"2.0.8.1.0.sql", {ScriptLine(Ran("881")), u"not*base64"}, {}, true}},
         false,
         {},
         {},
         {},
         "迁移脚本2.0.8.1.0.sql执行失败"},
    };
    for (const RunnerCase& c : cases) {
        SCOPED_TRACE(c.title);
        WriteAccountSet(m_data, u"2.0.8.0");
        // WriteScripts leaves other files alone, so scripts of the case before are removed here.
        std::filesystem::remove_all(m_folder.path() / "scripts");
        WriteScripts(c.scripts);
        std::vector<int> progress;
        CString error;
        EXPECT_EQ(Run(c.dataVersion, progress, error), c.succeeds) << error.ToUtf8();
        // For the failing case with two scripts this list is empty although progress shows 50: the
        // row 881 was written and then rolled back.
        EXPECT_EQ(RanNames(), c.ran);
        EXPECT_EQ(progress, c.progress);
        for (const std::string& table : c.tables) {
            EXPECT_TRUE(TableExists(table)) << table;
        }
        EXPECT_NE(error.ToUtf8().find(c.errorPart), std::string::npos) << error.ToUtf8();
        const std::string stored = QueryText(m_data, u"SELECT Version FROM SystemInfo");
        // Left at the tool's version, below the main program's own update scripts.
        EXPECT_EQ(stored, c.succeeds ? "2.0.9.0" : "2.0.8.0");
        if (!c.succeeds) {
            // The row that came with the account set must survive the rollback.
            EXPECT_EQ(QueryText(m_data, u"SELECT Name FROM Goods"), "旧货品");
        }
    }
}

TEST_F(MigrationRunnerTest, WithoutAScriptFolderOnlyTheVersionIsStored) {
    WriteAccountSet(m_data, u"2.0.8.0");
    std::vector<int> progress;
    CString error;
    EXPECT_TRUE(Run(u"2.0.8.0", progress, error)) << error.ToUtf8();
    // With no scripts there are no steps, only the closing 100.
    EXPECT_EQ(progress, std::vector<int>{100});
    EXPECT_EQ(QueryText(m_data, u"SELECT Version FROM SystemInfo"), "2.0.9.0");
}

TEST_F(MigrationRunnerTest, AFolderNamedLikeAScriptIsNoScript) {
    WriteAccountSet(m_data, u"2.0.8.0");
    WriteScripts({{"2.0.8.2.0.sql", {Ran("882")}}});
    // By its name the folder is newer than the data and would come before the real script, so a
    // runner that goes by names alone would try to read it first.
    std::filesystem::create_directories(m_folder.path() / "scripts" / "2.0.8.1.0.sql");
    std::vector<int> progress;
    CString error;
    EXPECT_TRUE(Run(u"2.0.8.0", progress, error)) << error.ToUtf8();
    EXPECT_EQ(RanNames(), std::vector<std::string>{"882"});
    // One script makes a step of 100. Had the folder been counted as well, the first report would
    // be 50.
    EXPECT_EQ(progress, (std::vector<int>{100, 100}));
}

// Storing the version is part of the run: when it fails, the whole run fails, even though the
// script itself succeeded.
TEST_F(MigrationRunnerTest, FailsWhenTheVersionCannotBeStored) {
    struct Case {
        const char* title;
        bool mainProgram;
        bool systemInfoRow;
    };
    const Case cases[] = {
        {"no main program with a version", false, true},
        {"no SystemInfo row to hold it", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        WriteAccountSet(m_data, u"2.0.8.0", u"零售", c.systemInfoRow);
        // SetUp has already put a main program there, so it is removed before the case decides
        // whether to write one.
        std::filesystem::remove(m_folder.path() / "LumaroMain");
        if (c.mainProgram) {
            WriteStandInMainProgram(m_folder.path());
        }
        WriteScripts({{"2.0.8.1.0.sql", {Ran("881")}}});
        std::vector<int> progress;
        CString error;
        EXPECT_FALSE(Run(u"2.0.8.0", progress, error));
        EXPECT_FALSE(error.IsEmpty());
        // The row of script 881 must be gone again, as data changed by scripts but still carrying
        // the old version would be migrated twice.
        EXPECT_TRUE(RanNames().empty());
    }
}

TEST_F(MigrationRunnerTest, TheMainProgramAndShippedScriptsAreFoundInTheInstallation) {
    // The account set in a data folder of its own, the executables and the scripts in the
    // installation, as with LUMARO_HOME.
    TempFolder install;
    SetInstallFolder(CString(install.str()));
    // Without this the main program written by SetUp would be found in the data folder, and the
    // test would not show that the installation is searched.
    std::filesystem::remove(m_folder.path() / "LumaroMain");
    WriteStandInMainProgram(install.path(), "2.1.0.8");
    std::filesystem::create_directories(install.path() / "scripts");
    WriteUpdateScript((install.path() / "scripts" / "2.0.8.1.0.sql").string(), {Ran("881")});
    WriteAccountSet(m_data, u"2.0.8.0");
    std::vector<int> progress;
    CString error;
    EXPECT_TRUE(Run(u"2.0.8.0", progress, error)) << error.ToUtf8();
    // Run passes only the data folder, which has no scripts yet, so this one can only come from
    // the installation.
    EXPECT_EQ(RanNames(), std::vector<std::string>{"881"});
    EXPECT_EQ(QueryText(m_data, u"SELECT Version FROM SystemInfo"), "2.0.9.0");

    // Scripts of the program folder come first.
    WriteAccountSet(m_data, u"2.0.8.0");
    WriteScripts({{"2.0.8.2.0.sql", {Ran("882")}}});
    EXPECT_TRUE(Run(u"2.0.8.0", progress, error)) << error.ToUtf8();
    // Script 881 is still in the installation and newer than the data, yet it does not run: a
    // scripts folder beside the data replaces the installed one and is not merged with it.
    EXPECT_EQ(RanNames(), std::vector<std::string>{"882"});
}

TEST_F(MigrationRunnerTest, TheMigratedVersionStaysBelowTheMainProgramsScripts) {
    const std::pair<const char16_t*, const char*> cases[] = {
        {u"2.1.0.8", "2.0.9.0"},
        {u"3.0.0.0", "2.0.9.0"},
        {u"2.0.9.0", "2.0.9.0"},
        // A main program older than the tool keeps its own version.
        {u"2.0.8.5", "2.0.8.5"},
    };
    for (const auto& [mainVersion, stored] : cases) {
        SCOPED_TRACE(stored);
        EXPECT_EQ(CMigrationRunner::MigratedVersion(mainVersion).ToUtf8(), stored);
    }
}
