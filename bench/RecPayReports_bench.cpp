// Receivables reports over a shop of 1,000,000 bill and journal rows, each beside a plain
// aggregate query that reads the same rows once.

#include "BenchSupport.h"
#include "RecPayBLL.h"
#include "RecPayShop.h"
#include "ServiceSupport.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// Every receivable row once, summed per partner name (every row lies before the end date).
const CString kPlainPerName =
    u"select CompanyName, sum(Amount) as Amount from (select CompanyName, OweAmount as Amount "
    u"from SaleBills union all select CompanyName, -OweAmount from PurBills union all select "
    u"CompanyName, -InAmount from Account where ProjectType=2 and AccountType=?) group by "
    u"CompanyName";

void BM_RecLists(benchmark::State& state) {
    CppSQLite3DB& db = TheShop().db();
    CRecPayBLL recPay;
    for (auto _ : state) {
        long count = 0;
        CString error;
        benchmark::DoNotOptimize(Walk(recPay.GetRecLists(db, kFrom, kTo, u"", u"", count, error)));
    }
}
BENCHMARK(BM_RecLists)->Unit(benchmark::kMillisecond);

void BM_RecListsPlainAggregate(benchmark::State& state) {
    CppSQLite3DB& db = TheShop().db();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Walk(db.execQuery(kPlainPerName, CString(u"收入"))));
    }
}
BENCHMARK(BM_RecListsPlainAggregate)->Unit(benchmark::kMillisecond);

void BM_RecLedger(benchmark::State& state) {
    CppSQLite3DB& db = TheShop().db();
    CRecPayBLL recPay;
    for (auto _ : state) {
        CString error;
        long count = 0;
        benchmark::DoNotOptimize(
            Walk(recPay.GetRecItemHeader(db, kFrom, u"客户00042", u"客户00042", error)));
        benchmark::DoNotOptimize(
            Walk(recPay.GetRecItem(db, kFrom, kTo, u"客户00042", u"客户00042", count, error)));
    }
}
BENCHMARK(BM_RecLedger)->Unit(benchmark::kMillisecond);

void BM_RecLedgerPlainAggregate(benchmark::State& state) {
    CppSQLite3DB& db = TheShop().db();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Walk(db.execQuery(
            u"select count(*), sum(Amount) from (select OweAmount as Amount from SaleBills where "
            u"CompanyName=?1 union all select -OweAmount from PurBills where CompanyName=?1 "
            u"union all select -InAmount from Account where ProjectType=2 and CompanyName=?1)",
            CString(u"客户00042"))));
    }
}
BENCHMARK(BM_RecLedgerPlainAggregate)->Unit(benchmark::kMillisecond);

void BM_RecRanking(benchmark::State& state) {
    CppSQLite3DB& db = TheShop().db();
    CRecPayBLL recPay;
    for (auto _ : state) {
        CString pairs[10][2];
        CString error;
        benchmark::DoNotOptimize(
            recPay.GetRecChartData(db, 10, kFrom, kTo, u"", u"", pairs, error));
    }
}
BENCHMARK(BM_RecRanking)->Unit(benchmark::kMillisecond);

void BM_RecRankingPlainAggregate(benchmark::State& state) {
    CppSQLite3DB& db = TheShop().db();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Walk(db.execQuery(
            u"select * from (" + kPlainPerName + u") where Amount>0 order by Amount desc limit 10",
            CString(u"收入"))));
    }
}
BENCHMARK(BM_RecRankingPlainAggregate)->Unit(benchmark::kMillisecond);

} // namespace
