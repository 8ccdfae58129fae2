// Sales posting and moving weighted-average costing at the size of years of a busy shop:
// 10,000 five-line sales bills (and 1,000 posted one to a transaction), and a ledger of
// 1,000,000 rows (1,000 products x 1,000 rows), each beside raw SQLite writes of the same
// rows on the same account set: inserts for the postings, a scan-and-update for the costing.

#include "BenchSupport.h"
#include "BillItemRow.h"
#include "ProductsBLL.h"
#include "SaleBLL.h"
#include "ServiceSupport.h"
#include "StocksBLL.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Ledger rows as the postings write them: uncalculated, no SortID.
class LedgerWriter {
public:
    explicit LedgerWriter(CppSQLite3DB& db)
        : m_insert(db.compileStatement(
              u"insert into Stocks (BillType, BillDate, BillCode, BillItemID, ProductID, "
              u"ProductName, ProductCode, SearchCode, TypeID, TypeName, UnitID, UnitName, "
              u"CompanyID, CompanyCode, CompanyName, InCount, InPrice, InAmount, OutCount, "
              u"SalePrice, SaleAmount, IsSystem, IsVirtual, IsCale, SyncState, UserID, UserName, "
              u"CreateDate, LastUpdateDate) values (?, ?, ?, ?, ?, ?, ?, ?, 2, '其他类别', 6, "
              u"'个', 1, 'K1', '客户甲', ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, '', ?, ?)")) {}

    void Write(int productID, int day, int itemID, bool purchase, double count, double price) {
        const CString zero = AmountText(0);
        const CString amount = AmountText(count * price);
        const CString date = DayText(day, 2000);
        m_insert.bindAll(CString(purchase ? u"进货" : u"出货"), date, Text(u"B%07d", itemID),
                         itemID, productID, Text(u"货品%d", productID), Text(u"HP%d", productID),
                         u"HP", purchase ? AmountText(count) : zero,
                         purchase ? AmountText(price) : zero, purchase ? amount : zero,
                         purchase ? zero : AmountText(count), purchase ? zero : AmountText(price),
                         purchase ? zero : amount, date, date);
        m_insert.execDML();
    }

private:
    CppSQLite3Statement m_insert;
};

void WriteOpeningRow(CppSQLite3DB& db, int productID, const char16_t* count,
                     const char16_t* price) {
    CStocksBLL().AddStockVirtual(db, u"", productID, Text(u"货品%d", productID),
                                 Text(u"HP%d", productID), u"其他类别", u"个", count, price);
}

// One product's rows: a purchase of 10 every third row, sales of 4 (keeps the stock
// positive) or of 6 (runs it ever more negative) between them.
void WriteProductRows(LedgerWriter& writer, int productID, int rows, double saleCount,
                      int& itemID) {
    for (int j = 0; j < rows; ++j) {
        const bool purchase = j % 3 == 1;
        writer.Write(productID, j, ++itemID, purchase, purchase ? 10 : saleCount,
                     purchase ? 5 + j % 7 : 12);
    }
}

// Raw inserts of the ledger, timed: rows per second.
double WriteLedger(CppSQLite3DB& db, int products, int rowsPerProduct, double saleCount,
                   const char16_t* openingCount) {
    const Clock::time_point start = Clock::now();
    db.execDML(u"begin transaction;");
    LedgerWriter writer(db);
    int itemID = 0;
    for (int p = 1; p <= products; ++p) {
        WriteOpeningRow(db, p, openingCount, u"5");
        WriteProductRows(writer, p, rowsPerProduct - 1, saleCount, itemID);
    }
    db.execDML(u"commit transaction;");
    return products * rowsPerProduct / Seconds(start);
}

