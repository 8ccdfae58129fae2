// Stock rankings by closing value and count, their chart pairs and the type name list.

#include "StockReportsFixture.h"

#include <algorithm>

namespace {

// The tests read the rankings as text, one string per product: name, then count and value of the
// opening stock, the receipts, the sales and the closing stock. The sales are valued at cost, not
// at the selling price.
class StockRankingTest : public StockReportsFixture {
protected:
    // Pen closes at 5 units worth 30, cup at 6 worth 60, ink at -2 worth -20.
    void PostThreeProducts() {
        PostPenExample();
        NewProduct(u"水杯", u"SB01", 2, 10);
        NewProduct(u"墨水", u"MS01", 1, 10);
        Buy(u"2024-03-01", {Line(u"SB01", u"水杯", 4, 10)});
        Sell(u"2024-03-10", {Line(u"MS01", u"墨水", 3, 12)});
    }
    // The type defaults to the name that stands for all types, so a test can pass just a keyword.
    std::vector<std::string> ByAmount(const CString& key, const CString& type = u"全部类别") {
        return AllRows(
            m_stocks.GetStocksOrderByAmount(m_db, key, u"2024-01-01", u"2024-12-31", type),
            SummaryColumns());
    }
    // The ranking by count is called without a type, so the type tests go through ByAmount.
    std::vector<std::string> ByCount(const CString& key) {
        return AllRows(m_stocks.GetStocksOrderByCount(m_db, key, u"2024-01-01", u"2024-12-31"),
                       SummaryColumns());
    }

    CStocksBLL m_stocks;
};

// The cup leads both lists, with 60 against 30 by value and 6 against 5 by count. The ink, sold 3
// with 1 in stock, closes at -2 worth -20: the ranking by value leaves it out, the one by count
// lists it last.
TEST_F(StockRankingTest, RankedByClosingValueAndByCount) {
    PostThreeProducts();
    // The rankings cost the new rows themselves.
    EXPECT_EQ((std::vector<std::string>{"水杯|2|20|4|40|0|0|6|60", "钢笔|10|50|10|70|15|90|5|30"}),
              ByAmount(u""));
    EXPECT_EQ((std::vector<std::string>{"水杯|2|20|4|40|0|0|6|60", "钢笔|10|50|10|70|15|90|5|30",
                                        "墨水|1|10|0|0|3|30|-2|-20"}),
              ByCount(u""));
}

// The new purchase adds 10 units worth 90 to the pen's 5 worth 30, giving 15 worth 120, which
// moves it ahead of the cup's 60. The earlier sale keeps its cost of 90. Without a fresh costing
// the purchase would not show in the closing value.
TEST_F(StockRankingTest, PostingSinceTheLastCostingIsCostedFirst) {
    PostThreeProducts();
    CostAll();
    Buy(u"2024-06-01", {Line(u"GB01", u"钢笔", 10, 9)});
    EXPECT_EQ(
        (std::vector<std::string>{"钢笔|10|50|20|160|15|90|15|120", "水杯|2|20|4|40|0|0|6|60"}),
        ByAmount(u""));
}

// With no movement up to the end of the period, closing equals opening, and the movement columns
// read "-" and not 0. The ink is listed here, as its value is still positive.
TEST_F(StockRankingTest, PeriodBeforeAnyBillListsTheOpeningStock) {
    PostThreeProducts();
    EXPECT_EQ((std::vector<std::string>{"钢笔|10|50|-|-|-|-|10|50", "水杯|2|20|-|-|-|-|2|20",
                                        "墨水|1|10|-|-|-|-|1|10"}),
              AllRows(m_stocks.GetStocksOrderByAmount(m_db, u"", u"2020-01-01", u"2020-12-31", u""),
                      SummaryColumns()));
}

TEST_F(StockRankingTest, DisabledProductOnlyWithAKeyword) {
    PostThreeProducts();
    const int cup = m_db.execScalar(u"select ProductID from Products where ProductName='水杯'");
    // The cup would rank first, so its absence from the lists without a keyword is caused by this
    // call alone.
    ASSERT_EQ(1, CProductsBLL().DisableProduct(m_db, cup));
    const auto names = [](const std::vector<std::string>& rows) {
        std::vector<std::string> result;
        for (const std::string& row : rows) {
            result.push_back(row.substr(0, row.find('|')));
        }
        return result;
    };
    EXPECT_EQ(std::vector<std::string>{"钢笔"}, names(ByAmount(u"")));
    // The keyword also matches the ink by name, but its negative value keeps it out of this
    // ranking.
    EXPECT_EQ(std::vector<std::string>{"水杯"}, names(ByAmount(u"水")));
    EXPECT_EQ((std::vector<std::string>{"钢笔", "墨水"}), names(ByCount(u"")));
    // The name does not contain these letters, so the match comes from the product code SB01.
    EXPECT_EQ(std::vector<std::string>{"水杯"}, names(ByCount(u"SB")));
}

// A type takes in the products of the types below it, and a keyword narrows that set further. The
// names are expected in ranking order, highest value first.
TEST_F(StockRankingTest, CategoryCoversDescendants) {
    MakeStationery();
    struct Case {
        const char16_t* type;
        const char16_t* key;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {u"全部类别", u"", {"水杯", "钢笔", "稿纸", "铅笔"}},
        {u"文具", u"", {"钢笔", "稿纸", "铅笔"}},
        {u"笔类", u"", {"钢笔", "铅笔"}},
        {u"文具", u"纸", {"稿纸"}},
        {u"其他类别", u"", {"水杯"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.type).ToUtf8());
        std::vector<std::string> rows = ByAmount(c.key, c.type);
        for (std::string& row : rows) {
            row = row.substr(0, row.find('|'));
        }
        EXPECT_EQ(c.names, rows);
    }
}

// The names come back in one string, joined by a quote, a comma and a quote, without quotes at
// either end. A caller that puts the list into SQL has to supply the outer pair. A type without
// descendants, or one that does not exist, gives just its own name.
TEST_F(StockRankingTest, TypeNameListHoldsTheTypeAndItsDescendants) {
    AddType(u"甲类", u"");
    AddType(u"乙类", u"甲类");
    AddType(u"丙类", u"甲类");
    AddType(u"丁类", u"乙类");
    const std::string list = m_stocks.GetTypeNamelst(m_db, u"甲类").ToUtf8();
    // The type itself must come first; the order of its descendants is left open, which is why the
    // names are sorted before they are compared.
    EXPECT_EQ(0u, list.find("甲类','")) << list;
    std::vector<std::string> names;
    for (std::size_t start = 0;;) {
        const std::size_t end = list.find("','", start);
        // For the last name end is npos, and the large length makes substr take the rest of the
        // string.
        names.push_back(list.substr(start, end - start));
        if (end == std::string::npos) {
            break;
        }
        // The separator is three characters long.
        start = end + 3;
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::string>{"丁类", "丙类", "乙类", "甲类"}), names);
    EXPECT_EQ(u"丁类", m_stocks.GetTypeNamelst(m_db, u"丁类"));
    EXPECT_EQ(u"无此类", m_stocks.GetTypeNamelst(m_db, u"无此类"));
}

