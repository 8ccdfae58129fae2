// Update scripts on real account sets: which scripts run, in which order, what a failing
// statement does, and what the stored version holds afterwards.

#include "AccountSetTestSupport.h"
#include "LumaroVersion.h"
#include "ScriptFixture.h"

#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

namespace {

// A run that succeeds is expected to store this text, not the number of the last script it ran.
// Taking it from the build's own macro keeps the expectations true when the program's version
// moves on.
const CString kProgramVersion(LUMARO_VERSION_TEXT);

// Each executed mark adds one row to ScriptLog, so the table shows which statements ran and in
// which order. The name goes between quotes unescaped, so it must hold no single quote. There is
// no closing semicolon: cases that test the splitting of statements add their own.
std::u16string Mark(const std::u16string& name) {
    return u"insert into ScriptLog values ('" + name + u"')";
}

// One script file: name includes the extension, with the version in front of it, and each entry of
// sql becomes one encoded line. An entry may hold several statements parted by semicolons.
struct Script {
    std::string name;
    std::vector<std::u16string> sql;
};

// One row of the table test below. The rows fill it by position, so a change in the order of the
// fields changes what the rows mean.
struct RunCase {
    const char* title;
    // Used twice: written into SystemInfo before the run and passed to RunUpdateScripts as the
    // version to start from.
    const char16_t* stored;
    std::vector<Script> scripts;
    // Also decides the error text: it must be empty after a success and filled after a failure.
    bool ok;
    // The marks left in ScriptLog, in order. Statements that ran but were rolled back leave
    // nothing, so a failed run expects an empty list.
    std::vector<CString> ran;
    // The stored version afterwards; nullptr for the program's version.
    const char16_t* versionAfter;
};

} // namespace

// The tests reach the update run in two ways. Some build the nested AccountSet and call
// RunUpdateScripts with a version of their choice; others call Open() and expect the run to happen
// as part of opening the set.
class UpdateScriptsTest : public AccountSetTest {
protected:
    // A new account set in a folder of its own, with a table the scripts write marks into.
    struct AccountSet {
        // The path must end in a slash, since file and folder names are appended to it directly;
        // CaseFolder supplies one.
        explicit AccountSet(const std::string& path)
            : folder(path), accountSet(db, dbWeb, CString(path)) {
            // This also creates the case folder itself, which must exist before the database is
            // opened in it. UpdateScripts is still empty at that moment, so no script can run
            // before the test has written its own.
            std::filesystem::create_directories(folder + "UpdateScripts");
            CString error;
            // EXPECT and not ASSERT, because a fatal GoogleTest assertion returns from the
            // function and cannot be used in a constructor.
            EXPECT_TRUE(accountSet.OpenDataBase(error)) << error;
            db.execDML(u"create table ScriptLog (Name TEXT)");
        }
        // Call this before RunUpdateScripts. Writing the same name again replaces the file.
        void Write(const Script& script, ScriptLayout layout = {}) {
            WriteUpdateScript(folder + "UpdateScripts/" + script.name, script.sql, layout);
        }
        // ScriptLog starts empty and rows are only ever added, so rowid order is the order in
        // which the marks were executed.
        std::vector<CString> Ran() {
            std::vector<CString> names;
            CppSQLite3Query query = db.execQuery(u"select Name from ScriptLog order by rowid");
            for (; !query.eof(); query.nextRow()) {
                names.emplace_back(query.getStringField(0));
            }
            return names;
        }
        CString Version() { return db.execScalarStr(u"select Version from SystemInfo"); }

        std::string folder;
        // Both databases are declared ahead of accountSet, which receives them in its constructor.
        // Members are built in this order and destroyed in reverse, so they exist for as long as
        // accountSet does.
        CppSQLite3DB db;
        CppSQLite3DB dbWeb;
        CAccountSetDB accountSet;
    };

    // Gives each case a folder of its own below the test's folder, so scripts and data of one case
    // cannot reach the next. Index 3 ends in "case3/".
    std::string CaseFolder(int index) const {
        return m_folder.str() + "case" + std::to_string(index) + "/";
    }
};

