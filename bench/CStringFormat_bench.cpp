/*
 * Times CString::Format on three patterns, each writing into one CString reused by every pass.
 */
#include "CString.h"

#include <benchmark/benchmark.h>

// Money amounts are written with "%.08lf" on every posting; texts are joined with "%s%d".

static void BM_FormatMoney(benchmark::State& state) {
    CString out;
    double amount = 1234.5678;
    for (auto _ : state) {
        out.Format(u"%.08lf", amount);
        benchmark::DoNotOptimize(out.GetString());
        // Changes the digits from pass to pass: 1234.56780000, then 1234.57780000.
        amount += 0.01;
    }
}
BENCHMARK(BM_FormatMoney);

static void BM_FormatTextAndNumber(benchmark::State& state) {
    const CString prefix(u"销售单XSD");
    CString out;
    int number = 1;
    for (auto _ : state) {
        out.Format(u"%s%d", prefix, number);
        benchmark::DoNotOptimize(out.GetString());
        ++number;
    }
}
BENCHMARK(BM_FormatTextAndNumber);

static void BM_FormatDate(benchmark::State& state) {
    CString out;
    for (auto _ : state) {
        // Month and day are padded to two digits, giving 2012-03-05.
        out.Format(u"%d-%02d-%02d", 2012, 3, 5);
        benchmark::DoNotOptimize(out.GetString());
    }
}
BENCHMARK(BM_FormatDate);
