// StockSortBreaks: the products whose numbered rows may not follow their dates. The list
// holds at least every product whose rows break that order (so that a product off the list
// may take its opening row by a seek), the costing takes a product off once it has numbered
// its rows by date, opening an account set builds the list from the ledger, and the stock
// reports give the same figures whether a product is listed or not.

#include "StockReportsFixture.h"

#include "QueryPlans.h"
#include "StockSortBreaks.h"
#include "StocksBLLStockSupport.h"

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

using stock_reports::BoundQuery;
using stock_reports::SummaryShape;

// The products whose numbered rows break the order, read pair by pair: a row without a text
// date, or one of a greater SortID and an earlier date than another.
const CString kBrokenProducts =
    u"select distinct a.ProductID from Stocks a where a.ProductID is not null and a.SortID is "
    u"not null and (typeof(a.BillDate)<>'text' or exists (select 1 from Stocks b where "
    u"b.ProductID=a.ProductID and b.SortID<a.SortID and b.BillDate>a.BillDate)) order by 1";

class StockSortBreaksTest : public StockReportsFixture {
protected:
    std::set<int> Ids(const CString& sql) {
        std::set<int> ids;
        for (CppSQLite3Query q = m_db.execQuery(sql); !q.eof(); q.nextRow()) {
            ids.insert(q.getIntField(0));
        }
        return ids;
    }
    std::set<int> Listed() { return Ids(u"select ProductID from StockSortBreaks"); }
    std::set<int> Broken() { return Ids(kBrokenProducts); }
    bool IsListed(int productID) { return Listed().count(productID) == 1; }

    // A ledger row written as an import or an older program leaves it.
    void RawRow(int productID, const CString& date, int sortID, double inCount = 0) {
        m_db.execDML(u"insert into Stocks (ProductID, ProductName, ProductCode, SearchCode, "
                     u"TypeName, UnitName, BillType, BillDate, SortID, InCount, InAmount, "
                     u"LastCount, LastAmount, IsCale) values (?, '橡皮', 'XP01', 'XP', "
                     u"'其他类别', '块', '进货', nullif(?, ''), ?, ?, ?, 0, 0, 1)",
                     productID, date, sortID, inCount, inCount * 0.1);
    }

    // Every field of every row, numbers to the last bit, NULL as "-".
    std::vector<std::string> Exact(CppSQLite3Query q) {
        std::vector<std::string> rows;
        for (; !q.eof(); q.nextRow()) {
            std::string row;
            for (int i = 0; i < q.numFields(); ++i) {
                const int type = q.fieldDataType(i);
                if (type == SQLITE_NULL) {
                    row += "-";
                } else if (type == SQLITE_FLOAT) {
                    char number[32];
                    std::snprintf(number, sizeof number, "%.17g", q.getFloatField(i));
                    row += number;
                } else {
                    row += CString(q.getStringField(i)).ToUtf8();
                }
                row += "|";
            }
            rows.push_back(row);
        }
        return rows;
    }

