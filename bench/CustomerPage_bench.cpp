// The customer page opened and its list read with 10,000 customers (goal: under 100 ms),
// beside the plain query that reads the same rows and fields without a grid.

#include "BenchApplication.h"
#include "BenchPageContext.h"
#include "BenchSupport.h"
#include "CustomerBLL.h"
#include "CustomerDlg.h"
#include "PageContext.h"
#include "SQLiteTransaction.h"
#include "SpreadGrid.h"

#include <QApplication>

#include <vector>

namespace {

constexpr int kCustomers = 10000;

// Customers with a receivable each, by direct inserts in one transaction.
void InsertCustomers(CppSQLite3DB& db) {
    CSQLiteTransaction transaction(db);
    CppSQLite3Statement insert = db.compileStatement(
        u"insert into Companies (CompanyType, CompanyName, CompanyCode, SearchCode, Contact, "
        u"Tel, Fax, CurAmount, InitAmount, IsSystem, IsDisable) values (1, ?, ?, ?, '联系人', "
        u"'13800000000', '', ?, 0, 0, 0)");
    for (int i = 0; i < kCustomers; ++i) {
        insert.bindAll(Text(u"客户%05d", i), Text(u"K%05d", i), Text(u"kh%05d", i),
                       static_cast<double>(i % 500) - 100.0);
        insert.execDML();
        insert.reset();
    }
    transaction.commit();
}

// The rows the page lists: those holding a partner.
int ListedRows(CSpreadGrid* grid) {
    int rows = 0;
    for (int row = 1; row <= grid->GetMaxRows(); ++row) {
        rows += grid->GetText(CCustomerDlg::ColID, row).isEmpty() ? 0 : 1;
    }
    return rows;
}

// As the router opens it: made, initialised and laid out in its tab.
void BM_CustomerPageOpen(benchmark::State& state) {
    BenchApplication();
    BenchAccountSet set;
    InsertCustomers(set.db);
    BenchPageContext context;
    int rows = 0;
    for (auto _ : state) {
        CCustomerDlg page(context, u"客户欠款", nullptr);
        page.resize(1000, 600);
        page.OnInitDialog();
        state.PauseTiming();
        rows = ListedRows(page.m_pGrid);
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_CustomerPageOpen)->Unit(benchmark::kMillisecond);

void BM_CustomerPageList(benchmark::State& state) {
    BenchApplication();
    BenchAccountSet set;
    InsertCustomers(set.db);
    BenchPageContext context;
    CCustomerDlg page(context, u"客户欠款", nullptr);
    page.resize(1000, 600);
    page.OnInitDialog();
    for (auto _ : state) {
        page.RefreshList();
    }
    state.counters["rows"] = ListedRows(page.m_pGrid);
}
BENCHMARK(BM_CustomerPageList)->Unit(benchmark::kMillisecond);

// The same rows and fields read by a plain query.
void BM_CustomerPlainQuery(benchmark::State& state) {
    BenchAccountSet set;
    InsertCustomers(set.db);
    long rows = 0;
    for (auto _ : state) {
        CppSQLite3Query query = set.db.execQuery(
            u"select CompanyCode, CompanyName, Contact, Tel, Fax, IsDisable, CompanyID, CurAmount "
            u"from Companies where CompanyType=1 and IsSystem=0 and IsDisable=0 order by "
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
BENCHMARK(BM_CustomerPlainQuery)->Unit(benchmark::kMillisecond);

} // namespace