// The value chart cuts a long name to six characters and three dots, while the count chart keeps
// all nine. The values are count times opening price, for example 2 * 0.5 = 1 for the cup.
TEST_F(StockRankingTest, ValueChartPairs) {
    NewProduct(u"钢笔", u"GB01", 10, 5);
    NewProduct(u"一二三四五六七八九", u"LONG", 1, 100);
    NewProduct(u"墨水", u"MS01", 1, 10);
    NewProduct(u"水杯", u"SB01", 2, 0.5);
    Sell(u"2024-03-10", {Line(u"MS01", u"墨水", 3, 12)});
    CString pairs[5][2];
    // Marks the first pair behind the three expected rows, to show that the call does not clear
    // what it does not fill.
    pairs[3][0] = u"untouched";
    CString error;
    ASSERT_EQ(0, m_stocks.GetCostChartData(m_db, 5, u"2024-01-01", u"2024-12-31", u"", pairs, error,
                                           u"全部类别"));
    // The ink closes below zero and is left out; pairs beyond the rows stay as they were.
    EXPECT_EQ((std::vector<std::string>{"[一二三四五六...]|100.00000000", "[钢笔]|50.00000000",
                                        "[水杯]|1.00000000", "untouched|", "|"}),
              Pairs(pairs, 5));

    // The array has exactly as many pairs as the call is told to fill, so the limit must hold even
    // though more products qualify.
    CString top[1][2];
    ASSERT_EQ(
        0, m_stocks.GetCostChartData(m_db, 1, u"2024-01-01", u"2024-12-31", u"", top, error, u""));
    EXPECT_EQ(std::vector<std::string>{"[一二三四五六...]|100.00000000"}, Pairs(top, 1));

    // Unlike the value chart, this one keeps the ink with its -2.
    CString counts[5][2];
    ASSERT_EQ(0,
              m_stocks.GetWareChartData(m_db, 5, u"2024-01-01", u"2024-12-31", u"", counts, error));
    EXPECT_EQ(
        (std::vector<std::string>{"[钢笔]|10.00000000", "[水杯]|2.00000000",
                                  "[一二三四五六七八九]|1.00000000", "[墨水]|-2.00000000", "|"}),
        Pairs(counts, 5));
}

