/*
 * Checks what the purchase bill service reads and prints: bill and line lists, single lookups and
 * the rows staged for printing. It also covers opening-debt bills and renames, which run through
 * the sale service as well by way of small tables of callables. The bills are written straight
 * into the tables instead of being posted, so the tests choose exactly which rows exist. Where a
 * step is made to fail, the test compares the tables before and after, and lifts the failure
 * before going on.
 */
#include "ShopFixture.h"

#include "CustomerBLL.h"
#include "PrintStagingChecks.h"
#include "PurBLL.h"
#include "SaleBLL.h"
#include "SysBLL.h"

#include <algorithm>
#include <functional>
#include <map>

namespace {

// SetUp leaves six purchase bills: the opening-debt bill that comes with the supplier, two
// ordinary ones, and three that the bill list must leave out. Many expected counts below depend on
// this exact set, so a bill or line added here changes several tests.
class PurBLLTest : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        CString error;
        m_supplier = CCustomerBLL().InsertCompany(m_db, u"甲供应商", 2, error);
        ASSERT_GT(m_supplier, 0) << error;
        // The opening-debt bill gets a line so that only IsSystem keeps it out of the lists.
        const CString opening = m_db.execScalarStr(
            u"select BillCode from PurBills where CompanyID=? and IsSystem=1", m_supplier);
        // Picked by IsSystem alone, which works because the supplier's opening-debt bill is the
        // sole such bill at this point.
        AddLine(u"PurBillItems", u"PurID",
                m_db.execScalar(u"select PurID from PurBills where IsSystem=1"), opening, 1,
                u"苹果", 1, 1);
        // The lines come to 2 x 5 + 4 x 5 = 30, all of it paid, so this bill has neither discount
        // nor debt.
        m_first = Add(MakeBill(u"JHD202603010001", m_supplier, u"甲供应商", u"2026-03-01", 30, 30));
        AddLine(u"PurBillItems", u"PurID", m_first, u"JHD202603010001", 1, u"苹果", 2, 5, u"PG");
        // The pear has no search code, unlike the apple above it, so the filter cases can hit one
        // line of the bill and not the other.
        AddLine(u"PurBillItems", u"PurID", m_first, u"JHD202603010001", 2, u"梨", 4, 5);
        // The line of 2 x 10 = 20 at the rate 0.95 gives 19; 10 is paid and 9 stays owed. The
        // discount makes line amount and bill amount differ, so a mix-up of the two shows.
        Bill second =
            MakeBill(u"JHD202604100001", m_supplier, u"甲供应商", u"2026-04-10", 19, 10, 0.95);
        second.remark = u"急单";
        m_second = Add(second);
        AddLine(u"PurBillItems", u"PurID", m_second, second.code, 3, u"香蕉", 2, 10);
        // Left out of the bill list: no lines; deleted; a partner that no longer exists.
        Add(MakeBill(u"JHD202604110001", m_supplier, u"甲供应商", u"2026-04-11", 5));
        Bill deleted = MakeBill(u"JHD202604120001", m_supplier, u"甲供应商", u"2026-04-12", 5);
        deleted.isDelete = 1;
        AddLine(u"PurBillItems", u"PurID", Add(deleted), deleted.code, 1, u"苹果", 1, 5);
        // No company has the id 999. The bill list drops this bill, while the line list keeps it.
        const int orphan = Add(MakeBill(u"JHD202605010001", 999, u"已删供应商", u"2026-05-01", 8));
        AddLine(u"PurBillItems", u"PurID", orphan, u"JHD202605010001", 1, u"苹果", 1, 8);
    }
    // Returns the new bill's id, which the lines need as their link to the bill.
    int Add(const Bill& bill) { return AddBill(u"PurBills", bill); }

    CPurBLL m_pur;
    int m_supplier = 0;
    int m_first = 0;
    int m_second = 0;
};

// Each case changes one filter and leaves the others empty, and an empty text means no limit. The
// expected codes are in order, with the newest bill first. The empty period lies between the two
// bills, from the day after the first to the day before the second.
TEST_F(PurBLLTest, BillListSkipsOpeningDebtBillsAndFilters) {
    struct Case {
        const char* trace;
        const char16_t* from;
        const char16_t* to;
        const char16_t* key;
        std::vector<CString> codes;
    };
    const Case cases[] = {
        {"no filter", u"", u"", u"", {u"JHD202604100001", u"JHD202603010001"}},
        {"from date", u"2026-04-01", u"", u"", {u"JHD202604100001"}},
        {"to date inclusive", u"", u"2026-03-01", u"", {u"JHD202603010001"}},
        {"empty period", u"2026-03-02", u"2026-04-09", u"", {}},
        {"second line's product", u"", u"", u"梨", {u"JHD202603010001"}},
        {"line search code", u"", u"", u"PG", {u"JHD202603010001"}},
        {"bill remark", u"", u"", u"急单", {u"JHD202604100001"}},
        {"partner name", u"", u"", u"甲供", {u"JHD202604100001", u"JHD202603010001"}},
        {"bill code", u"", u"", u"0410", {u"JHD202604100001"}},
        {"no match", u"", u"", u"无此货", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        CString error;
        CppSQLite3Query query = m_pur.QuryBillList(m_db, c.from, c.to, c.key, error);
        // A null query means that the statement failed; a query without rows is a valid answer, as
        // in the cases that expect no codes.
        ASSERT_FALSE(query.isNull()) << error;
        EXPECT_EQ(c.codes, Column(query, u"BillCode"));
    }
}

TEST_F(PurBLLTest, QueriesByIdCodeAndProduct) {
    CString error;
    EXPECT_EQ((std::vector<CString>{u"JHD202604100001"}),
              Column(m_pur.QueryBillByID(m_db, m_second, error), u"BillCode"));
    // The code is cleaned (trimmed) and must match exactly.
    EXPECT_EQ(1, Rows(m_pur.QueryBillByCode(m_db, u" JHD202604100001 ", error)));
    // The beginning of an existing code finds nothing here, although the bill list accepts part of
    // a code as its key.
    EXPECT_EQ(0, Rows(m_pur.QueryBillByCode(m_db, u"JHD20260410", error)));
    EXPECT_EQ(2, Rows(m_pur.QueryBillItemByID(m_db, m_first, error)));
    EXPECT_EQ(2, Rows(m_pur.QueryBillItemByCode(m_db, u"JHD202603010001 ", error)));
    // Counts the lines of product 1 in the opening-debt, first, deleted and orphan bills. Bills
    // hidden from the list count too, so a product they use is still reported as used.
    EXPECT_EQ(4, m_pur.QueryBillByProductID(m_db, 1, error));
    EXPECT_EQ(0, m_pur.QueryBillByProductID(m_db, 42, error));
    CppSQLite3Query bill = m_pur.GetBillDataByBillID(m_db, m_second);
    ASSERT_FALSE(bill.eof());
    EXPECT_EQ(m_second, bill.getIntField(u"BillID", 0));
    // The line amount before discount, 2 x 10, and not the bill's 19.
    EXPECT_DOUBLE_EQ(20, bill.getFloatField(u"ItemAmount", 0));
    EXPECT_EQ(CString(u"急单"), CString(bill.getStringField(u"BillRemark")));
    EXPECT_EQ(CString(u""), CString(bill.getStringField(u"ItemRemark")));
    EXPECT_EQ(CString(u"现金"), CString(bill.getStringField(u"SettleAcctName")));
    // The query gives one row for each line, and this bill has one.
    bill.nextRow();
    EXPECT_TRUE(bill.eof());
    // The statement is released before the table it reads is renamed.
    bill.finalize();
    // A failing statement gives the database's message and an empty query.
    m_db.execDML(u"alter table PurBills rename to PurBillsAway");
    // Emptied first, so that a text found afterwards must come from the call that follows.
    error.Empty();
    EXPECT_TRUE(m_pur.QueryBillByID(m_db, m_second, error).isNull());
    EXPECT_FALSE(error.IsEmpty());
    error.Empty();
    EXPECT_TRUE(m_pur.QuryBillList(m_db, u"", u"", u"", error).isNull());
    // The list puts its own heading in front, so the text has to begin with it.
    EXPECT_EQ(0, error.Find(u"执行查询报错。\r\n"));
    long rows = -1;
    EXPECT_EQ(-1, m_pur.InsertPurListPrintData(m_db, u"", u"", u"", u"", u"", rows, error));
    // The count started at -1, so the 0 shows that a failed list print sets it.
    EXPECT_EQ(0, rows);
    EXPECT_EQ(0, Int(u"select count(*) from SysPrintData"));
    m_db.execDML(u"alter table PurBillsAway rename to PurBills");
}

// The line list differs from the bill list in two ways: it keeps bills whose partner is gone, and
// it runs from the oldest date to the newest. Opening-debt and deleted bills stay out of both.
TEST_F(PurBLLTest, LineListKeepsOrphansAndShowsTheDiscount) {
    CString error;
    CppSQLite3Query query = m_pur.QuryBillItemList(m_db, u"", u"", u"", error);
    ASSERT_FALSE(query.isNull()) << error;
    // Lines of one bill come in any order; bills by date.
    std::vector<CString> codes;
    std::map<std::string, std::pair<double, double>> discounts;
    for (; !query.eof(); query.nextRow()) {
        codes.push_back(query.getStringField(u"BillCode"));
        // Keyed by bill code and product name, because the order of lines within a bill is not
        // fixed.
        discounts[(codes.back() + query.getStringField(u"ProductName")).ToUtf8()] = {
            query.getFloatField(u"DiscountRate", 0), query.getFloatField(u"DiscountAmount", 0)};
    }
    EXPECT_EQ((std::vector<CString>{u"JHD202603010001", u"JHD202603010001", u"JHD202604100001",
                                    u"JHD202605010001"}),
              codes);
    // The stored fraction is shown as a percentage, and the amount is worked out for each line: 20
    // at 95 percent is 19, and the two lines of the first bill keep 10 and 20.
    const std::map<std::string, std::pair<double, double>> expected = {
        {"JHD202603010001苹果", {100, 10}},
        {"JHD202603010001梨", {100, 20}},
        {"JHD202604100001香蕉", {95, 19}},
        {"JHD202605010001苹果", {100, 8}}};
    // Must come before the loop: looking up a missing key in the map adds it with zeros, so a size
    // taken later would no longer tell the truth.
    ASSERT_EQ(expected.size(), discounts.size());
    for (const auto& [key, value] : expected) {
        SCOPED_TRACE(key);
        EXPECT_NEAR(value.first, discounts[key].first, 1e-9);
        EXPECT_NEAR(value.second, discounts[key].second, 1e-9);
    }
}

TEST_F(PurBLLTest, BillPrintRows) {
    // The shop's and the supplier's fields get values of their own, so each can be recognised in
    // the printed rows. The contact fields left unset must still appear, with an empty text.
    m_db.execDML(u"update SystemInfo set CompanyName='小店', StoreAddress='路1号', Contact='138'");
    m_db.execDML(u"update Companies set Contact='王五', Remark='老客', CurAmount=12.5 where "
                 u"CompanyID=?",
                 m_supplier);
    // Starts at a value no print can give, so the 1 below must have been written by the call.
    long lines = -1;
    CString error;
    ASSERT_EQ(0, m_pur.InsertPrintData(m_db, u"JHD202604100001", 0, lines, error));
    EXPECT_EQ(1, lines);
    // Rows of the bill as a whole carry the entry number -1, rows of a line its number from 1. The
    // order counts as well, and the total count comes last, after the lines. The bill shows 19 and
    // owes 19 - 10 = 9, while the line keeps its undiscounted 20.
    const std::vector<std::string> expected = {
        "-1|CompanyName|甲供应商|varchar",
        "-1|StoreName|小店|varchar",
        "-1|StoreAddr|路1号|varchar",
        "-1|StoreLink|138|varchar",
        "-1|Contact|王五|varchar",
        "-1|Tel||varchar",
        "-1|Fax||varchar",
        "-1|ProviderRemark|老客|varchar",
        "-1|Email||varchar",
        "-1|QQ||varchar",
        "-1|Address||varchar",
        "-1|PostCode||varchar",
        "-1|InitAmount|0.00000000|varMoneyfloat",
        "-1|CurAmount|12.50000000|varMoneyfloat",
        "-1|BillDate|2026-04-10|varchar",
        "-1|BillCode|JHD202604100001|varchar",
        "-1|Remark|急单|varchar",
        "-1|BillAmount|19.00000000|varMoneyfloat",
        "-1|SettleAcct|现金|varchar",
        "-1|BillAmountRMB|" + CSysBLL().Double2RMB(19).ToUtf8() + "|varchar",
        "-1|DiscountAmount|19.00000000|varMoneyfloat",
        "-1|OweAmount|9.00000000|varMoneyfloat",
        "-1|DisCountRate|95.00%|varchar",
        "-1|GetAmount|10.00000000|varMoneyfloat",
        "1|ProductName|香蕉|varchar",
        "1|ProductCode|香蕉01|varchar",
        "1|UnitName|个|varchar",
        "1|ItemCount|2.00000000|varCountfloat",
        "1|Price|10.00000000|varPricefloat",
        "1|Amount|20.00000000|varMoneyfloat",
        "1|ItemRemark||varchar",
        "1|RowNo|1|varchar",
        "-1|Count|2.00000000|varCountfloat",
    };
    EXPECT_EQ(expected, PrintRows());
}

// The rate 1 prints as 100.00%, a rate that is NULL does not. A bill that does not exist is no
// error: the call returns 0 with no lines, and rows for the bill as a whole are still staged with
// a count of 0.
TEST_F(PurBLLTest, BillPrintLinesRateAndMissingBill) {
    struct Case {
        const char* trace;
        const char16_t* code;
        bool nullRate;
        long lines;
        std::vector<CString> entries; // distinct entry numbers in order
        const char16_t* count;
        int rateRows;
    };
    const Case cases[] = {
        {"two lines, rate NULL",
         u"JHD202603010001",
         true,
         2,
         {u"-1", u"1", u"2"},
         u"6.00000000",
         0},
        {"two lines, rate 1", u"JHD202603010001", false, 2, {u"-1", u"1", u"2"}, u"6.00000000", 1},
        {"missing bill", u"JHD209901010001", false, 0, {u"-1"}, u"0.00000000", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        // Clears what the case before has staged, since the checks below count over the whole
        // table.
        m_db.execDML(u"delete from SysPrintData");
        if (c.nullRate) {
            // Both updates go to the first bill. In the missing-bill case this has no effect on
            // the print, which asks for another code.
            m_db.execDML(u"update PurBills set DiscountRate=NULL where PurID=?", m_first);
        } else {
            m_db.execDML(u"update PurBills set DiscountRate=1 where PurID=?", m_first);
        }
        long lines = -1;
        CString error;
        ASSERT_EQ(0, m_pur.InsertPrintData(m_db, c.code, 0, lines, error));
        EXPECT_EQ(c.lines, lines);
        // Grouping gives each entry number once, and the smallest rowid puts them in the order in
        // which they were written.
        EXPECT_EQ(c.entries,
                  Column(u"select EntryNo from SysPrintData group by EntryNo order by min(rowid)"));
        // The total adds the counts of the lines, 2 + 4 = 6, and not the number of lines.
        EXPECT_EQ(CString(c.count),
                  Text(u"select KeyWordValue from SysPrintData where KeyWordName='Count'"));
        EXPECT_EQ(c.rateRows, Int(u"select count(*) from SysPrintData where "
                                  u"KeyWordName='DisCountRate' and KeyWordValue='100.00%'"));
        // Matches the row number shown on paper against the entry number of the same line, and so
        // also proves one such row for each line.
        EXPECT_EQ(c.lines, Int(u"select count(*) from SysPrintData where KeyWordName='RowNo' and "
                               u"KeyWordValue=EntryNo and EntryNo>0"));
        EXPECT_EQ(0, Int(u"select count(*) from SysPrintData where BillType<>'进货单'"));
    }
}

TEST_F(PurBLLTest, FailedPrintLeavesNoRowsAndKeepsTheCallersWork) {
    // A failure partway is the hard case, because rows already staged have to disappear again.
    FailStagingAfter(m_db, 4);
    auto stageBoth = [&] {
        long lines = -7;
        CString error;
        EXPECT_EQ(-1, m_pur.InsertPrintData(m_db, u"JHD202604100001", 0, lines, error));
        // The two prints treat their count differently on failure: the bill print leaves the
        // caller's value alone, the list print sets it to 0.
        EXPECT_EQ(-7, lines);
        long rows = -7;
        EXPECT_EQ(-1, m_pur.InsertPurListPrintData(m_db, u"", u"", u"", u"", u"", rows, error));
        EXPECT_EQ(0, rows);
    };
    // Run once by itself first; the same calls are then handed to the shared check that a caller's
    // earlier work survives them.
    stageBoth();
    EXPECT_EQ(0, StagedRowCount(m_db));
    ExpectFailedStagingKeepsCallersWork(m_db, stageBoth);
    StopFailingStaging(m_db);
}

TEST_F(PurBLLTest, ListPrintRowsAndSums) {
    long rows = -1;
    CString error;
    ASSERT_EQ(0, m_pur.InsertPurListPrintData(m_db, u"", u"", u"", u"", u"", rows, error));
    EXPECT_EQ(2, rows);
    const std::vector<std::string> all = PrintRows();
    // Three rows for the shop, nine for each of the two bills and three sums make 24. The fixed
    // positions below rest on this size, so the test stops here if it is wrong.
    ASSERT_EQ(3u + 2u * 9u + 3u, all.size());
    const std::vector<std::string> head = {all[0], all[1], all[2]};
    EXPECT_EQ((std::vector<std::string>{"-1|StoreName||varchar", "-1|StoreAddr||varchar",
                                        "-1|StoreLink||varchar"}),
              head);
    // The nine rows after the shop's three belong to the newest bill, as in the bill list.
    const std::vector<std::string> firstLine(all.begin() + 3, all.begin() + 12);
    EXPECT_EQ(
        (std::vector<std::string>{
            "1|BillDate|2026-04-10|varchar", "1|BillCode|JHD202604100001|varchar",
            "1|CompanyName|甲供应商|varchar", "1|BillAmount|19.00000000|varMoneyfloat",
            "1|DiscountAmount|19.00000000|varMoneyfloat", "1|GetAmount|10.00000000|varMoneyfloat",
            "1|Remark|急单|varchar", "1|SettleAcct|现金|varchar", "1|RowNo|1|varchar"}),
        firstLine);
    // Position 20 is the last row of the second bill: 3 + 2 x 9 = 21 rows come before the sums.
    EXPECT_EQ("2|RowNo|2|varchar", all[20]);
    const std::vector<std::string> sums(all.end() - 3, all.end());
    // The sums cover the two listed bills: 19 + 30 = 49 in amount, 10 + 30 = 40 paid and again 49
    // after discount. The hidden bills add nothing.
    EXPECT_EQ((std::vector<std::string>{"-1|SumInAmount|49.00000000|varMoneyfloat",
                                        "-1|SumOutAmount|40.00000000|varMoneyfloat",
                                        "-1|SumDiscountAmount|49.00000000|varMoneyfloat"}),
              sums);
    EXPECT_EQ(0, Int(u"select count(*) from SysPrintData where BillType<>'进货单列表'"));
}

// The opening-debt bill of both services: created with the debt or not at all.
TEST_F(PurBLLTest, OpeningDebtBillOfBothServices) {
    // One row for each service: its bill table, the company type that goes with it, and the calls
    // under a common signature, so the checks below are written once for both.
    struct Service {
        const char* trace;
        const char16_t* table;
        int type;
        std::function<int(const CString&, int, CString&)> insert;
        std::function<int(const CString&, int, CString&)> update;
    };
    CPurBLL pur;
    CSaleBLL sale;
    const Service services[] = {
        {"purchase", u"PurBills", 2,
         [&](const CString& a, int id, CString& e) {
             return pur.InsertVirtualBill(m_db, a, id, e);
         },
         [&](const CString& a, int id, CString& e) {
             return pur.UpdateVirtualBill(m_db, a, id, e);
         }},
        {"sale", u"SaleBills", 1,
         [&](const CString& a, int id, CString& e) {
             return sale.InsertVirtualBill(m_db, a, id, e);
         },
         [&](const CString& a, int id, CString& e) {
             return sale.UpdateVirtualBill(m_db, a, id, e);
         }},
    };
    for (const Service& s : services) {
        SCOPED_TRACE(s.trace);
        const CString table = s.table;
        // Written straight into the table, because InsertCompany would make an opening-debt bill
        // of its own and upset the counts below.
        m_db.execDML(u"insert into Companies (CompanyName, CompanyCode, CompanyType, CurAmount) "
                     u"values ('新伙伴', 'X1', ?, 0)",
                     s.type);
        const int id = static_cast<int>(m_db.lastRowId());
        // Each failing step leaves nothing.
        for (const char16_t* failing : {s.table, u"Companies"}) {
            SCOPED_TRACE(CString(failing).ToUtf8());
            const std::string before = Dump();
            FailOn(failing == table ? u"insert" : u"update", failing);
            CString error;
            // No transaction is opened around this call, so taking back the first write is up to
            // the service itself.
            EXPECT_EQ(-1, s.insert(u"500", id, error));
            EXPECT_FALSE(error.IsEmpty());
            StopFailing();
            EXPECT_EQ(before, Dump());
        }
        CString error;
        ASSERT_EQ(1, s.insert(u"500", id, error)) << error;
        CppSQLite3Query bill =
            m_db.execQuery(u"select BillAmount, DiscountAmount, OweAmount, GetAmount, BillDate, "
                           u"CompanyName, CompanyCode, Remark from " +
                               table + u" where CompanyID=? and IsSystem=1",
                           id);
        ASSERT_FALSE(bill.eof());
        // The whole 500 counts as amount, as discounted amount and as owed, with nothing paid.
        EXPECT_DOUBLE_EQ(500, bill.getFloatField(0, 0));
        EXPECT_DOUBLE_EQ(500, bill.getFloatField(1, 0));
        EXPECT_DOUBLE_EQ(500, bill.getFloatField(2, 0));
        // The fallback of -1 keeps a stored 0 apart from NULL, which would come back as -1 here.
        EXPECT_DOUBLE_EQ(0, bill.getFloatField(3, -1));
        EXPECT_EQ(CString(u"1970-01-01"), CString(bill.getStringField(4)));
        EXPECT_EQ(CString(u"新伙伴"), CString(bill.getStringField(5)));
        EXPECT_EQ(CString(u"X1"), CString(bill.getStringField(6)));
        EXPECT_EQ(CString(u"虚拟单据"), CString(bill.getStringField(7)));
        bill.finalize();
        EXPECT_DOUBLE_EQ(500,
                         Number(u"select CurAmount from Companies where CompanyName='新伙伴'"));
        // A zero opening debt still makes the bill and leaves the debt.
        ASSERT_EQ(1, s.insert(u"0", id, error)) << error;
        // The second call adds a bill beside the first; it neither replaces it nor refuses.
        EXPECT_EQ(2,
                  m_db.execScalar(
                      u"select count(*) from " + table + u" where CompanyID=? and IsSystem=1", id));
        EXPECT_DOUBLE_EQ(500,
                         Number(u"select CurAmount from Companies where CompanyName='新伙伴'"));
        // An empty amount sets every opening-debt bill to 0 and leaves the debt too.
        ASSERT_EQ(1, s.update(u"  ", id, error)) << error;
        // Counts the bills that still hold an amount, so 0 proves that both were reset and not
        // just the latest one.
        EXPECT_EQ(0, m_db.execScalar(u"select count(*) from " + table +
                                         u" where CompanyID=? and IsSystem=1 and (BillAmount<>0 "
                                         u"or DiscountAmount<>0 or OweAmount<>0 or GetAmount<>0)",
                                     id));
        // Resetting the bills does not touch the partner: the 500 stays as the debt, although no
        // opening-debt bill accounts for it any longer.
        EXPECT_DOUBLE_EQ(500,
                         Number(u"select CurAmount from Companies where CompanyName='新伙伴'"));
        // The next service adds a partner of the same name, and the lookups by name above must
        // then find a single one.
        m_db.execDML(u"delete from Companies where CompanyID=?", id);
    }
}

// The key is matched against the whole bill and not line by line. The word for pear fits one line,
// yet the apple line of the same bill is listed with it.
TEST_F(PurBLLTest, LineListShowsEveryLineOfAMatchingBill) {
    CString error;
    EXPECT_EQ((std::vector<CString>{u"梨", u"苹果"}), [&] {
        std::vector<CString> names =
            Column(m_pur.QuryBillItemList(m_db, u"", u"", u"梨", error), u"ProductName");
        // Sorted, because the lines of one bill come in no fixed order.
        std::sort(names.begin(), names.end());
        return names;
    }());
    EXPECT_EQ((std::vector<CString>{u"JHD202604100001"}),
              Column(m_pur.QuryBillItemList(m_db, u"", u"", u"急单", error), u"BillCode"));
}

// Partner renames reach the opening-debt bill; a failure leaves nothing.
TEST_F(PurBLLTest, PartnerRenameOfBothServices) {
    CSaleBLL sale;
    CString error;
    // Creating the customer also makes its opening-debt bill, which is the one sale row expected
    // below.
    const int customer = CCustomerBLL().InsertCompany(m_db, u"乙客户", 1, error);
    ASSERT_GT(customer, 0) << error;
    struct Service {
        const char* trace;
        const char16_t* table;
        int id;
        int rows;
        std::function<int(int, CString&)> rename;
    };
    // The five purchase bills are all those of the supplier, including the deleted one, the one
    // without lines and the opening-debt one. The bill of company 999 is not among them.
    const Service services[] = {
        {"purchase", u"PurBills", m_supplier, 5,
         [&](int id, CString& e) {
             return m_pur.UpdateBillComName(m_db, id, u" 新'名 ", u"N1", e);
         }},
        {"sale", u"SaleBills", customer, 1,
         [&](int id, CString& e) {
             return sale.UpdateBillComName(m_db, id, u" 新'名 ", u"N1", e);
         }},
    };
    for (const Service& s : services) {
        SCOPED_TRACE(s.trace);
        const std::string before = Dump();
        FailOn(u"update", s.table);
        // The failure is tried before the real rename, so that the tables still hold the old name
        // and a partial change would show.
        EXPECT_EQ(-1, s.rename(s.id, error));
        EXPECT_EQ(0, error.Find(u"同步客户资料时出错！\r\n\r\n"));
        StopFailing();
        EXPECT_EQ(before, Dump());
        // On success the call returns the number of bills it changed, not a fixed code.
        EXPECT_EQ(s.rows, s.rename(s.id, error)) << error;
        // The new name was given with blanks around it and a quote inside; it is stored trimmed
        // and with a star for the quote.
        EXPECT_EQ(s.rows, m_db.execScalar(CString(u"select count(*) from ") + s.table +
                                          u" where CompanyName='新*名' and CompanyCode='N1'"));
        EXPECT_EQ(1, m_db.execScalar(CString(u"select count(*) from ") + s.table +
                                     u" where CompanyName='新*名' and IsSystem=1"));
    }
}

// Product renames into the bill lines of both services.
TEST_F(PurBLLTest, ProductRenameReachesTheLinesOfThatProductOnly) {
    CSaleBLL sale;
    const int saleID =
        AddBill(u"SaleBills", MakeBill(u"XSD202604100001", 2, u"零售客户", u"2026-04-10"));
    AddLine(u"SaleBillItems", u"SaleID", saleID, u"XSD202604100001", 1, u"苹果", 1, 2);
    // A second product on the same bill shows that the rename picks lines and not whole bills.
    AddLine(u"SaleBillItems", u"SaleID", saleID, u"XSD202604100001", 2, u"梨", 1, 2);
    struct Service {
        const char* trace;
        const char16_t* lines;
        int rows; // lines of product 1
        std::function<int(CString&)> rename;
    };
    // The four purchase lines of product 1 are on the opening-debt, first, deleted and orphan
    // bills; the sale side has the one added above.
    const Service services[] = {
        {"purchase", u"PurBillItems", 4,
         [&](CString& e) { return m_pur.UpdateBillProName(m_db, 1, u" 红'苹果 ", u"HP1", e); }},
        {"sale", u"SaleBillItems", 1,
         [&](CString& e) { return sale.UpdateBillProName(m_db, 1, u" 红'苹果 ", u"HP1", e); }},
    };
    for (const Service& s : services) {
        SCOPED_TRACE(s.trace);
        const CString table = s.lines;
        const std::string before = Dump();
        FailOn(u"update", s.lines);
        CString error;
        EXPECT_EQ(-1, s.rename(error));
        EXPECT_EQ(0, error.Find(u"同步货品资料时出错！\r\n\r\n"));
        // The text must be longer than its heading, which means that a reason follows it.
        EXPECT_GT(error.GetLength(), CString(u"同步货品资料时出错！\r\n\r\n").GetLength());
        StopFailing();
        EXPECT_EQ(before, Dump());
        EXPECT_EQ(s.rows, s.rename(error)) << error;
        // The texts are cleaned: trimmed and the quote replaced.
        EXPECT_EQ(s.rows, m_db.execScalar(u"select count(*) from " + table +
                                          u" where ProductID=1 and ProductName='红*苹果' and "
                                          u"ProductCode='HP1'"));
        // Looks for the apple's name on lines of other products, to catch an update that reached
        // too far.
        EXPECT_EQ(0, m_db.execScalar(u"select count(*) from " + table +
                                     u" where ProductID<>1 and ProductName like '%苹果%'"));
    }
}

} // namespace