TEST_F(UpdateScriptsTest, ScriptsRunWhenNewerThanTheAccountSetAndNotNewerThanTheProgram) {
    // Names a script after exactly the program's version, which shows that the upper limit is
    // inclusive: that script runs, while 99.0.0.0.0.sql does not.
    const std::u16string program = kProgramVersion.str();
    const std::vector<RunCase> cases = {
        {"only scripts newer than the stored version",
         u"2.0.9.0",
         {{"2.0.9.0.0.sql", {Mark(u"2.0.9.0.0")}},
          {"2.0.9.0.1.sql", {Mark(u"2.0.9.0.1")}},
          {"2.0.10.0.0.sql", {Mark(u"2.0.10.0.0")}}},
         true,
         {u"2.0.10.0.0"},
         nullptr},
        {"version order, not the order of the search",
         u"1.0.0.1",
         {{"2.0.10.0.0.sql", {Mark(u"2.0.10")}},
          {"2.0.9.0.0.sql", {Mark(u"2.0.9")}},
          {"1.10.0.0.sql", {Mark(u"1.10")}},
          {"1.0.0.9.sql", {Mark(u"1.0.0.9")}}},
         true,
         {u"1.0.0.9", u"1.10", u"2.0.9", u"2.0.10"},
         nullptr},
        {"1.0.0.9 is older than 1.10.0.0",
         u"1.10.0.0",
         {{"1.0.0.9.sql", {Mark(u"1.0.0.9")}}, {"1.10.0.1.sql", {Mark(u"1.10.0.1")}}},
         true,
         {u"1.10.0.1"},
         nullptr},
        {"a script for a later program waits for it",
         u"1.0.0.1",
         {{CString(program).ToUtf8() + ".sql", {Mark(u"program")}},
          {"99.0.0.0.0.sql", {Mark(u"later")}}},
         true,
         {u"program"},
         nullptr},
        {"names that are no version never run",
         u"1.0.0.1",
         {{"readme.sql", {Mark(u"readme")}}},
         true,
         {},
         nullptr},
        {"an empty piece between two semicolons",
         u"1.0.0.1",
         {{"2.0.0.0.sql", {Mark(u"a") + u";;" + Mark(u"b")}}},
         true,
         {u"a", u"b"},
         nullptr},
        {"several lines, Chinese text and blanks around statements",
         u"1.0.0.1",
         {{"2.0.0.0.sql", {u"  " + Mark(u"中文货品") + u" ;", Mark(u"第二") + u";  ;"}}},
         true,
         {u"中文货品", u"第二"},
         nullptr},
        {"a failing statement rolls back the whole run and keeps the version",
         u"1.0.0.1",
         {{"2.0.0.0.sql", {Mark(u"first")}},
          {"2.0.0.1.sql",
           {Mark(u"second"), u"insert into NoSuchTable values (1)", Mark(u"third")}}},
         false,
         {},
         u"1.0.0.1"},
        {"a column that exists already counts as added",
         u"1.0.0.1",
         {{"2.0.0.0.sql",
           {u"ALTER TABLE SysPrintData ADD COLUMN KeyWordType VARCHAR(100)", Mark(u"after")}}},
         true,
         {u"after"},
         nullptr},
        {"a table that exists already counts as created",
         u"1.0.0.1",
         {{"2.0.0.0.sql", {u"CREATE TABLE ScriptLog (Name TEXT);" + Mark(u"after")}}},
         true,
         {u"after"},
         nullptr},
        {"no scripts still store the program's version", u"1.0.0.1", {}, true, {}, nullptr},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const RunCase& c = cases[i];
        SCOPED_TRACE(c.title);
        AccountSet set(CaseFolder(static_cast<int>(i)));
        for (const Script& script : c.scripts) {
            set.Write(script);
        }
        set.db.execDML(u"update SystemInfo set Version='" + CString(c.stored) + u"'");

        CString error;
        EXPECT_EQ(set.accountSet.RunUpdateScripts(c.stored, error), c.ok) << error;
        EXPECT_EQ(error.IsEmpty(), c.ok) << error;
        // In the failure row the first script succeeds and the second fails, yet no mark at all
        // may remain. One transaction therefore has to span the whole run, not one for each file.
        EXPECT_EQ(set.Ran(), c.ran);
        EXPECT_EQ(set.Version(), c.versionAfter ? CString(c.versionAfter) : kProgramVersion);
        // Holds for success and failure alike. A transaction left open would take in later writes
        // on this connection, which would be lost if nothing committed it.
        EXPECT_FALSE(set.db.isInTransaction());
    }
}

// The mark only changes the first two bytes; the text after it is little-endian in each layout. A
// reader that swapped bytes on FE FF, or needed a line end to accept the last line, would lose
// marks here.
TEST_F(UpdateScriptsTest, ScriptFilesAreReadWithAnyMarkAndLineEnd) {
    const std::vector<std::pair<const char*, ScriptLayout>> layouts = {
        {"FF FE, CR LF", {ScriptMark::LittleEndian, true, true}},
        {"FE FF is skipped as a mark too", {ScriptMark::Swapped, true, true}},
        {"no mark, LF only", {ScriptMark::None, false, true}},
        {"last line without its line end", {ScriptMark::LittleEndian, true, false}},
    };
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        SCOPED_TRACE(layouts[i].first);
        AccountSet set(CaseFolder(static_cast<int>(i)));
        // The empty text encodes to an empty line between the two marks. It has to be passed over
        // without ending the script or failing the run.
        set.Write({"2.0.0.0.sql", {Mark(u"一"), u"", Mark(u"二")}}, layouts[i].second);
        CString error;
        EXPECT_TRUE(set.accountSet.RunUpdateScripts(u"1.0.0.1", error)) << error;
        EXPECT_EQ(set.Ran(), (std::vector<CString>{u"一", u"二"}));
    }
}

TEST_F(UpdateScriptsTest, DamagedLineFailsTheRun) {
    AccountSet set(CaseFolder(0));
    // Written raw, because WriteUpdateScript would encode the second line and so make it valid.
    // Its blanks and exclamation mark are outside the Base64 alphabet, while the line before it is
    // a proper statement.
    WriteRawScript(set.folder + "UpdateScripts/2.0.0.0.sql",
                   {ScriptLine(Mark(u"good")), u"this is no base64!"});
    // Set back to an old version so that the last check can tell a kept version from one
    // overwritten with the program's.
    set.db.execDML(u"update SystemInfo set Version='1.0.0.1'");
    CString error;
    EXPECT_FALSE(set.accountSet.RunUpdateScripts(u"1.0.0.1", error));
    // The message has to name the script, so that a user can tell which file is damaged. Find
    // gives a position, and anything from 0 up means found.
    EXPECT_GE(error.Find(u"2.0.0.0.sql"), 0) << error;
    // The good line before the damaged one must leave no row either.
    EXPECT_TRUE(set.Ran().empty());
    EXPECT_EQ(set.Version(), CString(u"1.0.0.1"));
}

TEST_F(UpdateScriptsTest, ExecSrciptFileReportsAMissingFile) {
    AccountSet set(CaseFolder(0));
    CString error;
    EXPECT_FALSE(set.accountSet.ExecSrciptFile(CString(set.folder + "none.sql"), error));
    // Position 0 means that the message begins with this text; the spelling and the closing blank
    // are part of what is compared.
    EXPECT_EQ(error.Find(u"CAWMainDlg::ExecSrciptFile FileError "), 0) << error;
}

TEST_F(UpdateScriptsTest, MissingScriptFolderRunsNothing) {
    AccountSet set(CaseFolder(0));
    // The constructor created the folder, so it has to be removed again. A missing folder counts
    // as having no scripts, not as an error.
    std::filesystem::remove_all(set.folder + "UpdateScripts");
    CString error;
    EXPECT_TRUE(set.accountSet.RunUpdateScripts(u"1.0.0.1", error)) << error;
    EXPECT_EQ(set.Version(), kProgramVersion);
}

