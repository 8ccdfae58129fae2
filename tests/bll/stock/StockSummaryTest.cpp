// The stock summary per product of a period, in both forms, over posted and costed bills.

#include "StockReportsFixture.h"

#include "QueryPlans.h"

#include <utility>

namespace {

using Filter = CStocksBLL::StockRowFilter;

class StockSummaryTest : public StockReportsFixture {
protected:
    std::vector<std::string>
    Summary(const CString& key, const CString& from, const CString& to,
            const CString& type = u"全部类别", Filter filter = {},
            const std::vector<const char16_t*>& columns = SummaryColumns()) {
        return Listed(
            [&](long& count) {
                return m_stocks.GetStocks(m_db, key, from, to, count, type, filter);
            },
            columns);
    }

    CStocksBLL m_stocks;
};

TEST_F(StockSummaryTest, CostedFiguresOfEachPeriod) {
    PostPenExample();
    CostAll();
    using Case = PeriodRowsCase;
    const std::vector<Case> cases = {
        {"whole year", u"2024-01-01", u"2024-12-31", {"钢笔|10|50|10|70|15|90|5|30"}},
        {"after the purchase", u"2024-03-05", u"2024-12-31", {"钢笔|20|120|0|0|15|90|5|30"}},
        {"purchase day only", u"2024-03-01", u"2024-03-01", {"钢笔|10|50|10|70|0|0|20|120"}},
        {"after every bill", u"2024-04-01", u"2024-04-30", {"钢笔|5|30|-|-|-|-|5|30"}},
        {"before every bill", u"2020-01-01", u"2020-12-31", {"钢笔|10|50|-|-|-|-|10|50"}},
        // Nothing lies before the system start date, so no product has an opening part.
        {"from the start date", u"1970-01-01", u"2099-12-31", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.rows, Summary(u"", c.from, c.to));
    }
}

TEST_F(StockSummaryTest, ProductNeverMovedIsLeftOutUntilItsFirstBill) {
    NewProduct(u"橡皮", u"XP01", 0, 0);
    NewProduct(u"铅笔", u"QB01", 4, 1.5);
    EXPECT_EQ(std::vector<std::string>{"铅笔|4|6|-|-|-|-|4|6"},
              Summary(u"", u"2024-01-01", u"2024-12-31"));

    Buy(u"2024-05-01", {Line(u"XP01", u"橡皮", 3, 2)});
    CostAll();
    EXPECT_EQ((std::vector<std::string>{"橡皮|0|0|3|6|0|0|3|6", "铅笔|4|6|-|-|-|-|4|6"}),
              Summary(u"", u"2024-01-01", u"2024-12-31"));
}

TEST_F(StockSummaryTest, KeyAndEnabledProducts) {
    // Codes unlike the pinyin initials ("GB", "QB"), so that each column is matched alone.
    const int pen = NewProduct(u"钢笔", u"P-001", 10, 5);
    NewProduct(u"铅笔", u"P-002", 4, 1.5);
    ASSERT_EQ(1, CProductsBLL().DisableProduct(m_db, pen));
    struct Case {
        const char* name;
        const char16_t* key;
        std::vector<std::string> products;
    };
    const std::vector<Case> cases = {
        {"no key: enabled only", u"", {"铅笔"}},
        {"key by name, disabled included", u"钢", {"钢笔"}},
        {"key by code", u"002", {"铅笔"}},
        {"key by search code", u"GB", {"钢笔"}},
        {"key matching both", u"笔", {"钢笔", "铅笔"}},
        {"key matching none", u"纸", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.products,
                  Summary(c.key, u"2024-01-01", u"2024-12-31", u"全部类别", {}, {u"ProductName"}));
    }
}

TEST_F(StockSummaryTest, TypeCoversItsDescendantTypes) {
    MakeStationery();
    struct Case {
        const char16_t* type;
        const char16_t* key;
        std::vector<std::string> products;
    };
    const std::vector<Case> cases = {
        {u"文具", u"", {"钢笔", "铅笔", "稿纸"}},
        {u"笔类", u"", {"钢笔", "铅笔"}},
        {u"钢笔类", u"", {"钢笔"}},
        {u"全部类别", u"", {"钢笔", "铅笔", "稿纸", "水杯"}},
        {u"", u"", {"钢笔", "铅笔", "稿纸", "水杯"}},
        {u"没有的类别", u"", {}},
        {u"笔类", u"笔", {"钢笔", "铅笔"}},
        {u"纸类", u"笔", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.type).ToUtf8());
        EXPECT_EQ(c.products,
                  Summary(c.key, u"2024-01-01", u"2024-12-31", c.type, {}, {u"ProductName"}));
    }
}