// The plain SQLite form of a costing run, timed: each product's rows walked in date order
// and every row's running figures written back. It writes what the costing stored, so the
// ledger is left as it was: rows per second.
double ScanAndUpdateLedger(CppSQLite3DB& db, int products) {
    const Clock::time_point start = Clock::now();
    long long rows = 0;
    db.execDML(u"begin transaction;");
    CppSQLite3Statement scan = db.compileStatement(
        u"select StockID, LastCount, LastPrice, LastAmount, SortID, IsCale from Stocks where "
        u"ProductID=? order by BillDate, BillType, BillCode, StockID");
    CppSQLite3Statement update = db.compileStatement(
        u"update Stocks set LastCount=?, LastPrice=?, LastAmount=?, SortID=?, IsCale=? where "
        u"StockID=?");
    for (int p = 1; p <= products; ++p) {
        scan.bind(1, p);
        for (CppSQLite3Query query = scan.execQuery(); !query.eof(); query.nextRow()) {
            // The figures are numeric columns: a double carries them back unchanged.
            update.bindAll(query.getFloatField(1, 0.0), query.getFloatField(2, 0.0),
                           query.getFloatField(3, 0.0), query.getIntField(4, 0),
                           query.getIntField(5, 0), query.getIntField(0, 0));
            update.execDML();
            ++rows;
        }
    }
    db.execDML(u"commit transaction;");
    return static_cast<double>(rows) / Seconds(start);
}

void CostLedger(benchmark::State& state, int products, int rowsPerProduct, double saleCount,
                const char16_t* openingCount) {
    for (auto _ : state) {
        state.PauseTiming();
        BenchAccountSet accountSet;
        CppSQLite3DB& db = accountSet.db;
        const double rawRate = WriteLedger(db, products, rowsPerProduct, saleCount, openingCount);
        CStocksBLL stocks;
        state.ResumeTiming();

        const Clock::time_point start = Clock::now();
        if (stocks.CaculateCost(db) != 1) {
            state.SkipWithError("CaculateCost failed");
            return;
        }
        const double costSeconds = Seconds(start);

        state.PauseTiming();
        const double scanUpdateRate = ScanAndUpdateLedger(db, products);
        // One new sale per product, the everyday case: the run starts at the new row.
        db.execDML(u"begin transaction;");
        LedgerWriter writer(db);
        int itemID = products * rowsPerProduct;
        for (int p = 1; p <= products; ++p) {
            writer.Write(p, rowsPerProduct, ++itemID, false, 1, 12);
        }
        db.execDML(u"commit transaction;");
        const Clock::time_point again = Clock::now();
        stocks.CaculateCost(db);
        const double incrementalSeconds = Seconds(again);
        // Nothing new: a product whose stock ends negative is walked again from its final
        // negative run, as every later run does.
        const Clock::time_point rerun = Clock::now();
        stocks.CaculateCost(db);
        state.counters["rerun_ms"] = Seconds(rerun) * 1000;
        state.counters["uncalculated_left"] =
            db.execScalar(u"select count(*) from Stocks where IsCale<>1");
        state.ResumeTiming();

        const double rows = static_cast<double>(products) * rowsPerProduct;
        state.counters["ledger_rows"] = rows;
        state.counters["cost_rows_per_s"] = rows / costSeconds;
        state.counters["raw_insert_rows_per_s"] = rawRate;
        state.counters["raw_scan_update_rows_per_s"] = scanUpdateRate;
        state.counters["incremental_run_ms"] = incrementalSeconds * 1000;
    }
}

void BM_CostMillionRows(benchmark::State& state) {
    CostLedger(state, 1000, 1000, 4, u"100");
}
BENCHMARK(BM_CostMillionRows)->Iterations(1)->Unit(benchmark::kSecond);

// Stock that never recovers: every purchase meets a negative balance and restarts the
// product's walk, the costliest shape of a ledger.
void BM_CostNegativeLedger(benchmark::State& state) {
    CostLedger(state, 20, 1000, 6, u"0");
}
BENCHMARK(BM_CostNegativeLedger)->Iterations(1)->Unit(benchmark::kSecond);

constexpr int kLinesPerBill = 5;

