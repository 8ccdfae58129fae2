// The product page's list with 10,000 products and a search text (query, relevance order,
// grid fill; goal: under 100 ms), beside the plain query that reads the same rows and fields
// without ordering them or filling a grid.

#include "BenchApplication.h"
#include "BenchPageContext.h"
#include "BenchSupport.h"
#include "PageContext.h"
#include "ProductDlg.h"
#include "ProductsBLL.h"
#include "SQLiteTransaction.h"
#include "SkinEdit.h"
#include "SpreadGrid.h"

#include <QApplication>

#include <vector>

namespace {

constexpr int kProducts = 10000;
// Found in about one name in twenty, at different places, and in search codes.
const char16_t* const kKeyword = u"12";

// Own, enabled products of the default category, by direct inserts in one transaction.
void InsertProducts(CppSQLite3DB& db) {
    CSQLiteTransaction transaction(db);
    CppSQLite3Statement insert = db.compileStatement(
        u"insert into Products (ProductCode, ProductName, SearchCode, TypeName, UnitName, "
        u"CurStock, InitStock, InPrice, WholesalePrice, Price, Remark, IsLocal, IsDisable) "
        u"values (?, ?, ?, '其他类别', '个', ?, 0, 1.5, 2.5, 3.5, '', 1, 0)");
    for (int i = 0; i < kProducts; ++i) {
        insert.bindAll(Text(u"P%05d", i), Text(u"货品%05d号", (i * 7919) % kProducts),
                       Text(u"HP%05d", i), static_cast<double>(i % 50));
        insert.execDML();
        insert.reset();
    }
    transaction.commit();
}

// The search as the user runs it: the text in the box, then 查找.
void BM_ProductPageKeyword(benchmark::State& state) {
    BenchApplication();
    BenchAccountSet set;
    InsertProducts(set.db);
    BenchPageContext context;
    CProductDlg page(context, u"货品库存", nullptr);
    page.resize(1000, 600);
    page.OnInitDialog();
    page.m_editSearch->setText(QString::fromStdU16String(kKeyword));
    for (auto _ : state) {
        page.OnSearch();
    }
    state.counters["rows"] = page.m_nNextRow - 1;
}
BENCHMARK(BM_ProductPageKeyword)->Unit(benchmark::kMillisecond);

// The same rows and fields read by a plain query of the products that hold the keyword.
void BM_ProductPlainQuery(benchmark::State& state) {
    BenchAccountSet set;
    InsertProducts(set.db);
    long rows = 0;
    const CString pattern = u"%" + CString(kKeyword) + u"%";
    for (auto _ : state) {
        CppSQLite3Query query = set.db.execQuery(
            u"select ProductCode, ProductName, SearchCode, TypeName, UnitName, ProductID, "
            u"SecUnitName, Coefficient, Remark, CurStock, InPrice, WholesalePrice, Price, "
            u"InitStock from Products where IsDisable=0 and IsLocal=1 and (ProductName like ?1 "
            u"or ProductCode like ?1 or SearchCode like ?1) order by SearchCode, TypeName",
            pattern);
        rows = 0;
        for (; !query.eof(); query.nextRow()) {
            for (int field = 0; field < 9; ++field) {
                benchmark::DoNotOptimize(CString(query.getStringField(field)));
            }
            for (int field = 9; field < 14; ++field) {
                benchmark::DoNotOptimize(query.getFloatField(field, 0.0));
            }
            ++rows;
        }
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_ProductPlainQuery)->Unit(benchmark::kMillisecond);

} // namespace
