// The main window's product quick-search cache over 100,000 products: one search of the
// cache (goal: under 20 ms), and a full load of the cache beside a raw select of the same
// rows.

#include "BenchSupport.h"
#include "ProdListCache.h"

#include <atomic>

namespace {

constexpr int kProducts = 100000;

class LargeCatalogue {
public:
    LargeCatalogue() {
        CppSQLite3DB& db = m_accountSet.db;
        db.execDML(u"begin transaction;");
        CppSQLite3Statement row = db.compileStatement(
            u"insert into Products (SearchCode, ProductName, ProductCode, TypeName, IsLocal, "
            u"IsDisable) values (?, ?, ?, ?, ?, 0)");
        for (int i = 0; i < kProducts; ++i) {
            // Nine in ten are own products; the rest come from the catalogue.
            row.bindAll(Text(u"HP%06d", i), Text(u"货品%06d", i), Text(u"P%06d", i),
                        Text(u"类别%02d", i % 40), i % 10 == 0 ? 0 : 1);
            row.execDML();
        }
        db.execDML(u"commit transaction;");
    }

    CppSQLite3DB& Db() { return m_accountSet.db; }

private:
    BenchAccountSet m_accountSet;
};

LargeCatalogue& Catalogue() {
    static LargeCatalogue catalogue;
    return catalogue;
}

// Every own line searched (a text found nowhere walks the whole list), a text found in
// the last lines, a Chinese text found everywhere (stops at the limit and orders), and
// a category filter.
void BM_SearchProdListCache(benchmark::State& state) {
    static const char16_t* const texts[] = {u"zzz", u"hp0999", u"品", u"hp"};
    const char16_t* text = texts[state.range(0)];
    const CString category = state.range(1) == 0 ? CString(u"全部类别") : CString(u"类别07");
    std::atomic<bool> busy{false};
    CProdListCache cache(busy);
    cache.ReloadProdListCache(Catalogue().Db(), 0);
    CStringArray result;
    for (auto _ : state) {
        cache.SearchProdListCache(Catalogue().Db(), text, 1000, result, category);
        benchmark::DoNotOptimize(result.GetSize());
    }
    state.counters["lines"] = static_cast<double>(result.GetSize());
}
BENCHMARK(BM_SearchProdListCache)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void BM_LoadProdListCache(benchmark::State& state) {
    std::atomic<bool> busy{false};
    CProdListCache cache(busy);
    for (auto _ : state) {
        cache.ReloadProdListCache(Catalogue().Db(), 0);
    }
    state.counters["own"] = static_cast<double>(cache.LocalList().GetSize());
    // Own and catalogue lines: the rows read.
    state.counters["rows"] =
        static_cast<double>(cache.LocalList().GetSize() + cache.NetList().GetSize());
}
BENCHMARK(BM_LoadProdListCache)->Unit(benchmark::kMillisecond);

void BM_RawSelectOfTheCacheRows(benchmark::State& state) {
    long rows = 0;
    for (auto _ : state) {
        rows = Walk(Catalogue().Db().execQuery(
            u"select SearchCode, ProductName, TypeName, IsLocal from Products where "
            u"IsDisable=0 order by SearchCode"));
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_RawSelectOfTheCacheRows)->Unit(benchmark::kMillisecond);

} // namespace