TEST_F(UpdateScriptsTest, OlderAccountSetIsBroughtUpToDateOnceAtStart) {
    ASSERT_TRUE(Open());
    // The first Open makes the set; this makes it look old, so that the next Open finds something
    // to update.
    SetVersion(DataPath(), u"2.0.0.0");
    {
        // The braces end this connection before Open uses the same file again.
        CppSQLite3DB db;
        db.open(CString(DataPath()));
        db.execDML(u"create table ScriptLog (Name TEXT)");
    }
    std::filesystem::create_directories(m_folder.file("UpdateScripts"));
    WriteUpdateScript(ScriptPath("2.0.5.0.sql"),
                      {u"ALTER TABLE Products ADD COLUMN Extra VARCHAR(30)", Mark(u"2.0.5")});

    CString error;
    ASSERT_TRUE(Open(&error)) << error;
    EXPECT_EQ(ScalarText(DataPath(), u"select Version from SystemInfo"), kProgramVersion);
    EXPECT_EQ(Scalar(DataPath(), u"select count(*) from pragma_table_info('Products') where "
                                 u"name='Extra'"),
              1);
    // The mark is what reveals a second run. The ALTER TABLE alone would not, since a column that
    // exists already counts as added, but a repeated insert would raise the count to 2.
    ASSERT_TRUE(Open(&error)) << error;
    EXPECT_EQ(Scalar(DataPath(), u"select count(*) from ScriptLog"), 1);
}

TEST_F(UpdateScriptsTest, NewerAccountSetIsLeftAsItIs) {
    ASSERT_TRUE(Open());
    // Higher than the program's version. Opening must still succeed, without running the older
    // script and without lowering the stored version.
    SetVersion(DataPath(), u"99.0.0.0");
    std::filesystem::create_directories(m_folder.file("UpdateScripts"));
    WriteUpdateScript(ScriptPath("2.0.0.0.sql"), {u"create table Ran (x)"});
    ASSERT_TRUE(Open());
    EXPECT_EQ(ScalarText(DataPath(), u"select Version from SystemInfo"), CString(u"99.0.0.0"));
    EXPECT_FALSE(HasTable(DataPath(), u"Ran"));
}

TEST_F(UpdateScriptsTest, FailingScriptAtStartIsReportedAndRetriedLater) {
    ASSERT_TRUE(Open());
    SetVersion(DataPath(), u"2.0.0.0");
    std::filesystem::create_directories(m_folder.file("UpdateScripts"));
    // The first statement is valid and the second fails. SQLite rolls back a CREATE TABLE like any
    // other change, so the table Added must be gone afterwards.
    WriteUpdateScript(ScriptPath("2.0.5.0.sql"),
                      {u"create table Added (x)", u"insert into NoSuchTable values (1)"});
    CString error;
    // A failing script makes the opening itself fail, and the error carries the name of the table
    // at fault.
    EXPECT_FALSE(Open(&error));
    EXPECT_GE(error.Find(u"NoSuchTable"), 0) << error;
    EXPECT_FALSE(HasTable(DataPath(), u"Added"));
    EXPECT_EQ(ScalarText(DataPath(), u"select Version from SystemInfo"), CString(u"2.0.0.0"));

    // Fixed script, next start.
    WriteUpdateScript(ScriptPath("2.0.5.0.sql"), {u"create table Added (x)"});
    ASSERT_TRUE(Open(&error)) << error;
    EXPECT_TRUE(HasTable(DataPath(), u"Added"));
    EXPECT_EQ(ScalarText(DataPath(), u"select Version from SystemInfo"), kProgramVersion);
}

