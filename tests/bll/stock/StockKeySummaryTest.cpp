// The stock summary with a key: the products come from the ledger's own names (StockNames),
// each found by seeks, with the rows, order and figures of the statement that groups every
// matching ledger row; the names table follows the ledger and is built when an account set
// without it (or with a trigger gone) opens.

#include "StockReportsFixture.h"

#include "QueryPlans.h"
#include "StockNames.h"
#include "StocksBLLStockSupport.h"

#include <cstdio>
#include <utility>

namespace {

using stock_reports::BoundQuery;
using stock_reports::SummaryShape;

CString Numbered(std::size_t index) {
    CString text;
    text.Format(u"?%d", static_cast<int>(index));
    return text;
}

// The summary with a key as it was written before StockNames: every matching row of the
// ledger up to the period's end grouped per product, the opening row the one max(SortID)
// takes its bare columns from.
BoundQuery GroupedKeySummary(const SummaryShape& shape, const CString& key, const CString& from,
                             const CString& to, const std::vector<CString>& typeNames) {
    BoundQuery query;
    query.values = {from, to};
    CString types;
    for (std::size_t i = 0; i < typeNames.size(); ++i) {
        query.values.push_back(typeNames[i]);
        types += (i == 0 ? u"" : u",") + Numbered(query.values.size());
    }
    query.values.push_back(u"%" + key + u"%");
    const CString k = Numbered(query.values.size());
    CString filter = u" and (s.ProductName like " + k + u" or s.ProductCode like " + k +
                     u" or s.SearchCode like " + k + u")";
    if (!types.IsEmpty()) {
        filter += u" and s.TypeName in (" + types + u")";
    }
    const auto rounded = [](const CString& c) {
        return u"case when " + c + u"=0 then 0.0 when typeof(" + c + u")='integer' then cast(" + c +
               u" as real) else round(" + c + u", 2) end";
    };
    const CString in = shape.roundPeriodAmounts ? rounded(u"s.InAmount") : CString(u"s.InAmount");
    const CString out =
        shape.roundPeriodAmounts ? rounded(u"s.OutAmount") : CString(u"s.OutAmount");
    const CString moved =
        u"case when (select count(*) from (select 1 from Stocks c where c.ProductID=o.ProductID "
        u"limit 2))=1 then not exists (select 1 from Stocks u where u.ProductID=o.ProductID and "
        u"u.LastAmount=0 and u.LastCount=0 and u.OutAmount=0 and u.OutCount=0 and u.InAmount=0 "
        u"and u.InCount=0) else 1 end";
    const CString opening =
        u"select s.ProductID, max(s.SortID) as LastSortID, s.ProductName, s.ProductCode, "
        u"s.UnitName, s.LastCount as PreCount, " +
        CString(shape.roundOpeningAmount ? u"round(s.LastAmount, 2)" : u"s.LastAmount") +
        u" as PreAmount" +
        CString(shape.chartColumns ? u", round(s.LastAmount, 2) as ChartPreAmount" : u"") +
        u" from Stocks s where s.BillDate<?1" + filter + u" group by s.ProductID";
    const CString period = u"select s.ProductID, sum(s.InCount) as InCount, sum(" + in +
                           u") as InAmount, sum(s.OutCount) as OutCount, sum(" + out +
                           u") as OutAmount from Stocks s where s.BillDate>=?1 and "
                           u"s.BillDate<=?2" +
                           filter + u" group by s.ProductID";
    query.sql =
        u"select o.ProductID, o.ProductName, o.ProductCode, o.UnitName, o.PreCount, o.PreAmount, "
        u"m.InCount, m.InAmount, m.OutCount, m.OutAmount, o.PreCount + ifnull(m.InCount, 0) - "
        u"ifnull(m.OutCount, 0) as LastCount, o.PreAmount + ifnull(m.InAmount, 0) - "
        u"ifnull(m.OutAmount, 0) as LastAmount" +
        (shape.chartColumns ? u", o.ChartPreAmount, o.ChartPreAmount + ifnull(m.InAmount, 0) - "
                              u"ifnull(m.OutAmount, 0) as ChartAmount, " +
                                  moved + u" as Listed"
                            : CString()) +
        u" from (" + opening + u") o left join (" + period + u") m on m.ProductID=o.ProductID" +
        (shape.leaveOutUnmoved ? u" where " + moved : CString());
    return query;
}

class StockKeySummaryTest : public StockReportsFixture {
protected:
    // Every field of every row, numbers to the last bit ("%.17g"), NULL as "-", in ProductID
    // order as the reports list them.
    std::vector<std::string> Exact(BoundQuery query) {
        query.sql = u"select * from (" + query.sql + u") order by ProductID";
        std::vector<std::string> rows;
        for (CppSQLite3Query q = query.Query(m_db); !q.eof(); q.nextRow()) {
            std::string row;
            for (int i = 0; i < q.numFields(); ++i) {
                const int type = q.fieldDataType(i);
                CString field;
                if (type == SQLITE_NULL) {
                    field = u"-";
                } else if (type == SQLITE_FLOAT) {
                    char number[32];
                    std::snprintf(number, sizeof number, "%.17g", q.getFloatField(i));
                    field = CString::FromUtf8(number);
                } else {
                    field = q.getStringField(i);
                }
                row += CString(q.fieldName(i)).ToUtf8() + "=" + field.ToUtf8() + "|";
            }
            rows.push_back(row);
        }
        return rows;
    }