TEST_F(StockSummaryTest, RowFiltersHideZeroStockOrZeroMovement) {
    NewProduct(u"钢笔", u"GB01", 2, 5);  // sold out in the period
    NewProduct(u"铅笔", u"QB01", 4, 1);  // not moved in the period
    NewProduct(u"稿纸", u"GZ01", 10, 2); // moved, stock left
    Sell(u"2024-03-10", {Line(u"GB01", u"钢笔", 2, 9), Line(u"GZ01", u"稿纸", 1, 3)});
    CostAll();
    Filter zeroStock;
    zeroStock.bHideZeroStock = true;
    Filter zeroMovement;
    zeroMovement.bHideZeroMovement = true;
    Filter both;
    both.bHideZeroStock = both.bHideZeroMovement = true;
    struct Case {
        const char* name;
        Filter filter;
        std::vector<std::string> products;
    };
    const std::vector<Case> cases = {
        {"none", {}, {"钢笔", "铅笔", "稿纸"}},
        {"zero stock", zeroStock, {"铅笔", "稿纸"}},
        {"zero movement", zeroMovement, {"钢笔", "稿纸"}},
        {"both", both, {"稿纸"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.products,
                  Summary(u"", u"2024-03-01", u"2024-03-31", u"", c.filter, {u"ProductName"}));
    }
}

TEST_F(StockSummaryTest, PeriodAmountsRoundedPerRowInTheNewFormOnly) {
    NewProduct(u"螺丝", u"LS01", 0, 0);
    NewProduct(u"螺母", u"LM01", 0, 0);
    for (const char16_t* date : {u"2024-02-01", u"2024-02-02", u"2024-02-03"}) {
        Buy(date, {Line(u"LS01", u"螺丝", 1, 0.333)});
    }
    Buy(u"2024-02-04", {Line(u"LM01", u"螺母", 1, 1)});
    CostAll();
    EXPECT_EQ((std::vector<std::string>{"螺丝|0|0|3|0.99|0|0|3|0.99", "螺母|0|0|1|1|0|0|1|1"}),
              Summary(u"", u"2024-02-01", u"2024-02-28"));
    CppSQLite3Query none;
    EXPECT_EQ(
        (std::vector<std::string>{"螺丝|0|0|3|0.999|0|0|3|0.999", "螺母|0|0|1|1|0|0|1|1"}),
        AllRows(m_stocks.GetStocks(m_db, none, u"2024-02-01", u"2024-02-28"), SummaryColumns()));
}

TEST_F(StockSummaryTest, OlderFormTakesTheLastRowBeforeThePeriod) {
    const int pen = NewProduct(u"钢笔", u"GB01", 10, 5);
    NewProduct(u"橡皮", u"XP01", 0, 0);
    // On one day the sale sorts before the purchase ("出货" < "进货") although it was posted
    // later, so the last row by ledger order is not the last one written.
    Buy(u"2024-03-01", {Line(u"GB01", u"钢笔", 10, 7)});
    Sell(u"2024-03-01", {Line(u"GB01", u"钢笔", 5, 9)});
    CostAll();
    ASSERT_EQ(u"进货", m_db.execScalarStr(u"select BillType from Stocks where ProductID=? order "
                                          u"by SortID desc limit 1",
                                          pen));
    const std::vector<std::string> expected = {"钢笔|15|95|-|-|-|-|15|95", "橡皮|0|0|-|-|-|-|0|0"};
    CppSQLite3Query none = m_db.execQuery(u"select 1");
    EXPECT_EQ(expected, AllRows(m_stocks.GetStocks(m_db, none, u"2024-04-01", u"2024-04-30"),
                                SummaryColumns()));
    // The caller's query is not taken over.
    EXPECT_FALSE(none.isNull());
    // The new form agrees and leaves the never-moved product out.
    EXPECT_EQ(std::vector<std::string>{expected[0]}, Summary(u"", u"2024-04-01", u"2024-04-30"));
}

// Ledgers the costing has not numbered (or numbered twice): without a key the opening row is
// the one "order by SortID desc, BillDate, StockID limit 1" picks before the period, ties and
// an all-NULL ledger taken in date and StockID order.
TEST_F(StockSummaryTest, OpeningRowOfUnnumberedAndTiedLedgers) {
    struct Row {
        const char16_t* date;
        int sortID; // 0: NULL
        int lastCount;
    };
    struct Case {
        const char* name;
        std::vector<Row> rows;
        const char* preCount;
    };
    const Case cases[] = {
        {"every SortID NULL",
         {{u"2024-03-02", 0, 1}, {u"2024-03-01", 0, 2}, {u"2024-03-01", 0, 3}},
         "2"},
        {"NULLs around the greatest",
         {{u"2024-03-01", 0, 1},
          {u"2024-03-02", 5, 2},
          {u"2024-03-03", 0, 3},
          {u"2024-03-04", 3, 4}},
         "2"},
        {"greatest twice, earlier date first",
         {{u"2024-03-05", 7, 1}, {u"2024-03-02", 7, 2}, {u"2024-03-03", 1, 3}},
         "2"},
        {"greatest twice on one day", {{u"2024-03-02", 7, 1}, {u"2024-03-02", 7, 2}}, "1"},
        {"later rows left out", {{u"2024-03-01", 1, 1}, {u"2024-07-01", 9, 2}}, "1"},
    };
    const int product = NewProduct(u"钢笔", u"GB01", 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_db.execDML(u"delete from Stocks");
        for (const Row& row : c.rows) {
            m_db.execDML(u"insert into Stocks (ProductID, ProductName, ProductCode, SearchCode, "
                         u"BillType, BillDate, SortID, InCount, LastCount, LastAmount, IsCale) "
                         u"values (?, '钢笔', 'GB01', 'GB', '进货', ?, nullif(?, 0), 1, ?, ?, 1)",
                         product, CString(row.date), row.sortID, row.lastCount, row.lastCount * 10);
        }
        EXPECT_EQ(CString(c.preCount),
                  m_db.execScalarStr(u"select LastCount from Stocks where ProductID=? and "
                                     u"BillDate<'2024-06-01' order by SortID desc, BillDate, "
                                     u"StockID limit 1",
                                     product));
        EXPECT_EQ(std::vector<std::string>{std::string("钢笔|") + c.preCount},
                  Summary(u"", u"2024-06-01", u"2024-06-30", u"全部类别", {},
                          {u"ProductName", u"PreCount"}));
    }
}

// The summary of each period agrees with the one that finds each opening row by reading all
// of the product's earlier rows (max(SortID) over them): back-dated bills, returns and a
// product sold below zero, periods on month and year edges.
TEST_F(StockSummaryTest, OpeningBySeekAgreesWithOpeningByScan) {
    NewProduct(u"钢笔", u"GB01", 10, 5);
    NewProduct(u"铅笔", u"QB01", 2, 1);
    NewProduct(u"稿纸", u"GZ01", 0, 0);
    Buy(u"2023-12-31", {Line(u"GB01", u"钢笔", 10, 7), Line(u"GZ01", u"稿纸", 5, 2)});
    Sell(u"2024-01-01", {Line(u"GB01", u"钢笔", 15, 9), Line(u"QB01", u"铅笔", 6, 2)});
    Sell(u"2024-02-29", {Line(u"QB01", u"铅笔", 3, 2)});
    Buy(u"2024-03-01", {Line(u"QB01", u"铅笔", 20, 1.5)});
    // Returns: a purchase and a sale given back.
    Buy(u"2024-03-31", {Line(u"GB01", u"钢笔", -2, 7)}, u"2");
    Sell(u"2024-04-01", {Line(u"QB01", u"铅笔", -1, 2)}, u"2");
    CostAll();
    // Back-dated after a costing run, then costed again.
    Sell(u"2023-12-31", {Line(u"GZ01", u"稿纸", 1, 3)});
    Buy(u"2024-01-31", {Line(u"GB01", u"钢笔", 4, 6)});
    CostAll();
    const CString byScan =
        u"select o.ProductName, o.PreCount, o.PreAmount, m.InCount, m.InAmount, m.OutCount, "
        u"m.OutAmount, o.PreCount + ifnull(m.InCount, 0) - ifnull(m.OutCount, 0) as LastCount, "
        u"o.PreAmount + ifnull(m.InAmount, 0) - ifnull(m.OutAmount, 0) as LastAmount from "
        u"(select s.ProductID, s.ProductName, s.LastCount as PreCount, s.LastAmount as PreAmount "
        u"from Products p join Stocks s on s.StockID=coalesce((select case when max(x.SortID) "
        u"is not null then x.StockID end from Stocks x where x.ProductID=p.ProductID and "
        u"x.BillDate<?1), (select y.StockID from Stocks y where y.ProductID=p.ProductID and "
        u"y.BillDate<?1 order by y.BillDate, y.StockID limit 1)) where p.IsDisable=0) o left "
        u"join (select ProductID, sum(InCount) as InCount, sum(round(InAmount, 2)) as InAmount, "
        u"sum(OutCount) as OutCount, sum(round(OutAmount, 2)) as OutAmount from Stocks where "
        u"BillDate>=?1 and BillDate<=?2 group by ProductID) m on m.ProductID=o.ProductID order "
        u"by o.ProductID";
    const auto& periods = EdgePeriods();
    for (const auto& period : periods) {
        SCOPED_TRACE(CString(period.first).ToUtf8() + " " + CString(period.second).ToUtf8());
        const std::vector<std::string> expected =
            AllRows(m_db.execQuery(byScan, CString(period.first), CString(period.second)),
                    SummaryColumns());
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(expected, Summary(u"", period.first, period.second));
    }
    // Below zero somewhere, so the walk through negative stock is covered.
    EXPECT_GT(Int(u"select count(*) from Stocks where LastCount<0"), 0);
}

// A type filter takes the enabled products of those types and of their rows those of the
// product's current type: the same rows as the form that groups every matching row of the
// ledger (max(SortID) over the rows before the period, the period rows summed apart), with a
// product moved to another type between its bills, a disabled one, back-dated bills, returns
// and negative stock, periods on month and year edges.
TEST_F(StockSummaryTest, TypeFilterBySeekAgreesWithTheGroupedRows) {
    MakeStationery();
    NewProduct(u"毛笔", u"MB01", 3, 4, u"笔类");
    Buy(u"2023-12-31", {Line(u"GB01", u"钢笔", 10, 7), Line(u"GZ01", u"稿纸", 5, 2)});
    Sell(u"2024-01-01", {Line(u"GB01", u"钢笔", 15, 9), Line(u"QB01", u"铅笔", 6, 2)});
    Sell(u"2024-02-29", {Line(u"QB01", u"铅笔", 3, 2), Line(u"MB01", u"毛笔", 1, 6)});
    CostAll();
    // 铅笔 moves from 笔类 to 纸类: its later rows carry the new type.
    CBaseBLL base;
    CString error;
    const int paper = base.GetADBaseDataID(m_db, u"纸类", 1, error);
    m_db.execDML(u"update Products set TypeID=?, TypeName='纸类' where ProductName='铅笔'", paper);
    Buy(u"2024-03-01", {Line(u"QB01", u"铅笔", 20, 1.5)});
    // Back-dated under the new type, before the rows of the old one.
    Buy(u"2023-06-01", {Line(u"QB01", u"铅笔", 2, 1)});
    Buy(u"2024-03-31", {Line(u"GB01", u"钢笔", -2, 7)}, u"2");
    Sell(u"2024-04-01", {Line(u"QB01", u"铅笔", -1, 2)}, u"2");
    // Back-dated after a costing run, then costed again.
    Sell(u"2023-12-31", {Line(u"GZ01", u"稿纸", 1, 3)});
    Buy(u"2024-01-31", {Line(u"GB01", u"钢笔", 4, 6)});
    CostAll();
    ASSERT_EQ(1, CProductsBLL().DisableProduct(
                     m_db, Int(u"select ProductID from Products where ProductName='毛笔'")));
    EXPECT_GT(Int(u"select count(*) from Stocks where LastCount<0"), 0);
    EXPECT_GT(Int(u"select count(*) from Stocks where ProductName='铅笔' and TypeName='笔类'"), 0);
    EXPECT_GT(Int(u"select count(*) from Stocks where ProductName='铅笔' and TypeName='纸类'"), 0);
    const auto grouped = [](const std::vector<const char16_t*>& types) {
        CString in;
        for (std::size_t i = 0; i < types.size(); ++i) {
            in += CString(i == 0 ? u"'" : u",'") + types[i] + u"'";
        }
        const CString rows = u" from Stocks s inner join Products p on p.ProductID=s.ProductID "
                             u"and p.IsDisable=0 where ";
        const CString filter = u" and s.TypeName=p.TypeName and s.TypeName in (" + in + u")";
        return u"select o.ProductName, o.ProductCode, o.UnitName, o.PreCount, o.PreAmount, "
               u"m.InCount, m.InAmount, m.OutCount, m.OutAmount, o.PreCount + ifnull(m.InCount, "
               u"0) - ifnull(m.OutCount, 0) as LastCount, o.PreAmount + ifnull(m.InAmount, 0) - "
               u"ifnull(m.OutAmount, 0) as LastAmount from (select s.ProductID, max(s.SortID), "
               u"s.ProductName, s.ProductCode, s.UnitName, s.LastCount as PreCount, s.LastAmount "
               u"as PreAmount" +
               rows + u"s.BillDate<?1" + filter +
               u" group by s.ProductID) o left join (select s.ProductID, sum(s.InCount) as "
               u"InCount, sum(round(s.InAmount, 2)) as InAmount, sum(s.OutCount) as OutCount, "
               u"sum(round(s.OutAmount, 2)) as OutAmount" +
               rows + u"s.BillDate>=?1 and s.BillDate<=?2" + filter +
               u" group by s.ProductID) m on m.ProductID=o.ProductID order by o.ProductID";
    };
    struct Type {
        const char16_t* name;
        std::vector<const char16_t*> names; // itself and its descendants
    };
    const Type types[] = {
        {u"文具", {u"文具", u"笔类", u"纸类", u"钢笔类"}},
        {u"笔类", {u"笔类", u"钢笔类"}},
        {u"纸类", {u"纸类"}},
    };
    const auto& periods = EdgePeriods();
    int rows = 0;
    for (const Type& type : types) {
        for (const auto& period : periods) {
            SCOPED_TRACE(CString(type.name).ToUtf8() + " " + CString(period.first).ToUtf8() + " " +
                         CString(period.second).ToUtf8());
            const std::vector<std::string> expected = AllRows(
                m_db.execQuery(grouped(type.names), CString(period.first), CString(period.second)),
                SummaryColumns());
            rows += static_cast<int>(expected.size());
            EXPECT_EQ(expected, Summary(u"", period.first, period.second, type.name));
        }
    }
    EXPECT_GT(rows, 0);
}

// The opening row is one seek per product, the period rows a range of each product's rows:
// no statement of the summary reads the whole ledger.
TEST_F(StockSummaryTest, SummaryFindsItsRowsThroughIndexes) {
    NewProduct(u"钢笔", u"GB01", 10, 5);
    Sell(u"2024-03-05", {Line(u"GB01", u"钢笔", 2, 9)});
    CostAll();
    std::vector<std::string> statements;
    {
        StatementRecorder recorder(m_db);
        EXPECT_EQ(1u, Summary(u"", u"2024-03-01", u"2024-03-31").size());
        statements = recorder.statements();
    }
    ASSERT_FALSE(statements.empty());
    const std::string plans = PlansWithoutFullScans(m_db, statements);
    EXPECT_NE(std::string::npos, plans.find("INDEX stocks_index_sort (ProductID=?")) << plans;
    EXPECT_NE(std::string::npos,
              plans.find("INDEX stocks_index (ProductID=? AND BillDate>? AND BillDate<?)"))
        << plans;
    // The products come in ID order, so the period rows are summed without a sort.
    EXPECT_EQ(std::string::npos, plans.find("TEMP B-TREE FOR GROUP BY")) << plans;
}

// With a type filter too: the products of the types, each by the same seek and range.
TEST_F(StockSummaryTest, TypeFilteredSummaryFindsItsRowsThroughIndexes) {
    MakeStationery();
    Sell(u"2024-03-05", {Line(u"GB01", u"钢笔", 1, 9)});
    CostAll();
    std::vector<std::string> statements;
    {
        StatementRecorder recorder(m_db);
        EXPECT_EQ(2u, Summary(u"", u"2024-03-01", u"2024-03-31", u"笔类").size());
        statements = recorder.statements();
    }
    ASSERT_FALSE(statements.empty());
    const std::string plans = PlansWithoutFullScans(m_db, statements);
    EXPECT_NE(std::string::npos, plans.find("INDEX stocks_index_sort (ProductID=?")) << plans;
    EXPECT_NE(std::string::npos,
              plans.find("INDEX stocks_index (ProductID=? AND BillDate>? AND BillDate<?)"))
        << plans;
    EXPECT_EQ(std::string::npos, plans.find("TEMP B-TREE FOR GROUP BY")) << plans;
}

} // namespace
