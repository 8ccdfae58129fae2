// Print staging of a sales bill list of 500 bills (about 4,500 staging rows) in an account set
// on a real file, beside the same rows written one autocommit each, the way the staging wrote
// them before it ran in one transaction.

#include "BenchSupport.h"
#include "PrintData.h"
#include "SaleBLL.h"

#include <vector>

namespace {

constexpr int kBills = 500;

// The bills with one line each, by direct inserts in one transaction.
void InsertBills(CppSQLite3DB& db) {
    CSQLiteTransaction transaction(db);
    CppSQLite3Statement header = db.compileStatement(
        u"insert into SaleBills (BillCode, BillType, CompanyID, CompanyName, BillAmount, "
        u"DiscountAmount, DiscountRate, GetAmount, OweAmount, SettleAcctName, BillDate, Remark) "
        u"values (?, 0, 1, '零售客户', 10, 10, 1, 10, 0, '现金', ?, '')");
    CppSQLite3Statement line = db.compileStatement(
        u"insert into SaleBillItems (SaleID, BillCode, ProductID, ProductCode, ProductName, "
        u"ItemCount, UnitName, ShowUnitName, ShowItemCount, ShowPrice, Price, Amount) values (?, "
        u"?, 1, 'P01', '苹果', 1, '个', '个', 1, 10, 10, 10)");
    for (int i = 0; i < kBills; ++i) {
        const CString code = Text(u"XSD2024%06d", i);
        header.bindAll(code, DayText(i, 2024));
        header.execDML();
        header.reset();
        line.bindAll(static_cast<int>(db.lastRowId()), code);
        line.execDML();
        line.reset();
    }
    transaction.commit();
}

void BM_SaleListStaging(benchmark::State& state) {
    BenchAccountSet set;
    InsertBills(set.db);
    CSaleBLL sale;
    long rows = 0;
    int staged = 0;
    for (auto _ : state) {
        CString error;
        if (sale.InsertSaleListPrintData(set.db, u"", u"", u"", u"", u"", rows, error) != 0) {
            state.SkipWithError(error.ToUtf8().c_str());
            break;
        }
        state.PauseTiming();
        staged = set.db.execScalar(u"select count(*) from SysPrintData");
        set.db.execDML(u"delete from SysPrintData");
        state.ResumeTiming();
    }
    state.counters["bills"] = static_cast<double>(rows);
    // The staging rows written.
    state.counters["rows"] = staged;
}
// A few milliseconds each, both are taken five times and give their medians, so that one
// slow moment of a shared machine does not decide the ratio.
BENCHMARK(BM_SaleListStaging)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The bills read by a plain query and the same number of rows written raw in one transaction
// with one prepared statement.
void BM_RawStagingRows(benchmark::State& state) {
    BenchAccountSet set;
    InsertBills(set.db);
    CSaleBLL sale;
    long bills = 0;
    CString error;
    sale.InsertSaleListPrintData(set.db, u"", u"", u"", u"", u"", bills, error);
    const int rows = set.db.execScalar(u"select count(*) from SysPrintData");
    for (auto _ : state) {
        state.PauseTiming();
        set.db.execDML(u"delete from SysPrintData");
        state.ResumeTiming();
        CSQLiteTransaction transaction(set.db);
        // The bills the staging reads, by a plain query; their texts go into the rows.
        std::vector<CString> values;
        for (CppSQLite3Query bills = set.db.execQuery(
                 u"select BillDate, BillCode, CompanyName, BillAmount, DiscountAmount, GetAmount, "
                 u"SettleAcctName, Remark from SaleBills where IsDelete=0 and IsSystem=0 order "
                 u"by BillDate desc, BillCode desc");
             !bills.eof(); bills.nextRow()) {
            for (int field = 0; field < 8; ++field) {
                values.emplace_back(bills.getStringField(field));
            }
        }
        CppSQLite3Statement insert = set.db.compileStatement(CPrintData::kInsertRowSql);
        for (int i = 0; i < rows; ++i) {
            insert.bindAll(0, i, CString(u"Field"), values[i % values.size()],
                           CString(u"销售单列表"), CString(CPrintData::kVarchar));
            insert.execDML();
            insert.reset();
        }
        transaction.commit();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_RawStagingRows)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same number of rows, each its own autocommit with its journal syncs.
void BM_RowsOneAutocommitEach(benchmark::State& state) {
    BenchAccountSet set;
    InsertBills(set.db);
    CSaleBLL sale;
    long bills = 0;
    CString error;
    sale.InsertSaleListPrintData(set.db, u"", u"", u"", u"", u"", bills, error);
    const int rows = set.db.execScalar(u"select count(*) from SysPrintData");
    for (auto _ : state) {
        state.PauseTiming();
        set.db.execDML(u"delete from SysPrintData");
        state.ResumeTiming();
        for (int i = 0; i < rows; ++i) {
            CPrintData::InsertRow(set.db, i, u"Field", u"value", u"销售单列表",
                                  CPrintData::kVarchar);
        }
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_RowsOneAutocommitEach)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
