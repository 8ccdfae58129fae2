// The product page's keyword ordering over 10,000 read rows (goal: under 100 ms), with a
// keyword found in names, one found only in search codes and one found nowhere.

#include "BenchSupport.h"
#include "ProductRowOrder.h"

#include <vector>

namespace {

constexpr int kRows = 10000;

std::vector<ProductRow> ReadRows() {
    std::vector<ProductRow> rows(kRows);
    for (int i = 0; i < kRows; ++i) {
        // Names of varied length, the keyword at varied places, in reverse of the result.
        rows[i][ProductRow::ProductName] = Text(u"货品%d", (kRows - i) * 7919 % 100000);
        rows[i][ProductRow::SearchCode] = Text(u"HP%06d", i * 31 % kRows);
        rows[i][ProductRow::ProductCode] = Text(u"P%06d", i);
        rows[i][ProductRow::Remark] = Text(u"备注%d", i);
    }
    return rows;
}

void BM_SortProductRowsByKeyword(benchmark::State& state) {
    static const char16_t* const keywords[] = {u"12", u"hp00", u"zzz"};
    const std::vector<ProductRow> read = ReadRows();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<ProductRow> rows = read;
        state.ResumeTiming();
        SortProductRowsByKeyword(rows.data(), kRows, keywords[state.range(0)]);
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_SortProductRowsByKeyword)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace
