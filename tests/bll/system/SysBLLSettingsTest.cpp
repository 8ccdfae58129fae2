// CSysBLL's system record, settings and bill numbering on a real account-set file.

#include "SysBLL.h"

#include "MessageBox.h"
#include "ProgramFolderFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The tables these members work on, as the account set declares them.
const char16_t* const kSchema =
    u"CREATE TABLE SystemInfo (Industry VARCHAR(30), CompanyName VARCHAR(100), "
    u"OperMode VARCHAR(30), Area VARCHAR(100), Age VARCHAR(30), Degree VARCHAR(30), "
    u"Sex VARCHAR(30), IsIncludeNet INTEGER DEFAULT 0, TotalHour NUMERIC(20,4) DEFAULT 0, "
    u"Version VARCHAR(30) DEFAULT '1.0.0.1', StoreAddress VARCHAR(100), Contact VARCHAR(100), "
    u"WebSite VARCHAR(100), Email VARCHAR(100), SafeEmail VARCHAR(100), Field1 VARCHAR(100), "
    u"Field2 VARCHAR(100), Field3 VARCHAR(100), Field4 VARCHAR(100), Field5 VARCHAR(100), "
    u"Field6 VARCHAR(100), Field7 VARCHAR(100), SysGUID VARCHAR(100), "
    u"CreateDate VARCHAR(30), LastUpdateDate VARCHAR(30));"
    u"CREATE TABLE SysSetting (SettingType VARCHAR(20) NOT NULL, "
    u"SettingVal VARCHAR(20) NOT NULL);"
    u"CREATE TABLE BillCode (BillType VARCHAR(30), PreCode VARCHAR(30), YearMonth VARCHAR(30), "
    u"LastNO INTEGER DEFAULT 0);"
    u"CREATE TABLE UserSelProdType (ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
    u"TypeName VARCHAR(100) NOT NULL, Industry VARCHAR(100) NOT NULL, "
    u"IsImport INTEGER DEFAULT 0, CreateDate VARCHAR(30), LastUpdateDate VARCHAR(30));"
    u"CREATE TABLE SaleBills (SaleID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
    u"BillType INTEGER DEFAULT 0, DiscountRate NUMERIC(10,6) DEFAULT 1.00);"
    u"CREATE TABLE PurBills (PurID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
    u"BillType INTEGER DEFAULT 0, DiscountRate NUMERIC(10,6) DEFAULT 1.00);";

const char16_t* const kSeeds = u"INSERT INTO SystemInfo (Area, Version, SysGUID, TotalHour) "
                               u"VALUES ('广东', '2.1.0.3', '', 0);"
                               u"INSERT INTO SysSetting VALUES ('PriceDecimalDot', '2');"
                               u"INSERT INTO BillCode VALUES ('XSD', 'XSD', '201004', 0);"
                               u"INSERT INTO BillCode VALUES ('JHD', 'JHD', '201004', 0);"
                               u"INSERT INTO BillCode VALUES ('SKD', 'SKD', '201004', 0);";

// A random identifier: groups of 1-8, 1-4 and 4 hexadecimal digits (version 4), then 4
// (variant 8 to b) and 12, then the suffix.
void ExpectMadeIdentifier(const CString& guid) {
    const std::string text = guid.ToUtf8();
    std::vector<std::string> groups;
    std::size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        const std::size_t dash = text.find('-', start);
        ASSERT_NE(dash, std::string::npos) << text;
        groups.push_back(text.substr(start, dash - start));
        start = dash + 1;
    }
    groups.push_back(text.substr(start, 12));
    const std::vector<std::pair<std::size_t, std::size_t>> lengths = {
        {1, 8}, {1, 4}, {4, 4}, {4, 4}, {12, 12}};
    for (std::size_t i = 0; i < groups.size(); ++i) {
        EXPECT_GE(groups[i].size(), lengths[i].first) << text;
        EXPECT_LE(groups[i].size(), lengths[i].second) << text;
        EXPECT_EQ(groups[i].find_first_not_of("0123456789abcdef"), std::string::npos) << text;
    }
    EXPECT_EQ(groups[2][0], '4') << text;
    EXPECT_NE(std::string("89ab").find(groups[3][0]), std::string::npos) << text;
}

} // namespace

class SysBLLSettingsTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        m_db.open(CString(m_folder.file("data.lmr")));
        m_db.execDML(kSchema);
        m_db.execDML(kSeeds);
        m_previousHook = SetMessageBoxHook([this](const CString& text, const CString&, UINT) {
            m_messages.push_back(text);
            return IDOK;
        });
    }
    void TearDown() override { SetMessageBoxHook(m_previousHook); }

    CString Text(const CString& sql) { return m_db.execScalarStr(sql); }
    int Number(const CString& sql) { return m_db.execScalar(sql); }

    CppSQLite3DB m_db;
    CSysBLL m_sysBLL;
    std::vector<CString> m_messages;
    MessageBoxHook m_previousHook;
};

TEST_F(SysBLLSettingsTest, SystemRecordReadsAndWritesOnlyItsOwnColumns) {
    EXPECT_EQ(m_sysBLL.SaveSystemInfo(m_db, u"CompanyName", u"  老王's 店铺 "), 1);
    EXPECT_EQ(m_sysBLL.GetSystemInfo(m_db, u"CompanyName"), CString(u"老王*s 店铺"));
    // The table's own spelling is used whatever the caller's case.
    EXPECT_EQ(m_sysBLL.SaveSystemInfo(m_db, u"industry", u"服装鞋帽"), 1);
    EXPECT_EQ(m_sysBLL.GetSystemInfo(m_db, u"Industry"), CString(u"服装鞋帽"));
    EXPECT_EQ(m_sysBLL.GetSystemInfo(m_db, u"Area"), CString(u"广东"));

    EXPECT_EQ(m_sysBLL.SaveSystemInfo(m_db, u"", u"x"), 0);
    EXPECT_EQ(m_sysBLL.SaveSystemInfo(m_db, u"NoSuchColumn", u"x"), -1);
    EXPECT_EQ(m_sysBLL.SaveSystemInfo(m_db, u"Industry=1; drop table SystemInfo; --", u"x"), -1);
    EXPECT_EQ(m_sysBLL.SaveSystemInfo(m_db, u"Industry=Version, Contact", u"x"), -1);
    EXPECT_EQ(m_sysBLL.GetSystemInfo(m_db, u"Industry"), CString(u"服装鞋帽"));
    EXPECT_EQ(m_sysBLL.GetSystemInfo(m_db, u"NoSuchColumn"), CString());
    EXPECT_EQ(m_sysBLL.GetSystemInfo(m_db, u"Version"), CString(u"2.1.0.3"));

    m_db.execDML(u"delete from SystemInfo");
    EXPECT_EQ(m_sysBLL.GetSystemInfo(m_db, u"Area"), CString());
}

TEST_F(SysBLLSettingsTest, DataVersion) {
    EXPECT_EQ(m_sysBLL.GetAppVersion(m_db), CString(u"2.1.0.3"));
    EXPECT_EQ(m_sysBLL.SaveNewAppVersion(m_db, u"2.1.0.4"), 1);
    EXPECT_EQ(m_sysBLL.GetAppVersion(m_db), CString(u"2.1.0.4"));

    m_db.execDML(u"delete from SystemInfo");
    EXPECT_EQ(m_sysBLL.GetAppVersion(m_db), CString(u"1.0.0.1"));
    EXPECT_EQ(m_sysBLL.SaveNewAppVersion(m_db, u"2.1.0.4"), 0);

    m_db.execDML(u"drop table SystemInfo");
    EXPECT_THROW(m_sysBLL.GetAppVersion(m_db), CppSQLite3Exception);
}

