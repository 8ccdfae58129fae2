// Sales and purchase statistics over posted bills, for both kinds: the summary with its
// period totals, the line detail, the partner and product filters, the period defaults, and
// the print stagings row by row.

#include "ProfitFixture.h"

namespace {

// One run of the suite: the statistics for sales or for purchases. The tests hold for both, so the
// differences between the two are gathered here.
struct Kind {
    // The value 1 posts sales and reads the SaleBills tables; the other value in use, 2, posts
    // purchases and reads the PurBills tables.
    int kind;
    const char* name;
    // Must suit the kind: the partners are created with this type, 1 for sales and 2 for
    // purchases.
    int partnerType;
    // The BillType expected on the summary's staged rows. The detail's rows carry the same text
    // with "明细" added, as Note builds it.
    const char16_t* note;
};

class BillStatisticsTest : public ProfitFixture, public ::testing::WithParamInterface<Kind> {
protected:
    void SetUp() override {
        ProfitFixture::SetUp();
        m_db.execDML(u"update SystemInfo set CompanyName='好运商店', StoreAddress='北京路1号', "
                     u"Contact='13800000000'");
        // The first name is contained in the second and the third shares nothing with them, which
        // lets the filter tests tell a partial match from a whole one.
        for (const char16_t* name : {u"张三", u"张三丰", u"李四"}) {
            Partner(name, GetParam().partnerType);
        }
    }

    // A bill of the kind under test; rate in percent, a return when asked.
    void Post(const CString& date, const CString& partner, std::vector<BillLine> lines,
              const CString& rate = u"100", bool isReturn = false) {
        // Type "2" marks a return and "1" an ordinary bill. The caller passes the negative
        // quantity of a return itself; nothing is negated here.
        BillInput bill = Bill(date, partner, std::move(lines), isReturn ? u"2" : u"1");
        bill.rate = rate;
        if (GetParam().kind == 1) {
            Sale(bill);
        } else {
            Purchase(bill);
        }
    }

    // Reads the summary as one string per product. BillAmount and DiscountAmount are totals of the
    // whole period and repeat on every row; the other columns belong to the product. Each call
    // also checks that the reported total equals the number of rows read.
    std::vector<std::string> Summary(const CString& partner, const CString& from,
                                     const CString& to) {
        long total = -1;
        std::vector<std::string> rows =
            Table(m_stocks.QueryBillRptTotal(m_db, GetParam().kind, partner, from, to, total),
                  {u"ProductCode", u"ProductName", u"UnitName", u"ItemCount", u"ItemAmount",
                   u"BillAmount", u"DiscountAmount"});
        EXPECT_EQ(static_cast<long>(rows.size()), total);
        return rows;
    }
    // Reads the detail as one string per bill line and checks the reported total against the rows
    // read. The unit is passed as "个" each time, but lines in another unit come back too, as the
    // test with two products of one name shows.
    std::vector<std::string> Detail(const CString& partner, const CString& product,
                                    const CString& from = kFrom, const CString& to = kTo) {
        long total = -1;
        std::vector<std::string> rows = Table(
            m_stocks.QueryBillRptDetail(m_db, GetParam().kind, partner, product, u"个", from, to,
                                        total),
            {u"BillDate", u"CompanyName", u"ProductCode", u"ProductName", u"UnitName", u"ItemCount",
             u"Price", u"ItemAmount", u"DiscountRate", u"DiscountAmount", u"RealAmount"});
        EXPECT_EQ(static_cast<long>(rows.size()), total);
        return rows;
    }
    CString Note(bool detail) const {
        return detail ? CString(GetParam().note) + u"明细" : CString(GetParam().note);
    }

