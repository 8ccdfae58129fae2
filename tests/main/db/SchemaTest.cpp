// The schema pass on real files: a new program folder gets every table with its indexes
// and seed rows; later starts add nothing, recreate only what is missing, and a table
// whose creation fails is left out whole.

#include "AccountSetTestSupport.h"
#include "LumaroVersion.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>

namespace {

// What one table must look like right after the first start. ExpectComplete checks it, and tests
// with a failing table use the same list for the tables that must survive.
struct ExpectedTable {
    const char16_t* name;
    // True for a table in web.info, false for one in data.lmr.
    bool web;
    // Indexes made by CREATE INDEX; those SQLite adds itself for constraints are not counted.
    int indexes;
    // Rows present before the user has entered anything; 0 means the table starts empty.
    int seeds;
};

// Every table of the schema pass with its index and seed-row counts.
const std::vector<ExpectedTable> kTables = {
    {u"OperateInfo", true, 0, 0},
    {u"StoreMgrInfo", true, 0, 0},
    {u"ActiveNotes", false, 2, 0},
    {u"net_tbshop", false, 0, 0},
    {u"net_tbprodqtv", false, 1, 0},
    {u"net_tbprod", false, 1, 0},
    {u"net_tbbillmain", false, 3, 0},
    {u"net_tbbillitem", false, 1, 0},
    {u"net_tbcity", false, 1, 0},
    {u"net_tblogst", false, 0, 0},
    {u"net_tbaddress", false, 0, 0},
    {u"net_tbrefund", false, 1, 0},
    {u"SysSetting", false, 0, 3},
    {u"Func", false, 1, 7},
    {u"ProdCache", false, 0, 0},
    {u"UserSelProdType", false, 0, 0},
    {u"AdvancedBaseData", false, 1, 2},
    {u"SysPrintData", false, 1, 0},
    {u"NoteCitation", false, 0, 573},
    {u"NoteType", false, 0, 30},
    {u"Companies", false, 2, 3},
    {u"SaleBills", false, 3, 0},
    {u"SaleBillItems", false, 3, 0},
    {u"PurBills", false, 3, 0},
    {u"PurBillItems", false, 3, 0},
    {u"CompPrice", false, 2, 0},
    {u"Account", false, 6, 0},
    {u"CompanyDebts", false, 0, 0},
    {u"AccountMonth", false, 2, 0},
    {u"BaseData", false, 0, 16},
    {u"Project", false, 1, 26},
    {u"Products", false, 4, 0},
    {u"OnlineProducts", false, 2, 1},
    {u"Stocks", false, 8, 0},
    {u"StockNames", false, 0, 0},
    {u"StockSortBreaks", false, 0, 0},
    {u"BillCode", false, 0, 6},
    {u"User", false, 0, 2},
    {u"Resource", false, 0, 98},
    {u"UserResource", false, 0, 18},
    {u"OnlineUser", false, 0, 0},
    {u"SearchHistory", false, 0, 0},
    {u"SystemInfo", false, 0, 1},
    {u"SysPrintTestData", false, 1, 515},
    {u"Warehouse", false, 1, 1},
    {u"ProductStock", false, 2, 0},
    {u"SettleAcct", false, 1, 1},
    {u"UserResourceNew", false, 0, 0},
};

// The sqlite_autoindex names belong to indexes SQLite makes for UNIQUE and PRIMARY KEY
// constraints, so they are left out. The comparison with tbl_name is case-sensitive: the name must
// be spelled as in CREATE TABLE.
int IndexCount(const std::string& path, const CString& table) {
    CppSQLite3DB db;
    db.open(CString(path));
    CppSQLite3Statement statement =
        db.compileStatement(u"select count(*) from sqlite_master where type='index' and "
                            u"tbl_name=? and name not like 'sqlite_autoindex%'");
    statement.bind(1, table);
    return statement.execScalar();
}

// Checks that the file holds the table with all its indexes and seed rows.
void ExpectComplete(const ExpectedTable& table, const std::string& dataPath,
                    const std::string& webPath) {
    SCOPED_TRACE(CString(table.name).ToUtf8());
    const std::string& path = table.web ? webPath : dataPath;
    CppSQLite3DB db;
    db.open(CString(path));
    // A failed ASSERT returns from this helper alone, so a loop over kTables goes on to the next
    // table. It must come before the row count, which would throw on a missing table.
    ASSERT_TRUE(db.tableExists(table.name));
    EXPECT_EQ(IndexCount(path, table.name), table.indexes);
    EXPECT_EQ(db.execScalar(u"select count(*) from " + CString(table.name)), table.seeds);
}

// Builds the expected side as CString values, so it compares directly with the result of Column,
// order included.
std::vector<CString> Texts(std::initializer_list<const char16_t*> texts) {
    std::vector<CString> result;
    for (const char16_t* text : texts) {
        result.emplace_back(text);
    }
    return result;
}

} // namespace

class SchemaTest : public AccountSetTest {};