// An empty result is reported differently: the value chart returns -1, the count chart 0. Since
// the error text stays empty in both, a caller has to look at it to tell "no rows" from a failure.
TEST_F(StockRankingTest, ChartsWithoutProducts) {
    NewProduct(u"钢笔", u"GB01", 10, 5);
    CString pairs[5][2];
    CString error;
    EXPECT_EQ(-1, m_stocks.GetCostChartData(m_db, 5, u"2024-01-01", u"2024-12-31", u"无此货", pairs,
                                            error, u""));
    EXPECT_EQ(0, m_stocks.GetWareChartData(m_db, 5, u"2024-01-01", u"2024-12-31", u"无此货", pairs,
                                           error));
    EXPECT_TRUE(error.IsEmpty());
    EXPECT_EQ(std::vector<std::string>(5, "|"), Pairs(pairs, 5));
}

// Uncosted rows make the rankings cost first, and they refuse to do so while the caller holds a
// transaction. The list call throws, whereas the chart calls return -1, here with an error text.
TEST_F(StockRankingTest, CostingNeverRunsInsideTheCallersTransaction) {
    PostThreeProducts();
    m_db.execDML(u"begin transaction;");
    m_db.execDML(u"update SystemInfo set Contact='调用者的改动'");
    EXPECT_THROW(ByAmount(u""), CppSQLite3Exception);
    CString pairs[5][2];
    CString error;
    EXPECT_EQ(-1, m_stocks.GetCostChartData(m_db, 5, u"2024-01-01", u"2024-12-31", u"", pairs,
                                            error, u""));
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_EQ(-1,
              m_stocks.GetWareChartData(m_db, 5, u"2024-01-01", u"2024-12-31", u"", pairs, error));
    // The caller's transaction and its work are untouched, and nothing was costed.
    ASSERT_TRUE(m_db.isInTransaction());
    EXPECT_EQ(u"调用者的改动", m_db.execScalarStr(u"select Contact from SystemInfo"));
    // A sale marked as costed would mean that the costing had run, at least in part, before the
    // refusal.
    EXPECT_EQ(0, m_db.execScalar(u"select count(*) from Stocks where BillType='出货' and "
                                 u"IsCale=1"));
    m_db.execDML(u"rollback transaction;");
}

// The counterpart of the test above: nothing waits for costing, so the same call works inside a
// transaction. The pen closes at 50 + 70 = 120 for 20 units.
TEST_F(StockRankingTest, CostedLedgerReadsInsideTheCallersTransaction) {
    NewProduct(u"钢笔", u"GB01", 10, 5);
    Buy(u"2024-03-01", {Line(u"GB01", u"钢笔", 10, 7)});
    CostAll();
    m_db.execDML(u"begin transaction;");
    EXPECT_EQ(std::vector<std::string>{"钢笔|10|50|10|70|0|0|20|120"}, ByAmount(u""));
    m_db.execDML(u"rollback transaction;");
}