    // A shop whose costing numbered every product by date, and then: bills not costed yet
    // (rows without a SortID, one back-dated), a product renamed, a product whose rows an
    // import numbered against their dates, and one an import left unnumbered.
    void MakeShop() {
        MakeStationery();
        Buy(u"2023-12-31", {Line(u"GB01", u"钢笔", 10, 7.13), Line(u"GZ01", u"稿纸", 5, 2.1)});
        Sell(u"2024-01-01", {Line(u"GB01", u"钢笔", 15, 9.07), Line(u"QB01", u"铅笔", 6, 2.3)});
        Sell(u"2024-02-29", {Line(u"QB01", u"铅笔", 3, 2.2), Line(u"SB01", u"水杯", 1, 8.1)});
        Buy(u"2024-03-01", {Line(u"SB01", u"水杯", 4, 8.3), Line(u"QB01", u"铅笔", 7, 1.13)});
        Sell(u"2024-03-15", {Line(u"QB01", u"铅笔", 4, 2.4), Line(u"GZ01", u"稿纸", 1, 3.3)});
        Buy(u"2024-03-31", {Line(u"GB01", u"钢笔", -2, 7.13)}, u"2");
        CostAll();
        // Back-dated, then costed again.
        Buy(u"2024-01-31", {Line(u"GB01", u"钢笔", 4, 6.17)});
        Sell(u"2023-12-31", {Line(u"GZ01", u"稿纸", 1, 3.3)});
        CostAll();
        m_db.execDML(u"update Products set ProductName='金笔', ProductCode='JB01' where "
                     u"ProductCode='GB01'");
        // Not costed yet: one in the periods, one back-dated before them.
        Sell(u"2024-03-20", {Line(u"JB01", u"金笔", 1, 9.9), Line(u"QB01", u"铅笔", 1, 2.4)});
        Buy(u"2024-01-15", {Line(u"SB01", u"水杯", 2, 8.2)});
        const int rubber = Int(u"select max(ProductID) + 1 from Stocks");
        RawRow(rubber, u"2024-01-03", 5, 1);
        RawRow(rubber, u"2024-01-02", 5, 2);
        RawRow(rubber, u"2024-01-09", 3, 4);
        RawRow(rubber, u"2024-03-03", 10, 1);
        RawRow(rubber, u"2024-03-02", 20, 2);
        RawRow(rubber, u"2024-03-01", 30, 3);
        const int eraser = rubber + 1;
        RawRow(eraser, u"2024-01-05", 0, 1);
        RawRow(eraser, u"2024-03-02", 0, 3);
        ASSERT_EQ(std::set<int>{rubber}, Broken());
        ASSERT_EQ(Broken(), Listed());
        CString uncosted;
        uncosted.Format(u"select count(*) from Stocks where SortID is null and ProductID<>%d",
                        eraser);
        ASSERT_GT(Int(uncosted), 0);
    }
};

// Each write against a product whose rows 1, 3 and 5 follow their dates: listed exactly when
// the write breaks the order.
TEST_F(StockSortBreaksTest, TriggersListTheWritesThatBreakTheOrder) {
    struct Case {
        const char* name;
        // ?1 the product, ?2 another product with a row numbered 2 on 2024-06-01.
        const char16_t* sql;
        bool listed;
    };
    const char16_t* const add = u"insert into Stocks (ProductID, BillDate, SortID) values ";
    const Case cases[] = {
        {"a later row numbered last", u"(?1, '2024-04-01', 7)", false},
        {"on the date of the last row", u"(?1, '2024-03-01', 7)", false},
        {"numbered between in date order", u"(?1, '2024-02-15', 4)", false},
        {"a number taken, a date between", u"(?1, '2024-02-20', 3)", false},
        {"a number taken, a date after the next", u"(?1, '2024-03-15', 3)", true},
        {"back-dated and numbered last", u"(?1, '2024-02-15', 7)", true},
        {"numbered first with a later date", u"(?1, '2024-01-15', -1)", true},
        {"numbered without a date", u"(?1, null, 7)", true},
        {"a blob for a date", u"(?1, x'00', 7)", true},
        {"back-dated without a number", u"(?1, '2023-01-01', null)", false},
        {"renumbered against its date",
         u"update Stocks set SortID=2 where ProductID=?1 and "
         u"SortID=5",
         true},
        {"renumbered in date order", u"update Stocks set SortID=4 where ProductID=?1 and SortID=5",
         false},
        {"moved to a later date",
         u"update Stocks set BillDate='2024-05-01' where ProductID=?1 "
         u"and SortID=3",
         true},
        {"moved to an earlier date in order",
         u"update Stocks set BillDate='2024-01-15' where "
         u"ProductID=?1 and SortID=3",
         false},
        {"a date taken away", u"update Stocks set BillDate=null where ProductID=?1 and SortID=3",
         true},
        {"a number taken away", u"update Stocks set SortID=null where ProductID=?1 and SortID=3",
         false},
        {"a row of another product moved in",
         u"update Stocks set ProductID=?1 where "
         u"ProductID=?2",
         true},
        {"renumbering all rows in one statement",
         u"update Stocks set SortID=SortID+2 where "
         u"ProductID=?1",
         false},
        {"the last rows deleted", u"delete from Stocks where ProductID=?1 and SortID>1", false},
    };
    int product = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        product += 2;
        RawRow(product, u"2024-01-01", 1);
        RawRow(product, u"2024-02-01", 3);
        RawRow(product, u"2024-03-01", 5);
        RawRow(product + 1, u"2024-06-01", 2);
        ASSERT_FALSE(IsListed(product));
        CString sql(c.sql);
        if (sql.Left(1) == u"(") {
            sql = add + sql;
        }
        CString ids[2];
        ids[0].Format(u"%d", product);
        ids[1].Format(u"%d", product + 1);
        sql.Replace(u"?1", ids[0]);
        sql.Replace(u"?2", ids[1]);
        m_db.execDML(sql);
        EXPECT_EQ(c.listed, IsListed(product));
        EXPECT_EQ(c.listed, Broken().count(product) == 1);
    }
    // Rows without a product are in nobody's care.
    const int before = Int(u"select count(*) from StockSortBreaks");
    m_db.execDML(u"insert into Stocks (ProductID, BillDate, SortID) values (null, null, 9)");
    EXPECT_EQ(before, Int(u"select count(*) from StockSortBreaks"));
}