TEST_F(SchemaTest, NewFolderGetsEveryTableIndexAndSeedRow) {
    CString error;
    ASSERT_TRUE(Open(&error)) << error;

    // The list covers both files; the web flag of each entry selects the path.
    for (const ExpectedTable& table : kTables) {
        ExpectComplete(table, DataPath(), WebPath());
    }
    // 45 tables of the pass and the catalogue in data.lmr, two in web.info.
    EXPECT_EQ(RowCounts(DataPath()).size(), 47u);
    EXPECT_TRUE(HasTable(DataPath(), u"SystemProdType"));
    EXPECT_EQ(RowCounts(WebPath()).size(), 2u);
    // The sum of the index counts in kTables for data.lmr, so an index on a table outside that
    // list, such as the catalogue, would raise it.
    EXPECT_EQ(Scalar(DataPath(), u"select count(*) from sqlite_master where type='index' and "
                                 u"name not like 'sqlite_autoindex%'"),
              57);
    // The triggers that keep the partners' debt sums and the ledger's names, and no other.
    EXPECT_EQ(Scalar(DataPath(), u"select count(*) from sqlite_master where type='trigger' and "
                                 u"name like 'companydebts%'"),
              9);
    EXPECT_EQ(Scalar(DataPath(), u"select count(*) from sqlite_master where type='trigger' and "
                                 u"name like 'stocknames%'"),
              2);
    EXPECT_EQ(Scalar(DataPath(), u"select count(*) from sqlite_master where type='trigger'"), 13);
}

// The ledger of a product by name reads that product's rows before the date through the
// name index, not the whole ledger.
TEST_F(SchemaTest, LedgerByProductNameUsesTheNameIndex) {
    ASSERT_TRUE(Open());
    CppSQLite3DB db;
    db.open(CString(DataPath()));
    std::string plan;
    // EXPLAIN QUERY PLAN returns the steps SQLite would take without running the query. The detail
    // column holds their text, one row for each step, collected here so a failure can print the
    // whole plan.
    for (CppSQLite3Query query = db.execQuery(
             u"explain query plan select * from Stocks where BillDate<? and ProductName=? and "
             u"ProductCode=? order by BillDate, BillType",
             CString(u"2024-01-01"), CString(u"钢笔"), CString(u"P01"));
         !query.eof(); query.nextRow()) {
        plan += CString(query.getStringField(u"detail")).ToUtf8() + "\n";
    }
    // The name is matched first, then the date range within it; ProductCode is not part of the
    // index search and is tested on the rows found. Searching for a part of the plan allows
    // further steps, such as a sort. The wording is SQLite's own and could change with the
    // library.
    EXPECT_NE(plan.find("USING INDEX stocks_index_name (ProductName=? AND BillDate<?)"),
              std::string::npos)
        << plan;
}

TEST_F(SchemaTest, SystemRecordAndNumberingSeeds) {
    ASSERT_TRUE(Open());
    // A new account set carries the version of the program that made it. Comparing with the macro
    // keeps the test valid when the version is raised.
    EXPECT_EQ(ScalarText(DataPath(), u"select Version from SystemInfo"),
              CString(LUMARO_VERSION_TEXT));
    // The joined text would be null if one of the columns were null, so this also shows that all
    // six are filled.
    EXPECT_EQ(ScalarText(DataPath(), u"select Area || '|' || Age || '|' || Degree || '|' || Sex "
                                     u"|| '|' || IsIncludeNet || '|' || TotalHour from SystemInfo"),
              CString(u"广东|30-40|中等教育|男|1|0"));
    const CString created = ScalarText(DataPath(), u"select CreateDate from SystemInfo");
    // 19 characters is the length of a date with a time, as in 2024-01-01 12:30:00. The value
    // itself depends on the clock, so just its length is checked.
    EXPECT_EQ(created.GetLength(), 19) << created;
    // Both columns hold the same text, so a fresh record does not look as if it had been updated
    // later.
    EXPECT_EQ(created, ScalarText(DataPath(), u"select LastUpdateDate from SystemInfo"));
    // A null is not equal to '', so a count of 1 shows that these fields are empty texts and not
    // nulls.
    EXPECT_EQ(Scalar(DataPath(), u"select count(*) from SystemInfo where Industry='' and "
                                 u"SysGUID='' and Field7='' and StoreAddress=''"),
              1);

    // Ordering by rowid gives the order of insertion here, so the test fixes the sequence of the
    // seeds as well as their values.
    EXPECT_EQ(Column(DataPath(), u"select SettingType || '=' || SettingVal from SysSetting "
                                 u"order by rowid"),
              Texts({u"PriceDecimalDot=2", u"CountDecimalDot=2", u"MoneyDecimalDot=2"}));
    // The four columns are run together: XSDXSD2010040 is type XSD, prefix XSD, month 201004 and
    // last number 0.
    EXPECT_EQ(Column(DataPath(), u"select BillType || PreCode || YearMonth || LastNO from "
                                 u"BillCode order by rowid"),
              Texts({u"XSDXSD2010040", u"JHDJHD2010040", u"SKDSKD2010040", u"FKDFKD2010040",
                     u"SZDSZD2010040", u"ZKDZKD2010040"}));
}

TEST_F(SchemaTest, UserAndPermissionSeeds) {
    ASSERT_TRUE(Open());
    // The four digits are IsRemPwd, IsAdmin, IsDisable and IsDelete: 1100 for the first user means
    // remembered and administrator, neither disabled nor deleted. The password is an empty text; a
    // null would turn the whole line into null.
    EXPECT_EQ(Column(DataPath(), u"select ID || UserName || '|' || Password || '|' || IsRemPwd "
                                 u"|| IsAdmin || IsDisable || IsDelete || '|' || CreateDate "
                                 u"from User order by ID"),
              Texts({u"1老板||1100|2010-06-07", u"2营业员||0000|2010-06-07"}));

    const std::vector<CString> codes =
        Column(DataPath(), u"select ResCode from Resource order by ID");
    // ASSERT, because front() and back() below are undefined on an empty vector.
    ASSERT_EQ(codes.size(), 98u);
    EXPECT_EQ(codes.front(), CString(u"0100"));
    EXPECT_EQ(codes.back(), CString(u"2600"));
    // Together with the 98 rows this shows that the IDs run without a gap if they start at 1.
    EXPECT_EQ(Scalar(DataPath(), u"select max(ID) from Resource"), 98);
    // Sub-entries in the listed order, not sorted by code or order key.
    EXPECT_EQ(Column(DataPath(), u"select ResCode || ':' || OrderID || ':' || IsLeaf from "
                                 u"Resource where ParentResCode='0300' order by ID"),
              Texts({u"0301:10:1", u"0302:20:1", u"0303:30:1", u"0304:40:1", u"0305:50:1",
                     u"0306:15:1"}));
    // Reads as the name, Level 2, IsLeaf 0 and parent 0800: an entry below the top level that is
    // not a leaf.
    EXPECT_EQ(ScalarText(DataPath(), u"select ResName || Level || IsLeaf || ParentResCode from "
                                     u"Resource where ResCode='0804'"),
              CString(u"资金转账20"
                      u"0800"));
    // Reads as Level 1, an empty parent and order key 75. The parent is an empty text, since a
    // null would make the result null.
    EXPECT_EQ(ScalarText(DataPath(), u"select Level || ParentResCode || OrderID from Resource "
                                     u"where ResCode='1600'"),
              CString(u"175"));

    // The UserName column holds the text 2 here, the ID of the second seeded user, followed by the
    // resource code. 0200 comes last because the rows are read in insertion order, not by code.
    EXPECT_EQ(Column(DataPath(), u"select UserName || ResCode from UserResource order by rowid"),
              Texts({u"20300", u"20301", u"20302", u"20303", u"20304", u"20305", u"20306", u"21000",
                     u"21001", u"21006", u"21007", u"21008", u"21100", u"21101", u"21200", u"21201",
                     u"21500", u"20200"}));
    // Code 1500 is among the rows of user 2 above but has no entry in Resource, so a join of the
    // two tables does not return it.
    EXPECT_EQ(Scalar(DataPath(), u"select count(*) from Resource where ResCode='1500'"), 0);
}

TEST_F(SchemaTest, PartnerBaseDataAndMoneySeeds) {
    ASSERT_TRUE(Open());
    EXPECT_EQ(Column(DataPath(), u"select CompanyID || CompanyName || CompanyCode || SearchCode "
                                 u"|| CompanyType || ContactGroup || IsSystem || IsSelect || "
                                 u"CurAmount from Companies order by CompanyID"),
              Texts({u"1零散供应商LS001LSGYS2供应商100", u"2零售客户LS001LSKH1客户100",
                     u"3批发客户PF001PFKH1客户100"}));

    // Fifteen units of type 2 and the one category of type 1 make up the 16 seed rows of the
    // table.
    const std::vector<CString> units =
        Column(DataPath(), u"select BaseName from BaseData where BaseType=2 order by ID");
    EXPECT_EQ(units, Texts({u"包", u"本", u"把", u"袋", u"个", u"盒", u"件", u"块", u"瓶", u"双",
                            u"套", u"台", u"条", u"只", u"支"}));
    EXPECT_EQ(ScalarText(DataPath(), u"select ID || BaseName || SearchCode || CreateDate from "
                                     u"BaseData where BaseType=1"),
              CString(u"1其他类别QTLB1970-01-01"));
    // The seeded user of base data is an empty text, not the number 0.
    EXPECT_EQ(Scalar(DataPath(), u"select count(*) from BaseData where typeof(UserID)='text' "
                                 u"and UserID=''"),
              16);
    // The root has ParentID -1 and Level 0, and the second row hangs under it with ParentID 1 and
    // Level 1. The root's remark is empty, which is why its line goes straight from the level to
    // the type name.
    EXPECT_EQ(Column(DataPath(), u"select ID || BaseName || ParentID || Level || Remark || "
                                 u"typeof(UserID) from AdvancedBaseData order by ID"),
              Texts({u"1全部类别-10text", u"2其他类别11自定义类别text"}));

    // The tail 1001 is account type 1, both amounts 0 and IsSystem 1.
    EXPECT_EQ(ScalarText(DataPath(), u"select SettleAcctID || SettleAcctName || SearchCode || "
                                     u"SettleAcctType || InitAmount || CurAmount || IsSystem "
                                     u"from SettleAcct"),
              CString(u"1现金XJ1001"));
    // W00111 is the code W001, then warehouse type 1 and IsSystem 1.
    EXPECT_EQ(ScalarText(DataPath(), u"select WarehouseID || WarehouseName || WarehouseCode || "
                                     u"WarehouseType || IsSystem from Warehouse"),
              CString(u"1默认仓库W00111"));
    EXPECT_EQ(ScalarText(DataPath(), u"select ProductName || UnitName || TypeName || Spec || "
                                     u"NetPrice || IsDisable from OnlineProducts"),
              CString(u"T60台电子2kg00"));

    // Each line ends with the IsSystem flag. AccountType can be empty: 23同事6TS0 is ID 23 with type
    // 6, no account type, search code TS and flag 0.
    const std::vector<CString> projects =
        Column(DataPath(), u"select ProjectID || ProjectName || ProjectType || AccountType || "
                           u"SearchCode || IsSystem from Project order by ProjectID");
    // Stops the test before the fixed positions below are read from a shorter list.
    ASSERT_EQ(projects.size(), 26u);
    EXPECT_EQ(projects[0], CString(u"1销售收入1收入yssr1"));
    EXPECT_EQ(projects[18], CString(u"19账户操作4收入zhcz0"));
    EXPECT_EQ(projects[19], CString(u"20客户4kh1"));
    EXPECT_EQ(projects[22], CString(u"23同事6TS0"));
    EXPECT_EQ(projects[25], CString(u"26资金转账转出4支出zjzzzc1"));

    // Names are unique across items and contact groups.
    CppSQLite3DB db;
    db.open(CString(DataPath()));
    // The seeded 同事 has type 6 and this row has type 3. It is refused all the same, so the name
    // must be unique whatever the type.
    EXPECT_THROW(db.execDML(u"insert into Project (ProjectName, ProjectType) values ('同事', 3)"),
                 CppSQLite3Exception);
}

