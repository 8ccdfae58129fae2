// The price look-up over 100,000 products: a search that fills its first page and pages on
// (goal: at most 3x the plain finder query), beside the plain finder query that reads the
// same two pages of rows and fields without the page.

#include "BenchApplication.h"
#include "BenchSupport.h"
#include "PageContext.h"
#include "PriceQueryDlg.h"
#include "ProductsBLL.h"
#include "SQLiteTransaction.h"
#include "SkinBtn.h"

#include <QApplication>

#include <memory>

namespace {

constexpr int kProducts = 100000;
constexpr int kPageHeight = 98 + 24 * 9;        // nine rows a page
constexpr const char16_t* kKeyword = u"货品01"; // 10,000 of them

// Own products with a stock row each, by direct inserts in one transaction.
void InsertProducts(CppSQLite3DB& db) {
    CSQLiteTransaction transaction(db);
    CppSQLite3Statement insert = db.compileStatement(
        u"insert into Products (ServerID, ProductName, ProductCode, SearchCode, UnitID, "
        u"UnitName, TypeID, TypeName, IsLocal, IsDisable, IsDelete, CurStock, SecUnitName, "
        u"Coefficient, Price, OutPrice, InPrice, WholesalePrice, InitStock) values (0, ?, ?, ?, "
        u"6, '个', 2, '其他类别', 1, 0, 0, ?, '', 0, ?, ?, ?, ?, 0)");
    CppSQLite3Statement stock = db.compileStatement(
        u"insert into ProductStock (ProductID, ProductName, WarehouseID, WarehouseName, UnitID, "
        u"UnitName, CurStock, HighLimit, LowLimit) values (?, ?, 1, '默认仓库', 6, '个', ?, 100, "
        u"2)");
    for (int i = 0; i < kProducts; ++i) {
        insert.bindAll(Text(u"货品%06d", i), Text(u"P%06d", i), Text(u"HP%06d", i),
                       static_cast<double>(i % 300), 5.5, 5.5, 3.25, 4.75);
        insert.execDML();
        insert.reset();
        stock.bindAll(static_cast<long long>(db.lastRowId()), Text(u"货品%06d", i),
                      static_cast<double>(i % 300));
        stock.execDML();
        stock.reset();
    }
    transaction.commit();
}

CPageContext& Context() {
    static BenchAccountSet shop;
    static std::unique_ptr<CPageContext> context;
    if (!context) {
        InsertProducts(shop.db);
        context = std::make_unique<CPageContext>();
        context->m_db.open(CString(std::getenv("LUMARO_HOME")) + u"/data.lmr");
        context->m_bIsAdmin = 1;
    }
    return *context;
}

// As the main window's 查价格 runs it, then the second page by its button.
void BM_PriceQuerySearch(benchmark::State& state) {
    BenchApplication();
    CPageContext& context = Context();
    CPriceQueryDlg page(context, u"报价", nullptr);
    page.OnInitDialog();
    page.resize(1000, kPageHeight);
    page.show();
    QCoreApplication::processEvents();
    long total = 0;
    for (auto _ : state) {
        page.setProperty("m_strSearch", QString::fromStdU16String(kKeyword));
        page.OnButtonSearch();
        page.m_btnPages[1]->click();
        total = page.TotalCount();
        benchmark::DoNotOptimize(page.Rows().data());
    }
    state.counters["rows"] = static_cast<double>(total);
    state.counters["pageRows"] = static_cast<double>(page.Rows().size());
}

// The finder query of the same two pages, each row's fields and stock limits read.
void BM_PriceQueryPlainFinder(benchmark::State& state) {
    BenchApplication();
    CPageContext& context = Context();
    CProductsBLL products;
    long total = 0;
    for (auto _ : state) {
        for (long wanted = 1; wanted <= 2; ++wanted) {
            long page = wanted;
            long pages = 1;
            CppSQLite3Query query = products.GetProductByPage(context.m_db, kKeyword, 9, total,
                                                              page, pages, true, false);
            for (; !query.eof(); query.nextRow()) {
                for (const char16_t* field : {u"ProductName", u"UnitName", u"ProductCode",
                                              u"SecUnitName", u"Coefficient", u"SearchCode"}) {
                    benchmark::DoNotOptimize(CString(query.getStringField(field)));
                }
                for (const char16_t* field :
                     {u"CurStock", u"InPrice", u"WholesalePrice", u"Price"}) {
                    benchmark::DoNotOptimize(query.getFloatField(field));
                }
                CppSQLite3Query stock =
                    products.GetStockProducts(context.m_db, query.getIntField(u"ProductID"));
                if (!stock.eof()) {
                    benchmark::DoNotOptimize(stock.getFloatField(u"HighLimit"));
                    benchmark::DoNotOptimize(stock.getFloatField(u"LowLimit"));
                }
            }
        }
    }
    state.counters["rows"] = static_cast<double>(total);
}

const bool kRegistered = [] {
    const std::pair<const char*, void (*)(benchmark::State&)> benchmarks[] = {
        {"PriceQueryPlainFinder", BM_PriceQueryPlainFinder},
        {"PriceQuerySearch", BM_PriceQuerySearch},
    };
    for (const auto& [name, run] : benchmarks) {
        benchmark::RegisterBenchmark(name, run)->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
