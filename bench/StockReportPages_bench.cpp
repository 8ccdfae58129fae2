// The stock pages as the user opens them over the costed ledger of the stock reports
// benchmark (1,000 products x 1,000 rows, 1,000,000 rows): the report's statistics run with
// its grid, the report in chart mode, and one product's ledger with its grid, each beside a
// plain aggregate of the same rows. Goal: each page within 3x its aggregate. The plain reads
// have names of their own, so that a run with the reports benchmark pairs each page with the
// read of its own run.

#include "BenchApplication.h"
#include "BenchSupport.h"
#include "CppSQLite3.h"
#include "PageContext.h"
#include "ServiceSupport.h"
#include "StockLedgerDlg.h"
#include "StockRptDlg.h"
#include "StockShop.h"

#include <QApplication>
#include <QDateEdit>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <utility>

namespace {

// The shop and a page context on the same file, built once per run.
CPageContext& Context() {
    static std::unique_ptr<CPageContext> context;
    if (!context) {
        TheShop();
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
    BenchApplication();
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
    BenchApplication();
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
    BenchApplication();
    CPageContext& context = Context();
    CStockLedgerDlg page(context, nullptr);
    page.OnInitDialog();
    page.resize(1200, 800);
    for (auto _ : state) {
        page.LoadLedger(500, kFrom, kTo, u"全部类别", u"", 0, 0);
    }
    state.counters["rows"] = static_cast<double>(page.m_nDataRows - 1);
}

// The same rows as plain SQLite reads them. The period sums per product alone, and with each
// product's opening row (its row of the greatest SortID before the period, found in one pass
// over the ProductID index), which the report shows as 期初结存 and adds into the closing figures;
// chart mode reads that summary once for its grid and its chart, ranked by closing amount.
// One product's period rows alone, and with what the ledger shows besides: its opening row
// and the range of product IDs that decides its two step buttons.
void BM_PlainPageSummary(benchmark::State& state) {
    CPageContext& context = Context();
    long rows = 0;
    for (auto _ : state) {
        rows = Walk(context.m_db.execQuery(kPlainSummary, CString(kFrom), CString(kTo)));
    }
    state.counters["rows"] = static_cast<double>(rows);
}

// The chart's rows, ranked by closing amount, read once.
void BM_PlainPageSummaryRanked(benchmark::State& state) {
    CPageContext& context = Context();
    const CString ranked = CString(kPlainSummary) + u" order by ClosingAmount desc";
    long rows = 0;
    for (auto _ : state) {
        rows = Walk(context.m_db.execQuery(ranked, CString(kFrom), CString(kTo)));
    }
    state.counters["rows"] = static_cast<double>(rows);
}

void BM_PlainPagePeriodSums(benchmark::State& state) {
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

void BM_PlainPageProductRows(benchmark::State& state) {
    CPageContext& context = Context();
    long rows = 0;
    for (auto _ : state) {
        rows = Walk(context.m_db.execQuery(u"select * from Stocks where ProductID=? and "
                                           u"BillDate>=? and BillDate<=? order by SortID",
                                           500, CString(kFrom), CString(kTo)));
    }
    state.counters["rows"] = static_cast<double>(rows);
}

void BM_PlainPageProductLedger(benchmark::State& state) {
    CPageContext& context = Context();
    long rows = 0;
    for (auto _ : state) {
        rows = Walk(context.m_db.execQuery(u"select * from Stocks where StockID=(select StockID "
                                           u"from (select StockID, max(SortID) from Stocks "
                                           u"where ProductID=? and BillDate<?))",
                                           500, CString(kFrom)));
        rows += Walk(context.m_db.execQuery(u"select * from Stocks where ProductID=? and "
                                            u"BillDate>=? and BillDate<=? order by SortID",
                                            500, CString(kFrom), CString(kTo)));
        benchmark::DoNotOptimize(Walk(context.m_db.execQuery(
            u"select max(ProductID), min(ProductID) from Products where IsDisable=0 and "
            u"IsLocal=1")));
    }
    state.counters["rows"] = static_cast<double>(rows);
}

const bool kRegistered = [] {
    // Each runs for as long as the library finds it needs (a slow report a few times, the
    // ledger a few hundred), so that one slow run does not decide a time.
    const std::pair<const char*, void (*)(benchmark::State&)> benchmarks[] = {
        {"PlainPagePeriodSums", BM_PlainPagePeriodSums},
        {"PlainPageSummary", BM_PlainPageSummary},
        {"PageStockRptList", BM_PageStockRptList},
        {"PlainPageSummaryRanked", BM_PlainPageSummaryRanked},
        {"PageStockRptChart", BM_PageStockRptChart},
        {"PlainPageProductRows", BM_PlainPageProductRows},
        {"PlainPageProductLedger", BM_PlainPageProductLedger},
        {"PageStockLedgerOneProduct", BM_PageStockLedgerOneProduct},
    };
    for (const auto& [name, run] : benchmarks) {
        benchmark::RegisterBenchmark(name, run)->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