TEST_F(SchemaTest, ColumnDefaultsAndLateColumn) {
    ASSERT_TRUE(Open());
    CppSQLite3DB db;
    db.open(CString(DataPath()));
    // Each insert names one column, so the values read below come from the defaults in CREATE
    // TABLE. The tables were empty, so the reads need no WHERE clause.
    db.execDML(u"insert into SaleBills (BillCode) values ('X'); "
               u"insert into PurBills (BillCode) values ('Y'); "
               u"insert into net_tbbillmain (tid) values ('1');");
    // A rate of 1 leaves an amount unchanged when multiplied, whereas a default of 0 would wipe it
    // out.
    EXPECT_EQ(db.execScalarStr(u"select DiscountRate || '|' || BillAmount from SaleBills"),
              CString(u"1|0"));
    EXPECT_EQ(db.execScalarStr(u"select DiscountRate from PurBills"), CString(u"1"));
    EXPECT_EQ(db.execScalarStr(u"select local_status from net_tbbillmain"), CString(u"0"));

    // SysPrintData gains KeyWordType after its CREATE TABLE, as its sixth column.
    EXPECT_EQ(Column(DataPath(), u"select name from pragma_table_info('SysPrintData')"),
              Texts({u"RecordNo", u"EntryNo", u"KeyWordName", u"KeyWordValue", u"BillType",
                     u"KeyWordType"}));
    // The plain column counts here and for Stocks make a column added to or dropped from these
    // wide tables show up.
    EXPECT_EQ(Scalar(DataPath(), u"select count(*) from pragma_table_info('SystemInfo')"), 25);
    EXPECT_EQ(Scalar(DataPath(), u"select count(*) from pragma_table_info('Stocks')"), 41);
    // SQLite keeps the declared type as written but does not enforce the length, so this checks
    // the declaration, not a limit on titles.
    EXPECT_EQ(ScalarText(DataPath(), u"select type from pragma_table_info('net_tbprod') where "
                                     u"name='title'"),
              CString(u"nvarchar(100)"));
}

TEST_F(SchemaTest, PrintNoteTypesAndFunctions) {
    ASSERT_TRUE(Open());
    // The order of FID differs from that of the codes: 030 to 033 stand right after 001. Codes
    // 003, 004 and 011 have no row here although NoteCitation has fields for them.
    const std::vector<CString> codes =
        Column(DataPath(), u"select FCode from NoteType order by FID");
    EXPECT_EQ(codes, Texts({u"001", u"030", u"031", u"032", u"033", u"002", u"005", u"006",
                            u"007", u"008", u"009", u"010", u"012", u"013", u"014", u"015",
                            u"016", u"017", u"018", u"019", u"020", u"021", u"022", u"023",
                            u"024", u"025", u"026", u"027", u"028", u"029"}));
    // All 30 rows start in use, unedited and with a null print setup; an empty text there would
    // not be counted.
    EXPECT_EQ(Scalar(DataPath(), u"select count(*) from NoteType where FInUse=1 and "
                                 u"FIsEdited=0 and FPrintSetup is null"),
              30);
    // The small and the big icon come from different numbers, F2040 and F2010, so one name cannot
    // be derived from the other.
    EXPECT_EQ(ScalarText(DataPath(), u"select FNoteTypeName || FNoteFileName || FSmallIcon || "
                                     u"FBigIcon || FOrderNO from NoteType where FCode='019'"),
              CString(u"收支统计报告AccReportBill.ndfF2040_S.bmpF2010_B.bmp26"));

    // The order keys rise with the row IDs but leave gaps, while the function IDs follow no order:
    // 423 comes before 414.
    EXPECT_EQ(
        Column(DataPath(), u"select FuncId || ':' || OrderNo from Func order by ID"),
        Texts({u"405:10", u"409:20", u"401:40", u"404:100", u"412:110", u"423:120", u"414:130"}));
    EXPECT_EQ(ScalarText(DataPath(), u"select FuncName || ResCode || FuncCode || SmallIcon || "
                                     u"Rating || FuncStyle || TotalUsers || LimitVersion "
                                     u"from Func where FuncId='405'"),
              CString(u"打印模板设置1700F3050F3050_S.bmp8165478"
                      u"2.0.0.0"));
    // Width, height and price are empty texts; a null in one of them would make the whole result
    // null. The date is written without leading zeros, so these texts do not sort as dates.
    EXPECT_EQ(ScalarText(DataPath(), u"select Width || 'x' || Height || '|' || Price || '|' || "
                                     u"ReleaseDate from Func where FuncId='423'"),
              CString(u"x||2011-7-11"));
    EXPECT_EQ(ScalarText(DataPath(), u"select Width || 'x' || Height from Func where "
                                     u"FuncId='404'"),
              CString(u"522x370"));
    // Just the scheme and the last 34 characters are compared, so the host is left out of the
    // check.
    const CString parcel = ScalarText(DataPath(), u"select FuncURL from Func where FuncId='404'");
    EXPECT_EQ(parcel.Left(7), CString(u"http://"));
    EXPECT_EQ(parcel.Right(34), CString(u"/frame/app/index.html?canvas_pos=1"));
    EXPECT_EQ(ScalarText(DataPath(), u"select FuncURL from Func where FuncId='412'").Right(16),
              CString(u"/app.html?from=1"));
    // Five of the seven functions have no address; the other two are 404 and 412, checked above.
    EXPECT_EQ(Scalar(DataPath(), u"select count(*) from Func where FuncURL=''"), 5);
}

