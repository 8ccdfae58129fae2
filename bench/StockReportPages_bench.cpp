// The stock pages as the user opens them over the costed ledger of the stock reports
// benchmark (1,000 products x 1,000 rows, 1,000,000 rows): the report's statistics run with
// its grid, the report in chart mode, and one product's ledger with its grid, each beside a
// plain aggregate of the same rows. Goal: each page within 3x its aggregate.

#include "BenchSupport.h"
#include "CppSQLite3.h"
#include "PageContext.h"
#include "ServiceSupport.h"
#include "StockLedgerDlg.h"
#include "StockRptDlg.h"

#include <QApplication>
#include <QDateEdit>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <utility>

namespace {

constexpr int kProducts = 1000;
constexpr int kRowsPerProduct = 1000;
const char16_t* const kFrom = u"2025-01-01";
const char16_t* const kTo = u"2025-06-30";

void EnsureApplication() {
    if (QCoreApplication::instance() != nullptr) {
        return;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "stock-pages-bench";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

// The account set with its products and a ledger as a finished costing run leaves it, drawn
// as the stock reports benchmark draws it, by direct inserts in one transaction; built once.
class Shop {
public:
    Shop() {
        CppSQLite3DB& db = m_accountSet.db;
        db.execDML(u"begin transaction;");
        CppSQLite3Statement product = db.compileStatement(
            u"insert into Products (ProductID, ProductName, ProductCode, SearchCode, TypeID, "
            u"TypeName, UnitID, UnitName, IsLocal, IsDisable, IsDelete, CurStock) values "
            u"(?, ?, ?, 'HP', 2, '其他类别', 6, '个', 1, 0, 0, 0)");
        CppSQLite3Statement row = db.compileStatement(
            u"insert into Stocks (SortID, BillType, BillDate, BillCode, BillItemID, ProductID, "
            u"ProductName, ProductCode, SearchCode, CompanyID, CompanyName, TypeID, TypeName, "
            u"UnitID, UnitName, InCount, InPrice, InAmount, OutCount, SalePrice, SaleAmount, "
            u"OutPrice, OutAmount, LastCount, LastPrice, LastAmount, IsSystem, IsVirtual, "
            u"IsCale, IsCale2, SyncState, CreateDate, LastUpdateDate) values (?, ?, ?, ?, ?, ?, "
            u"?, ?, 'HP', 1, '客户甲', 2, '其他类别', 6, '个', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            u"?, 0, 1, 1, 0, ?, ?)");
        int itemID = 0;
        for (int p = 1; p <= kProducts; ++p) {
            const CString name = Text(u"货品%04d", p);
            const CString code = Text(u"HP%04d", p);
            product.bindAll(p, name, code);
            product.execDML();
            // Moving average kept here as the costing would: a purchase of 10 every third
            // row, sales of 4 between them, so the stock never falls below zero.
            double count = 100, price = 5, amount = 500;
            const CString zero = AmountText(0);
            row.bindAll(1, CString(u"期初"), CString(u"1970-01-01"), CString(), 0, p, name, code,
                        zero, zero, zero, zero, zero, zero, zero, zero, AmountText(count),
                        AmountText(price), AmountText(amount), 1, CString(u"1970-01-01"),
                        CString(u"1970-01-01"));
            row.execDML();
            for (int j = 1; j < kRowsPerProduct; ++j) {
                const bool purchase = j % 3 == 1;
                // Row j falls on a date of 2024 to 2026.
                const CString date = DayText(j, 2024);
                const double quantity = purchase ? 10 : 4;
                const double unitPrice = purchase ? 5 + j % 7 : 12;
                const double outPrice = price;
                const double outAmount = purchase ? 0 : quantity * price;
                if (purchase) {
                    count += quantity;
                    amount += quantity * unitPrice;
                    price = amount / count;
                } else {
                    count -= quantity;
                    amount -= outAmount;
                }
                const CString q = AmountText(quantity);
                const CString value = AmountText(quantity * unitPrice);
                row.bindAll(2 * j + 1, CString(purchase ? u"进货" : u"出货"), date,
                            Text(u"B%07d", ++itemID), itemID, p, name, code, purchase ? q : zero,
                            purchase ? AmountText(unitPrice) : zero, purchase ? value : zero,
                            purchase ? zero : q, purchase ? zero : AmountText(unitPrice),
                            purchase ? zero : value, AmountText(outPrice), AmountText(outAmount),
                            AmountText(count), AmountText(price), AmountText(amount), 0, date,
                            date);
                row.execDML();
            }
        }
        db.execDML(u"commit transaction;");
        db.execDML(u"analyze");
    }

    CppSQLite3DB& db() { return m_accountSet.db; }

private:
    BenchAccountSet m_accountSet;
};

// The shop and a page context on the same file, built once per run.
CPageContext& Context() {
    static Shop shop;
    static std::unique_ptr<CPageContext> context;
    if (!context) {
        context = std::make_unique<CPageContext>();
        context->m_db.open(CString(std::getenv("LUMARO_HOME")) + u"/data.lmr");
        context->m_bIsAdmin = 1;
        context->m_bProdCode = TRUE;
    }
    return *context;
}

void SetPeriod(QDateEdit* from, QDateEdit* to) {
    from->setDate(QDate(2025, 1, 1));
    to->setDate(QDate(2025, 6, 30));
}

void BM_PageStockRptList(benchmark::State& state) {
    EnsureApplication();
    CPageContext& context = Context();
    CStockRptDlg page(context, nullptr, nullptr);
    page.OnInitDialog();
    page.resize(1200, 800);
    SetPeriod(page.m_dtpFrom, page.m_dtpTo);
    for (auto _ : state) {
        page.OnStatistics();
    }
    state.counters["rows"] = static_cast<double>(page.m_nRowsNeeded - 1);
}

void BM_PageStockRptChart(benchmark::State& state) {
    EnsureApplication();
    CPageContext& context = Context();
    CStockRptDlg page(context, nullptr, nullptr);
    page.OnInitDialog();
    page.resize(1200, 800);
    SetPeriod(page.m_dtpFrom, page.m_dtpTo);
    page.OnStatistics();
    for (auto _ : state) {
        page.OnChartMode();
    }
    state.counters["rows"] = static_cast<double>(page.m_nChartRows);
}

void BM_PageStockLedgerOneProduct(benchmark::State& state) {
    EnsureApplication();
    CPageContext& context = Context();
    CStockLedgerDlg page(context, nullptr);
    page.OnInitDialog();
    page.resize(1200, 800);
    for (auto _ : state) {
        page.LoadLedger(500, kFrom, kTo, u"全部类别", u"", 0, 0);
    }
    state.counters["rows"] = static_cast<double>(page.m_nDataRows - 1);
}

// The same rows as plain SQLite reads them: the period sums per product, and the chart's
// ranking of closing values; one product's period rows.
void BM_PlainPeriodSums(benchmark::State& state) {
    CPageContext& context = Context();
    long rows = 0;
    for (auto _ : state) {
        rows = Walk(context.m_db.execQuery(
            u"select ProductID, sum(InCount), sum(InAmount), sum(OutCount), sum(OutAmount) "
            u"from Stocks where BillDate>=? and BillDate<=? group by ProductID",
            CString(kFrom), CString(kTo)));
    }
    state.counters["rows"] = static_cast<double>(rows);
}

void BM_PlainProductRows(benchmark::State& state) {
    CPageContext& context = Context();
    long rows = 0;
    for (auto _ : state) {
        rows = Walk(context.m_db.execQuery(u"select * from Stocks where ProductID=? and "
                                           u"BillDate>=? and BillDate<=? order by SortID",
                                           500, CString(kFrom), CString(kTo)));
    }
    state.counters["rows"] = static_cast<double>(rows);
}

const bool kRegistered = [] {
    const std::pair<const char*, void (*)(benchmark::State&)> benchmarks[] = {
        {"PlainPeriodSums", BM_PlainPeriodSums},
        {"PageStockRptList", BM_PageStockRptList},
        {"PageStockRptChart", BM_PageStockRptChart},
        {"PlainProductRows", BM_PlainProductRows},
        {"PageStockLedgerOneProduct", BM_PageStockLedgerOneProduct},
    };
    for (const auto& [name, run] : benchmarks) {
        benchmark::RegisterBenchmark(name, run)->Unit(benchmark::kMillisecond)->Iterations(3);
    }
    return true;
}();

} // namespace