// The shipped scripts give a set of an earlier version the look-up indexes of the journal,
// the ledger, the partners' bills, the stored refunds, the memos and the downloaded orders
// and items that came after it, as a new set has them, with its rows kept.
TEST_F(UpdateScriptsTest, ShippedScriptsAddTheLookUpIndexesToThePreviousVersion) {
    // The variable must name the folder that holds the program's UpdateScripts. The assertion
    // stops the test at once, since a null pointer must not reach std::string below.
    const char* bin = std::getenv("LUMARO_TEST_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    struct Index {
        const char16_t* name;
        // Compared as text with what sqlite_master keeps of the CREATE statement. Case, blanks and
        // column order therefore have to agree between this table, a new set and the shipped
        // script.
        const char16_t* sql;
        const char16_t* since;            // the version whose script adds it
        const char16_t* before = nullptr; // its form before that version, when it had one
    };
    // An index that a later script adds or changes needs a row here with that script's version;
    // otherwise the loop below neither removes it nor checks that it comes back.
    const std::vector<Index> indexes = {
        {u"account_index_day",
         u"CREATE INDEX account_index_day ON Account (ProjectType, AccountType, AccountDate)",
         u"2.1.0.6"},
        {u"account_index_id", u"CREATE INDEX account_index_id ON Account (AccountID)", u"2.1.0.6"},
        {u"account_index_code", u"CREATE INDEX account_index_code ON Account (AccountCode)",
         u"2.1.0.6"},
        {u"accountmonth_index",
         u"CREATE INDEX accountmonth_index ON AccountMonth (SettleAcctName, Month)", u"2.1.0.6"},
        {u"stocks_index_sort",
         u"CREATE INDEX stocks_index_sort ON Stocks (ProductID, SortID, BillDate)", u"2.1.0.6"},
        {u"stocks_index_code", u"CREATE INDEX stocks_index_code ON Stocks (BillCode, BillType)",
         u"2.1.0.6"},
        {u"account_index_type",
         u"CREATE INDEX account_index_type ON Account (ProjectType, AccountDate)", u"2.1.0.7"},
        {u"account_index_date", u"CREATE INDEX account_index_date ON Account (AccountDate)",
         u"2.1.0.7"},
        {u"accountmonth_index_month",
         u"CREATE INDEX accountmonth_index_month ON AccountMonth (Month)", u"2.1.0.7"},
        {u"stocks_index_type", u"CREATE INDEX stocks_index_type ON Stocks (BillType, BillDate)",
         u"2.1.0.7"},
        {u"salebills_index_company",
         u"CREATE INDEX salebills_index_company ON SaleBills (CompanyName, BillDate, OweAmount)",
         u"2.1.0.7"},
        {u"purbills_index_company",
         u"CREATE INDEX purbills_index_company ON PurBills (CompanyName, BillDate, OweAmount)",
         u"2.1.0.7"},
        {u"account_index_company",
         u"CREATE INDEX account_index_company ON Account (CompanyName, AccountDate)", u"2.1.0.7"},
        {u"func_index_code", u"CREATE INDEX func_index_code ON Func (FuncCode)", u"2.1.0.7"},
        {u"companies_index_code", u"CREATE INDEX companies_index_code ON Companies (CompanyCode)",
         u"2.1.0.8"},
        {u"net_tbrefund_index_id",
         u"CREATE INDEX net_tbrefund_index_id ON net_tbrefund (refund_id)", u"2.1.0.8"},
        {u"activenotes_index_time",
         u"CREATE INDEX activenotes_index_time ON ActiveNotes (UserName, ActiveNoteTime)",
         u"2.1.0.8"},
        {u"activenotes_index_open",
         u"CREATE INDEX activenotes_index_open ON ActiveNotes (UserName, ActiveNoteTime) WHERE "
         u"IsRead=0 AND IsCancel=0",
         u"2.1.0.8"},
        {u"net_tbbillmain_index_tid",
         u"CREATE INDEX net_tbbillmain_index_tid ON net_tbbillmain (tid)", u"2.1.0.9"},
        {u"net_tbbillmain_index_open",
         u"CREATE INDEX net_tbbillmain_index_open ON net_tbbillmain (seller_nick, tid) WHERE "
         u"local_status<>'1'",
         u"2.1.0.9"},
        {u"net_tbbillmain_index_created",
         u"CREATE INDEX net_tbbillmain_index_created ON net_tbbillmain (creatdatetime)",
         u"2.1.0.9"},
        {u"net_tbbillitem_index_tid",
         u"CREATE INDEX net_tbbillitem_index_tid ON net_tbbillitem (tid, status)", u"2.1.0.9"},
        {u"net_tbprodqtv_index_item",
         u"CREATE INDEX net_tbprodqtv_index_item ON net_tbprodqtv (num_iid, sku_id)", u"2.1.0.9"},
        {u"net_tbprod_index_item",
         u"CREATE INDEX net_tbprod_index_item ON net_tbprod (num_iid, sku_id)", u"2.1.0.9"},
        {u"net_tbcity_index_parent",
         u"CREATE INDEX net_tbcity_index_parent ON net_tbcity (parent_id)", u"2.1.0.9"},
        {u"SaleBills_INDEX_Date",
         u"CREATE INDEX SaleBills_INDEX_Date ON SaleBills (BillDate, BillCode)", u"2.1.0.9",
         u"CREATE INDEX SaleBills_INDEX_Date ON SaleBills (BillDate)"},
        {u"PurBills_Date", u"CREATE INDEX PurBills_Date ON PurBills (BillDate, BillCode)",
         u"2.1.0.9", u"CREATE INDEX PurBills_Date ON PurBills (BillDate)"},
    };
    int folder = 0;
    for (const char16_t* version : {u"2.1.0.8", u"2.1.0.7", u"2.1.0.6", u"2.1.0.5", u"2.1.0.3"}) {
        SCOPED_TRACE(CString(version).ToUtf8());
        AccountSet set(CaseFolder(folder++));
        for (const auto& entry :
             std::filesystem::directory_iterator(std::string(bin) + "/UpdateScripts")) {
            // The target is a folder, so each file keeps its name, which carries the version. The
            // folder is new, so no name can clash.
            std::filesystem::copy(entry.path(), set.folder + "UpdateScripts/");
        }
        // The set as that version left it: without the indexes of the later scripts.
        for (const Index& index : indexes) {
            // Checks first that a new set has the index in its final form. This ties new sets and
            // updated sets to the same text.
            EXPECT_EQ(CString(index.sql),
                      set.db.execScalarStr(u"select sql from sqlite_master where type='index' "
                                           u"and name=?",
                                           CString(index.name)));
            if (CString(index.since) > CString(version)) {
                set.db.execDML(u"drop index " + CString(index.name));
                // Two indexes existed earlier with BillDate alone. Putting that form back means
                // the script has to replace them: the name is taken, so adding the index is not
                // enough, and the check after the run wants both columns.
                if (index.before != nullptr) {
                    set.db.execDML(index.before);
                }
            }
        }
        // A row that is there before the run; it is counted afterwards to show that the scripts
        // keep the data.
        set.db.execDML(u"insert into Account (AccountID, AccountDate, ProjectType, AccountType) "
                       u"values (7, '2024-03-05', 1, '收入')");
        set.db.execDML(u"update SystemInfo set Version=?", CString(version));
        CString error;
        ASSERT_TRUE(set.accountSet.RunUpdateScripts(version, error)) << error;
        for (const Index& index : indexes) {
            SCOPED_TRACE(CString(index.name).ToUtf8());
            // Checks every entry, not only the dropped ones, so a script that damaged an index
            // already in place would show up too.
            EXPECT_EQ(CString(index.sql),
                      set.db.execScalarStr(u"select sql from sqlite_master where type='index' "
                                           u"and name=?",
                                           CString(index.name)));
        }
        EXPECT_EQ(1, set.db.execScalar(u"select count(*) from Account where AccountID=7"));
        EXPECT_EQ(set.Version(), kProgramVersion);
    }
}

