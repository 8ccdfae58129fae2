// Receivables reports over a shop of 1,000,000 bill and journal rows, each beside a plain
// query that reads the rows it shows once (RecPayPlain.h).

#include "BenchSupport.h"
#include "RecPayBLL.h"
#include "RecPayPlain.h"
#include "RecPayShop.h"
#include "ServiceSupport.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

void BM_RecLists(benchmark::State& state) {
    // The first call to TheShop() fills the shop, which happens here, ahead of the timed loop.
    CppSQLite3DB& db = TheShop().db();
    CRecPayBLL recPay;
    long rows = 0;
    for (auto _ : state) {
        long count = 0;
        CString error;
        // SQLite produces rows as they are stepped, so the result is walked for the cost of
        // reading its rows to be timed.
        rows = Walk(recPay.GetRecLists(db, kFrom, kTo, u"", u"", count, error));
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_RecLists)->Unit(benchmark::kMillisecond);

void BM_RecListsPlainAggregate(benchmark::State& state) {
    CppSQLite3DB& db = TheShop().db();
    long rows = 0;
    for (auto _ : state) {
        rows = Walk(db.execQuery(recpay_plain::kPerCustomer, kFrom, kTo, CString(u"收入")));
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_RecListsPlainAggregate)->Unit(benchmark::kMillisecond);

void BM_RecLedger(benchmark::State& state) {
    CppSQLite3DB& db = TheShop().db();
    CRecPayBLL recPay;
    long rows = 0;
    for (auto _ : state) {
        CString error;
        long count = 0;
        // The header and the period's rows are two reads. Both are timed, as the plain side also
        // reads an opening first, but only the period's rows are counted.
        benchmark::DoNotOptimize(
            Walk(recPay.GetRecItemHeader(db, kFrom, u"客户00042", u"客户00042", error)));
        rows = Walk(recPay.GetRecItem(db, kFrom, kTo, u"客户00042", u"客户00042", count, error));
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_RecLedger)->Unit(benchmark::kMillisecond);

// The customer's name looked up, its opening sum and its period's rows in order.
void BM_RecLedgerPlainAggregate(benchmark::State& state) {
    CppSQLite3DB& db = TheShop().db();
    long rows = 0;
    for (auto _ : state) {
        rows = recpay_plain::Ledger(db, u"客户00042", kFrom, kTo);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_RecLedgerPlainAggregate)->Unit(benchmark::kMillisecond);

void BM_RecRanking(benchmark::State& state) {
    CppSQLite3DB& db = TheShop().db();
    CRecPayBLL recPay;
    for (auto _ : state) {
        // Room for the ten pairs requested below; raise both numbers together.
        CString pairs[10][2];
        CString error;
        benchmark::DoNotOptimize(
            recPay.GetRecChartData(db, 10, kFrom, kTo, u"", u"", pairs, error));
    }
}
BENCHMARK(BM_RecRanking)->Unit(benchmark::kMillisecond);

// The ten largest closing balances of the customers.
void BM_RecRankingPlainAggregate(benchmark::State& state) {
    CppSQLite3DB& db = TheShop().db();
    for (auto _ : state) {
        // Opening is the kept balance less every row from kFrom on, and Moved adds back those up
        // to kTo. With 500 kept, 120 moved in the period and 30 after it, Opening is 500 - 150 =
        // 350 and the closing balance 350 + 120 = 470. Balances of zero or less drop out before
        // the limit, so fewer than ten rows can come back.
        benchmark::DoNotOptimize(
            Walk(db.execQuery(u"select * from (" + recpay_plain::kPerCustomer +
                                  u") where Opening+Moved>0 order by Opening+Moved desc limit 10",
                              kFrom, kTo, CString(u"收入"))));
    }
}
BENCHMARK(BM_RecRankingPlainAggregate)->Unit(benchmark::kMillisecond);

} // namespace