// The costing numbers a product's rows by date: a listed product is taken off once its
// rows follow their dates, and a product off the list stays off through back-dated bills.
TEST_F(StockSortBreaksTest, CostingTakesAProductOffOnceItsRowsFollowTheirDates) {
    MakeShop();
    const int rubber = *Listed().begin();
    // One product's run, as a bill's deletion makes it.
    m_db.execDML(u"update Stocks set IsCale=0, IsCale2=0 where ProductID=?", rubber);
    ASSERT_EQ(1, CStocksBLL().CaculateCost(m_db, rubber, true));
    EXPECT_TRUE(Broken().empty());
    EXPECT_TRUE(Listed().empty());
    // Back-dated bills, costed by the all-products run.
    Sell(u"2023-12-30", {Line(u"QB01", u"铅笔", 1, 2.4)});
    Buy(u"2024-02-01", {Line(u"JB01", u"金笔", 1, 7)});
    CostAll();
    EXPECT_TRUE(Broken().empty());
    EXPECT_TRUE(Listed().empty());
    // A product broken again by an import, then costed.
    RawRow(rubber, u"2023-01-01", 999);
    EXPECT_EQ(std::set<int>{rubber}, Listed());
    m_db.execDML(u"update Stocks set IsCale=0 where ProductID=? and SortID=999", rubber);
    CostAll();
    EXPECT_TRUE(Broken().empty());
    EXPECT_TRUE(Listed().empty());
}

// The summaries, rankings and one product's ledger give every figure to the last bit the
// same with every product listed (each opening row found by the walk down the SortID index,
// each product's period rows summed from that index) as with the list the triggers keep.
TEST_F(StockSortBreaksTest, ReportsAgreeWhetherOrNotAProductIsListed) {
    MakeShop();
    SummaryShape list;
    list.leaveOutUnmoved = true;
    SummaryShape chart;
    chart.chartColumns = true;
    SummaryShape ranking;
    ranking.roundOpeningAmount = true;
    const SummaryShape shapes[] = {list, chart, ranking};
    const char16_t* const keys[] = {u"", u"笔", u"钢笔", u"金笔", u"水杯", u"橡皮", u"%"};
    const std::vector<CString> types[] = {{}, {u"笔类", u"钢笔类"}};
    const auto& periods = EdgePeriods();
    const auto everything = [&] {
        std::vector<std::vector<std::string>> all;
        for (const SummaryShape& shape : shapes) {
            for (const char16_t* key : keys) {
                for (const auto& type : types) {
                    for (const auto& period : periods) {
                        BoundQuery query = stock_reports::StockSummary(shape, key, period.first,
                                                                       period.second, type);
                        query.sql = u"select * from (" + query.sql + u") order by ProductID";
                        all.push_back(Exact(query.Query(m_db)));
                    }
                }
            }
        }
        for (CppSQLite3Query products = m_db.execQuery(
                 u"select distinct ProductID from Stocks where ProductID is not null");
             !products.eof(); products.nextRow()) {
            for (const auto& period : periods) {
                all.push_back(Exact(stock_reports::ProductLedger(m_db, products.getIntField(0),
                                                                 period.first, period.second)
                                        .Query(m_db)));
            }
        }
        return all;
    };
    const auto kept = everything();
    ASSERT_EQ(1u, Listed().size());
    m_db.execDML(u"insert or ignore into StockSortBreaks select distinct ProductID from Stocks "
                 u"where ProductID is not null");
    ASSERT_GT(Listed().size(), 4u);
    const auto walked = everything();
    ASSERT_EQ(kept.size(), walked.size());
    std::size_t rows = 0;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(walked[i], kept[i]) << "report " << i;
        rows += kept[i].size();
    }
    EXPECT_GT(rows, kept.size());
}

