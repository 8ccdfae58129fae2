// The usage log and the daily shop summary kept in web.info.

#include "ShopFixture.h"

#include "ScopedTimeZone.h"
#include "SysBLL.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

class SysBLLUsageTest : public ShopFixture {
protected:
    CString ThisMonth() {
        CString month = m_sys.GetTimeNowShort();
        month.Replace(u"-", u"/");
        return month.Left(7);
    }
    int WebInt(const CString& sql) { return m_dbWeb.execScalar(sql); }
    void AddJournalRow(const CString& date, int projectType, const CString& type, double in,
                       double out) {
        m_db.execDML(u"insert into Account (AccountID, AccountDate, ProjectType, AccountType, "
                     u"InAmount, OutAmount) values (1, ?, ?, ?, ?, ?)",
                     date, projectType, type, in, out);
    }
    void AddPartner(const CString& name, int type, double curAmount) {
        m_db.execDML(
            u"insert into Companies (CompanyName, CompanyType, CurAmount) values (?, ?, ?)", name,
            type, curAmount);
    }

    CSysBLL m_sys;
};

TEST_F(SysBLLUsageTest, AddOperateInfoCountsUsesPerMonthAndCode) {
    // A row of an earlier month stays apart from this month's count.
    m_dbWeb.execDML(u"insert into OperateInfo values ('2012/03', 'F1010', 7)");
    EXPECT_EQ(m_sys.AddOperateInfo(m_dbWeb, u"F1010"), 1);
    EXPECT_EQ(m_sys.AddOperateInfo(m_dbWeb, u"F1010"), 1);
    EXPECT_EQ(m_sys.AddOperateInfo(m_dbWeb, u"F1020"), 1);

    struct Row {
        CString month;
        CString code;
        int rows;
        int times;
    };
    const std::vector<Row> rows = {
        {ThisMonth(), u"F1010", 1, 2},
        {ThisMonth(), u"F1020", 1, 1},
        {u"2012/03", u"F1010", 1, 7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE((row.month + u" " + row.code).ToUtf8());
        CppSQLite3Query query =
            m_dbWeb.execQuery(u"select count(*), sum(UseTimes) from OperateInfo "
                              u"where UseDate=? and FunNo=?",
                              row.month, row.code);
        EXPECT_EQ(query.getIntField(0), row.rows);
        EXPECT_EQ(query.getIntField(1), row.times);
    }
    // A code with a quote is a bound value like any other.
    EXPECT_EQ(m_sys.AddOperateInfo(m_dbWeb, u"F'1"), 1);
    EXPECT_EQ(WebInt(u"select UseTimes from OperateInfo where FunNo='F''1'"), 1);
}

TEST_F(SysBLLUsageTest, MonthListQueryAndClear) {
    m_dbWeb.execDML(u"insert into OperateInfo values ('2012/03', 'A', 1), ('2012/03', 'B', 2), "
                    u"('2012/04', 'A', 3)");
    CStringArray months;
    months.Add(u"stale");
    m_sys.GetOperateInfoDateList(m_dbWeb, months);
    ASSERT_EQ(months.GetSize(), 2);
    EXPECT_EQ(months[0], u"2012/03");
    EXPECT_EQ(months[1], u"2012/04");

    EXPECT_EQ(Rows(m_sys.QueryOperateInfo(m_dbWeb, u"2012/03")), 2);
    EXPECT_EQ(Rows(m_sys.QueryOperateInfo(m_dbWeb, u"")), 3);
    EXPECT_EQ(m_sys.ClearOperateInfo(m_dbWeb, u"2012/03"), 2);
    EXPECT_EQ(Rows(m_sys.QueryOperateInfo(m_dbWeb, u"")), 1);
    EXPECT_EQ(m_sys.ClearOperateInfo(m_dbWeb, u""), 1);
    m_sys.GetOperateInfoDateList(m_dbWeb, months);
    EXPECT_EQ(months.GetSize(), 0);
}

TEST_F(SysBLLUsageTest, OperateInfoErrorsReachTheCaller) {
    m_dbWeb.execDML(u"drop table OperateInfo");
    CStringArray months;
    EXPECT_THROW(m_sys.AddOperateInfo(m_dbWeb, u"F1"), CppSQLite3Exception);
    EXPECT_THROW(m_sys.QueryOperateInfo(m_dbWeb, u""), CppSQLite3Exception);
    EXPECT_THROW(m_sys.ClearOperateInfo(m_dbWeb, u"2012/03"), CppSQLite3Exception);
    EXPECT_THROW(m_sys.GetOperateInfoDateList(m_dbWeb, months), CppSQLite3Exception);
}

TEST_F(SysBLLUsageTest, ShopSummaryText) {
    struct Case {
        const char* name;
        CString date;
        CString text;
    };
    // The seeded system partners have no debt and no product warns.
    const std::vector<Case> emptyCases = {
        {"leap day", u"2012-03-01",
         u"2012-02-29日店铺收入0.00元，支出0.00元，应收款0.00元，应付款0.00元,有0种货品预警。"},
        {"new year", u"2013-01-01",
         u"2012-12-31日店铺收入0.00元，支出0.00元，应收款0.00元，应付款0.00元,有0种货品预警。"},
        {"plain month end", u"2011-03-01",
         u"2011-02-28日店铺收入0.00元，支出0.00元，应收款0.00元，应付款0.00元,有0种货品预警。"},
    };
    for (const Case& c : emptyCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m_sys.GetStoreMgrInfo(m_db, c.date), c.text);
    }

    // Counted: kinds 1 to 3 from the summary day up to, not including, the given date.
    AddJournalRow(u"2012-02-29", 1, u"收入", 100.5, 0);
    AddJournalRow(u"2012-02-29", 2, u"收入", 20, 0);
    AddJournalRow(u"2012-02-29", 3, u"支出", 0, 30.25);
    m_db.execDML(u"insert into Account (AccountID, AccountDate, ProjectType, AccountType) "
                 u"values (1, '2012-02-29', 3, '支出')");
    // Not counted: other kinds, other days.
    AddJournalRow(u"2012-02-29", 4, u"收入", 1000, 0);
    AddJournalRow(u"2012-02-29", 7, u"支出", 0, 1000);
    AddJournalRow(u"2012-02-28", 1, u"收入", 1000, 0);
    AddJournalRow(u"2012-03-01", 1, u"收入", 1000, 0);
    AddPartner(u"客户甲", 1, 50);
    AddPartner(u"客户乙", 1, 25.5);
    AddPartner(u"供应商甲", 2, 12.345);
    AddPartner(u"联系人", 3, 999);
    AddPartner(u"别的", 0, 999);
    m_db.execDML(u"insert into ProductStock (ProductID, ProductName, WarehouseID, WarehouseName, "
                 u"UnitID, UnitName, CurStock, HighLimit, LowLimit) "
                 u"values (1, 'p', 1, 'w', 1, 'u', -1, 0, 0)");
    EXPECT_EQ(
        m_sys.GetStoreMgrInfo(m_db, u"2012-03-01"),
        u"2012-02-29日店铺收入120.50元，支出30.25元，应收款75.50元，应付款12.35元,有1种货品预警。");
}

// The day before a daylight-saving change is a calendar day, not 24 hours back.
TEST_F(SysBLLUsageTest, ShopSummaryDayAcrossDaylightSaving) {
    CString spring;
    CString autumn;
    {
        const ScopedTimeZone berlin("Europe/Berlin");
        spring = m_sys.GetStoreMgrInfo(m_db, u"2012-03-26");
        autumn = m_sys.GetStoreMgrInfo(m_db, u"2012-10-29");
    }
    EXPECT_EQ(spring.Left(11), u"2012-03-25日");
    EXPECT_EQ(autumn.Left(11), u"2012-10-28日");
}

TEST_F(SysBLLUsageTest, ShopSummaryFailureGivesEmptyText) {
    m_db.execDML(u"drop table Account");
    EXPECT_EQ(m_sys.GetStoreMgrInfo(m_db, u"2012-03-01"), u"");
}

TEST_F(SysBLLUsageTest, StoreSummaryLooksUpOrStores) {
    struct Step {
        const char* name;
        CString textIn;
        int result;
        CString textOut;
        int sent;
        int rows;
    };
    const std::vector<Step> steps = {
        {"empty text stores nothing", u"", 0, u"", -1, 0},
        {"text is stored", u"summary", 0, u"summary", 0, 1},
        {"found", u"", 1, u"summary", 0, 1},
        {"found, text in ignored", u"other", 1, u"summary", 0, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        CString text = step.textIn;
        int sent = -1;
        EXPECT_EQ(m_sys.AddStoreMgrInfo(m_dbWeb, u"2012-03-01", text, sent), step.result);
        EXPECT_EQ(text, step.textOut);
        EXPECT_EQ(sent, step.sent);
        EXPECT_EQ(WebInt(u"select count(*) from StoreMgrInfo"), step.rows);
    }
    m_sys.UpdateSendStatus(m_dbWeb, u"2012-03-01", 1);
    CString text;
    int sent = 0;
    EXPECT_EQ(m_sys.AddStoreMgrInfo(m_dbWeb, u"2012-03-01", text, sent), 1);
    EXPECT_EQ(sent, 1);
    // Another date has no summary yet.
    EXPECT_EQ(m_sys.AddStoreMgrInfo(m_dbWeb, u"2012-03-02", text = u"", sent), 0);
}

TEST_F(SysBLLUsageTest, StoreSummaryFailuresAreSwallowed) {
    m_dbWeb.execDML(u"drop table StoreMgrInfo");
    CString text = u"summary";
    int sent = -1;
    EXPECT_EQ(m_sys.AddStoreMgrInfo(m_dbWeb, u"2012-03-01", text, sent), 0);
    EXPECT_EQ(sent, -1);
    EXPECT_NO_THROW(m_sys.UpdateSendStatus(m_dbWeb, u"2012-03-01", 1));
}

} // namespace