TEST_F(SchemaTest, FieldCaptionsInTheirInsertionOrder) {
    ASSERT_TRUE(Open());
    struct TypeCount {
        const char16_t* type;
        int rows;
    };
    // Number of fields for each note type. The 33 counts add up to 573, the total checked below,
    // so a field under an unlisted type would break that total.
    const std::vector<TypeCount> counts = {
        {u"001", 34}, {u"002", 34}, {u"003", 1},  {u"004", 16}, {u"005", 25}, {u"006", 26},
        {u"007", 15}, {u"008", 16}, {u"009", 15}, {u"010", 16}, {u"011", 16}, {u"012", 17},
        {u"013", 15}, {u"014", 15}, {u"015", 14}, {u"016", 18}, {u"017", 21}, {u"018", 21},
        {u"019", 15}, {u"020", 15}, {u"021", 12}, {u"022", 10}, {u"023", 10}, {u"024", 8},
        {u"025", 24}, {u"026", 24}, {u"027", 12}, {u"028", 20}, {u"029", 20}, {u"030", 16},
        {u"031", 18}, {u"032", 16}, {u"033", 18},
    };
    for (const TypeCount& count : counts) {
        SCOPED_TRACE(CString(count.type).ToUtf8());
        EXPECT_EQ(Scalar(DataPath(), u"select count(*) from NoteCitation where FNoteType='" +
                                         CString(count.type) + u"'"),
                  count.rows);
    }

    // FID follows the insertion order. The seeds go in as three groups, and the positions below
    // mark where each group and type begins and ends.
    const std::vector<CString> order =
        Column(DataPath(), u"select FNoteType || ' ' || FCode from NoteCitation order by FID");
    // The fixed indexes and iterators below would run past the end of a shorter list.
    ASSERT_EQ(order.size(), 573u);
    // The statistics reports come first, whole and in their listed order.
    EXPECT_EQ(order[0], CString(u"030 StoreName"));
    // The statistics reports keep the row number at its place among their other fields, here the
    // seventh, unlike the types that follow.
    EXPECT_EQ(order[6], CString(u"030 RowNo"));
    EXPECT_EQ(order[15], CString(u"030 TotalRalAmount"));
    EXPECT_EQ(order[16], CString(u"031 StoreName"));
    // The four reports have 16, 18, 16 and 18 fields, which fill positions 0 to 67.
    EXPECT_EQ(order[67], CString(u"033 RealAmount"));
    // Then the row-number field of every other type that has one.
    std::vector<CString> rowNumbers(order.begin() + 68, order.begin() + 95);
    // 27 types, taking positions 68 to 94. The four reports are already done, and 004 and 011 have
    // no row-number field.
    std::vector<CString> expectedRowNumbers;
    for (const char16_t* type :
         {u"001", u"002", u"003", u"005", u"006", u"007", u"008", u"009", u"010",
          u"012", u"013", u"014", u"015", u"016", u"017", u"018", u"019", u"020",
          u"021", u"022", u"023", u"024", u"025", u"026", u"027", u"028", u"029"}) {
        expectedRowNumbers.push_back(CString(type) + u" RowNo");
    }
    EXPECT_EQ(rowNumbers, expectedRowNumbers);
    // Then the remaining fields, type after type.
    EXPECT_EQ(order[95], CString(u"001 StoreName"));
    // Type 001 has 34 fields, one of them already placed as its row number, so the other 33 fill
    // positions 95 to 127.
    EXPECT_EQ(order[95 + 32], CString(u"001 BillAmountRMB"));
    EXPECT_EQ(order[95 + 33], CString(u"002 StoreName"));
    // Type 002 fills the next 33 positions. Type 003 has nothing but its row number, so 004
    // follows directly.
    EXPECT_EQ(order[95 + 66], CString(u"004 StoreName"));
    EXPECT_EQ(order.back(), CString(u"029 EndAmount"));

    // The two digits are FInEntry and FIsMoney: CurAmount ends in 11, a money field of the entry
    // lines, and StoreName in 00. RowNo leads because it belongs to the earlier group.
    EXPECT_EQ(Column(DataPath(), u"select FCode || FCitationName || FInEntry || FIsMoney from "
                                 u"NoteCitation where FNoteType='024' order by FID"),
              Texts({u"RowNo@行号10", u"StoreName@店铺名称00", u"StoreAddr@店铺地址00",
                     u"StoreLink@店铺联系方式00", u"SettleAcctName@账户名称10",
                     u"BankName@银行名称10", u"BankNo@银行账号10", u"CurAmount@当前余额11"}));
    // Types 031 and 033 have two partner fields, told apart by the 1 at the end of the code; the
    // next check covers the other one.
    EXPECT_EQ(Column(DataPath(), u"select FNoteType || FCitationName from NoteCitation where "
                                 u"FCode='CompanyName1' order by FID"),
              Texts({u"031@客户", u"033@供应商"}));
    EXPECT_EQ(Column(DataPath(), u"select FNoteType || FCitationName from NoteCitation where "
                                 u"FCode='CompanyName' and FNoteType in ('031', '033') order by "
                                 u"FID"),
              Texts({u"031@客户_抬头", u"033@供应商_抬头"}));
    EXPECT_EQ(Scalar(DataPath(), u"select count(*) from NoteCitation where FCitationName not "
                                 u"like '@%'"),
              0);
}

TEST_F(SchemaTest, PrintSampleRowsPerCaption) {
    ASSERT_TRUE(Open());
    // Sample rows of one printout: heads are the rows with EntryNo -1, lines those with EntryNo 1.
    struct CaptionCount {
        const char16_t* caption;
        int heads;
        int lines;
    };
    const std::vector<CaptionCount> counts = {
        {u"销售统计报告", 10, 6},
        {u"进货统计报告", 10, 6},
        {u"销售统计报告明细", 6, 12},
        {u"进货统计报告明细", 6, 12},
        {u"销售单", 15, 8},
        {u"进货单", 15, 8},
        {u"销售单列表", 6, 9},
        {u"进货单列表", 6, 9},
        {u"库存统计报告", 13, 12},
        {u"库存统计明细", 11, 16},
        {u"应收欠款报告", 9, 6},
        {u"应收欠款明细", 9, 7},
        {u"应付欠款报告", 9, 6},
        {u"应付欠款明细", 9, 7},
        {u"库存流水", 6, 11},
        {u"资金流水", 6, 11},
        {u"客户利润报告", 8, 6},
        {u"货品利润报告", 9, 9},
        {u"客户利润明细", 9, 12},
        {u"货品利润明细", 9, 12},
        {u"收支统计报告", 10, 5},
        {u"收支统计明细", 8, 7},
        {u"货品库存", 3, 9},
        {u"应收欠款", 3, 7},
        {u"应付欠款", 3, 7},
        {u"结算账户", 3, 5},
        {u"收款单", 8, 5},
        {u"付款单", 8, 7},
        {u"库存预警报告", 3, 8},
        {u"应收对账单", 5, 15},
        {u"应付对账单", 5, 15},
    };
    CppSQLite3DB db;
    db.open(CString(DataPath()));
    int total = 0;
    for (const CaptionCount& count : counts) {
        const CString caption(count.caption);
        SCOPED_TRACE(caption.ToUtf8());
        // Shared tail of the queries below. It ends inside the WHERE clause, so each query can add
        // its own condition with and.
        const CString where = u" from SysPrintTestData where BillType='" + caption + u"'";
        EXPECT_EQ(db.execScalar(u"select count(*)" + where + u" and EntryNo=-1"), count.heads);
        EXPECT_EQ(db.execScalar(u"select count(*)" + where + u" and EntryNo=1"), count.lines);
        // Heads are inserted before lines.
        EXPECT_LT(db.execScalar(u"select max(rowid)" + where + u" and EntryNo=-1"),
                  db.execScalar(u"select min(rowid)" + where + u" and EntryNo=1"));
        total += count.heads + count.lines;
    }
    // Equal to the seed count in kTables, which ExpectComplete compares with the real table, so
    // rows under another caption or entry number would not go unnoticed.
    EXPECT_EQ(total, 515);
    EXPECT_EQ(db.execScalar(u"select count(*) from SysPrintTestData where RecordNo<>0"), 0);

    // The shop name is empty at start-up.
    EXPECT_EQ(
        Column(DataPath(), u"select BillType || '=' || KeyWordValue from SysPrintTestData "
                           u"where KeyWordName='StoreName' and BillType in ('销售统计报告', "
                           u"'销售统计报告明细', '货品库存') order by rowid"),
        Texts({u"销售统计报告=(打印测试数据)", u"销售统计报告明细=1", u"货品库存=(打印测试数据)"}));
    EXPECT_EQ(Column(DataPath(), u"select KeyWordName || '=' || KeyWordValue from "
                                 u"SysPrintTestData where BillType='应收欠款' and KeyWordName "
                                 u"in ('Contact', 'Tel', 'Fax') order by rowid"),
              Texts({u"Contact=0000-12345678", u"Tel=0000-12345678", u"Fax=0000-12345678"}));
    // The same field name occurs twice under one caption, so BillType and KeyWordName together do
    // not identify a row.
    EXPECT_EQ(Column(DataPath(), u"select KeyWordValue from SysPrintTestData where "
                                 u"BillType='付款单' and KeyWordName='BankNo'"),
              Texts({u"11111111111111111", u"11111111111111111"}));
    // The type separates plain text from three kinds of number, for counts, prices and money, so
    // all numeric fields cannot be treated alike.
    EXPECT_EQ(Column(DataPath(), u"select KeyWordName || ':' || KeyWordType from "
                                 u"SysPrintTestData where BillType='销售单' and EntryNo=1 order "
                                 u"by rowid"),
              Texts({u"RowNo:varchar", u"ProductName:varchar", u"ProductCode:varchar",
                     u"UnitName:varchar", u"ItemCount:varCountfloat", u"Price:varPricefloat",
                     u"Amount:varMoneyfloat", u"ItemRemark:varchar"}));
    // The result comes in the order of insertion, not in that of the IN list, so it also shows
    // which captions are seeded first.
    EXPECT_EQ(Column(DataPath(),
                     u"select BillType || ':' || KeyWordValue from SysPrintTestData "
                     u"where KeyWordName='CompanyName' and BillType in ('收支统计明细', "
                     u"'付款单', '库存统计明细', '销售单列表') order by rowid"),
              Texts({u"销售单列表:零售客户", u"库存统计明细:测试供应商", u"收支统计明细:其他",
                     u"付款单:零散供应商"}));
    // Sample values are stored as text already formatted for print, so a zero is 0.00 and not 0.
    EXPECT_EQ(ScalarText(DataPath(), u"select KeyWordValue from SysPrintTestData where "
                                     u"BillType='资金流水' and KeyWordName='SumOutAmount'"),
              CString(u"0.00"));
    // Only fields without a sample value are empty.
    EXPECT_EQ(
        Column(DataPath(), u"select distinct KeyWordName from SysPrintTestData where "
                           u"KeyWordValue='' order by KeyWordName"),
        Texts({u"AccountDesp", u"ItemRemark", u"Note", u"Remark", u"StoreAddr", u"StoreLink"}));
}