// A product off the list finds its opening row and its period rows by seeks into the index
// of ProductID and BillDate: no walk over its rows after the period.
TEST_F(StockSortBreaksTest, ProductsInDateOrderAreReadBySeeks) {
    MakeShop();
    struct Case {
        const char* name;
        const char16_t* key;
        const char16_t* type;
    };
    const Case cases[] = {{"a key", u"笔", u"全部类别"},
                          {"a key and a type", u"笔", u"笔类"},
                          {"no key", u"", u"全部类别"},
                          {"a type", u"", u"笔类"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> statements;
        {
            StatementRecorder recorder(m_db);
            long count = -1;
            CppSQLite3Query rows = CStocksBLL().GetStocks(m_db, c.key, u"2024-03-01", u"2024-03-31",
                                                          count, c.type, {});
            EXPECT_GT(count, 0);
            statements = recorder.statements();
        }
        const std::string plans = PlansWithoutFullScans(m_db, statements);
        // The index is a covering one when no name is tested.
        EXPECT_TRUE(
            plans.find("SEARCH x USING INDEX stocks_index (ProductID=? AND BillDate<?)") !=
                std::string::npos ||
            plans.find("SEARCH x USING COVERING INDEX stocks_index (ProductID=? AND BillDate<?)") !=
                std::string::npos)
            << plans;
        EXPECT_TRUE(
            plans.find("SEARCH z USING INDEX stocks_index_sort (ProductID=? AND SortID=?)") !=
                std::string::npos ||
            plans.find("SEARCH z USING COVERING INDEX stocks_index_sort (ProductID=? AND "
                       "SortID=?)") != std::string::npos)
            << plans;
        EXPECT_NE(std::string::npos, plans.find("StockSortBreaks USING PRIMARY KEY (ProductID=?)"))
            << plans;
    }
}

// An account set of the previous version, one with a trigger gone or altered, or one without
// the table: opening builds the list from the ledger and puts back our triggers.
TEST_F(StockSortBreaksTest, OpeningBuildsAMissingOrBrokenListFromTheLedger) {
    MakeShop();
    struct Case {
        const char* label;
        std::vector<const char16_t*> statements;
        bool kept = false;
    };
    const std::vector<Case> cases = {
        {"an account set of the previous version",
         {u"drop trigger stocksortbreaks_insert", u"drop trigger stocksortbreaks_update",
          u"drop table StockSortBreaks",
          u"update Stocks set BillDate='2022-01-01' where SortID=(select max(SortID) from "
          u"Stocks where ProductID=(select ProductID from Products where ProductCode='QB01')) "
          u"and ProductID=(select ProductID from Products where ProductCode='QB01')"}},
        {"a trigger gone",
         {u"drop trigger stocksortbreaks_insert",
          u"insert into Stocks (ProductID, BillDate, SortID) values ((select ProductID from "
          u"Products where ProductCode='GZ01'), '2020-01-01', 9999)"}},
        {"a trigger of other text",
         {u"drop trigger stocksortbreaks_update",
          u"create trigger stocksortbreaks_update after update on Stocks begin select 1; end",
          u"update Stocks set SortID=-5 where ProductID=(select ProductID from Products where "
          u"ProductCode='SB01') and SortID=(select max(SortID) from Stocks where "
          u"ProductID=(select ProductID from Products where ProductCode='SB01'))"},
         true},
        {"the table gone, its triggers left", {u"drop table StockSortBreaks"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_NO_FATAL_FAILURE(ReopenAfter(c.statements, c.kept, stock_sort_breaks::Kept,
                                            stock_sort_breaks::Triggers()));
        EXPECT_EQ(Broken(), Listed());
        EXPECT_GT(Listed().size(), 1u);
    }
}

} // namespace
