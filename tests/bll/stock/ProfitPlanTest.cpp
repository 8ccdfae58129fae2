// The profit reports read the sales rows of their period through the ledger's index by kind
// and date: no statement of the summaries, the charts or the detail reads the ledger whole,
// and none does more work when years of earlier history come before the period.

#include "ProfitFixture.h"

#include "QueryPlans.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// The purchase of 50 each covers the later sales of 8 苹果 and 4 梨, so the costing has stock to draw
// on. What matters to the tests is where the sale dates fall around the period, not the prices.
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
        // The dates stand on both bounds of kFrom to kTo and one day outside each of them, so the
        // rows next to the range are present when a report seeks it.
        for (const char16_t* date : {u"2024-02-29", u"2024-03-01", u"2024-03-31", u"2024-04-01"}) {
            Sale(Bill(date, u"甲客户", {Item(u"A01", u"苹果", 10, 2), Item(u"B01", u"梨", 3, 1)}));
        }
        // A return is a sale bill of kind 2 with a negative count. It lies inside the period, so
        // the reports meet it together with the sales.
        Sale(Bill(u"2024-03-15", u"甲客户", {Item(u"A01", u"苹果", 10, -1)}, u"2"));
        // Costing comes last because it works on the ledger rows that the bills above have
        // written.
        Cost();
    }
};

TEST_F(ProfitPlanTest, ReportsSeekThePeriodsSales) {
    // The calls are wrapped in functions so that the loop below can run them one at a time under a
    // recorder. Keyword and type are given both empty and filled, since a filter can change the
    // SQL and the plan of one text says nothing about another. The expected counts of 1 customer
    // and 2 products show that the reports really found the seeded sales.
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
             // The array has room for 10 pairs, the same number that is passed as the limit; the
             // two must change together.
             CString pairs[10][2];
             CString error;
             EXPECT_EQ(
                 1, m_stocks.GetCustProfitChartData(m_db, 10, kFrom, kTo, u"", pairs, error, u""));
             EXPECT_EQ(
                 2, m_stocks.GetProdProfitChartData(m_db, 10, kFrom, kTo, u"", pairs, error, u""));
         }},
        {"detail",
         [&] {
             // Two modes, with and without keyword and type, give 2 x 2 x 2 = 8 calls.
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
            // The list is copied out while the recorder lives, and the recorder is gone before
            // PlanOf and FullScans use the same connection.
            StatementRecorder recorder(m_db);
            read();
            statements = recorder.statements();
        }
        // With no statements recorded the loop below would pass without checking anything.
        ASSERT_FALSE(statements.empty());
        for (const std::string& sql : statements) {
            // Statements that do not name the ledger have no ledger plan to check.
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
            // The seek needs equality on BillType first and the date range second, in the order of
            // the index columns. SQLite's plan text writes >= and <= as > and < too, so this text
            // does not say whether the bounds are included.
            EXPECT_NE(plan.find("USING INDEX stocks_index_type (BillType=? AND BillDate>? AND "
                                "BillDate<?)"),
                      std::string::npos)
                << plan << "  in: " << sql;
        }
    }
}

// The virtual-machine steps the connection runs while it lives.
class StepCounter {
public:
    explicit StepCounter(CppSQLite3DB& db) : m_db(db) {
        // An interval of 1 calls the handler at each virtual-machine instruction. A connection
        // holds one progress handler, so a second counter on the same connection would replace
        // this one.
        sqlite3_progress_handler(m_db.handle(), 1, &StepCounter::OnStep, this);
    }
    // Without the reset SQLite would go on calling OnStep with the address of a destroyed counter.
    ~StepCounter() { sqlite3_progress_handler(m_db.handle(), 0, nullptr, nullptr); }
    // SQLite holds this object's address. A copy would count nothing, and its destructor would
    // take the handler away from the original.
    StepCounter(const StepCounter&) = delete;
    StepCounter& operator=(const StepCounter&) = delete;
    long steps() const { return m_steps; }

private:
    static int OnStep(void* context) {
        ++static_cast<StepCounter*>(context)->m_steps;
        // Any other value would interrupt the running statement.
        return 0;
    }
    CppSQLite3DB& m_db;
    long m_steps = 0;
};

// Each report and chart over the period, walked whole: the steps they take. The ledger's
// rows before and after the period are never read, so years of earlier history (costed
// rows of every kind, sales among them, dated at the ends of months and years) leave the
// steps as they were, and the figures too.
TEST_F(ProfitPlanTest, EarlierHistoryAddsNoWorkAndChangesNoFigure) {
    // Runs the reports in a fixed order and appends one entry for each, so equal positions in two
    // runs can be compared. Table walks a result to its end; steps of rows not fetched would
    // otherwise be missing from the count.
    const auto reports = [&](std::vector<std::vector<std::string>>& figures) {
        StepCounter counter(m_db);
        long total = 0;
        const std::vector<const char16_t*> summary = {u"OutCount", u"SaleAmount", u"CostAmount",
                                                      u"Profit", u"ProfitRate"};
        std::vector<const char16_t*> byCustomer = {u"CompanyName"};
        byCustomer.insert(byCustomer.end(), summary.begin(), summary.end());
        std::vector<const char16_t*> byProduct = {u"ProductCode", u"ProductName", u"UnitName"};
        byProduct.insert(byProduct.end(), summary.begin(), summary.end());
        figures.push_back(
            Table(m_stocks.GetProfitSumByCust(m_db, u"", kFrom, kTo, total), byCustomer));
        figures.push_back(
            Table(m_stocks.GetProfitSumByCust(m_db, u"甲", kFrom, kTo, total), byCustomer));
        figures.push_back(
            Table(m_stocks.GetProfitSumByProd(m_db, u"", u"", kFrom, kTo, total), byProduct));
        figures.push_back(Table(
            m_stocks.GetProfitSumByProd(m_db, u"苹", u"其他类别", kFrom, kTo, total), byProduct));
        figures.push_back(Table(
            m_stocks.GetProfitSumByCustOrderByProfit(m_db, u"", kFrom, kTo, total), byCustomer));
        figures.push_back(Table(
            m_stocks.GetProfitSumByProdOrderByProfit(m_db, u"", kFrom, kTo, total), byProduct));
        CString pairs[10][2];
        CString error;
        // The chart's entry holds its return value and its first pair, name and figure joined.
        figures.push_back({std::to_string(m_stocks.GetProdProfitChartData(m_db, 10, kFrom, kTo, u"",
                                                                          pairs, error, u"")),
                           pairs[0][0].ToUtf8() + pairs[0][1].ToUtf8()});
        for (int mode : {1, 2}) {
            // 甲 is part of the customer's name but of no product's name, so mode 2 also covers a
            // search that finds nothing.
            for (const char16_t* keyword : {u"", u"甲"}) {
                figures.push_back(Table(
                    m_stocks.GetProfitDetailByCustProd(m_db, mode, keyword, u"", kFrom, kTo, total),
                    {u"BillDate", u"BillCode", u"ProductName", u"CompanyName", u"OutCount",
                     u"SalePrice", u"CostAmount", u"Profit", u"RowTotal"}));
            }
        }
        return counter.steps();
    };
    std::vector<std::vector<std::string>> before;
    const long stepsBefore = reports(before);
    ASSERT_GT(stepsBefore, 0);
    // Entry 2 is the unfiltered product summary. Its two rows show that the comparison at the end
    // is not one of empty results.
    ASSERT_EQ(2u, before[2].size());

    // Ten earlier years: every ledger row again in each, a day on each side of the year's and
    // the month's turn, through the day before the period.
    std::string columns;
    // The column list comes from the table itself, so a new column is copied without a change
    // here. StockID is left out to get a new value, and BillDate because copyAt supplies it. Each
    // name brings its own leading comma, as the list follows BillDate in the insert and the date
    // in the select.
    for (CppSQLite3Query column = m_db.execQuery(u"select name from pragma_table_info('Stocks') "
                                                 u"where name not in ('StockID', 'BillDate')");
         !column.eof(); column.nextRow()) {
        columns += ", " + CString(column.getStringField(0)).ToUtf8();
    }
    const long rows = m_db.execScalar(u"select count(*) from Stocks");
    // The bound is fixed before the first copy. Without it each insert would copy the earlier
    // copies as well and double the table 51 times.
    const std::string original =
        " from Stocks where StockID<=" +
        std::to_string(m_db.execScalar(u"select max(StockID) from Stocks"));
    const auto copyAt = [&](const std::string& date) {
        m_db.execDML(CString("insert into Stocks (BillDate" + columns + ") select '" + date + "'" +
                             columns + original));
    };
    for (int year = 2014; year <= 2023; ++year) {
        for (const char* day : {"-01-01", "-02-28", "-03-01", "-03-31", "-12-31"}) {
            copyAt(std::to_string(year) + day);
        }
    }
    copyAt("2024-02-29");
    // Ten years of 5 days make 50 copies; with the day before the period and the original rows
    // that is 52 times the first count.
    ASSERT_EQ(52 * rows, m_db.execScalar(u"select count(*) from Stocks"));

    std::vector<std::vector<std::string>> after;
    // The step counts can be compared exactly because an index seek is one instruction however
    // large the index is, while each further row visited would add steps.
    EXPECT_EQ(stepsBefore, reports(after));
    EXPECT_EQ(before, after);
}

// The sales and purchase statistics and the stock flow list read the bills of their period
// through the date index, and their lines by bill.
TEST_F(ProfitPlanTest, StatisticsAndStockFlowSeekThePeriodsBills) {
    // One recorder covers all 18 calls: 12 for the bill statistics and 6 for the stock flow list.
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
        // Here full scans are refused for each recorded statement, whichever table it reads.
        for (const std::string& scan : FullScans(m_db, sql)) {
            ADD_FAILURE() << scan << "\n  in: " << sql;
        }
        if (sql.find("Bills") != std::string::npos) {
            // The text "Bills" matches both SaleBills and PurBills, so a date seek on either table
            // satisfies the check.
            const bool byDate =
                plan.find("SaleBills_INDEX_Date (BillDate>? AND BillDate<?)") !=
                    std::string::npos ||
                plan.find("PurBills_Date (BillDate>? AND BillDate<?)") != std::string::npos;
            EXPECT_TRUE(byDate) << plan << "  in: " << sql;
        }
    }
}

} // namespace
