// The product quick-pick refilled from a quick-search cache of 100,000 products, once per
// keystroke of a name being typed (goal: under 30 ms a keystroke), beside the plain filter of
// the same cached lines in memory for the same texts (goal: at most 3x), and, for scale, a
// plain query of the same products.

#include "BenchApplication.h"
#include "BenchSupport.h"
#include "PageContext.h"
#include "ProdListCache.h"
#include "ProdSelectDlg.h"

#include <QApplication>
#include <QLineEdit>

#include <atomic>
#include <vector>

namespace {

constexpr int kProducts = 100000;

// The main window's part the quick-pick reaches: the cache over a large account set.
class CacheContext : public CPageContext {
public:
    CacheContext() : m_cache(m_bBusy) {
        CppSQLite3DB& db = m_accountSet.db;
        db.execDML(u"begin transaction;");
        CppSQLite3Statement row = db.compileStatement(
            u"insert into Products (SearchCode, ProductName, ProductCode, TypeName, IsLocal, "
            u"IsDisable) values (?, ?, ?, ?, 1, 0)");
        for (int i = 0; i < kProducts; ++i) {
            row.bindAll(Text(u"hp%06d", i), Text(u"货品%06d", i), Text(u"P%06d", i),
                        Text(u"类别%02d", i % 40));
            row.execDML();
        }
        db.execDML(u"commit transaction;");
        m_cache.ReloadProdListCache(db, 0);
    }

    void SearchProdListCache(CString text, int limit, CStringArray& result,
                             CString category) override {
        m_cache.SearchProdListCache(m_accountSet.db, text, limit, result, category);
    }
    CppSQLite3DB& Db() { return m_accountSet.db; }
    CStringArray CachedLines() const { return m_cache.LocalList(); }

private:
    BenchAccountSet m_accountSet;
    CProdListCache m_cache;
};

CacheContext& Context() {
    static CacheContext context;
    return context;
}

// The texts of one name typed key by key: a few letters match everywhere (the list stops
// at 1000 rows), the last ones a single product.
const char16_t* const kTyped[] = {u"h", u"hp", u"hp0", u"hp09", u"hp099", u"hp0999", u"hp09999"};

void BM_QuickPickRefillPerKeystroke(benchmark::State& state) {
    BenchApplication();
    CacheContext& context = Context();
    QWidget host;
    auto* edit = new QLineEdit(&host);
    host.resize(400, 80);
    host.show();
    CProdSelectDlg pick(&host);
    int rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (const char16_t* text : kTyped) {
            pick.ShowForEdit(text, edit, &context, CString(), FALSE);
            rows += pick.m_nItemCount;
        }
    }
    state.counters["keystrokes"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * std::size(kTyped),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // The rows listed over the keystrokes of one name.
    state.counters["rows"] = rows;
}
BENCHMARK(BM_QuickPickRefillPerKeystroke)->Unit(benchmark::kMillisecond);

// The same rows by a plain query a keystroke: the own products whose search code holds the
// text, as many as the pick lists.
void BM_PlainProductSearchPerKeystroke(benchmark::State& state) {
    CacheContext& context = Context();
    int rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (const char16_t* text : kTyped) {
            CppSQLite3Query query = context.Db().execQuery(
                u"select SearchCode, ProductName, ProductCode, TypeName from Products where "
                u"IsLocal=1 and IsDisable=0 and SearchCode like ? order by SearchCode limit ?",
                u"%" + CString(text) + u"%", static_cast<int>(CProdSelectDlg::kMaxRows));
            for (; !query.eof(); query.nextRow()) {
                for (int field = 0; field < 4; ++field) {
                    benchmark::DoNotOptimize(CString(query.getStringField(field)));
                }
                ++rows;
            }
        }
    }
    state.counters["keystrokes"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * std::size(kTyped),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["rows"] = rows;
}
BENCHMARK(BM_PlainProductSearchPerKeystroke)->Unit(benchmark::kMillisecond);

// The same keystrokes over the cache's own lines, lowered once beforehand: each keystroke
// lowers its text and keeps, in list order, up to as many lines holding it as the pick lists.
void BM_PlainCacheFilterPerKeystroke(benchmark::State& state) {
    CacheContext& context = Context();
    const CStringArray lines = context.CachedLines();
    std::vector<CString> lowered;
    for (const CString& line : lines) {
        CString lower = line;
        lower.MakeLower();
        lowered.push_back(lower);
    }
    int rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (const char16_t* typed : kTyped) {
            CString text = typed;
            text.MakeLower();
            CStringArray found;
            for (size_t i = 0; i < lowered.size() && found.GetSize() < CProdSelectDlg::kMaxRows;
                 ++i) {
                if (lowered[i].Find(text) >= 0) {
                    found.Add(lines[static_cast<int>(i)]);
                }
            }
            benchmark::DoNotOptimize(found);
            rows += found.GetSize();
        }
    }
    state.counters["keystrokes"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * std::size(kTyped),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["rows"] = rows;
}
BENCHMARK(BM_PlainCacheFilterPerKeystroke)->Unit(benchmark::kMillisecond);

} // namespace