    const std::vector<std::string> kShop = {"0|-1|StoreName|好运商店|varchar",
                                            "0|-1|StoreAddr|北京路1号|varchar",
                                            "0|-1|StoreLink|13800000000|varchar"};
};

// The first bill is 50 * 2 = 100 at 90 percent, so 90 is charged and 10 is discount. With the
// second bill of 50 this makes quantity 3, amount 150, charged 140, discount 10.
TEST_P(BillStatisticsTest, SummarySumsTheLinesAndCarriesThePeriodTotals) {
    Post(u"2024-03-05", u"张三", {Item(u"A01", u"苹果", 50, 2)}, u"90");
    Post(u"2024-03-06", u"张三丰", {Item(u"A01", u"苹果", 50, 1)});
    EXPECT_EQ(std::vector<std::string>{"A01|苹果|个|3|150|140|10"}, Summary(u"", kFrom, kTo));

    long count = -1;
    EXPECT_EQ(0, m_stocks.InsertPrintBillRptTotal(m_db, GetParam().kind, u"", kFrom, kTo, count));
    // One product row gives 2: the returned count is one higher than the number of listed rows.
    EXPECT_EQ(2, count);
    // Staging order is shop, filters, product rows, totals. An empty partner filter is printed as
    // "全部". The discount total is staged as a negative number, so that 150 - 10 = 140 reads as a
    // sum.
    std::vector<std::string> expected = kShop;
    for (const char* row :
         {"0|-1|CompanyName|全部|varchar", "0|-1|BeginDate|2024-03-01|varchar",
          "0|-1|EndDate|2024-03-31|varchar", "0|1|RowNo|1|varchar", "0|1|ProdCode|A01|varchar",
          "0|1|ProdName|苹果|varchar", "0|1|UnitName|个|varchar",
          "0|1|ItemCount|3.00000000|varCountfloat", "0|1|ItemAmount|150.00000000|varMoneyfloat",
          "0|-1|TotalCount|3.00000000|varCountfloat", "0|-1|TotalAmount|150.00000000|varMoneyfloat",
          "0|-1|TotalDisAmount|-10.00000000|varMoneyfloat",
          "0|-1|TotalRalAmount|140.00000000|varMoneyfloat"}) {
        expected.push_back(row);
    }
    EXPECT_EQ(expected, Staged());
    // A single type in the result means that shop, filter, product and total rows all belong to
    // one print job.
    EXPECT_EQ(std::vector<CString>{Note(false)}, StagedTypes());

    // A return of one unit lowers the quantity, the amount and the charged total.
    Post(u"2024-03-07", u"张三", {Item(u"A01", u"苹果", 50, -1)}, u"100", true);
    // The return takes one unit and 50 at full rate: quantity 3 - 1 = 2, amount 150 - 50 = 100,
    // charged 140 - 50 = 90. The discount of 10 stays as it was.
    EXPECT_EQ(std::vector<std::string>{"A01|苹果|个|2|100|90|10"}, Summary(u"", kFrom, kTo));
}

// The line is 10 * 2 = 20. The rate of 90 percent is shown as 0.9, which leaves a discount of 2
// and a real amount of 18.
TEST_P(BillStatisticsTest, DetailLineCarriesItsShareOfTheDiscount) {
    Post(u"2024-03-05", u"张三", {Item(u"A01", u"苹果", 10, 2)}, u"90");
    EXPECT_EQ(std::vector<std::string>{"2024-03-05|张三|A01|苹果|个|2|10|20|0.9|2|18"},
              Detail(u"张三", u"苹果"));

    long count = -1;
    EXPECT_EQ(0, m_stocks.InsertPrintBillRptDetail(m_db, GetParam().kind, u"张三", u"苹果", u"个",
                                                   kFrom, kTo, count));
    EXPECT_EQ(2, count);
    // Post sets no bill code, so the test reads the one that was stored. The date is enough to
    // find it, as this is the only bill.
    const CString code =
        Text(GetParam().kind == 1 ? u"select BillCode from SaleBills where BillDate='2024-03-05'"
                                  : u"select BillCode from PurBills where BillDate='2024-03-05'");
    // CompanyName under entry -1 is the filter, while CompanyName1 is the partner of the line. The
    // line's discount is staged as -2, although the query returns it as 2. The detail ends with
    // its last line and has no total rows.
    std::vector<std::string> expected = kShop;
    for (const std::string& row :
         {std::string("0|-1|CompanyName|张三|varchar"),
          std::string("0|-1|BeginDate|2024-03-01|varchar"),
          std::string("0|-1|EndDate|2024-03-31|varchar"), std::string("0|1|RowNo|1|varchar"),
          std::string("0|1|BillDate|2024-03-05|varchar"),
          "0|1|BillCode|" + code.ToUtf8() + "|varchar",
          std::string("0|1|CompanyName1|张三|varchar"), std::string("0|1|ProdCode|A01|varchar"),
          std::string("0|1|ProdName|苹果|varchar"), std::string("0|1|UnitName|个|varchar"),
          std::string("0|1|ItemCount|2.00000000|varCountfloat"),
          std::string("0|1|Price|10|varPricefloat"),
          std::string("0|1|ItemAmount|20.00000000|varMoneyfloat"),
          std::string("0|1|DisAmount|-2.00000000|varMoneyfloat"),
          std::string("0|1|RealAmount|18.00000000|varMoneyfloat")}) {
        expected.push_back(row);
    }
    EXPECT_EQ(expected, Staged());
    EXPECT_EQ(std::vector<CString>{Note(true)}, StagedTypes());
}

TEST_P(BillStatisticsTest, SummaryAndDetailMatchThePartnerByContaining) {
    // The amounts 10, 20 and 40 add up differently for each choice of bills, so the sum tells
    // which ones matched: 30 is the first two, 70 all three.
    Post(u"2024-03-05", u"张三", {Item(u"A01", u"苹果", 10, 1)});
    Post(u"2024-03-06", u"张三丰", {Item(u"A01", u"苹果", 20, 1)});
    Post(u"2024-03-07", u"李四", {Item(u"A01", u"苹果", 40, 1)});
    struct Case {
        const char* name;
        CString partner;
        std::vector<std::string> summary;
        size_t detailRows;
    };
    // A summary row and its detail hold the same lines, also for a part of a name.
    const std::vector<Case> cases = {
        {"all partners", u"", {"A01|苹果|个|3|70|70|0"}, 3},
        {"part of two names", u"张三", {"A01|苹果|个|2|30|30|0"}, 2},
        {"part of a name only", u"张", {"A01|苹果|个|2|30|30|0"}, 2},
        {"a whole name", u"张三丰", {"A01|苹果|个|1|20|20|0"}, 1},
        {"no such partner", u"王五", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.summary, Summary(c.partner, kFrom, kTo));
        EXPECT_EQ(c.detailRows, Detail(c.partner, u"").size());
        long count = -1;
        EXPECT_EQ(0, m_stocks.InsertPrintBillRptDetail(m_db, GetParam().kind, c.partner, u"", u"",
                                                       kFrom, kTo, count));
        // The staging uses the same partner match as the queries, so its count is the detail's
        // number of lines plus one.
        EXPECT_EQ(static_cast<long>(c.detailRows) + 1, count);
    }
}

// The detail of one product counts its lines as they are read; the others count first. Both
// give the lines' number, also when there are none.
TEST_P(BillStatisticsTest, DetailCountsItsLinesWithAndWithoutAProduct) {
    Post(u"2024-03-05", u"张三", {Item(u"A01", u"苹果", 10, 1), Item(u"B01", u"梨", 3, 2)});
    Post(u"2024-03-06", u"李四", {Item(u"A01", u"苹果", 12, 1)});
    // Lies after the period, so it must not be counted: apples give 2 lines and not 3, and all
    // products together 3 and not 4.
    Post(u"2024-04-02", u"张三", {Item(u"A01", u"苹果", 11, 1)});
    struct Case {
        const char* name;
        CString partner;
        CString product;
        size_t rows;
    };
    const std::vector<Case> cases = {
        {"one product", u"", u"苹果", 2},
        {"one product of one partner", u"张三", u"苹果", 1},
        {"a product on one bill", u"", u"梨", 1},
        {"a product without lines", u"", u"西瓜", 0},
        {"a partner without lines of the product", u"王五", u"苹果", 0},
        {"every product", u"", u"", 3},
        {"every product of a partner without lines", u"王五", u"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Detail itself compares the reported total with the rows read, so this line checks both
        // ways of counting.
        EXPECT_EQ(c.rows, Detail(c.partner, c.product).size());
        long count = -1;
        EXPECT_EQ(0, m_stocks.InsertPrintBillRptDetail(m_db, GetParam().kind, c.partner, c.product,
                                                       u"", kFrom, kTo, count));
        EXPECT_EQ(static_cast<long>(c.rows) + 1, count);
    }

    // Renaming the item table makes the detail fail. It comes last because the table is not
    // renamed back and no query on these lines would work afterwards.
    m_db.execDML(GetParam().kind == 1 ? u"alter table SaleBillItems rename to Away"
                                      : u"alter table PurBillItems rename to Away");
    long total = 0;
    EXPECT_THROW(
        m_stocks.QueryBillRptDetail(m_db, GetParam().kind, u"", u"苹果", u"", kFrom, kTo, total),
        CppSQLite3Exception);
    long count = -1;
    // The query throws to its caller, but the staging catches the failure, returns -1 and sets the
    // count to 0.
    EXPECT_EQ(-1, m_stocks.InsertPrintBillRptDetail(m_db, GetParam().kind, u"", u"苹果", u"", kFrom,
                                                    kTo, count));
    EXPECT_EQ(0, count);
}

// The amounts 1, 2, 4 and 8 give a different sum for each set of bills. With empty dates the sum
// is 2 + 4 = 6, so both boundary days are included and the days just outside are not.
TEST_P(BillStatisticsTest, EmptyDatesMeanTheYears2000To2100) {
    Post(u"1999-12-31", u"张三", {Item(u"A01", u"苹果", 1, 1)});
    Post(u"2000-01-01", u"张三", {Item(u"A01", u"苹果", 2, 1)});
    Post(u"2100-12-31", u"张三", {Item(u"A01", u"苹果", 4, 1)});
    Post(u"2101-01-01", u"张三", {Item(u"A01", u"苹果", 8, 1)});
    EXPECT_EQ(std::vector<std::string>{"A01|苹果|个|2|6|6|0"}, Summary(u"", u"", u""));
    // The empty dates are passed explicitly here, because Detail would otherwise use kFrom and
    // kTo.
    EXPECT_EQ(2u, Detail(u"", u"", u"", u"").size());
    // Dates that are given are not cut to the default years: the wider period finds all four
    // bills, 1 + 2 + 4 + 8 = 15.
    EXPECT_EQ(std::vector<std::string>{"A01|苹果|个|4|15|15|0"},
              Summary(u"", u"1999-01-01", u"2101-12-31"));
}

TEST_P(BillStatisticsTest, ProductsAreGroupedAndPickedByName) {
    Post(u"2024-03-05", u"张三", {Item(u"A01", u"苹果", 10, 1), Item(u"B01", u"梨", 3, 2)});
    // Two products come to share a name when one is renamed after its bills.
    Post(u"2024-03-06", u"李四", {Item(u"A02", u"红苹果", 100, 1, u"箱")});
    // The id has to be read before the update, while the name still points to a single product.
    const int renamed = Int(u"select ProductID from Products where ProductName='红苹果'");
    // Type and stock are read back and passed on unchanged, so that the update leaves them alone.
    // The prices are set to 0, which does not touch the posted bill: its line still shows 100
    // below.
    ASSERT_EQ(1, CProductsBLL().UpdateProducts(
                     m_db, renamed, u"苹果", u"A02",
                     Text(u"select TypeName from Products where ProductName='红苹果'"), u"箱",
                     Text(u"select CurStock from Products where ProductName='红苹果'"), u"0", u"0",
                     u"0", u"", u"", u""));
    const std::vector<std::string> summary = Summary(u"", kFrom, kTo);
    ASSERT_EQ(2u, summary.size());
    // The pears come to 2 * 3 = 6. The 116 is the charged total of the period, 10 + 6 + 100, and
    // stands on both rows.
    EXPECT_EQ("B01|梨|个|2|6|116|0", summary[0]);
    // The two apple products form one row: quantity 1 + 1 = 2, amount 10 + 100 = 110. Code and
    // unit are not compared, since the products differ in both and one row can show just one of
    // each.
    EXPECT_NE(std::string::npos, summary[1].find("|苹果|"));
    EXPECT_NE(std::string::npos, summary[1].find("|2|110|116|0"));
    // Picking by name returns the lines of both products, and each line keeps its own code and
    // unit.
    EXPECT_EQ((std::vector<std::string>{"2024-03-05|张三|A01|苹果|个|1|10|10|1|0|10",
                                        "2024-03-06|李四|A02|苹果|箱|1|100|100|1|0|100"}),
              Detail(u"", u"苹果"));
    EXPECT_EQ(3u, Detail(u"", u"").size());
}

// The shop rows are missing as well, although SetUp filled SystemInfo: without listed rows, the
// job holds just the filters and, for the summary, the zero totals.
TEST_P(BillStatisticsTest, AnEmptyPeriodStagesFiltersAndZeroTotalsOnly) {
    long count = -1;
    EXPECT_EQ(0,
              m_stocks.InsertPrintBillRptTotal(m_db, GetParam().kind, u"张三", kFrom, kTo, count));
    // No product rows, so just the added one remains. An empty period is a success, unlike a
    // failure, which gives -1 and a count of 0.
    EXPECT_EQ(1, count);
    EXPECT_EQ((std::vector<std::string>{
                  "0|-1|CompanyName|张三|varchar", "0|-1|BeginDate|2024-03-01|varchar",
                  "0|-1|EndDate|2024-03-31|varchar", "0|-1|TotalCount|0.00000000|varCountfloat",
                  "0|-1|TotalAmount|0.00000000|varMoneyfloat",
                  "0|-1|TotalDisAmount|0.00000000|varMoneyfloat",
                  "0|-1|TotalRalAmount|0.00000000|varMoneyfloat"}),
              Staged());
    EXPECT_EQ(0, m_stocks.InsertPrintBillRptDetail(m_db, GetParam().kind, u"", u"", u"", u"", u"",
                                                   count));
    EXPECT_EQ(1, count);
    // Empty dates are staged empty, not as the default years used for the search. The test deletes
    // nothing between the two calls, yet no row of the summary is left in the list.
    EXPECT_EQ((std::vector<std::string>{"0|-1|CompanyName|全部|varchar", "0|-1|BeginDate||varchar",
                                        "0|-1|EndDate||varchar"}),
              Staged());
}

TEST_P(BillStatisticsTest, AFailingStagingLeavesNothingAndCountsNothing) {
    Post(u"2024-03-05", u"张三", {Item(u"A01", u"苹果", 10, 1)});
    // Both stagings write ItemAmount after the shop rows, the filters and the first columns of the
    // line. The failure thus hits when rows are already in the table, and these must go too.
    m_db.execDML(u"create trigger fail_amount before insert on SysPrintData when "
                 u"new.KeyWordName='ItemAmount' begin select raise(abort, 'amount refused'); end;");
    long count = -1;
    EXPECT_EQ(-1, m_stocks.InsertPrintBillRptTotal(m_db, GetParam().kind, u"", kFrom, kTo, count));
    EXPECT_EQ(0, count);
    EXPECT_TRUE(Staged().empty());
    count = -1;
    EXPECT_EQ(-1, m_stocks.InsertPrintBillRptDetail(m_db, GetParam().kind, u"", u"", u"", kFrom,
                                                    kTo, count));
    EXPECT_EQ(0, count);
    EXPECT_TRUE(Staged().empty());
    // A transaction left open would make later work on the same connection part of the failed
    // staging.
    EXPECT_FALSE(m_db.isInTransaction());
    // The caller sees just -1, so the reason has to be found in the log, with the database's own
    // text.
    EXPECT_TRUE(Logged(u"amount refused"));

    // The queries themselves let the error through; the staging turns it into -1.
    m_db.execDML(GetParam().kind == 1 ? u"alter table SaleBills rename to Away"
                                      : u"alter table PurBills rename to Away");
    long total = 0;
    EXPECT_THROW(m_stocks.QueryBillRptTotal(m_db, GetParam().kind, u"", kFrom, kTo, total),
                 CppSQLite3Exception);
    EXPECT_THROW(
        m_stocks.QueryBillRptDetail(m_db, GetParam().kind, u"", u"", u"", kFrom, kTo, total),
        CppSQLite3Exception);
    // Here the query fails before there are any rows to stage, and the caller gets the same answer
    // as for a refused insert: -1 and a count of 0.
    count = -1;
    EXPECT_EQ(-1, m_stocks.InsertPrintBillRptTotal(m_db, GetParam().kind, u"", kFrom, kTo, count));
    EXPECT_EQ(0, count);
}

// Runs each test once per kind. The suffix comes from the plain name and not from the note,
// because GoogleTest accepts only letters, digits and underscores there, and the suffixes must
// differ.
INSTANTIATE_TEST_SUITE_P(Kinds, BillStatisticsTest,
                         ::testing::Values(Kind{1, "Sales", 1, u"销售统计报告"},
                                           Kind{2, "Purchases", 2, u"进货统计报告"}),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