std::unique_ptr<BillItemRow[]> SaleLines(int bill) {
    auto rows = std::make_unique<BillItemRow[]>(kLinesPerBill);
    for (int i = 0; i < kLinesPerBill; ++i) {
        const int product = 1 + (bill + i) % 50;
        BillItemRow& r = rows[i];
        r[BillItemRow::ProductCode] = Text(u"HP%d", product);
        r[BillItemRow::ProductName] = Text(u"货品%d", product);
        r[BillItemRow::UnitName] = u"个";
        r[BillItemRow::Price] = AmountText(12);
        r[BillItemRow::Count] = AmountText(2);
        r[BillItemRow::Amount] = AmountText(24);
        r[BillItemRow::ShowUnitName] = u"个";
        r[BillItemRow::Coefficient] = u"1";
        r[BillItemRow::ShowItemCount] = AmountText(2);
        r[BillItemRow::ShowPrice] = AmountText(12);
    }
    return rows;
}

// Posts the sales bills, billsPerTransaction of them in each transaction, then writes the
// same number of ledger rows raw in transactions of the same size on the same account set.
void PostSaleBills(benchmark::State& state, int bills, int billsPerTransaction) {
    for (auto _ : state) {
        state.PauseTiming();
        BenchAccountSet accountSet;
        CppSQLite3DB& db = accountSet.db;
        CProductsBLL products;
        for (int p = 1; p <= 50; ++p) {
            bool exists = false;
            products.AddProducts(db, Text(u"货品%d", p), Text(u"HP%d", p), u"", u"个", u"100000",
                                 u"5", u"12", u"12", u"", u"", false, u"", exists);
        }
        CSaleBLL sales;
        state.ResumeTiming();

        // Every row the postings insert, update or delete (bill, lines, ledger, stock, journal).
        const int changesBefore = db.execScalar(u"select total_changes()");
        const Clock::time_point start = Clock::now();
        for (int bill = 0; bill < bills; ++bill) {
            if (bill % billsPerTransaction == 0) {
                db.execDML(u"begin transaction;");
            }
            CString error;
            const int id = sales.InsertBill(db, Text(u"XSD%08d", bill + 1), u"", u"2024-03-05",
                                            u"客户甲", u"120", u"120", u"100", u"0", u"",
                                            SaleLines(bill), kLinesPerBill, u"操作员", error, u"1");
            if (id < 1) {
                db.execDML(u"rollback transaction;");
                state.SkipWithError(error.ToUtf8().c_str());
                return;
            }
            if (bill % billsPerTransaction == billsPerTransaction - 1 || bill == bills - 1) {
                db.execDML(u"commit transaction;");
            }
        }
        const double postSeconds = Seconds(start);
        const int written = db.execScalar(u"select total_changes()") - changesBefore;

        state.PauseTiming();
        const int rows = bills * kLinesPerBill;
        const int rowsPerTransaction = billsPerTransaction * kLinesPerBill;
        const Clock::time_point raw = Clock::now();
        {
            LedgerWriter writer(db);
            for (int row = 0; row < rows; ++row) {
                if (row % rowsPerTransaction == 0) {
                    db.execDML(u"begin transaction;");
                }
                writer.Write(1 + row % 50, row / 50, 1000000 + row, false, 2, 12);
                if (row % rowsPerTransaction == rowsPerTransaction - 1 || row == rows - 1) {
                    db.execDML(u"commit transaction;");
                }
            }
        }
        const double rawSeconds = Seconds(raw);
        state.ResumeTiming();

        state.counters["bills_per_s"] = bills / postSeconds;
        state.counters["lines_per_s"] = rows / postSeconds;
        state.counters["raw_insert_rows_per_s"] = rows / rawSeconds;
        state.counters["written_rows_per_line"] = static_cast<double>(written) / rows;
        state.counters["written_rows_per_s"] = written / postSeconds;
    }
}

// 10,000 bills, 1,000 to a transaction: an import or a busy day replayed.
void BM_PostSaleBills(benchmark::State& state) {
    PostSaleBills(state, 10000, 1000);
}
BENCHMARK(BM_PostSaleBills)->Iterations(1)->Unit(benchmark::kSecond);

// One bill to a transaction, as the bill page posts them; each commit waits for the disk.
void BM_PostSaleBillEach(benchmark::State& state) {
    PostSaleBills(state, 1000, 1);
}
BENCHMARK(BM_PostSaleBillEach)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
