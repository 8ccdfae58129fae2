// Profit reports over a small shop of posted and costed bills: the summaries by customer and
// by product, the profit order and its chart pairs, the line detail, and their failures.

#include "ProfitFixture.h"

namespace {

// March 2024, bought from 甲供应商 on the 1st (苹果 60, 梨 20.004, 桃 40, 葡萄 2 x 60, 橙子 30,
// 香蕉 40, 芒果 20; the last two of type 热带水果 under 水果, the others 水果), then sold:
//   甲客户     苹果 100, 梨 50, 桃 30 on three days: the worked example, cost 20.004 -> 20.00
//   乙客户     葡萄 100 and its return: everything nets to 0
//   丙客户     only a return of 橙子 at 50 (cost 30)
//   六个字的客户 香蕉 40 at its cost: profit exactly 0
//   八个字的客户名称 芒果 25 (cost 20)
// and in April 甲客户 葡萄 100 (cost 60), outside the period.
class ProfitReportsTest : public ProfitFixture {
protected:
    // The order matters. Partners and types come before the products and bills that name them, the
    // purchase comes before the sales so that there is priced stock to sell, and Cost() runs last
    // so that it sees the whole ledger: a sale it has not reached has cost 0 and counts as pure
    // profit.
    void SetUp() override {
        ProfitFixture::SetUp();
        Partner(u"甲供应商", 2);
        for (const char16_t* name :
             {u"甲客户", u"乙客户", u"丙客户", u"六个字的客户", u"八个字的客户名称"}) {
            Partner(name, 1);
        }
        // The returned value is passed on as the parent of the next type, while 0 puts 水果 itself
        // at the top. The exact-type cases of the product summary need this one level of nesting.
        const int fruit = ProductType(u"水果", 0);
        ProductType(u"热带水果", fruit);
        for (const auto& [name, code] :
             std::vector<std::pair<const char16_t*, const char16_t*>>{{u"苹果", u"A01"},
                                                                      {u"梨", u"B01"},
                                                                      {u"桃", u"C01"},
                                                                      {u"葡萄", u"D01"},
                                                                      {u"橙子", u"E01"}}) {
            TypedProduct(name, code, u"水果");
        }
        TypedProduct(u"香蕉", u"F01", u"热带水果");
        TypedProduct(u"芒果", u"G01", u"热带水果");
        // Two 葡萄 are bought so that the stock lasts: 2, then 1 after the March sale, 2 after its
        // return and 1 after the April sale. The third decimal of 20.004 makes visible which
        // report columns round.
        Purchase(Bill(u"2024-03-01", u"甲供应商",
                      {Item(u"A01", u"苹果", 60, 1), Item(u"B01", u"梨", 20.004, 1),
                       Item(u"C01", u"桃", 40, 1), Item(u"D01", u"葡萄", 60, 2),
                       Item(u"E01", u"橙子", 30, 1), Item(u"F01", u"香蕉", 40, 1),
                       Item(u"G01", u"芒果", 20, 1)}));
        Sale(Bill(u"2024-03-05", u"甲客户", {Item(u"A01", u"苹果", 100, 1)}));
        Sale(Bill(u"2024-03-06", u"甲客户", {Item(u"B01", u"梨", 50, 1)}));
        Sale(Bill(u"2024-03-07", u"甲客户", {Item(u"C01", u"桃", 30, 1)}));
        Sale(Bill(u"2024-03-08", u"乙客户", {Item(u"D01", u"葡萄", 100, 1)}));
        // A return carries the kind "2" and a quantity of -1 at a positive price, so its amounts
        // turn negative through the quantity: 100 x -1 = -100.
        Sale(Bill(u"2024-03-09", u"乙客户", {Item(u"D01", u"葡萄", 100, -1)}, u"2"));
        Sale(Bill(u"2024-03-10", u"丙客户", {Item(u"E01", u"橙子", 50, -1)}, u"2"));
        Sale(Bill(u"2024-03-11", u"六个字的客户", {Item(u"F01", u"香蕉", 40, 1)}));
        Sale(Bill(u"2024-03-12", u"八个字的客户名称", {Item(u"G01", u"芒果", 25, 1)}));
        // This sale shows up just where a case passes empty dates: it lifts 甲客户 from sales of 180
        // to 280.
        Sale(Bill(u"2024-04-02", u"甲客户", {Item(u"D01", u"葡萄", 100, 1)}));
        Cost();
    }

