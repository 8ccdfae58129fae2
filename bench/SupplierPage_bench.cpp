// The supplier page opened on 10,000 suppliers (goal: under 100 ms), its list read again,
// and beside them the plain list query that reads the same rows and fields without a grid.

#include "BenchApplication.h"
#include "BenchSupport.h"
#include "CustomerBLL.h"
#include "PageContext.h"
#include "SQLiteTransaction.h"
#include "SpreadGrid.h"
#include "SupplierDlg.h"

#include <QApplication>

#include <memory>
#include <vector>

namespace {

constexpr int kSuppliers = 10000;

// Suppliers with a payable each, by direct inserts in one transaction.
void InsertSuppliers(CppSQLite3DB& db) {
    CSQLiteTransaction transaction(db);
    CppSQLite3Statement insert = db.compileStatement(
        u"insert into Companies (CompanyType, CompanyName, CompanyCode, SearchCode, Contact, "
        u"Tel, Fax, CurAmount, InitAmount, IsSystem, IsDisable) values (2, ?, ?, ?, '联系人', "
        u"'13900000000', '', ?, 0, 0, 0)");
    for (int i = 0; i < kSuppliers; ++i) {
        insert.bindAll(Text(u"供应商%05d", i), Text(u"G%05d", i), Text(u"gys%05d", i),
                       static_cast<double>(i % 700) * 1.5);
        insert.execDML();
        insert.reset();
    }
    transaction.commit();
}

// The shop and a page context on the same file, built once per run.
// The rows the page lists: those holding a partner.
int ListedRows(CSpreadGrid* grid) {
    int rows = 0;
    for (int row = 1; row <= grid->GetMaxRows(); ++row) {
        rows += grid->GetText(CSupplierDlg::ColID, row).isEmpty() ? 0 : 1;
    }
    return rows;
}

CPageContext& Context() {
    static BenchAccountSet shop;
    static std::unique_ptr<CPageContext> context;
    if (!context) {
        InsertSuppliers(shop.db);
        context = std::make_unique<CPageContext>();
        context->m_db.open(CString(std::getenv("LUMARO_HOME")) + u"/data.lmr");
        context->m_bIsAdmin = 1;
    }
    return *context;
}

// As the router opens it: made, initialised and laid out in its tab.
void BM_SupplierPageOpen(benchmark::State& state) {
    BenchApplication();
    CPageContext& context = Context();
    int rows = 0;
    for (auto _ : state) {
        CSupplierDlg page(context, u"供应商欠款", nullptr);
        page.resize(1000, 600);
        page.OnInitDialog();
        state.PauseTiming();
        rows = ListedRows(page.m_pGrid);
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}

// The router's whole way: made as a child of the shown main window, initialised, shown by
// its tab and then placed over the tab area by the main window's layout.
void BM_SupplierPageInTab(benchmark::State& state) {
    BenchApplication();
    CPageContext& context = Context();
    QWidget window;
    window.resize(1000, 680);
    window.show();
    QCoreApplication::processEvents();
    int rows = 0;
    for (auto _ : state) {
        auto page = std::make_unique<CSupplierDlg>(context, u"供应商欠款", &window);
        page->OnInitDialog();
        page->hide();
        page->show();
        page->setGeometry(0, 80, 1000, 600);
        QCoreApplication::processEvents();
        state.PauseTiming();
        rows = ListedRows(page->m_pGrid);
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}

void BM_SupplierPageList(benchmark::State& state) {
    BenchApplication();
    CPageContext& context = Context();
    CSupplierDlg page(context, u"供应商欠款", nullptr);
    page.resize(1000, 600);
    page.OnInitDialog();
    for (auto _ : state) {
        page.RefreshList();
    }
    state.counters["rows"] = ListedRows(page.m_pGrid);
}

// The same rows and fields read by a plain query.
void BM_SupplierPlainQuery(benchmark::State& state) {
    BenchApplication();
    CPageContext& context = Context();
    long rows = 0;
    for (auto _ : state) {
        CppSQLite3Query query = context.m_db.execQuery(
            u"select CompanyCode, CompanyName, Contact, Tel, Fax, IsDisable, CompanyID, CurAmount "
            u"from Companies where CompanyType=2 and IsSystem=0 and IsDisable=0 order by "
            u"SearchCode");
        rows = 0;
        for (; !query.eof(); query.nextRow()) {
            for (int field = 0; field < 7; ++field) {
                benchmark::DoNotOptimize(CString(query.getStringField(field)));
            }
            benchmark::DoNotOptimize(query.getFloatField(7, 0.0));
            ++rows;
        }
    }
    state.counters["rows"] = static_cast<double>(rows);
}

const bool kRegistered = [] {
    const std::pair<const char*, void (*)(benchmark::State&)> benchmarks[] = {
        {"SupplierPlainQuery", BM_SupplierPlainQuery},
        {"SupplierPageOpen", BM_SupplierPageOpen},
        {"SupplierPageInTab", BM_SupplierPageInTab},
        {"SupplierPageList", BM_SupplierPageList},
    };
    for (const auto& [name, run] : benchmarks) {
        benchmark::RegisterBenchmark(name, run)->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
