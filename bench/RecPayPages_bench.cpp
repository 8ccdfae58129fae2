// The receivables pages as the user opens them, over the shop of RecPayReports_bench.cpp
// (drawn the same way: 600,000 sales and 200,000 purchase bills, 200,000 receipts and
// payments): the report's statistics run with its grid, and one customer's ledger with its
// grid, each beside a plain aggregate of the same rows. Goal: each page within 3x.

#include "BenchApplication.h"
#include "BenchSupport.h"
#include "PageContext.h"
#include "RecItemDlg.h"
#include "RecPayBLL.h"
#include "RecPayPlain.h"
#include "RecPayShop.h"
#include "RecRptDlg.h"
#include "ServiceSupport.h"

#include <QApplication>
#include <QDateEdit>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The page context on the shop's file.
CPageContext& Context() {
    static std::unique_ptr<CPageContext> context;
    if (!context) {
        TheShop();
        context = std::make_unique<CPageContext>();
        context->m_db.open(CString(std::getenv("LUMARO_HOME")) + u"/data.lmr");
        context->m_bIsAdmin = 1;
    }
    return *context;
}

void BM_PageRecRpt(benchmark::State& state) {
    BenchApplication();
    CPageContext& context = Context();
    CRecItemDlg ledger(context, nullptr);
    ledger.OnInitDialog();
    CRecRptDlg page(context, &ledger, nullptr);
    page.OnInitDialog();
    page.resize(1200, 800);
    page.m_dtpFrom->setDate(QDate(2024, 1, 1));
    page.m_dtpTo->setDate(QDate(2024, 12, 31));
    for (auto _ : state) {
        page.RunStatistics();
    }
    state.counters["rows"] = static_cast<double>(page.m_arrCompanyID.size());
}

void BM_PlainRecRpt(benchmark::State& state) {
    CppSQLite3DB& db = Context().m_db;
    long rows = 0;
    for (auto _ : state) {
        rows = Walk(db.execQuery(recpay_plain::kPerCustomer, kFrom, kTo, CString(u"收入")));
    }
    state.counters["rows"] = static_cast<double>(rows);
}

void BM_PageRecLedger(benchmark::State& state) {
    BenchApplication();
    CPageContext& context = Context();
    CRecItemDlg ledger(context, nullptr);
    ledger.OnInitDialog();
    ledger.resize(1200, 800);
    for (auto _ : state) {
        ledger.LoadLedger(kFrom, kTo, u"客户00042", u"客户00042", u"0");
    }
    state.counters["rows"] = static_cast<double>(ledger.m_nLastRow - 2);
}

void BM_PlainRecLedger(benchmark::State& state) {
    CppSQLite3DB& db = Context().m_db;
    long count = 0;
    for (auto _ : state) {
        count = recpay_plain::Ledger(db, u"客户00042", kFrom, kTo);
    }
    state.counters["rows"] = static_cast<double>(count);
}

const bool kRegistered = [] {
    const std::pair<const char*, void (*)(benchmark::State&)> benchmarks[] = {
        {"PlainRecRpt", BM_PlainRecRpt},
        {"PageRecRpt", BM_PageRecRpt},
        {"PlainRecLedger", BM_PlainRecLedger},
        {"PageRecLedger", BM_PageRecLedger},
    };
    for (const auto& [name, run] : benchmarks) {
        benchmark::RegisterBenchmark(name, run)->Unit(benchmark::kMillisecond)->Iterations(3);
    }
    return true;
}();

} // namespace