    // The expected rows are the fields joined with "|" in the order of these lists, so moving a
    // column here means rewriting the row strings of the tests that use it.
    static const std::vector<const char16_t*> kCustomerColumns;
    static const std::vector<const char16_t*> kProductColumns;
};

const std::vector<const char16_t*> ProfitReportsTest::kCustomerColumns = {
    u"CompanyName", u"OutCount", u"SaleAmount", u"CostAmount", u"Profit", u"ProfitRate"};
const std::vector<const char16_t*> ProfitReportsTest::kProductColumns = {
    u"ProductCode", u"ProductName", u"UnitName", u"OutCount",
    u"SaleAmount",  u"CostAmount",  u"Profit",   u"ProfitRate"};

TEST_F(ProfitReportsTest, CustomerSummaryGroupsTheSalesRowsOfThePeriod) {
    struct Case {
        const char* name;
        CString keyword;
        CString from;
        CString to;
        std::vector<std::string> rows;
    };
    // Names sort by code point, not by pronunciation: 丙 U+4E19, 乙 U+4E59, 八 U+516B, 六 U+516D, 甲
    // U+7532. 甲客户 sums to 100 + 50 + 30 = 180 in sales and 60 + 20 + 40 = 120 in cost, so the rate
    // is 60 / 180. Without dates April adds 100 and 60, giving 100 / 280 = 35.71. The rate of 丙客户
    // is 0 because its sales are not above 0; plain division, -20 / -50, would give 40.
    const std::vector<Case> cases = {
        {"the period, in name order: returns lower the sums, a returns-only customer has rate 0",
         u"",
         kFrom,
         kTo,
         {"丙客户|-1|-50|-30|-20|0", "乙客户|0|0|0|0|0", "八个字的客户名称|1|25|20|5|20",
          "六个字的客户|1|40|40|0|0", "甲客户|3|180|120|60|33.33333333"}},
        {"keyword in the name", u"甲", kFrom, kTo, {"甲客户|3|180|120|60|33.33333333"}},
        {"keyword in the partner's search code, any case",
         u"jkh",
         kFrom,
         kTo,
         {"甲客户|3|180|120|60|33.33333333"}},
        {"a one-day period includes its day",
         u"甲",
         u"2024-03-06",
         u"2024-03-06",
         {"甲客户|1|50|20|30|60"}},
        {"no dates: no bounds", u"甲", u"", u"", {"甲客户|4|280|180|100|35.71428571"}},
        {"a keyword that matches nothing", u"无此客户", kFrom, kTo, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A count cannot be -1, so the check after the call also proves that the report wrote the
        // total, even for the case that expects no rows.
        long total = -1;
        EXPECT_EQ(c.rows, Table(m_stocks.GetProfitSumByCust(m_db, c.keyword, c.from, c.to, total),
                                kCustomerColumns));
        EXPECT_EQ(static_cast<long>(c.rows.size()), total);
    }
}

TEST_F(ProfitReportsTest, ProductSummaryFiltersByNameSearchCodeAndExactType) {
    struct Case {
        const char* name;
        CString keyword;
        CString type;
        std::vector<std::string> rows;
    };
    // Rows sort by product name, not by code, which is why C01 comes first. The search code holds
    // the initials of the pronunciation, so "pg" finds 苹果 but not 葡萄. A loss on positive sales
    // keeps its negative rate, as 桃 shows with -10 / 30, while the return of 橙子 has rate 0.
    const std::vector<Case> cases = {
        {"every product of the period, in name order",
         u"",
         u"",
         {"C01|桃|个|1|30|40|-10|-33.33333333", "B01|梨|个|1|50|20|30|60",
          "E01|橙子|个|-1|-50|-30|-20|0", "G01|芒果|个|1|25|20|5|20", "A01|苹果|个|1|100|60|40|40",
          "D01|葡萄|个|0|0|0|0|0", "F01|香蕉|个|1|40|40|0|0"}},
        {"keyword in the name", u"苹", u"", {"A01|苹果|个|1|100|60|40|40"}},
        {"keyword in the search code", u"pg", u"", {"A01|苹果|个|1|100|60|40|40"}},
        {"a type with child types leaves the children's products out",
         u"",
         u"水果",
         {"C01|桃|个|1|30|40|-10|-33.33333333", "B01|梨|个|1|50|20|30|60",
          "E01|橙子|个|-1|-50|-30|-20|0", "A01|苹果|个|1|100|60|40|40", "D01|葡萄|个|0|0|0|0|0"}},
        {"the child type",
         u"",
         u"热带水果",
         {"G01|芒果|个|1|25|20|5|20", "F01|香蕉|个|1|40|40|0|0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        long total = -1;
        EXPECT_EQ(c.rows,
                  Table(m_stocks.GetProfitSumByProd(m_db, c.keyword, c.type, kFrom, kTo, total),
                        kProductColumns));
        EXPECT_EQ(static_cast<long>(c.rows.size()), total);
    }
}

// Groups with a negative profit drop out: 丙客户 (-20) among the customers, 桃 (-10) and 橙子 (-20)
// among the products. Profit 0 stays in. The totals count the groups that are left, 4 of 5 and 5
// of 7, and groups of equal profit follow in name order, 乙客户 before 六个字的客户.
TEST_F(ProfitReportsTest, ProfitOrderKeepsGroupsWithoutLossLargestFirst) {
    long total = -1;
    EXPECT_EQ((std::vector<std::string>{"甲客户|3|180|120|60|33.33333333",
                                        "八个字的客户名称|1|25|20|5|20", "乙客户|0|0|0|0|0",
                                        "六个字的客户|1|40|40|0|0"}),
              Table(m_stocks.GetProfitSumByCustOrderByProfit(m_db, u"", kFrom, kTo, total),
                    kCustomerColumns));
    EXPECT_EQ(4, total);
    EXPECT_EQ((std::vector<std::string>{"A01|苹果|个|1|100|60|40|40", "B01|梨|个|1|50|20|30|60",
                                        "G01|芒果|个|1|25|20|5|20", "D01|葡萄|个|0|0|0|0|0",
                                        "F01|香蕉|个|1|40|40|0|0"}),
              Table(m_stocks.GetProfitSumByProdOrderByProfit(m_db, u"", kFrom, kTo, total),
                    kProductColumns));
    EXPECT_EQ(5, total);
}

TEST_F(ProfitReportsTest, ChartPairsFillOnlyTheTopCountAndReturnAllGroups) {
    struct Case {
        const char* name;
        bool byCustomer;
        int topCount;
        CString keyword;
        int result;
        std::vector<std::string> pairs; // "label value", five pairs, "-" untouched
    };
    // The result is the number of groups found, not of pairs filled: top count 3 fills three pairs
    // and still answers 4. Labels stand in brackets, and a name of 8 characters keeps its first 6
    // followed by "...". The keyword 果 finds 苹果 and 芒果 alone, so it is not matched against the
    // type name 水果, which 梨 also has.
    const std::vector<Case> cases = {
        {"customers: a long name is cut to 6 characters",
         true,
         3,
         u"",
         4,
         {"[甲客户] 60.00000000", "[八个字的客户...] 5.00000000", "[乙客户] 0.00000000", "- -",
          "- -"}},
        {"customers: a name of exactly 6 characters stays whole; pairs past the rows untouched",
         true,
         5,
         u"",
         4,
         {"[甲客户] 60.00000000", "[八个字的客户...] 5.00000000", "[乙客户] 0.00000000",
          "[六个字的客户] 0.00000000", "- -"}},
        {"products, keyword applied",
         false,
         2,
         u"果",
         2,
         {"[苹果] 40.00000000", "[芒果] 5.00000000", "- -", "- -", "- -"}},
        {"top count 0 fills nothing", false, 0, u"", 5, {"- -", "- -", "- -", "- -", "- -"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CString pairs[5][2];
        // The marker tells a pair that was left alone from one that was written as empty text. The
        // array has five pairs, more than most top counts here, so a write beyond the requested
        // count would replace a marker and fail the comparison.
        for (auto& pair : pairs) {
            pair[0] = pair[1] = u"-";
        }
        CString error;
        const int result = c.byCustomer
                               ? m_stocks.GetCustProfitChartData(m_db, c.topCount, kFrom, kTo,
                                                                 c.keyword, pairs, error, u"")
                               : m_stocks.GetProdProfitChartData(m_db, c.topCount, kFrom, kTo,
                                                                 c.keyword, pairs, error, u"");
        EXPECT_EQ(c.result, result);
        EXPECT_TRUE(error.IsEmpty());
        std::vector<std::string> texts;
        for (const auto& pair : pairs) {
            texts.push_back(pair[0].ToUtf8() + " " + pair[1].ToUtf8());
        }
        EXPECT_EQ(c.pairs, texts);
    }
}

TEST_F(ProfitReportsTest, DetailListsEachSaleLineInTheOrderOfTheMode) {
    const std::vector<const char16_t*> columns = {
        u"BillDate",   u"ProductName", u"CompanyName", u"TypeName",  u"OutCount",
        u"UnitName",   u"SalePrice",   u"OutPrice",    u"OutAmount", u"SaleAmount",
        u"CostAmount", u"Profit",      u"ProfitRate"};
    struct Case {
        const char* name;
        int mode;
        CString keyword;
        CString type;
        std::vector<std::string> rows;
    };
    // Mode 1 applies the keyword to the customer name and mode 2 to the product name. In the row
    // of 梨 OutPrice keeps 20.004 while OutAmount is rounded to 20. The return line keeps its
    // positive prices, and its count makes the amounts negative. In the last case 芒果 of the 12th
    // precedes 香蕉 of the 11th, because the product name sorts before the date.
    const std::vector<Case> cases = {
        {"by customer: date order within the customer",
         1,
         u"甲",
         u"",
         {"2024-03-05|苹果|甲客户|水果|1|个|100|60|60|100|60|40|40",
          "2024-03-06|梨|甲客户|水果|1|个|50|20.004|20|50|20|30|60",
          "2024-03-07|桃|甲客户|水果|1|个|30|40|40|30|40|-10|-33.33333333"}},
        {"by product (mode 2): a return line has negative figures and rate 0",
         2,
         u"葡萄",
         u"",
         {"2024-03-08|葡萄|乙客户|水果|1|个|100|60|60|100|60|40|40",
          "2024-03-09|葡萄|乙客户|水果|-1|个|100|60|-60|-100|-60|-40|0"}},
        {"by product, type filter on ledger row and bill line",
         2,
         u"",
         u"热带水果",
         {"2024-03-12|芒果|八个字的客户名称|热带水果|1|个|25|20|20|25|20|5|20",
          "2024-03-11|香蕉|六个字的客户|热带水果|1|个|40|40|40|40|40|0|0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        long total = -1;
        EXPECT_EQ(c.rows, Table(m_stocks.GetProfitDetailByCustProd(m_db, c.mode, c.keyword, c.type,
                                                                   kFrom, kTo, total),
                                columns));
        EXPECT_EQ(static_cast<long>(c.rows.size()), total);
    }
    // An empty keyword still applies: every line of the period has a customer name.
    long total = 0;
    // Nine sale bills of one line are posted; the one in April falls outside the period, which
    // leaves 8.
    EXPECT_EQ(8, Rows(m_stocks.GetProfitDetailByCustProd(m_db, 1, u"", u"", kFrom, kTo, total)));
    EXPECT_EQ(8, total);
    // The detail reports a failure through a message box and an empty result, so an empty box list
    // proves that the calls above really ran.
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(ProfitReportsTest, DetailKeepsALedgerRowWhoseBillLineIsGoneUnlessATypeIsAsked) {
    // This removes the bill line and leaves the ledger row in Stocks, so the detail has nothing to
    // join to that row.
    m_db.execDML(u"delete from SaleBillItems where ProductName='苹果'");
    long total = 0;
    // The nulls mark the columns read from the bill line: quantity, unit and price. Name, sales
    // 100, cost 60 and profit 40 still appear because they do not depend on it.
    EXPECT_EQ((std::vector<std::string>{"苹果|<null>|<null>|<null>|100|60|40"}),
              Table(m_stocks.GetProfitDetailByCustProd(m_db, 2, u"苹果", u"", kFrom, kTo, total),
                    {u"ProductName", u"OutCount", u"UnitName", u"SalePrice", u"SaleAmount",
                     u"CostAmount", u"Profit"}));
    EXPECT_EQ(1, total);
    // The type filter also applies to the bill line, so a row without one cannot match, although
    // the product itself is of type 水果. The total still holds 1 from the call before and has to be
    // set to 0.
    EXPECT_EQ(
        0, Rows(m_stocks.GetProfitDetailByCustProd(m_db, 2, u"苹果", u"水果", kFrom, kTo, total)));
    EXPECT_EQ(0, total);
}

TEST_F(ProfitReportsTest, FailuresReachTheCallerAsEachReportSays) {
    // With the table renamed, a statement that reads Stocks fails, and SQLite names the table in
    // its message. The checks below look for that name.
    m_db.execDML(u"alter table Stocks rename to StocksAway");
    // Starting above 0 makes the later check for 0 meaningful: one of the calls must have reset
    // the total.
    long total = 7;
    EXPECT_THROW(m_stocks.GetProfitSumByCust(m_db, u"", kFrom, kTo, total), CppSQLite3Exception);
    EXPECT_THROW(m_stocks.GetProfitSumByProdOrderByProfit(m_db, u"", kFrom, kTo, total),
                 CppSQLite3Exception);

    // The detail shows the message in a box and answers an empty result.
    CppSQLite3Query detail =
        m_stocks.GetProfitDetailByCustProd(m_db, 1, u"", u"", kFrom, kTo, total);
    EXPECT_TRUE(detail.isNull());
    EXPECT_EQ(0, total);
    // An assertion that stops the test, since the next line reads the first box. Exactly one box
    // also shows that the two summaries threw without showing one of their own.
    ASSERT_EQ(1u, m_boxes.size());
    EXPECT_NE(std::string::npos, m_boxes[0].ToUtf8().find("Stocks"));

    // The chart builders log the message and answer -1.
    CString pairs[2][2];
    CString error;
    EXPECT_EQ(-1, m_stocks.GetCustProfitChartData(m_db, 2, kFrom, kTo, u"", pairs, error, u""));
    EXPECT_NE(std::string::npos, error.ToUtf8().find("Stocks"));
    // The log must hold the same text that the caller receives in error.
    EXPECT_TRUE(Logged(error));
    // A failure leaves the pairs as they were, here empty from construction.
    EXPECT_TRUE(pairs[0][0].IsEmpty());
}

// Rounding and costing states that the worked shop does not show.
class ProfitRoundingTest : public ProfitFixture {
protected:
    // Cost() is left out on purpose: the first test needs uncosted sales, and the second calls it
    // itself. Selling the two units on separate bills gives two ledger rows, which the rounding
    // test depends on.
    void SetUp() override {
        ProfitFixture::SetUp();
        Partner(u"甲供应商", 2);
        Partner(u"甲客户", 1);
        Purchase(Bill(u"2024-03-01", u"甲供应商", {Item(u"H01", u"螺丝", 0.004, 2)}));
        Sale(Bill(u"2024-03-02", u"甲客户", {Item(u"H01", u"螺丝", 1, 1)}));
        Sale(Bill(u"2024-03-03", u"甲客户", {Item(u"H01", u"螺丝", 1, 1)}));
    }
};

TEST_F(ProfitRoundingTest, AnUncostedSaleIsAllProfit) {
    long total = 0;
    // Sales are 1 + 1 = 2 and the cost counts as 0, not null, so the profit is 2 and the rate 100.
    EXPECT_EQ((std::vector<std::string>{"甲客户|2|2|0|2|100"}),
              Table(m_stocks.GetProfitSumByCust(m_db, u"", kFrom, kTo, total),
                    {u"CompanyName", u"OutCount", u"SaleAmount", u"CostAmount", u"Profit",
                     u"ProfitRate"}));
}

TEST_F(ProfitRoundingTest, EachRowsCostIsRoundedBeforeTheSum) {
    Cost();
    // Two costs of 0.004: rounded per row they are 0 and 0, not 0.01 for their sum 0.008.
    EXPECT_DOUBLE_EQ(0.004, Number(u"select OutAmount from Stocks where BillType='出货' limit 1"));
    long total = 0;
    EXPECT_EQ((std::vector<std::string>{"H01|螺丝|2|2|0|2|100"}),
              Table(m_stocks.GetProfitSumByProd(m_db, u"", u"", kFrom, kTo, total),
                    {u"ProductCode", u"ProductName", u"OutCount", u"SaleAmount", u"CostAmount",
                     u"Profit", u"ProfitRate"}));
    // The detail rounds in the same way, so its lines add up to the summary: cost 0 + 0 and profit
    // 1 + 1.
    EXPECT_EQ((std::vector<std::string>{"0|0|1", "0|0|1"}),
              Table(m_stocks.GetProfitDetailByCustProd(m_db, 1, u"", u"", kFrom, kTo, total),
                    {u"OutAmount", u"CostAmount", u"Profit"}));
}

// A sale entered in boxes of 12 with a discount: the detail shows the bill's units.
class ProfitShownUnitsTest : public ProfitFixture {};

TEST_F(ProfitShownUnitsTest, DetailShowsTheBillsQuantityUnitAndDiscountedPrice) {
    Partner(u"甲供应商", 2);
    Partner(u"甲客户", 1);
    Purchase(Bill(u"2024-03-01", u"甲供应商", {Item(u"K01", u"可乐", 2, 24, u"瓶")}));
    // Price and quantity are given per 瓶, the base unit; 箱 is the unit the bill shows.
    BillInput sale = Bill(u"2024-03-02", u"甲客户", {Item(u"K01", u"可乐", 2.5, 24, u"瓶", u"箱")});
    sale.rate = u"90";
    SaleInShownUnits(sale, 12);
    Cost();
    long total = 0;
    // 24 bottles are 2 boxes. The price is 2.5 x 0.9 = 2.25 a bottle, or 27 a box of 12, so sales
    // are 54. The cost is 24 x 2 = 48, which leaves a profit of 6 and a rate of 6 / 54.
    EXPECT_EQ((std::vector<std::string>{"2|箱|27|54|48|6|11.11111111"}),
              Table(m_stocks.GetProfitDetailByCustProd(m_db, 1, u"甲", u"", kFrom, kTo, total),
                    {u"OutCount", u"UnitName", u"SalePrice", u"SaleAmount", u"CostAmount",
                     u"Profit", u"ProfitRate"}));
    // The summary counts base units.
    EXPECT_EQ((std::vector<std::string>{"甲客户|24|54"}),
              Table(m_stocks.GetProfitSumByCust(m_db, u"", kFrom, kTo, total),
                    {u"CompanyName", u"OutCount", u"SaleAmount"}));
}

} // namespace