// The scripts shipped with the program bring a set made by an earlier version up to date.
TEST_F(UpdateScriptsTest, ShippedScriptsAddTheCostingIndexesToAnOlderSet) {
    const char* bin = std::getenv("LUMARO_TEST_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    // Copies the shipped scripts into a set that is already open, so they run only when the test
    // calls RunUpdateScripts.
    auto shipped = [bin](AccountSet& into) {
        for (const auto& entry :
             std::filesystem::directory_iterator(std::string(bin) + "/UpdateScripts")) {
            std::filesystem::copy(entry.path(), into.folder + "UpdateScripts/");
        }
    };
    AccountSet set(CaseFolder(0));
    shipped(set);
    // A new set is created with both indexes, so an older one is imitated by dropping them and
    // setting the version back.
    set.db.execDML(u"drop index stocks_index_cale");
    set.db.execDML(u"drop index stocks_index_cale2");
    set.db.execDML(u"update SystemInfo set Version='2.1.0.3'");
    CString error;
    ASSERT_TRUE(set.accountSet.RunUpdateScripts(u"2.1.0.3", error)) << error;
    EXPECT_EQ(2, set.db.execScalar(u"select count(*) from sqlite_master where type='index' and "
                                   u"name in ('stocks_index_cale', 'stocks_index_cale2')"));
    // A new set already has them: the script passes over.
    AccountSet fresh(CaseFolder(1));
    shipped(fresh);
    // The old version is passed although the indexes exist, so the script is chosen and meets
    // names already in use. That must count as success.
    EXPECT_TRUE(fresh.accountSet.RunUpdateScripts(u"2.1.0.3", error)) << error;
}

// The shipped scripts add the ledger's product-name index to a set of an earlier version,
// and the costing indexes besides to one older still.
TEST_F(UpdateScriptsTest, ShippedScriptsAddTheLedgerNameIndexToOlderSets) {
    const char* bin = std::getenv("LUMARO_TEST_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    struct Case {
        const char16_t* version;
        // The indexes a set of this version did not have yet. The older version lacks the same two
        // as the newer one and the costing indexes as well.
        std::vector<const char16_t*> missing;
    };
    const Case cases[] = {
        {u"2.1.0.4", {u"stocks_index_name", u"productstock_index_id"}},
        {u"2.1.0.3",
         {u"stocks_index_name", u"productstock_index_id", u"stocks_index_cale",
          u"stocks_index_cale2"}},
    };
    int folder = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.version).ToUtf8());
        AccountSet set(CaseFolder(folder++));
        for (const auto& entry :
             std::filesystem::directory_iterator(std::string(bin) + "/UpdateScripts")) {
            std::filesystem::copy(entry.path(), set.folder + "UpdateScripts/");
        }
        for (const char16_t* index : c.missing) {
            // Without "if exists", SQLite reports an error for an unknown name, so each name
            // listed must be an index that a new set has.
            set.db.execDML(u"drop index " + CString(index));
        }
        set.db.execDML(u"update SystemInfo set Version=?", CString(c.version));
        CString error;
        ASSERT_TRUE(set.accountSet.RunUpdateScripts(c.version, error)) << error;
        EXPECT_EQ(CString(u"CREATE INDEX stocks_index_name ON Stocks (ProductName, BillDate)"),
                  set.db.execScalarStr(u"select sql from sqlite_master where type='index' and "
                                       u"name='stocks_index_name'"));
        EXPECT_EQ(CString(u"CREATE INDEX productstock_index_id ON ProductStock (ProductID, "
                          u"WarehouseID)"),
                  set.db.execScalarStr(u"select sql from sqlite_master where type='index' and "
                                       u"name='productstock_index_id'"));
        EXPECT_EQ(4, set.db.execScalar(u"select count(*) from sqlite_master where type='index' and "
                                       u"name in ('stocks_index_name', 'stocks_index_cale', "
                                       u"'stocks_index_cale2', 'productstock_index_id')"));
        EXPECT_EQ(set.Version(), kProgramVersion);
    }
}