TEST_F(SchemaTest, SecondStartAddsNothing) {
    ASSERT_TRUE(Open());
    // Counts alone would miss a changed definition, so the schema text, with its indexes and
    // triggers, is compared too. The catalogue is rebuilt in between but ends with the same number
    // of rows.
    const auto dataRows = RowCounts(DataPath());
    const auto webRows = RowCounts(WebPath());
    const auto dataSchema = SchemaSql(DataPath());

    ASSERT_TRUE(Open());
    EXPECT_EQ(RowCounts(DataPath()), dataRows);
    EXPECT_EQ(RowCounts(WebPath()), webRows);
    EXPECT_EQ(SchemaSql(DataPath()), dataSchema);
}

TEST_F(SchemaTest, MissingTablesAloneAreRecreated) {
    ASSERT_TRUE(Open());
    const auto expectedRows = RowCounts(DataPath());
    {
        // The block ends this connection before the next start opens the file itself.
        CppSQLite3DB db;
        db.open(CString(DataPath()));
        // Drops one table that starts empty and one with seeds. The extra user shows that a table
        // still present is neither recreated nor seeded again.
        db.execDML(u"drop table UserResourceNew; drop table Resource; "
                   u"insert into User (UserName) values ('新用户');");
        // An existing table keeps its own shape: no column is added to it.
        db.execDML(u"drop table SysPrintData; create table SysPrintData (RecordNo INTEGER);");
    }
    ASSERT_TRUE(Open());
    auto rows = RowCounts(DataPath());
    EXPECT_EQ(rows[u"Resource"], 98);
    EXPECT_EQ(rows[u"UserResourceNew"], 0);
    // Two seeded users and the one added above.
    EXPECT_EQ(rows[u"User"], 3);
    // Sets the one intended difference back to the first start's count, so the maps can be
    // compared whole.
    rows[u"User"] = expectedRows.at(u"User");
    EXPECT_EQ(rows, expectedRows);
    EXPECT_EQ(Scalar(DataPath(), u"select count(*) from pragma_table_info('SysPrintData')"), 1);
}

TEST_F(SchemaTest, MissingWebFileIsCreatedAgainWithoutTouchingTheAccountSet) {
    ASSERT_TRUE(Open());
    {
        CppSQLite3DB db;
        db.open(CString(DataPath()));
        // A row of the user's own; were the account set built anew, the partner count would fall
        // from 4 back to 3.
        db.execDML(u"insert into Companies (CompanyName) values ('老客户')");
    }
    const auto dataRows = RowCounts(DataPath());
    // Can be done here because Open keeps its connections in local variables, which are gone when
    // it returns.
    std::filesystem::remove(WebPath());

    ASSERT_TRUE(Open());
    EXPECT_EQ(RowCounts(DataPath()), dataRows);
    EXPECT_EQ(RowCounts(WebPath()),
              (std::map<std::u16string, int>{{u"OperateInfo", 0}, {u"StoreMgrInfo", 0}}));
}

TEST_F(SchemaTest, FailingIndexLeavesItsTableOutAndTheRestComplete) {
    {
        // An index of that name already exists, so SaleBills cannot get its index.
        CppSQLite3DB db;
        db.open(CString(DataPath()));
        // Index names are shared by a whole database file, so the name is taken even though this
        // index belongs to another table. CREATE TABLE SaleBills still works and the failure comes
        // at its index.
        db.execDML(u"create table Blocker (BillDate TEXT); "
                   u"create index SaleBills_INDEX_Date on Blocker (BillDate);");
    }
    CString error;
    // The start reports failure although the other tables are created, as the loop below checks.
    EXPECT_FALSE(Open(&error));
    EXPECT_EQ(error.Find(u"CreateTable Err:"), 0) << error;
    // The message quotes the statement that failed, which tells the reader which object was in the
    // way.
    EXPECT_GE(error.Find(u"CREATE INDEX SaleBills_INDEX_Date"), 0) << error;

    // The table had been created before its index failed, so its absence shows that both are
    // undone together. Left in place, it would count as existing at the next start and stay
    // without its index.
    EXPECT_FALSE(HasTable(DataPath(), u"SaleBills"));
    // The partners' debt sums are built from the bills, so they wait for them.
    EXPECT_FALSE(HasTable(DataPath(), u"CompanyDebts"));
    // Includes tables listed after SaleBills, so one failure does not stop the pass.
    for (const ExpectedTable& table : kTables) {
        if (CString(table.name) != u"SaleBills" && CString(table.name) != u"CompanyDebts") {
            ExpectComplete(table, DataPath(), WebPath());
        }
    }

    // Once the obstacle is gone, the next start creates the table whole.
    {
        CppSQLite3DB db;
        db.open(CString(DataPath()));
        // Dropping a table drops its indexes too, which frees the name.
        db.execDML(u"drop table Blocker;");
    }
    ASSERT_TRUE(Open(&error)) << error;
    ExpectComplete({u"SaleBills", false, 3, 0}, DataPath(), WebPath());
    ExpectComplete({u"CompanyDebts", false, 0, 0}, DataPath(), WebPath());
}

