// The profit reports read the sales rows of their period through the ledger's index by kind
// and date: no statement of the summaries, the charts or the detail reads the ledger whole.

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
            EXPECT_NE(plan.find("USING INDEX stocks_index_type (BillType=? AND BillDate>? AND "
                                "BillDate<?)"),
                      std::string::npos)
                << plan << "  in: " << sql;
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

} // namespace