    // Ledger rows written as an import or an older program leaves them, not costed again.
    void RawRow(const CString& productID, const CString& name, const CString& date, int sortID,
                double lastCount, double inCount = 0) {
        m_db.execDML(u"insert into Stocks (ProductID, ProductName, ProductCode, SearchCode, "
                     u"TypeName, UnitName, BillType, BillDate, SortID, InCount, InAmount, "
                     u"LastCount, LastAmount, IsCale) values (nullif(?, ''), ?, 'XP01', 'XP', "
                     u"'其他类别', '块', '进货', ?, nullif(?, 0), ?, ?, ?, ?, 1)",
                     productID, name, date, sortID, inCount, inCount * 0.1, lastCount,
                     lastCount * 0.7);
    }

    // A shop whose ledger rows carry names their products no longer have.
    void MakeShop() {
        MakeStationery();
        NewProduct(u"毛笔", u"MB01", 3, 4, u"笔类");
        Buy(u"2023-12-31", {Line(u"GB01", u"钢笔", 10, 7.13), Line(u"GZ01", u"稿纸", 5, 2.1)});
        Sell(u"2024-01-01", {Line(u"GB01", u"钢笔", 15, 9.07), Line(u"QB01", u"铅笔", 6, 2.3)});
        Sell(u"2024-02-29", {Line(u"QB01", u"铅笔", 3, 2.2), Line(u"MB01", u"毛笔", 1, 6.1)});
        Buy(u"2024-03-01", {Line(u"SB01", u"水杯", 4, 8.3)});
        CostAll();
        // Renamed, a new search code and another type after rows were written.
        m_db.execDML(u"update Products set ProductName='金笔', ProductCode='JB01' where "
                     u"ProductCode='GB01'");
        m_db.execDML(u"update Products set SearchCode='QBX' where ProductCode='QB01'");
        CBaseBLL base;
        CString error;
        const int pens = base.GetADBaseDataID(m_db, u"笔类", 1, error);
        m_db.execDML(u"update Products set TypeID=?, TypeName='笔类' where ProductCode='GZ01'",
                     pens);
        Buy(u"2024-03-01", {Line(u"JB01", u"金笔", 20, 7.31), Line(u"GZ01", u"稿纸", 2, 1.9)});
        Sell(u"2024-03-15", {Line(u"QB01", u"铅笔", 4, 2.4), Line(u"MB01", u"毛笔", 1, 6.3)});
        // Returns: a purchase and a sale given back.
        Buy(u"2024-03-31", {Line(u"JB01", u"金笔", -2, 7.31)}, u"2");
        Sell(u"2024-04-01", {Line(u"QB01", u"铅笔", -1, 2.4)}, u"2");
        CostAll();
        // Back-dated after a costing run, then costed again.
        Sell(u"2023-12-31", {Line(u"GZ01", u"稿纸", 1, 3.3)});
        Buy(u"2024-01-31", {Line(u"JB01", u"金笔", 4, 6.17)});
        Sell(u"2024-12-31", {Line(u"SB01", u"水杯", 1, 9.9)});
        CostAll();
        ASSERT_EQ(1, CProductsBLL().DisableProduct(
                         m_db, Int(u"select ProductID from Products where ProductCode='SB01'")));
        // Deleted with its rows left in the ledger.
        m_db.execDML(u"delete from Products where ProductCode='MB01'");
        // A ledger the costing did not number: NULL SortIDs, the greatest twice, and rows
        // without a product.
        const CString eraser = Text(u"select max(ProductID) + 1 from Stocks");
        RawRow(eraser, u"橡皮", u"2024-01-05", 0, 1);
        RawRow(eraser, u"橡皮", u"2024-01-02", 0, 2, 3);
        RawRow(eraser, u"橡皮", u"2024-01-03", 0, 3);
        RawRow(eraser, u"橡皮", u"2024-05-03", 0, 4, 1);
        const CString rubber = Text(u"select max(ProductID) + 1 from Stocks");
        RawRow(rubber, u"橡皮擦", u"2024-01-03", 5, 1);
        RawRow(rubber, u"橡皮擦", u"2024-01-02", 5, 2);
        RawRow(rubber, u"橡皮擦", u"2024-01-01", 0, 3);
        RawRow(rubber, u"橡皮擦", u"2024-01-09", 3, 4);
        RawRow(rubber, u"橡皮擦", u"2024-02-09", 9, 5, 2);
        // Numbered against their dates: the period's 0.1 + 0.2 + 0.3 in SortID order is not
        // 0.3 + 0.2 + 0.1.
        RawRow(rubber, u"橡皮擦", u"2024-03-03", 10, 6, 1);
        RawRow(rubber, u"橡皮擦", u"2024-03-02", 20, 7, 2);
        RawRow(rubber, u"橡皮擦", u"2024-03-01", 30, 8, 3);
        RawRow(u"", u"橡皮头", u"2024-01-01", 2, 6);
        RawRow(u"", u"橡皮头", u"2024-03-01", 3, 7, 5);

        // The fixture holds what the cases are about.
        ASSERT_GT(Int(u"select count(*) from Stocks where LastCount<0"), 0);
        ASSERT_GT(Int(u"select count(distinct ProductName) from Stocks where ProductID=(select "
                      u"ProductID from Products where ProductCode='JB01')"),
                  1);
        ASSERT_GT(Int(u"select count(distinct SearchCode) from Stocks where ProductCode='QB01'"),
                  1);
        ASSERT_GT(Int(u"select count(distinct TypeName) from Stocks where ProductCode='GZ01'"), 1);
        ASSERT_GT(Int(u"select count(*) from Stocks where ProductCode='MB01'"), 0);
        // Back-dated: a row written after one of a later date.
        ASSERT_GT(Int(u"select count(*) from Stocks s where exists (select 1 from Stocks t "
                      u"where t.ProductID=s.ProductID and t.StockID<s.StockID and "
                      u"t.BillDate>s.BillDate)"),
                  0);
    }
};

// Every shape of the summary, every key and type filter over periods on month and year edges:
// the rows of the grouping statement, field for field and to the last bit of each sum.
TEST_F(StockKeySummaryTest, KeySummaryAgreesWithTheGroupedLedger) {
    MakeShop();
    SummaryShape list;
    list.leaveOutUnmoved = true;
    SummaryShape chart;
    chart.chartColumns = true;
    SummaryShape ranking;
    ranking.roundOpeningAmount = true;
    SummaryShape unrounded;
    unrounded.roundPeriodAmounts = false;
    const std::pair<const char*, SummaryShape> shapes[] = {
        {"list", list}, {"chart", chart}, {"ranking", ranking}, {"unrounded", unrounded}};
    struct Key {
        const char* name;
        const char16_t* key;
    };
    const Key keys[] = {
        {"names of several products", u"笔"},
        {"an old name only", u"钢笔"},
        {"a new name", u"金笔"},
        {"an old code only", u"GB01"},
        {"a code", u"QB0"},
        {"a new search code", u"QBX"},
        {"an old search code", u"GB"},
        {"a disabled product", u"水杯"},
        {"a deleted product", u"毛笔"},
        {"unnumbered, tied and product-less rows", u"橡皮"},
        {"a wildcard", u"%"},
        {"nothing", u"无此货品"},
    };
    const std::pair<const char*, std::vector<CString>> types[] = {
        {"all types", {}},
        {"pens", {u"笔类", u"钢笔类"}},
        {"paper", {u"纸类"}},
    };
    const auto& periods = EdgePeriods();
    int rows = 0;
    for (const auto& shape : shapes) {
        for (const Key& key : keys) {
            for (const auto& type : types) {
                for (const auto& period : periods) {
                    SCOPED_TRACE(std::string(shape.first) + ", " + key.name + ", " + type.first +
                                 ", " + CString(period.first).ToUtf8() + " " +
                                 CString(period.second).ToUtf8());
                    const std::vector<std::string> expected = Exact(GroupedKeySummary(
                        shape.second, key.key, period.first, period.second, type.second));
                    rows += static_cast<int>(expected.size());
                    EXPECT_EQ(expected,
                              Exact(stock_reports::StockSummary(shape.second, key.key, period.first,
                                                                period.second, type.second)));
                }
            }
        }
    }
    EXPECT_GT(rows, 0);
}

// What the grouping takes as the opening row, kept: of the greatest SortID the first row by
// date and StockID; when every matching row has a NULL SortID the last by date and StockID;
// rows without a ProductID listed as one product without period figures.
TEST_F(StockKeySummaryTest, OpeningRowOfUnnumberedAndTiedRows) {
    MakeShop();
    SummaryShape shape;
    BoundQuery summary =
        stock_reports::StockSummary(shape, u"橡皮", u"2024-02-01", u"2024-12-31", {});
    summary.sql = u"select * from (" + summary.sql + u") order by ProductID";
    EXPECT_EQ(
        (std::vector<std::string>{"橡皮头|6|-|6", "橡皮|1|1|2", "橡皮擦|2|8|10"}),
        AllRows(summary.Query(m_db), {u"ProductName", u"PreCount", u"InCount", u"LastCount"}));
}

// The products, each opening row and each product's period rows through indexes: no
// statement of the summary with a key reads the whole ledger.
TEST_F(StockKeySummaryTest, KeySummaryFindsItsRowsThroughIndexes) {
    MakeShop();
    struct Case {
        const char* name;
        const char16_t* type;
    };
    const Case cases[] = {{"all types", u"全部类别"}, {"a type", u"笔类"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> statements;
        long count = -1;
        {
            StatementRecorder recorder(m_db);
            const std::vector<std::string> rows =
                AllRows(CStocksBLL().GetStocks(m_db, u"笔", u"2024-03-01", u"2024-03-31", count,
                                               c.type, {}),
                        {u"ProductName"});
            EXPECT_EQ(static_cast<long>(rows.size()), count);
            EXPECT_FALSE(rows.empty());
            statements = recorder.statements();
        }
        ASSERT_FALSE(statements.empty());
        const std::string plans = PlansWithoutFullScans(m_db, statements);
        // The opening row: the greatest SortID from the top of the index, then its row.
        EXPECT_NE(std::string::npos,
                  plans.find("SEARCH x USING INDEX stocks_index_sort (ProductID=?)"))
            << plans;
        EXPECT_NE(std::string::npos,
                  plans.find("SEARCH z USING INDEX stocks_index_sort (ProductID=? AND SortID=?)"))
            << plans;
        EXPECT_NE(std::string::npos,
                  plans.find("INDEX stocks_index (ProductID=? AND BillDate>? AND BillDate<?)"))
            << plans;
        // The numbered period rows come in the order of their sums, between SortID bounds,
        // and no grouping sorts its rows.
        EXPECT_NE(std::string::npos,
                  plans.find("SEARCH s USING INDEX stocks_index_sort (ProductID=? AND SortID>? "
                             "AND SortID<?)"))
            << plans;
        EXPECT_EQ(std::string::npos, plans.find("USE TEMP B-TREE FOR GROUP BY")) << plans;
        // A Bloom filter is built by reading every row its constraints allow.
        EXPECT_EQ(std::string::npos, plans.find("BLOOM FILTER")) << plans;
        // Not a walk of all of a product's rows for the order of its sums.
        EXPECT_EQ(std::string::npos,
                  plans.find("SEARCH s USING INDEX stocks_index_sort (ProductID=?)\n"))
            << plans;
        EXPECT_EQ(std::string::npos, plans.find("SEARCH s USING INDEX stocks_index_product"))
            << plans;
    }
}

// The tuples of the ledger's rows, as StockNames keeps them.
const CString kTuplesOfTheRows =
    u"select distinct ProductID, ifnull(ProductName, ''), ifnull(ProductCode, ''), "
    u"ifnull(SearchCode, ''), ifnull(TypeName, '') from Stocks where ProductID is not null";

// Every tuple a row has carried stays; rows without a product add none.
TEST_F(StockKeySummaryTest, TriggersKeepTheNamesOfEveryWrittenOrRenamedRow) {
    MakeShop();
    const auto missing = [this] {
        return Int(u"select count(*) from (" + kTuplesOfTheRows +
                   u" except select * from StockNames)");
    };
    EXPECT_EQ(0, missing());
    EXPECT_EQ(Int(u"select count(*) from (" + kTuplesOfTheRows + u")"),
              Int(u"select count(*) from StockNames"));
    const int before = Int(u"select count(*) from StockNames");
    struct Case {
        const char* name;
        const char16_t* sql;
        int added;
    };
    const Case cases[] = {
        {"a name changed", u"update Stocks set ProductName='钢笔尖' where ProductCode='JB01'", 1},
        {"a code changed",
         u"update Stocks set ProductCode='QB02' where BillType='出货' and "
         u"ProductCode='QB01' and SearchCode='QBX'",
         1},
        {"a search code set to NULL", u"update Stocks set SearchCode=null where ProductCode='GZ01'",
         2},
        {"a type changed", u"update Stocks set TypeName='纸类' where ProductCode='SB01'", 1},
        {"moved to another product",
         u"update Stocks set ProductID=ProductID+1000 where "
         u"ProductCode='XP01' and ProductName='橡皮'",
         1},
        {"another column changed", u"update Stocks set LastCount=LastCount+1", 0},
        {"a row of a known tuple",
         u"insert into Stocks (ProductID, ProductName, ProductCode, "
         u"SearchCode, TypeName, BillDate) select ProductID, "
         u"ProductName, ProductCode, SearchCode, TypeName, "
         u"'2025-01-01' from Stocks where ProductCode='SB01' limit 1",
         0},
        {"a row without names",
         u"insert into Stocks (ProductID, BillDate) values (77, "
         u"'2025-01-01')",
         1},
        {"a row without a product",
         u"insert into Stocks (ProductName, BillDate) values ('无', "
         u"'2025-01-01')",
         0},
    };
    int added = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_db.execDML(c.sql);
        added += c.added;
        EXPECT_EQ(0, missing());
        EXPECT_EQ(before + added, Int(u"select count(*) from StockNames"));
    }
    // The tuples of the rows before the changes are still there.
    EXPECT_EQ(1, Int(u"select count(*) from StockNames where ProductName='钢笔'"));
    EXPECT_EQ(1, Int(u"select count(*) from StockNames where ProductName='金笔'"));
    EXPECT_EQ(1, Int(u"select count(*) from StockNames where ProductID=77 and ProductName='' "
                     u"and ProductCode='' and SearchCode='' and TypeName=''"));
}

// An account set of the previous version, one with a trigger gone or altered, or one without
// the table: opening builds the names from the ledger, puts back our triggers, and they are
// kept from there on.
TEST_F(StockKeySummaryTest, OpeningBuildsMissingOrBrokenNamesFromTheLedger) {
    MakeShop();
    struct Case {
        const char* label;
        std::vector<const char16_t*> statements;
        bool kept = false;
    };
    const std::vector<Case> cases = {
        {"an account set of the previous version",
         {u"drop trigger stocknames_insert", u"drop trigger stocknames_update",
          u"drop table StockNames",
          u"update Stocks set ProductName='旧版改名' where ProductCode='QB01'"}},
        {"a trigger gone",
         {u"drop trigger stocknames_update",
          u"update Stocks set ProductName='触发器缺' where ProductCode='GZ01'"}},
        {"a trigger of other text",
         {u"drop trigger stocknames_insert",
          u"create trigger stocknames_insert after insert on Stocks begin select 1; end",
          u"insert into Stocks (ProductID, ProductName, BillDate) values (90, '改过的', "
          u"'2025-01-01')"},
         true},
        {"the table gone, its triggers left", {u"drop table StockNames"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_NO_FATAL_FAILURE(
            ReopenAfter(c.statements, c.kept, stock_names::Kept, stock_names::Triggers()));
        EXPECT_EQ(0, Int(u"select count(*) from (" + kTuplesOfTheRows +
                         u" except select * from StockNames)"));
        EXPECT_EQ(Int(u"select count(*) from (" + kTuplesOfTheRows + u")"),
                  Int(u"select count(*) from StockNames"));
        // Kept from here on, and the summary finds the names.
        Buy(u"2024-06-01", {Line(u"QB01", u"铅笔", 1, 2)});
        m_db.execDML(u"update Stocks set ProductName='重开后' where ProductCode='SB01'");
        EXPECT_EQ(0, Int(u"select count(*) from (" + kTuplesOfTheRows +
                         u" except select * from StockNames)"));
        SummaryShape shape;
        EXPECT_EQ(
            Exact(GroupedKeySummary(shape, u"重开后", u"2024-04-01", u"2024-12-31", {})),
            Exact(stock_reports::StockSummary(shape, u"重开后", u"2024-04-01", u"2024-12-31", {})));
        EXPECT_FALSE(
            Exact(stock_reports::StockSummary(shape, u"重开后", u"2024-04-01", u"2024-12-31", {}))
                .empty());
    }
}

} // namespace
