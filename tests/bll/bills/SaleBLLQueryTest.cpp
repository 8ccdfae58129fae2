// Sales bill queries over posted bills: the bill and line lists, the bill form's reload, the
// lookups, the product-use count behind product deletion and the line report.

#include "SalesFixture.h"

#include "QueryPlans.h"

#include "ProductsBLL.h"
#include "PurBLL.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// Bill A has two lines; B and C share a date, so only their codes decide their order; D has a
// partner that no longer exists. A fifth bill, m_billE, has no lines and is reached by its id.
const CString kA = u"XSD202403050001";
const CString kB = u"XSD202404100001";
const CString kC = u"XSD202404100002";
const CString kD = u"XSD202405010001";

// Adds nothing to the fixture and only names the suite. GoogleTest builds a new fixture object for
// each test and runs its set-up again.
class SaleBLLQueryTest : public SalesFixture {};

TEST_F(SaleBLLQueryTest, BillListFiltersAndDefaults) {
    // The search code is read back from the database rather than written out, so the test does not
    // depend on how it is formed.
    const CString partnerSearch =
        Text(u"select SearchCode from Companies where CompanyName='甲客户'");
    // An empty key means no keyword, so the case would list bill C too and would no longer test
    // the search code.
    ASSERT_FALSE(partnerSearch.IsEmpty());
    struct Case {
        const char* trace;
        CString from;
        CString to;
        CString key;
        // In the order the list must give them: date descending, then code descending. C therefore
        // stands before B, though both are of 10 April.
        std::vector<CString> codes;
    };
    // D's partner is gone, E has no lines, the opening-debt bill is IsSystem 1: never listed.
    const Case cases[] = {
        {"no filter: newest first, then code descending", u"", u"", u"", {kC, kB, kA}},
        {"from date", u"2024-04-01", u"", u"", {kC, kB}},
        {"to date inclusive", u"", u"2024-03-05", u"", {kA}},
        {"empty period", u"2024-03-06", u"2024-04-09", u"", {}},
        {"one line's product lists the bill once", u"", u"", u"梨", {kA}},
        {"line search code", u"", u"", u"PGX", {kC, kA}},
        {"line remark", u"", u"", u"礼盒", {kA}},
        {"bill remark", u"", u"", u"急单", {kB}},
        {"partner name", u"", u"", u"甲客", {kB, kA}},
        {"partner search code", u"", u"", partnerSearch, {kB, kA}},
        {"bill code, cleaned", u" ", u"", u" 0410 ", {kC, kB}},
        {"opening-debt bill's remark", u"", u"", u"虚拟单据", {}},
        {"no match", u"", u"", u"无此货", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        CString error;
        CppSQLite3Query query = m_sale.QuryBillList(m_db, c.from, c.to, c.key, error);
        // A period without bills must still give a valid query with no rows. Only a failed
        // statement gives a null one, so the two outcomes are told apart here.
        ASSERT_FALSE(query.isNull()) << error;
        EXPECT_EQ(c.codes, Column(query, u"BillCode"));
    }
}

// Without a keyword the lists drop the keyword conditions: the same bills and lines as the
// keyword statements give for "%%", in the same order, on month and year edges, found
// through the date index.
TEST_F(SaleBLLQueryTest, ListsWithoutKeywordMatchTheKeywordStatements) {
    // Adds a bill on the last day of a year and one on a leap day, the dates where a wrong
    // comparison of period ends would show first.
    for (const auto& dated : {std::make_pair(u"XSD202312310001", u"2023-12-31"),
                              std::make_pair(u"XSD202402290001", u"2024-02-29")}) {
        BillInput bill = Bill(dated.first, dated.second, u"甲客户", u"0");
        bill.lines = {{u"PG01", u"苹果", u"个", 5, 1, u""}};
        Sale(bill);
    }
    // The pattern '%%' matches every text that is not NULL, so the conditions filter next to
    // nothing, but the joins still drop bills without lines or without a partner. The outer select
    // brings a bill with several lines back to one row.
    const CString bills =
        u"select BillCode from SaleBills where SaleID in (select B.SaleID from SaleBills B "
        u"inner join SaleBillItems A on A.BillCode=B.BillCode inner join Companies C on "
        u"C.CompanyID=B.CompanyID where B.BillDate>=?1 and B.BillDate<=?2 and B.IsDelete=0 and "
        u"B.IsSystem=0 and (B.BillCode like '%%' or B.CompanyName like '%%' or C.SearchCode "
        u"like '%%' or B.Remark like '%%' or A.ProductName like '%%' or A.SearchCode like '%%' "
        u"or A.Remark like '%%')) order by BillDate desc, BillCode desc";
    // Unlike the statement for bills this one does not join Companies, so the lines of bill D stay
    // in. The inner select picks the bills and the outer one gives all their lines, by date
    // ascending.
    const CString lines =
        u"select B.BillCode||'/'||A.ProductName from SaleBillItems A inner join SaleBills B on "
        u"A.BillCode=B.BillCode where B.SaleID in (select B2.SaleID from SaleBills B2 inner "
        u"join SaleBillItems A2 on A2.BillCode=B2.BillCode where B2.BillDate>=?1 and "
        u"B2.BillDate<=?2 and B2.IsDelete=0 and B2.IsSystem=0 and (B2.BillCode like '%%' or "
        u"B2.CompanyCode like '%%' or B2.CompanyName like '%%' or B2.Remark like '%%' or "
        u"A2.ProductName like '%%' or A2.SearchCode like '%%' or A2.Remark like '%%')) order by "
        u"B.BillDate asc, B.BillCode desc";
    // The new bills fall on the first or last day of several periods, and both ends count as
    // inside. The period from 2024-02-29 to 2024-03-31, for example, holds the leap day bill and
    // A. The widest one also covers the opening-debt bill of 1970, which IsSystem=0 keeps out.
    const std::pair<const char16_t*, const char16_t*> periods[] = {
        {u"2023-12-31", u"2023-12-31"}, {u"2024-01-01", u"2024-02-29"},
        {u"2024-02-29", u"2024-03-31"}, {u"2024-04-01", u"2024-12-31"},
        {u"1970-01-01", u"2999-12-31"},
    };
    // Created after the bills are posted, so the statements of posting are not among those checked
    // for full scans.
    StatementRecorder recorder(m_db);
    for (const auto& period : periods) {
        SCOPED_TRACE(CString(period.first).ToUtf8() + " " + CString(period.second).ToUtf8());
        const CString from = period.first;
        const CString to = period.second;
        CString error;
        CppSQLite3Query list = m_sale.QuryBillList(m_db, from, to, u"", error);
        ASSERT_FALSE(list.isNull()) << error;
        EXPECT_EQ(Column(m_db.execQuery(bills, from, to), u"BillCode"), Column(list, u"BillCode"));
        std::vector<CString> listed;
        for (CppSQLite3Query query = m_sale.QuryBillItemList(m_db, from, to, u"", error);
             !query.eof(); query.nextRow()) {
            // Code and product are joined to one text in the same form as the reference statement
            // gives, so the two lists compare directly, order included.
            listed.push_back(CString(query.getStringField(u"BillCode")) + u"/" +
                             query.getStringField(u"ProductName"));
        }
        std::vector<CString> expected;
        for (CppSQLite3Query query = m_db.execQuery(lines, from, to); !query.eof();
             query.nextRow()) {
            expected.push_back(query.getStringField(0));
        }
        EXPECT_EQ(expected, listed);
    }
    // Shows that both edge bills really exist. Without them the comparisons above could agree
    // while testing no edge at all.
    EXPECT_EQ(2, Int(u"select count(*) from SaleBills where BillCode in ('XSD202312310001', "
                     u"'XSD202402290001')"));
    for (const std::string& sql : recorder.statements()) {
        if (sql.find("like '%%'") != std::string::npos) {
            continue; // the reference statements above
        }
        // Each full scan found in a statement's plan is a failure of its own, shown with the
        // statement, so a list that stops using the index is easy to trace.
        for (const std::string& scan : FullScans(m_db, sql)) {
            ADD_FAILURE() << scan << "\n  in: " << sql;
        }
    }
}

// The keyword chooses bills, not lines: 梨 is on one line of A, yet the apple line of A must be
// listed with it.
TEST_F(SaleBLLQueryTest, LineListGivesEveryLineOfAMatchingBill) {
    struct Case {
        const char* trace;
        CString from;
        CString to;
        CString key;
        // One code for each line, so bill A with its two lines appears twice.
        std::vector<CString> codes;    // in order
        std::vector<CString> products; // sorted
    };
    // Bills by date ascending, then code descending; no partner join, so D is listed.
    const Case cases[] = {
        {"no filter",
         u"",
         u"",
         u"",
         {kA, kA, kC, kB, kD},
         {u"梨", u"苹果", u"苹果", u"苹果", u"香蕉"}},
        {"a line's product gives the other line too", u"", u"", u"梨", {kA, kA}, {u"梨", u"苹果"}},
        {"partner code", u"", u"", u"KH001", {kA, kA, kB}, {u"梨", u"苹果", u"香蕉"}},
        {"to date inclusive", u"", u"2024-03-05", u"", {kA, kA}, {u"梨", u"苹果"}},
        {"opening-debt bill's remark", u"", u"", u"虚拟单据", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        CString error;
        std::vector<CString> codes;
        std::vector<CString> products;
        CppSQLite3Query query = m_sale.QuryBillItemList(m_db, c.from, c.to, c.key, error);
        ASSERT_FALSE(query.isNull()) << error;
        for (; !query.eof(); query.nextRow()) {
            codes.push_back(query.getStringField(u"BillCode"));
            products.push_back(query.getStringField(u"ProductName"));
        }
        // The order of lines within one bill is not part of the check. Both sides are sorted the
        // same way, so the products in the cases may stand in any order.
        std::sort(products.begin(), products.end());
        EXPECT_EQ(c.codes, codes);
        std::vector<CString> expected = c.products;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, products);
    }
    // The rate as a percentage, the line after discount, both remarks.
    CString error;
    CppSQLite3Query query = m_sale.QuryBillItemList(m_db, u"", u"", u"急单", error);
    // The fields below are read from the current row, so the test must stop here if there is none.
    ASSERT_FALSE(query.eof()) << error;
    EXPECT_EQ(m_billB, query.getIntField(u"SaleID", 0));
    // This list gives the rate as 95, while the bill form and the line report give the stored
    // factor, such as 0.95. Bill B has one line of 2 x 10 = 20, which leaves 19 after the
    // discount.
    EXPECT_NEAR(95, query.getFloatField(u"DiscountRate", 0), 1e-9);
    EXPECT_NEAR(19, query.getFloatField(u"DiscountAmount", 0), 1e-9);
    // BillRemark is the remark of the bill and Remark that of the line. Bill B has only the first,
    // so a mix-up of the two would show.
    EXPECT_EQ(CString(u"急单"), CString(query.getStringField(u"BillRemark")));
    EXPECT_EQ(CString(u""), CString(query.getStringField(u"Remark")));
}

// The form gets the header and the lines from one query: a row for each line, with the header
// fields repeated on every row.
TEST_F(SaleBLLQueryTest, BillFormReloadsLinesWithTheirHeader) {
    CppSQLite3Query query = m_sale.GetBillDataByBillID(m_db, m_billA);
    std::vector<std::string> rows;
    for (; !query.eof(); query.nextRow()) {
        CString row;
        // The format %g drops trailing zeros, so 10.0 reads "10" and a rate of 1 reads "1".
        // OweAmount is the 10 owed on the whole bill and stands on both rows, so it must not be
        // added up over the lines.
        row.Format(u"%d|%s|%s|%s|%s|%g|%g|%s|%s|%g", query.getIntField(u"BillID", 0),
                   query.getStringField(u"BillCode"), query.getStringField(u"ProductName"),
                   query.getStringField(u"ShowUnitName"), query.getStringField(u"ItemRemark"),
                   query.getFloatField(u"ItemAmount", 0), query.getFloatField(u"OweAmount", 0),
                   query.getStringField(u"BillRemark"), query.getStringField(u"SettleAcctName"),
                   query.getFloatField(u"DiscountRate", 0));
        rows.push_back(row.ToUtf8());
    }
    const std::string id = Id(m_billA).ToUtf8();
    EXPECT_EQ((std::vector<std::string>{id + "|XSD202403050001|苹果|个||10|10|首单|工行|1",
                                        id + "|XSD202403050001|梨|箱|礼盒|20|10|首单|工行|1"}),
              rows);
    // A bill without lines gives no row.
    EXPECT_EQ(0, ShopFixture::Rows(m_sale.GetBillDataByBillID(m_db, m_billE)));
}

TEST_F(SaleBLLQueryTest, LookupsByIdAndCode) {
    // One error string serves all the calls, so the check at the end shows that none of them wrote
    // a text, not even those that found nothing.
    CString error;
    EXPECT_EQ((std::vector<CString>{kB}),
              Column(m_sale.QueryBillByID(m_db, m_billB, error), u"BillCode"));
    // The codes are cleaned (trimmed) and must match exactly.
    EXPECT_EQ(1, ShopFixture::Rows(m_sale.QueryBillByCode(m_db, u" " + kB + u" ", error)));
    // The beginning shared by the codes of B and C finds neither. A lookup by pattern would have
    // given two rows.
    EXPECT_EQ(0, ShopFixture::Rows(m_sale.QueryBillByCode(m_db, u"XSD20240410", error)));
    EXPECT_EQ(2, ShopFixture::Rows(m_sale.QueryBillItemByID(m_db, m_billA, error)));
    EXPECT_EQ(2, ShopFixture::Rows(m_sale.QueryBillItemByCode(m_db, kA + u" ", error)));
    // Bill E exists but has no lines, which is an empty result and not an error.
    EXPECT_EQ(0, ShopFixture::Rows(m_sale.QueryBillItemByID(m_db, m_billE, error)));
    EXPECT_TRUE(error.IsEmpty()) << error;
}

// A failing statement gives an empty query (isNull) and its text, as each lookup words it.
TEST_F(SaleBLLQueryTest, FailedQueriesComeBackEmptyWithTheirText) {
    struct Case {
        const char* trace;
        const char16_t* table; // renamed away
        // Takes the error string as an argument, so the lookups with their different parameters
        // can all run in the same loop.
        std::function<CppSQLite3Query(CString&)> query;
        CString prefix;       // the error text begins with it
        // Only the lookup of a bill by id logs its statement. For the others the log must hold the
        // same text the caller receives.
        bool statementLogged; // else the error text is
    };
    const Case cases[] = {
        {"bill list", u"SaleBills",
         [&](CString& e) { return m_sale.QuryBillList(m_db, u"", u"", u"", e); },
         u"执行查询错误。\r\n", false},
        {"line list", u"SaleBillItems",
         [&](CString& e) { return m_sale.QuryBillItemList(m_db, u"", u"", u"", e); },
         u"执行查询错误。\r\n", false},
        {"bill by id", u"SaleBills",
         [&](CString& e) { return m_sale.QueryBillByID(m_db, m_billA, e); }, u"no such table",
         true},
        {"bill by code", u"SaleBills",
         [&](CString& e) { return m_sale.QueryBillByCode(m_db, kA, e); }, u"no such table", false},
        {"lines by id", u"SaleBillItems",
         [&](CString& e) { return m_sale.QueryBillItemByID(m_db, m_billA, e); },
         u"查询单据明细错误!\r\nno such table", false},
        {"lines by code", u"SaleBillItems",
         [&](CString& e) { return m_sale.QueryBillItemByCode(m_db, kA, e); }, u"no such table",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        // The missing table makes the statement fail. All cases use the name Away, so each has to
        // rename its table back before the next one starts.
        m_db.execDML(CString(u"alter table ") + c.table + u" rename to Away");
        CString error;
        // The lookups do not let the database exception through. A caller sees a null query and
        // must test isNull before it takes the result for an empty one.
        EXPECT_TRUE(c.query(error).isNull());
        EXPECT_EQ(0, error.Find(c.prefix)) << error;
        EXPECT_TRUE(
            Logged(c.statementLogged ? CString(u"select * from SaleBills where SaleID=?") : error));
        m_db.execDML(CString(u"alter table Away rename to ") + c.table);
    }
}

// The count guards product deletion: a failed count is -1, which refuses the delete like a
// used product, never 0 ("not used").
TEST_F(SaleBLLQueryTest, ProductUseCountRefusesDeletionOnAFailure) {
    Product peach;
    peach.name = u"桃";
    peach.code = u"TAO01";
    // The new product is on no bill. The failure cases use it so that nothing but the failed count
    // can refuse the deletion.
    const int unused = AddProduct(peach);
    const int pear = Int(u"select ProductID from Products where ProductName='梨'");
    CProductsBLL products;
    struct Case {
        const char* trace;
        const char16_t* renamed; // a lines table renamed away, or nullptr
        int product;
        int saleCount;
        int purchaseCount;
        bool deletable;
    };
    // The apple is on the sales lines of A, C and D, which gives 3, and on two purchase lines. In
    // the last two cases one count is -1 and the other 0, so one unreadable table is enough to
    // refuse.
    const Case cases[] = {
        {"one sales line", nullptr, pear, 1, 0, false},
        {"sales and purchase lines", nullptr, m_apple, 3, 2, false},
        {"unused", nullptr, unused, 0, 0, true},
        {"sales lines unreadable", u"SaleBillItems", unused, -1, 0, false},
        {"purchase lines unreadable", u"PurBillItems", unused, 0, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        if (c.renamed != nullptr) {
            m_db.execDML(CString(u"alter table ") + c.renamed + u" rename to Away");
        }
        CString saleError;
        CString purchaseError;
        EXPECT_EQ(c.saleCount, m_sale.QueryBillByProductID(m_db, c.product, saleError));
        EXPECT_EQ(c.purchaseCount, CPurBLL().QueryBillByProductID(m_db, c.product, purchaseError));
        // Asked while the table is still renamed, so IsDeletable meets the same failure as the two
        // counts above.
        EXPECT_EQ(c.deletable, products.IsDeletable(m_db, c.product));
        // Picks the text of the side that failed. In the cases without a failure it is not used,
        // and both strings must be empty.
        const CString& error = c.saleCount < 0 ? saleError : purchaseError;
        if (c.renamed != nullptr) {
            EXPECT_EQ(0, error.Find(u"no such table")) << error;
            EXPECT_TRUE(Logged(error)) << error;
            m_db.execDML(CString(u"alter table Away rename to ") + c.renamed);
        } else {
            EXPECT_TRUE(saleError.IsEmpty() && purchaseError.IsEmpty());
        }
    }
}

TEST_F(SaleBLLQueryTest, LineReportOfSalesAndPurchases) {
    struct Case {
        const char* trace;
        // 1 reports the lines of sales bills and 2 those of purchase bills; any other value gives
        // a null query.
        int kind;
        CString partner;
        CString from;
        CString to;
        // Rows are compared in report order. The names sort by code point, 乙 before 甲 before 零, so
        // bill D comes first although it is the newest.
        std::vector<std::string> rows; // code|partner|product|unit|count|price|rate
    };
    const std::string a = "XSD202403050001|甲客户|";
    const std::string b = "XSD202404100001|甲客户|";
    // By partner, product and shown unit. The opening-debt bill's line (1970) lies before
    // the default start "2000-01-01"; the partner of D is gone but its lines stay.
    const Case cases[] = {
        {"sales, defaults",
         1,
         u"",
         u"",
         u"",
         {"XSD202405010001|乙客户|苹果|个|1|5|1", a + "梨|箱|4|5|1", a + "苹果|个|2|5|1",
          b + "香蕉|个|2|10|0.95", "XSD202404100002|零售客户|苹果|个|1|5|1"}},
        {"sales of a partner, cleaned",
         1,
         u" 甲客 ",
         u"",
         u"",
         {a + "梨|箱|4|5|1", a + "苹果|个|2|5|1", b + "香蕉|个|2|10|0.95"}},
        {"sales, to date inclusive",
         1,
         u"",
         u"",
         u"2024-03-05",
         {a + "梨|箱|4|5|1", a + "苹果|个|2|5|1"}},
        {"sales, from the opening-debt date",
         1,
         u"甲",
         u"1970-01-01",
         u"2024-03-05",
         {Text(u"select BillCode from SaleBills where IsSystem=1 and CompanyName='甲客户'")
                  .ToUtf8() +
              "|甲客户|旧货|个|1|1|1",
          a + "梨|箱|4|5|1", a + "苹果|个|2|5|1"}},
        {"purchases, defaults",
         2,
         u"",
         u"",
         u"",
         {"JHD202403010001|甲供应商|枣|斤|5|2|1", "JHD202403010001|甲供应商|苹果|个|10|3|1"}},
        {"purchases before 2000",
         2,
         u"",
         u"1999-12-31",
         u"1999-12-31",
         {"JHD199912310001|甲供应商|苹果|个|1|3|1"}},
        {"purchases of another partner", 2, u"甲客户", u"", u"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        CppSQLite3Query query = m_sale.QueryBillRpt(m_db, c.kind, c.partner, c.from, c.to);
        // A partner without purchases must give a valid query with no rows, not the null query of
        // an unknown kind.
        ASSERT_FALSE(query.isNull());
        std::vector<std::string> rows;
        for (; !query.eof(); query.nextRow()) {
            CString row;
            // The rate is the stored factor here, so bill B shows 0.95. UnitName holds the shown
            // unit, which is 箱 for the pear line.
            row.Format(u"%s|%s|%s|%s|%g|%g|%g", query.getStringField(u"BillCode"),
                       query.getStringField(u"CompanyName"), query.getStringField(u"ProductName"),
                       query.getStringField(u"UnitName"), query.getFloatField(u"ItemCount", 0),
                       query.getFloatField(u"Price", 0), query.getFloatField(u"DiscountRate", 0));
            rows.push_back(row.ToUtf8());
        }
        EXPECT_EQ(c.rows, rows);
    }
    // The statement is logged before it runs.
    EXPECT_TRUE(Logged(u"order by B.CompanyName, A.ProductName, A.ShowUnitName"));
    // Another kind runs nothing: an empty query, and the database errors of the known kinds
    // reach the caller.
    EXPECT_TRUE(m_sale.QueryBillRpt(m_db, 3, u"", u"", u"").isNull());
    // With SaleBills gone a sales report cannot run, so the unknown kind, which still returns
    // quietly, shows that it does not touch that table.
    m_db.execDML(u"alter table SaleBills rename to Away");
    EXPECT_TRUE(m_sale.QueryBillRpt(m_db, 3, u"", u"", u"").isNull());
    // This report has no error parameter. A database error leaves it as an exception, so its
    // callers must catch it, unlike those of the lookups above.
    EXPECT_THROW(m_sale.QueryBillRpt(m_db, 1, u"", u"", u""), CppSQLite3Exception);
    m_db.execDML(u"alter table Away rename to SaleBills");
}

} // namespace