namespace {

// Refuses every insert into one table, as a failing seed row would.
int RefuseInserts(void* table, int action, const char* first, const char*, const char*,
                  const char*) {
    // The pointer given to sqlite3_set_authorizer comes back as the first argument, so the string
    // must live as long as the hook is set. Creating a table writes to SQLite's own schema table,
    // whose name does not match, so CREATE TABLE is still allowed.
    const std::string* name = static_cast<const std::string*>(table);
    return action == SQLITE_INSERT && first != nullptr && *name == first ? SQLITE_DENY : SQLITE_OK;
}

} // namespace

TEST_F(SchemaTest, FailingSeedRowsLeaveTheirTableOut) {
    CppSQLite3DB db;
    CppSQLite3DB dbWeb;
    // Opened by hand because the hook needs a live handle and must be in place before the first
    // table is created. CreateTable is then called directly instead of through OpenDataBase.
    db.open(CString(DataPath()));
    dbWeb.open(CString(WebPath()));
    std::string refused = "Resource";
    sqlite3_set_authorizer(db.handle(), RefuseInserts, &refused);

    CAccountSetDB accountSet(db, dbWeb, AppDir());
    CString error;
    EXPECT_FALSE(accountSet.CreateTable(error));
    EXPECT_GE(error.Find(u"INSERT INTO Resource"), 0) << error;
    // Removed while the string it points to still exists, and before the connection is used for
    // the checks.
    sqlite3_set_authorizer(db.handle(), nullptr, nullptr);

    // CREATE TABLE itself was allowed, so the missing table shows that it is rolled back with its
    // refused seed rows.
    EXPECT_FALSE(db.tableExists(u"Resource"));
    for (const ExpectedTable& table : kTables) {
        if (CString(table.name) != u"Resource") {
            // Reads through its own connections, so the rows it finds are committed.
            ExpectComplete(table, DataPath(), WebPath());
        }
    }
    // A transaction left open here would hold back later writes on this connection.
    EXPECT_FALSE(db.isInTransaction());
}

TEST_F(SchemaTest, ReadOnlyAccountSetIsMadeWritable) {
    ASSERT_TRUE(Open());
    // Takes the write permission from everyone, the owner included, as on a file copied from a
    // read-only medium.
    ASSERT_EQ(chmod(DataPath().c_str(), 0444), 0);
    ASSERT_TRUE(Open());
    struct stat info {};
    ASSERT_EQ(stat(DataPath().c_str(), &info), 0);
    // Tests the owner's write bit itself; a successful start would not prove it, since root can
    // write to a read-only file.
    EXPECT_NE(info.st_mode & S_IWUSR, 0u);
}

TEST_F(SchemaTest, FolderThatCannotHoldTheFilesFails) {
    CppSQLite3DB db;
    CppSQLite3DB dbWeb;
    // SQLite creates a missing file but not a missing folder, so neither file can be opened under
    // this path.
    CAccountSetDB accountSet(db, dbWeb, CString(m_folder.str() + "missing/"));
    CString error;
    EXPECT_FALSE(accountSet.OpenDataBase(error));
    EXPECT_FALSE(error.IsEmpty());
}

// The opened connection keeps savepoint journals in memory, and a savepoint rolled back
// inside a transaction still takes back only its own writes.
TEST_F(SchemaTest, OpenedConnectionRollsBackNestedSavepointsFromMemory) {
    // Uses its own connections instead of Open(), since the setting belongs to a connection and
    // would be gone with it.
    CppSQLite3DB db;
    CppSQLite3DB dbWeb;
    CAccountSetDB accountSet(db, dbWeb, AppDir());
    CString error;
    ASSERT_TRUE(accountSet.OpenDataBase(error)) << error;
    // 2 is SQLite's value for keeping temporary data in memory; 0 would be the default and 1 a
    // file.
    EXPECT_EQ(db.execScalar(u"PRAGMA temp_store;"), 2);

    db.execDML(u"begin transaction;");
    db.execDML(u"insert into Companies (CompanyName, CurAmount) values ('客户乙', 5)");
    // From here on the writes can be undone separately; the insert above lies outside the
    // savepoint and must survive.
    db.execDML(u"savepoint line;");
    db.execDML(u"update Companies set CurAmount=7 where CompanyName='客户乙'");
    db.execDML(u"insert into Companies (CompanyName) values ('客户丙')");
    // ROLLBACK TO undoes the update to 7 and the second insert but leaves the savepoint open;
    // RELEASE then removes it, and the transaction goes on.
    db.execDML(u"rollback to line; release line;");
    db.execDML(u"commit transaction;");

    // Read through a second connection, so this is what was committed: the amount 5 from before
    // the savepoint, not 7.
    EXPECT_EQ(Scalar(DataPath(), u"select CurAmount from Companies where CompanyName='客户乙'"),
              5);
    EXPECT_EQ(Scalar(DataPath(), u"select count(*) from Companies where CompanyName='客户丙'"),
              0);
}