TEST_F(SysBLLSettingsTest, InstallIdentifierIsMadeOnceAndKept) {
    struct Case {
        const char* title;
        const char16_t* stored;
        const char16_t* suffix;
        bool kept;
        const char16_t* suffixWritten;
    };
    const std::vector<Case> cases = {
        {"none yet", u"", u"_LMR01", false, u"-_LMR01"},
        {"foreign identifier", u"abc-def", u"_LMR01", false, u"-_LMR01"},
        {"identifier of this edition", u"x_LMR", u"_LMR01", true, nullptr},
        {"no suffix", u"", u"", false, u""},
        {"long suffix is cut to ten", u"", u"_LMR456789ABC", false, u"-_LMR456789"},
        {"NULL", nullptr, u"_LMR", false, u"-_LMR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        CppSQLite3Statement store = m_db.compileStatement(u"update SystemInfo set SysGUID=?");
        store.bind(1, c.stored);
        store.execDML();

        CString guid;
        m_sysBLL.GetUserGUID(m_db, guid, c.suffix);
        EXPECT_EQ(Text(u"select SysGUID from SystemInfo"), guid);
        if (c.kept) {
            EXPECT_EQ(guid, CString(c.stored));
        } else {
            ExpectMadeIdentifier(guid);
            const CString suffix(c.suffixWritten);
            EXPECT_EQ(guid.Right(suffix.GetLength()), suffix) << guid;
        }
        // Later calls, with any suffix, give the same identifier.
        CString again;
        m_sysBLL.GetUserGUID(m_db, again, c.suffix);
        EXPECT_EQ(again, guid);
        m_sysBLL.GetUserGUID(m_db, again, u"OTHER");
        EXPECT_EQ(again, guid);
    }

    std::set<std::string> made;
    for (int i = 0; i < 50; ++i) {
        m_db.execDML(u"update SystemInfo set SysGUID=''");
        CString guid;
        m_sysBLL.GetUserGUID(m_db, guid, u"_LMR");
        made.insert(guid.ToUtf8());
    }
    EXPECT_EQ(made.size(), 50u);

    CString set(u"given_LMR");
    m_sysBLL.SetUserGUID(m_db, set);
    EXPECT_EQ(Text(u"select SysGUID from SystemInfo"), set);
}

TEST_F(SysBLLSettingsTest, UsedHoursAddWithTwoDecimals) {
    EXPECT_DOUBLE_EQ(m_sysBLL.GetUsedHour(m_db), 0.0);
    m_sysBLL.AddUsedHour(m_db, 0.125);
    EXPECT_DOUBLE_EQ(m_sysBLL.GetUsedHour(m_db), 0.13);
    m_sysBLL.AddUsedHour(m_db, 1.5);
    EXPECT_DOUBLE_EQ(m_sysBLL.GetUsedHour(m_db), 1.63);

    m_db.execDML(u"update SystemInfo set TotalHour=NULL");
    EXPECT_DOUBLE_EQ(m_sysBLL.GetUsedHour(m_db), 0.0);
    m_db.execDML(u"delete from SystemInfo");
    EXPECT_DOUBLE_EQ(m_sysBLL.GetUsedHour(m_db), 0.0);

    // Failures are logged, never thrown.
    m_db.execDML(u"drop table SystemInfo");
    EXPECT_NO_THROW(m_sysBLL.AddUsedHour(m_db, 1.0));
    EXPECT_DOUBLE_EQ(m_sysBLL.GetUsedHour(m_db), 0.0);
}

TEST_F(SysBLLSettingsTest, StoreProfileAndChosenTypes) {
    m_db.execDML(u"update SystemInfo set Industry='服装鞋帽', OperMode='零售', "
                 u"SafeEmail='a@b.cn', StoreAddress='北京路1号';"
                 u"insert into UserSelProdType (TypeName, Industry) values ('女装', '服装鞋帽');"
                 u"insert into UserSelProdType (TypeName, Industry) values ('男装', '服装鞋帽');"
                 u"insert into UserSelProdType (TypeName, Industry) values ('手机', '数码电器');");
    CString profile;
    CString mode;
    CString types;
    EXPECT_EQ(m_sysBLL.GetStoreInfo(m_db, profile, mode, types), 1);
    EXPECT_EQ(profile, CString(u"服装鞋帽|a@b.cn||北京路1号"));
    EXPECT_EQ(mode, CString(u"零售"));
    EXPECT_EQ(types, CString(u"女装-男装"));

    CppSQLite3Query query = m_sysBLL.GetStoreInfo(m_db);
    ASSERT_FALSE(query.isNull());
    EXPECT_EQ(CString(query.getStringField(u"OperMode")), CString(u"零售"));
    query.finalize();

    m_db.execDML(u"delete from SystemInfo");
    profile.Empty();
    EXPECT_EQ(m_sysBLL.GetStoreInfo(m_db, profile, mode, types), 0);
    m_db.execDML(u"drop table SystemInfo");
    EXPECT_EQ(m_sysBLL.GetStoreInfo(m_db, profile, mode, types), 0);
    EXPECT_TRUE(m_sysBLL.GetStoreInfo(m_db).isNull());
}

TEST_F(SysBLLSettingsTest, DiscountInUse) {
    EXPECT_EQ(m_sysBLL.IsUseDiscountRate(m_db), 0);
    m_db.execDML(u"insert into SaleBills (DiscountRate) values (NULL);"
                 u"insert into PurBills (DiscountRate) values (1)");
    EXPECT_EQ(m_sysBLL.IsUseDiscountRate(m_db), 0);
    m_db.execDML(u"insert into SaleBills (DiscountRate) values (0.95)");
    EXPECT_EQ(m_sysBLL.IsUseDiscountRate(m_db), 1);
    m_db.execDML(u"delete from SaleBills; insert into PurBills (DiscountRate) values (0.5)");
    EXPECT_EQ(m_sysBLL.IsUseDiscountRate(m_db), 1);
    m_db.execDML(u"drop table PurBills");
    EXPECT_EQ(m_sysBLL.IsUseDiscountRate(m_db), 0);
}

TEST_F(SysBLLSettingsTest, SettingsAreOneRowPerKey) {
    EXPECT_EQ(m_sysBLL.GetSysSetting(m_db, u"PriceDecimalDot"), CString(u"2"));
    EXPECT_EQ(m_sysBLL.GetSysSetting(m_db, u"Missing"), CString(u"2"));
    EXPECT_EQ(m_sysBLL.GetSysSettingForint(m_db, u"Missing", 7), 7);
    EXPECT_EQ(m_sysBLL.GetSysSettingForCString(m_db, u"Missing", u"默认"), CString(u"默认"));

    EXPECT_EQ(m_sysBLL.UpdateSysSetting(m_db, u"MoneyDecimalDot", u"4"), 1);
    EXPECT_EQ(m_sysBLL.UpdateSysSetting(m_db, u"MoneyDecimalDot", u"3"), 1);
    EXPECT_EQ(Number(u"select count(*) from SysSetting where SettingType='MoneyDecimalDot'"), 1);
    EXPECT_EQ(m_sysBLL.GetSysSettingForint(m_db, u"MoneyDecimalDot", 0), 3);
    // Values are stored as given, not cleaned.
    EXPECT_EQ(m_sysBLL.UpdateSysSetting(m_db, u"LastSync", u"it's 10%"), 1);
    EXPECT_EQ(m_sysBLL.GetSysSettingForCString(m_db, u"LastSync", u""), CString(u"it's 10%"));

    EXPECT_EQ(m_sysBLL.GetFunState(m_db, u"AutoBackup"), 0);
    EXPECT_EQ(Number(u"select count(*) from SysSetting where SettingType='AutoBackup' and "
                     u"SettingVal='0'"),
              1);
    EXPECT_EQ(m_sysBLL.SetFunState(m_db, u"ShowTips", 1), 1);
    EXPECT_EQ(Number(u"select count(*) from SysSetting where SettingType='ShowTips'"), 1);
    EXPECT_EQ(m_sysBLL.GetFunState(m_db, u"ShowTips"), 1);
}

TEST_F(SysBLLSettingsTest, NullSettingValues) {
    // Older account sets may hold NULL values.
    m_db.execDML(u"drop table SysSetting; create table SysSetting (SettingType VARCHAR(20), "
                 u"SettingVal VARCHAR(20)); insert into SysSetting values ('Empty', NULL);");
    EXPECT_EQ(m_sysBLL.GetSysSettingForCString(m_db, u"Empty", u"默认"), CString());
    EXPECT_EQ(m_sysBLL.GetSysSettingForint(m_db, u"Empty", 5), 5);
}

TEST_F(SysBLLSettingsTest, DefaultSaleBillKind) {
    // Without a stored kind: the kind with more bills, 1 on a tie, and it is stored.
    m_db.execDML(u"insert into SaleBills (BillType) values (1); "
                 u"insert into SaleBills (BillType) values (2);");
    EXPECT_EQ(m_sysBLL.GetSysSetting_SaleBillType(m_db), 1);
    EXPECT_EQ(m_sysBLL.GetSysSetting(m_db, u"BillType"), CString(u"1"));

    m_db.execDML(u"delete from SysSetting where SettingType='BillType';"
                 u"insert into SaleBills (BillType) values (2);");
    EXPECT_EQ(m_sysBLL.GetSysSetting_SaleBillType(m_db), 2);
    EXPECT_EQ(m_sysBLL.GetSysSetting(m_db, u"BillType"), CString(u"2"));

    m_sysBLL.UpdateSysSetting(m_db, u"BillType", u"1");
    EXPECT_EQ(m_sysBLL.GetSysSetting_SaleBillType(m_db), 1);
}

TEST_F(SysBLLSettingsTest, BillCodesAcrossKindsAndMonths) {
    struct Step {
        const char* title;
        const char16_t* kind;
        const char16_t* date;
        bool take; // UpDateBillCode after reading
        const char16_t* code;
    };
    const std::vector<Step> steps = {
        {"first sale bill of a new month", u"XSD", u"2024-03-15", false, u"XSD2024030001"},
        {"asking again gives the same code", u"XSD", u"2024-03-20", true, u"XSD2024030001"},
        {"after taking it the next one", u"XSD", u"2024-03-21", true, u"XSD2024030002"},
        {"the date without dashes", u"XSD", u"20240331", false, u"XSD2024030003"},
        {"other kinds count on their own", u"JHD", u"2024-03-01", true, u"JHD2024030001"},
        {"third purchase bill", u"JHD", u"2024-03-02", true, u"JHD2024030002"},
        {"", u"JHD", u"2024-03-02", false, u"JHD2024030003"},
        {"a new month starts again", u"XSD", u"2024-04-01", false, u"XSD2024040001"},
        {"a short date text is used whole", u"SKD", u"2403", false, u"SKD24030001"},
        {"a kind without rows has no prefix", u"ABC", u"2024-03-01", false, u"2024030001"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.title);
        EXPECT_EQ(m_sysBLL.GetBillCode(m_db, step.kind, step.date), CString(step.code));
        if (step.take) {
            EXPECT_EQ(m_sysBLL.UpDateBillCode(m_db, step.kind, step.date), 1);
        }
    }
    EXPECT_EQ(Number(u"select count(*) from BillCode where BillType='XSD'"), 3);
    EXPECT_EQ(Text(u"select BillType || '|' || PreCode || '|' || LastNO from BillCode where "
                   u"BillType='ABC' and YearMonth='202403'"),
              CString(u"ABC||0"));
    EXPECT_EQ(Text(u"select LastNO from BillCode where BillType='XSD' and YearMonth='202403'"),
              CString(u"2"));
    EXPECT_EQ(m_sysBLL.UpDateBillCode(m_db, u"XSD", u"2031-01-01"), 0);

    // Past 9999 the number simply grows a digit; a NULL number counts as 0.
    m_db.execDML(u"update BillCode set LastNO=9999 where BillType='JHD' and YearMonth='202403'");
    EXPECT_EQ(m_sysBLL.GetBillCode(m_db, u"JHD", u"2024-03-09"), CString(u"JHD20240310000"));
    m_db.execDML(u"update BillCode set LastNO=NULL where BillType='SKD' and YearMonth='2403'");
    EXPECT_EQ(m_sysBLL.GetBillCode(m_db, u"SKD", u"2403"), CString(u"SKD24030001"));
    EXPECT_EQ(m_sysBLL.UpDateBillCode(m_db, u"SKD", u"2403"), 1);
    EXPECT_EQ(m_sysBLL.GetBillCode(m_db, u"SKD", u"2403"), CString(u"SKD24030002"));
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(SysBLLSettingsTest, BillCodeOnADatabaseErrorIsEmptyAndShown) {
    m_db.execDML(u"drop table BillCode");
    EXPECT_EQ(m_sysBLL.GetBillCode(m_db, u"XSD", u"2024-03-15"), CString());
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_GE(m_messages[0].Find(u"BillCode"), 0) << m_messages[0];
    EXPECT_THROW(m_sysBLL.UpDateBillCode(m_db, u"XSD", u"2024-03-15"), CppSQLite3Exception);
}

TEST_F(SysBLLSettingsTest, ExecDMLReportsTheStatementAndTheReason) {
    CString error(u"old");
    EXPECT_EQ(m_sysBLL.ExecDML(m_db, u"insert into SysSetting values ('A', 'B')", error), 1);
    EXPECT_TRUE(error.IsEmpty());
    EXPECT_EQ(m_sysBLL.GetSysSetting(m_db, u"A"), CString(u"B"));

    EXPECT_EQ(m_sysBLL.ExecDML(m_db, u"insert into NoSuchTable values (1)", error), 0);
    EXPECT_EQ(error, CString(u"执行SQL时出错,sql:\r\ninsert into NoSuchTable values (1)\r\n"
                             u"err:\r\bno such table: NoSuchTable"));
}
