// The profit reports read the sales rows of their period through the ledger's indexes: the
// summaries and charts per product by product and date, the detail by kind and date; no
// statement reads the ledger whole. The summaries give the rows of their older statement,
// which read every sales row of the ledger.

#include "ProfitFixture.h"

#include "QueryPlans.h"

#include <functional>
#include <string>
#include <vector>

namespace {

class ProfitPlanTest : public ProfitFixture {
protected:
    void SetUp() override {
        ProfitFixture::SetUp();
        Partner(u"甲供应商", 2);
        Partner(u"甲客户", 1);
        TypedProduct(u"苹果", u"A01", u"其他类别");
        TypedProduct(u"梨", u"B01", u"其他类别");
        // Sales before, in and after the period, and a return.
        Purchase(Bill(u"2024-01-02", u"甲供应商",
                      {Item(u"A01", u"苹果", 6, 50), Item(u"B01", u"梨", 2, 50)}));
        for (const char16_t* date : {u"2024-02-29", u"2024-03-01", u"2024-03-31", u"2024-04-01"}) {
            Sale(Bill(date, u"甲客户", {Item(u"A01", u"苹果", 10, 2), Item(u"B01", u"梨", 3, 1)}));
        }
        Sale(Bill(u"2024-03-15", u"甲客户", {Item(u"A01", u"苹果", 10, -1)}, u"2"));
        Cost();
    }
};

TEST_F(ProfitPlanTest, ReportsSeekThePeriodsSales) {
    const std::vector<std::pair<const char*, std::function<void()>>> reads = {
        {"by customer",
         [&] {
             long total = 0;
             EXPECT_EQ(1, Rows(m_stocks.GetProfitSumByCust(m_db, u"", kFrom, kTo, total)));
         }},
        {"by customer, keyword",
         [&] {
             long total = 0;
             Rows(m_stocks.GetProfitSumByCust(m_db, u"甲", kFrom, kTo, total));
         }},
        {"by product, keyword and type",
         [&] {
             long total = 0;
             EXPECT_EQ(2, Rows(m_stocks.GetProfitSumByProd(m_db, u"", u"", kFrom, kTo, total)));
             Rows(m_stocks.GetProfitSumByProd(m_db, u"苹", u"其他类别", kFrom, kTo, total));
         }},
        {"by profit",
         [&] {
             long total = 0;
             Rows(m_stocks.GetProfitSumByCustOrderByProfit(m_db, u"", kFrom, kTo, total));
             Rows(m_stocks.GetProfitSumByProdOrderByProfit(m_db, u"", kFrom, kTo, total));
         }},
        {"charts",
         [&] {
             CString pairs[10][2];
             CString error;
             EXPECT_EQ(
                 1, m_stocks.GetCustProfitChartData(m_db, 10, kFrom, kTo, u"", pairs, error, u""));
             EXPECT_EQ(
                 2, m_stocks.GetProdProfitChartData(m_db, 10, kFrom, kTo, u"", pairs, error, u""));
         }},
        {"detail",
         [&] {
             for (int mode : {0, 1}) {
                 for (const char16_t* keyword : {u"", u"甲"}) {
                     for (const char16_t* type : {u"", u"其他类别"}) {
                         long total = 0;
                         Rows(m_stocks.GetProfitDetailByCustProd(m_db, mode, keyword, type, kFrom,
                                                                 kTo, total));
                     }
                 }
             }
         }},
    };
    for (const auto& [name, read] : reads) {
        SCOPED_TRACE(name);
        std::vector<std::string> statements;
        {
            StatementRecorder recorder(m_db);
            read();
            statements = recorder.statements();
        }
        ASSERT_FALSE(statements.empty());
        for (const std::string& sql : statements) {
            if (sql.find("Stocks") == std::string::npos) {
                continue;
            }
            std::string plan;
            for (const std::string& line : PlanOf(m_db, sql)) {
                plan += line + "\n";
            }
            for (const std::string& scan : FullScans(m_db, sql)) {
                ADD_FAILURE() << scan << "\n  in: " << sql;
            }
            const bool byKind = plan.find("USING INDEX stocks_index_type (BillType=? AND "
                                          "BillDate>? AND BillDate<?)") != std::string::npos;
            const bool byProduct = plan.find("USING INDEX stocks_index (ProductID=? AND "
                                             "BillDate>? AND BillDate<?)") != std::string::npos;
            // The summaries per product, never walking the sales of the period per product.
            if (sql.rfind("with recursive ", 0) == 0) {
                EXPECT_TRUE(byProduct && !byKind) << plan << "  in: " << sql;
            } else {
                EXPECT_TRUE(byKind || byProduct) << plan << "  in: " << sql;
            }
        }
    }
}

// The sales and purchase statistics and the stock flow list read the bills of their period
// through the date index, and their lines by bill.
TEST_F(ProfitPlanTest, StatisticsAndStockFlowSeekThePeriodsBills) {
    std::vector<std::string> statements;
    {
        StatementRecorder recorder(m_db);
        for (int kind : {1, 2}) {
            for (const char16_t* partner : {u"", u"甲"}) {
                long total = 0;
                Rows(m_stocks.QueryBillRptTotal(m_db, kind, partner, kFrom, kTo, total));
                Rows(m_stocks.QueryBillRptDetail(m_db, kind, partner, u"", u"", kFrom, kTo, total));
                Rows(m_stocks.QueryBillRptDetail(m_db, kind, partner, u"苹果", u"", kFrom, kTo,
                                                 total));
            }
        }
        for (int kind : {0, 1, 2}) {
            long count = 0;
            Rows(m_stocks.GetStockList(m_db, kind, u"", u"", kFrom, kTo, count));
            Rows(m_stocks.GetStockList(m_db, kind, u"甲", u"苹", kFrom, kTo, count));
        }
        statements = recorder.statements();
    }
    ASSERT_FALSE(statements.empty());
    for (const std::string& sql : statements) {
        std::string plan;
        for (const std::string& line : PlanOf(m_db, sql)) {
            plan += line + "\n";
        }
        for (const std::string& scan : FullScans(m_db, sql)) {
            ADD_FAILURE() << scan << "\n  in: " << sql;
        }
        if (sql.find("Bills") != std::string::npos) {
            const bool byDate =
                plan.find("SaleBills_INDEX_Date (BillDate>? AND BillDate<?)") !=
                    std::string::npos ||
                plan.find("PurBills_Date (BillDate>? AND BillDate<?)") != std::string::npos;
            EXPECT_TRUE(byDate) << plan << "  in: " << sql;
        }
    }
}

// The summary statement as it was: every sales row of the ledger, without the product ids.
std::string OlderSummary(const std::string& sql) {
    const std::string from = " from ids cross join Stocks on Stocks.ProductID is ids.id where";
    const size_t select = sql.find(") select ");
    const size_t join = sql.find(from);
    if (sql.rfind("with recursive ", 0) != 0 || select == std::string::npos ||
        join == std::string::npos) {
        return std::string();
    }
    std::string older = sql.substr(select + 2);
    older.replace(older.find(from), from.size(), " from Stocks where");
    const std::string kind = " where +BillType=";
    if (older.find(kind) != std::string::npos) {
        older.replace(older.find(kind), kind.size(), " where BillType=");
    }
    return older;
}

std::vector<std::string> AllRows(CppSQLite3DB& db, const std::string& sql) {
    std::vector<std::string> rows;
    for (CppSQLite3Query query = db.execQuery(CString(sql)); !query.eof(); query.nextRow()) {
        std::string row;
        for (int i = 0; i < query.numFields(); ++i) {
            row += CString(query.getStringField(i, u"<null>")).ToUtf8() + "|";
        }
        rows.push_back(row);
    }
    return rows;
}

TEST_F(ProfitPlanTest, SummariesGiveTheOlderStatementsRows) {
    // Entered late, a product of another type, and ledger rows without a product or of a
    // product no longer listed.
    TypedProduct(u"桃", u"C01", u"水果");
    Purchase(Bill(u"2023-12-31", u"甲供应商", {Item(u"C01", u"桃", 4, 20)}));
    Sale(Bill(u"2024-03-01", u"甲客户", {Item(u"C01", u"桃", 9, 3)}));
    Sale(Bill(u"2023-12-31", u"甲客户", {Item(u"C01", u"桃", 9, 1)}));
    Cost();
    const CString copy =
        u"insert into Stocks (SortID, BillType, BillDate, BillCode, BillItemID, ProductID, "
        u"ProductName, ProductCode, SearchCode, CompanyID, CompanyName, TypeID, TypeName, UnitID, "
        u"UnitName, OutCount, SalePrice, SaleAmount, OutPrice, OutAmount, LastCount, LastPrice, "
        u"LastAmount) select SortID, BillType, ?, BillCode, BillItemID, ?, ProductName, "
        u"ProductCode, SearchCode, CompanyID, CompanyName, TypeID, TypeName, UnitID, UnitName, "
        u"OutCount, SalePrice, SaleAmount, OutPrice, OutAmount, LastCount, LastPrice, LastAmount "
        u"from Stocks where BillType='出货' and ProductName=? limit 1";
    m_db.execDML(copy, CString(u"2024-03-20"), 8888, CString(u"梨"));
    m_db.execDML(u"update Stocks set ProductID=null where ProductID=8888");
    m_db.execDML(copy, CString(u"2024-03-31"), 9999, CString(u"苹果"));
    m_db.execDML(copy, CString(u"2024-02-29"), 9999, CString(u"苹果"));
    ASSERT_EQ(2, Int(u"select count(*) from Stocks where BillType='出货' and (ProductID is null "
                     u"or ProductID=9999) and BillDate>='2024-03-01'"));

    struct Period {
        const char16_t* from;
        const char16_t* to;
    };
    const Period periods[] = {
        {kFrom, kTo}, {u"2024-02-29", u"2024-03-01"}, {u"2023-12-31", u"2023-12-31"},
        {u"", u""},   {u"2024-03-31", u""},           {u"", u"2024-02-29"}};
    int rows = 0;
    for (const Period& period : periods) {
        for (const char16_t* keyword : {u"", u"苹", u"甲"}) {
            SCOPED_TRACE(CString(period.from).ToUtf8() + "~" + CString(period.to).ToUtf8() + " " +
                         CString(keyword).ToUtf8());
            std::vector<std::string> statements;
            {
                StatementRecorder recorder(m_db);
                long total = 0;
                m_stocks.GetProfitSumByCust(m_db, keyword, period.from, period.to, total);
                m_stocks.GetProfitSumByProd(m_db, keyword, u"", period.from, period.to, total);
                m_stocks.GetProfitSumByProd(m_db, keyword, u"水果", period.from, period.to, total);
                m_stocks.GetProfitSumByCustOrderByProfit(m_db, keyword, period.from, period.to,
                                                         total);
                m_stocks.GetProfitSumByProdOrderByProfit(m_db, keyword, period.from, period.to,
                                                         total);
                statements = recorder.statements();
            }
            ASSERT_EQ(5u, statements.size());
            for (const std::string& sql : statements) {
                const std::string older = OlderSummary(sql);
                ASSERT_FALSE(older.empty()) << sql;
                const std::vector<std::string> now = AllRows(m_db, sql);
                EXPECT_EQ(AllRows(m_db, older), now) << sql;
                rows += static_cast<int>(now.size());
            }
        }
    }
    EXPECT_GT(rows, 60);
}

} // namespace
