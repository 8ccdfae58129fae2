// The customer price list over 10,000 prices (goal: under 100 ms): read with both filters
// empty, with a partner and a product filter, and beside them plain queries of the same
// rows: all of them, and those of the two names.

#include "BenchSupport.h"
#include "ProductsBLL.h"
#include "SQLiteTransaction.h"

namespace {

constexpr int kPartners = 100;
constexpr int kProducts = 100;

// One price per partner and product, by direct inserts in one transaction.
void InsertPrices(CppSQLite3DB& db) {
    CSQLiteTransaction transaction(db);
    CppSQLite3Statement insert = db.compileStatement(
        u"insert into CompPrice (ProductID, ProductName, ProductCode, ProdSearchCode, CompanyID, "
        u"CompanyCode, CompanyName, CompSearchCode, TypeID, TypeName, UnitID, UnitName, Price, "
        u"LastUpdateDate) values (?, ?, ?, ?, ?, '', ?, ?, 2, '其他类别', 6, '个', ?, "
        u"'2026-01-01 08:00:00')");
    for (int product = 0; product < kProducts; ++product) {
        for (int partner = 0; partner < kPartners; ++partner) {
            insert.bindAll(product + 1, Text(u"货品%03d", product), Text(u"H%03d", product),
                           Text(u"hp%03d", product), partner + 1, Text(u"客户%03d", partner),
                           Text(u"kh%03d", partner), 1.0 + product * 0.5);
            insert.execDML();
            insert.reset();
        }
    }
    transaction.commit();
}

CppSQLite3DB& Shop() {
    static BenchAccountSet shop;
    static const bool filled = [] {
        InsertPrices(shop.db);
        return true;
    }();
    (void)filled;
    return shop.db;
}

// Every field the list shows, read from each row.
long ReadRows(CppSQLite3Query& query) {
    long rows = 0;
    for (; !query.eof(); query.nextRow()) {
        for (const char16_t* field :
             {u"CompanyName", u"ProductName", u"UnitName", u"LastUpdateDate", u"CompPriceID"}) {
            benchmark::DoNotOptimize(CString(query.getStringField(field)));
        }
        benchmark::DoNotOptimize(query.getFloatField(u"Price", 0.0));
        ++rows;
    }
    return rows;
}

void BM_CustPriceList(benchmark::State& state, const CString& partner, const CString& product) {
    CppSQLite3DB& db = Shop();
    long rows = 0;
    for (auto _ : state) {
        CppSQLite3Query query = CProductsBLL().GetCustPriceList(db, partner, product);
        rows = ReadRows(query);
    }
    state.counters["rows"] = static_cast<double>(rows);
}

void BM_CustPricePlainQuery(benchmark::State& state) {
    CppSQLite3DB& db = Shop();
    long rows = 0;
    for (auto _ : state) {
        CppSQLite3Query query =
            db.execQuery(u"select * from CompPrice order by ProductID asc, LastUpdateDate desc");
        rows = ReadRows(query);
    }
    state.counters["rows"] = static_cast<double>(rows);
}

// The rows of the partner and product filters by a plain query of those names.
void BM_CustPricePlainFiltered(benchmark::State& state) {
    CppSQLite3DB& db = Shop();
    long rows = 0;
    for (auto _ : state) {
        CppSQLite3Query query = db.execQuery(
            u"select * from CompPrice where CompanyName like '%客户01%' and ProductName like "
            u"'%货品01%' order by ProductID asc, LastUpdateDate desc");
        rows = ReadRows(query);
    }
    state.counters["rows"] = static_cast<double>(rows);
}

const bool kRegistered = [] {
    benchmark::RegisterBenchmark("CustPricePlainFiltered", BM_CustPricePlainFiltered)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("CustPricePlainQuery", BM_CustPricePlainQuery)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("CustPriceListAll", BM_CustPriceList, CString(), CString())
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("CustPriceListBothFilters", BM_CustPriceList, CString(u"客户01"),
                                 CString(u"货品01"))
        ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