// The one read of the report's grid and chart gives what the summary and the ranking give,
// each by its own rule: the row filter and the never-moved exclusion for the grid, the
// opening amount rounded for the chart (an opening of -0.004 ranks there as 0).
// (Negative stock leaves its first row uncosted, so a negative value is written here.)
TEST_F(StockRankingTest, OneReadGivesTheSummaryAndTheRanking) {
    PostPenExample();
    NewProduct(u"水杯", u"SB01", 2, 10);
    NewProduct(u"墨水", u"MS01", 1, 10);
    // Zero stock and no movement, so the row filters and the exclusion have a product to act on.
    NewProduct(u"橡皮", u"XP01", 0, 0);
    NewProduct(u"尺子", u"CZ01", 1, 1);
    Buy(u"2024-03-01", {Line(u"SB01", u"水杯", 4, 10)});
    CostAll();
    // Set after CostAll, with no posting until the loop is through, so the reads below all see
    // these values.
    m_db.execDML(u"update Stocks set LastAmount=-0.004 where ProductName='尺子'");
    m_db.execDML(u"update Stocks set LastAmount=-20 where ProductName='墨水'");
    std::vector<const char16_t*> columns = SummaryColumns();
    // The id makes the comparison tell products apart even where their names and figures agree.
    columns.push_back(u"ProductID");
    struct Case {
        const char16_t* key;
        const char16_t* from;
        const char16_t* to;
        CStocksBLL::StockRowFilter filter;
    };
    const CStocksBLL::StockRowFilter none;
    CStocksBLL::StockRowFilter zeroStock;
    zeroStock.bHideZeroStock = true;
    CStocksBLL::StockRowFilter zeroMovement;
    zeroMovement.bHideZeroMovement = true;
    // The cup's receipt of 2024-03-01 lies before both periods that hide products without
    // movement, so it has stock there but does not move. The period in 2020 precedes the bills
    // dated in this test.
    const std::vector<Case> cases = {
        {u"", u"2024-01-01", u"2024-12-31", none},
        {u"", u"2024-01-01", u"2024-12-31", zeroStock},
        {u"", u"2024-03-05", u"2024-03-31", zeroMovement},
        {u"", u"2020-01-01", u"2020-12-31", none},
        {u"子", u"2024-01-01", u"2024-12-31", none},
        {u"B01", u"2024-03-02", u"2024-12-31", zeroMovement},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.key).ToUtf8() + " " + CString(c.from).ToUtf8());
        // Starts as true, so that the check after the call proves it was set.
        bool uncalculated = true;
        CppSQLite3Query query = m_stocks.GetStocksWithChart(m_db, c.key, c.from, c.to, u"全部类别",
                                                            c.filter, uncalculated);
        ASSERT_FALSE(uncalculated);
        std::vector<std::string> shown;
        std::vector<std::string> listed;
        std::vector<CStocksBLL::CostChartRow> ranked;
        long shownTotal = 0;
        // One row can belong to several results at once. Its flags Shown, Listed and ChartRanked
        // decide which lists it enters, and the rows keep the order of the query.
        for (; !query.eof(); query.nextRow()) {
            shownTotal = query.getIntField(u"ShownTotal", -1);
            if (query.getIntField(u"Shown", 0) == 1) {
                shown.push_back(Fields(query, columns));
            }
            if (query.getIntField(u"Listed", 0) == 1) {
                listed.push_back(Fields(query, columns));
            }
            if (query.getIntField(u"ChartRanked", 0) == 1) {
                // The opening and closing values come from the chart's own columns, as they may
                // differ from the grid's by rounding. The order of the values must match the
                // members of CostChartRow.
                ranked.push_back({query.getStringField(u"ProductName"),
                                  query.getFloatField(u"ChartPreAmount", 0.0),
                                  query.getFloatField(u"InAmount", 0.0),
                                  query.getFloatField(u"OutAmount", 0.0),
                                  query.getFloatField(u"ChartAmount", 0.0)});
            }
        }
        long count = -1;
        EXPECT_EQ(
            AllRows(m_stocks.GetStocks(m_db, c.key, c.from, c.to, count, u"", c.filter), columns),
            shown);
        EXPECT_EQ(static_cast<long>(shown.size()), count);
        // Without a shown row there may be no row at all, and shownTotal would just keep its
        // starting value.
        if (!shown.empty()) {
            EXPECT_EQ(count, shownTotal);
        }
        // Overwrites count with the number of unfiltered rows, so the checks that use the filtered
        // count have to come before this.
        EXPECT_EQ(AllRows(m_stocks.GetStocks(m_db, c.key, c.from, c.to, count, u"", {}), columns),
                  listed);
        CString expected[10][2];
        CString error;
        const int expectedResult =
            m_stocks.GetCostChartData(m_db, 10, c.from, c.to, c.key, expected, error, u"");
        CString pairs[10][2];
        // This overload works on rows already read and needs no database. It must also agree on
        // the result code, including the one for an empty ranking.
        EXPECT_EQ(expectedResult, CStocksBLL::GetCostChartData(ranked, 10, pairs));
        EXPECT_EQ(Pairs(expected, 10), Pairs(pairs, 10));
    }
    // Rows waiting for their costing: the caller reads the summary and the ranking instead.
    Buy(u"2024-06-01", {Line(u"GB01", u"钢笔", 1, 9)});
    // Starts as false here, the opposite of the loop above, so that the call has to set it.
    bool uncalculated = false;
    EXPECT_TRUE(
        m_stocks.GetStocksWithChart(m_db, u"", u"2024-01-01", u"2024-12-31", u"", {}, uncalculated)
            .isNull());
    EXPECT_TRUE(uncalculated);
}

} // namespace
