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
#include "TableRows.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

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

// The plain SQLite form of a costing run, timed: each product's rows read in ledger order
// with what a walk needs (flags, counts and amounts in, the results), and every row's
// number, flags and results written back: the columns a first costing changes. It writes
// what the costing stored, so the ledger is left as it was: rows per second.
double ScanAndUpdateLedger(CppSQLite3DB& db, int products) {
    const Clock::time_point start = Clock::now();
    long long rows = 0;
    db.execDML(u"begin transaction;");
    CppSQLite3Statement scan = db.compileStatement(
        u"select StockID, SortID, IsCale, IsCale2, InCount, InAmount, OutCount, OutPrice, "
        u"OutAmount, LastCount, LastPrice, LastAmount from Stocks where ProductID=? order by "
        u"BillDate, BillType, BillCode, StockID");
    CppSQLite3Statement update = db.compileStatement(
        u"update Stocks set SortID=?, IsCale=?, IsCale2=?, OutPrice=?, OutAmount=?, "
        u"LastCount=?, LastPrice=?, LastAmount=? where StockID=?");
    for (int p = 1; p <= products; ++p) {
        scan.bind(1, p);
        for (CppSQLite3Query query = scan.execQuery(); !query.eof(); query.nextRow()) {
            // The inputs of the walk, read as the costing reads them.
            double in = 0;
            for (int i = 4; i <= 6; ++i) {
                in += query.getFloatField(i, 0.0);
            }
            benchmark::DoNotOptimize(in);
            // The figures are numeric columns: a double carries them back unchanged.
            update.bindAll(query.getIntField(1, 0), query.getIntField(2, 0),
                           query.getIntField(3, 0), query.getFloatField(7, 0.0),
                           query.getFloatField(8, 0.0), query.getFloatField(9, 0.0),
                           query.getFloatField(10, 0.0), query.getFloatField(11, 0.0),
                           query.getIntField(0, 0));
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
constexpr int kShopProducts = 50;

std::unique_ptr<BillItemRow[]> SaleLines(int bill) {
    auto rows = std::make_unique<BillItemRow[]>(kLinesPerBill);
    for (int i = 0; i < kLinesPerBill; ++i) {
        const int product = 1 + (bill + i) % kShopProducts;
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

void AddShopProducts(CppSQLite3DB& db) {
    CProductsBLL products;
    for (int p = 1; p <= kShopProducts; ++p) {
        bool exists = false;
        products.AddProducts(db, Text(u"货品%d", p), Text(u"HP%d", p), u"", u"个", u"100000", u"5",
                             u"12", u"12", u"", u"", false, u"", exists);
    }
}

// The rows a sales posting writes, each by one plain prepared statement and nothing read:
// the partner (made by the first bill with its opening-debt bill and numbering row, then
// re-enabled), the header, per line the line, the product's stock, its warehouse stock (made
// by the product's first line) and the ledger row, then the day's and the month's journal
// (made by the first bill) and the partner's debt.
class RawSalePosting {
public:
    explicit RawSalePosting(CppSQLite3DB& db)
        : m_db(db), m_enable(db.compileStatement(
                        u"update Companies set IsDisable=0, IsDelete=0 where CompanyID=?")),
          m_header(db.compileStatement(
              u"insert into SaleBills (BillCode, CompanyID, CompanyCode, CompanyName, "
              u"SettleAcctID, SettleAcctName, BillAmount, DiscountAmount, DiscountRate, "
              u"GetAmount, OweAmount, BillDate, UserID, UserName, CreateDate, LastUpdateDate, "
              u"Remark, BillType) values (?, ?, 'PF002', '客户甲', 0, '', ?, ?, ?, ?, ?, "
              u"'2024-03-05', 0, '操作员', ?, ?, '', '1')")),
          m_line(db.compileStatement(
              u"insert into SaleBillItems (SaleID, BillCode, ProductCode, ProductName, TypeName, "
              u"UnitName, UserName, CreateDate, LastUpdateDate, Remark, ProductID, TypeID, "
              u"UnitID, Price, Amount, UserID, ItemCount, SearchCode, ShowUnitID, ShowUnitName, "
              u"Coefficient, ShowItemCount, ShowPrice) values (?, ?, ?, ?, '其他类别', '个', "
              u"'操作员', ?, ?, '', ?, 2, 6, ?, ?, 0, ?, ?, 6, '个', '1', ?, ?)")),
          m_productStock(db.compileStatement(u"update Products set CurStock=? where ProductID=?")),
          m_newWarehouseStock(db.compileStatement(
              u"insert into ProductStock (ProductID, ProductName, ProductCode, SearchCode, "
              u"WarehouseID, WarehouseName, WarehouseCode, UnitID, UnitName, InitStock, "
              u"CurStock, HighLimit, LowLimit) values (?, ?, ?, ?, 1, '默认仓库', 'W001', 6, "
              u"'个', ?, ?, '0.00000000', '0.00000000')")),
          m_warehouseStock(db.compileStatement(
              u"update ProductStock set ProductName=?, ProductCode=?, SearchCode=?, "
              u"WarehouseName='默认仓库', WarehouseCode='W001', UnitID=6, UnitName='个', "
              u"InitStock=?, CurStock=?, HighLimit='0.00000000', LowLimit='0.00000000' where "
              u"ProductID=? and WarehouseID=1")),
          m_ledger(db.compileStatement(
              u"insert into Stocks (BillType, BillDate, BillCode, BillItemID, ProductID, "
              u"ProductName, ProductCode, SearchCode, TypeID, TypeName, UnitID, UnitName, "
              u"CompanyID, CompanyCode, CompanyName, OutCount, SalePrice, SaleAmount, IsSystem, "
              u"IsVirtual, IsCale, SyncState, UserID, UserName, CreateDate, LastUpdateDate) "
              u"values ('出货', '2024-03-05', ?, ?, ?, ?, ?, ?, 2, '其他类别', 6, '个', ?, "
              u"'PF002', '客户甲', ?, ?, ?, 0, 0, 0, 0, 0, '', ?, ?)")),
          m_dayJournal(db.compileStatement(
              u"update Account set InAmount=ifnull(InAmount, 0)+? where FID=?")),
          m_monthJournal(
              db.compileStatement(u"update AccountMonth set InAmount=ifnull(InAmount, 0)+?, "
                                  u"Balance=ifnull(Balance, 0)+? where AccountMonthID=?")),
          m_debt(db.compileStatement(u"update Companies set CurAmount=? where CompanyID=?")) {
        for (double& stock : m_stock) {
            stock = 100000;
        }
    }

    void Post(int bill, const BillItemRow* rows, int count) {
        const CString now = u"2026-01-01 00:00:00";
        if (bill == 0) {
            MakePartner(now);
        } else {
            m_enable.bindAll(m_partnerID).execDML();
        }
        const CString code = Text(u"XSD%08d", bill + 1);
        m_header.bindAll(code, m_partnerID, AmountText(120), AmountText(120), AmountText(1),
                         AmountText(0), AmountText(120), now, now);
        m_header.execDML();
        const int billID = static_cast<int>(m_db.lastRowId());
        for (int i = 0; i < count; ++i) {
            const BillItemRow& r = rows[i];
            const int product = 1 + (bill + i) % kShopProducts;
            m_line.bindAll(billID, code, r[BillItemRow::ProductCode], r[BillItemRow::ProductName],
                           now, now, product, r[BillItemRow::Price], r[BillItemRow::Amount],
                           r[BillItemRow::Count], r[BillItemRow::ProductCode],
                           r[BillItemRow::ShowItemCount], r[BillItemRow::ShowPrice]);
            m_line.execDML();
            const long long lineID = m_db.lastRowId();
            const double before = m_stock[product - 1];
            const double after = before - 2;
            m_stock[product - 1] = after;
            m_productStock.bindAll(AmountText(after), product).execDML();
            if (!m_warehouseMade[product - 1]) {
                m_newWarehouseStock.bindAll(
                    product, r[BillItemRow::ProductName], r[BillItemRow::ProductCode],
                    r[BillItemRow::ProductCode], AmountText(100000), AmountText(-2));
                m_newWarehouseStock.execDML();
                m_warehouseMade[product - 1] = true;
                m_warehouse[product - 1] = -2;
            } else {
                const double stock = m_warehouse[product - 1];
                m_warehouseStock.bindAll(r[BillItemRow::ProductName], r[BillItemRow::ProductCode],
                                         r[BillItemRow::ProductCode], AmountText(stock),
                                         AmountText(stock - 2), product);
                m_warehouseStock.execDML();
                m_warehouse[product - 1] = stock - 2;
            }
            m_ledger.bindAll(code, static_cast<int>(lineID), product, r[BillItemRow::ProductName],
                             r[BillItemRow::ProductCode], r[BillItemRow::ProductCode], m_partnerID,
                             r[BillItemRow::Count], r[BillItemRow::Price], r[BillItemRow::Amount],
                             u"2026-01-01", now);
            m_ledger.execDML();
        }
        if (bill == 0) {
            m_db.execDML(
                u"insert into Account (AccountID, AccountDate, AccountCode, CompanyID, "
                u"CompanyCode, CompanyName, SettleAcctID, SettleAcctName, ProjectID, ProjectName, "
                u"ProjectType, AccountType, InAmount, OutAmount, AccountDesp, IsSystem, IsDelete, "
                u"SyncState, UserID, UserName, CreateDate, LastUpdateDate, Remark) values (1, "
                u"'2024-03-05', '', 1, '', '零售客户', -1, '', 1, '销售收入', 1, '收入', ?, ?, "
                u"'销售货品', 1, 0, 0, '', '', ?, ?, '')",
                AmountText(0), AmountText(0), now, now);
            m_journalID = static_cast<int>(m_db.lastRowId());
            m_db.execDML(u"insert into AccountMonth (Month, SettleAcctName, SettleAcctID, "
                         u"InAmount, OutAmount, Balance) values ('2024-03-05', '', 0, ?, ?, ?)",
                         AmountText(0), AmountText(0), AmountText(0));
            m_monthID = static_cast<int>(m_db.lastRowId());
        } else {
            m_dayJournal.bindAll(AmountText(0), m_journalID).execDML();
        }
        m_monthJournal.bindAll(AmountText(0), AmountText(0), m_monthID).execDML();
        CString debt;
        debt.Format(u"%0.2lf", 120.0 * (bill + 1));
        m_debt.bindAll(debt, m_partnerID).execDML();
    }

private:
    void MakePartner(const CString& now) {
        m_db.execDML(
            u"insert into Companies (CompanyName, CompanyCode, SearchCode, FullName, "
            u"CompanyType, Contact, Tel, Fax, QQ, Email, Address, PostCode, CurAmount, "
            u"InitAmount, IsBoth, UserID, UserName, CreateDate, LastUpdateDate, Remark, "
            u"ContactGroup, Mobile) values ('客户甲', 'PF002', 'KHJ', '客户甲', 1, '', '', "
            u"'', '', '', '', '', 0, ?, 0, 0, 'Admin', ?, ?, '', '客户', '')",
            AmountText(0), now, now);
        m_partnerID = static_cast<int>(m_db.lastRowId());
        m_db.execDML(u"insert into BillCode (BillType, PreCode, YearMonth, LastNO) values ('XSD', "
                     u"'XSD', '197001', 0)");
        m_db.execDML(
            u"insert into SaleBills (BillCode, BillType, CompanyID, CompanyCode, "
            u"CompanyName, BillAmount, DiscountAmount, OweAmount, GetAmount, IsSystem, "
            u"BillDate, UserID, UserName, CreateDate, LastUpdateDate, Remark) values "
            u"('XSD1970010001', 0, ?, 'PF002', '客户甲', ?, ?, ?, '0.00', 1, '1970-01-01', "
            u"0, 'Admin', '2026-01-01', '2026-01-01', '虚拟单据')",
            m_partnerID, AmountText(0), AmountText(0), AmountText(0));
    }

    CppSQLite3DB& m_db; // Not owned.
    CppSQLite3Statement m_enable, m_header, m_line, m_productStock, m_newWarehouseStock,
        m_warehouseStock, m_ledger, m_dayJournal, m_monthJournal, m_debt;
    int m_partnerID = 0;
    int m_journalID = 0;
    int m_monthID = 0;
    double m_stock[kShopProducts];
    double m_warehouse[kShopProducts] = {};
    bool m_warehouseMade[kShopProducts] = {};
};

// A baseline that wrote other rows than the posting compares nothing: the run stops.
void CheckSameRows(CppSQLite3DB& posted, CppSQLite3DB& raw) {
    AbortOnOtherRows(RowsOf(posted), RowsOf(raw),
                     "the raw baseline wrote other rows than the posting");
}

// Ten years of history before the posted bills, the same on both account sets and written
// before either is timed: cash-journal entries (receipts and expenses on other days than the
// bills', with their monthly rows) and earlier sales bills with a line each.
void WriteHistory(CppSQLite3DB& db, int journalRows, int bills) {
    db.execDML(u"begin transaction;");
    CppSQLite3Statement entry = db.compileStatement(
        u"insert into Account (AccountID, AccountDate, AccountCode, CompanyID, CompanyName, "
        u"SettleAcctID, SettleAcctName, ProjectID, ProjectName, ProjectType, AccountType, "
        u"InAmount, OutAmount, AccountDesp, IsSystem, CreateDate, LastUpdateDate) values (?, ?, "
        u"?, 0, '', 0, '现金', 0, '其他收入', ?, ?, ?, ?, '', 0, ?, ?)");
    for (int i = 0; i < journalRows; ++i) {
        // Ten years of days from 2014 on, before the bills' day.
        const CString date = DayText(i % 3360, 2014);
        const bool income = i % 2 == 0;
        entry.bindAll(i + 1, date, Text(u"SZD%08d", i + 1), income ? 2 : 3,
                      CString(income ? u"收入" : u"支出"), AmountText(income ? 5 : 0),
                      AmountText(income ? 0 : 5), date, date);
        entry.execDML();
    }
    for (int year = 2014; journalRows > 0 && year < 2024; ++year) {
        for (int month = 1; month <= 12; ++month) {
            CString date;
            date.Format(u"%d-%02d-01", year, month);
            db.execDML(u"insert into AccountMonth (Month, SettleAcctName, SettleAcctID, "
                       u"InAmount, OutAmount, Balance) values (?, '现金', 0, 0, 0, 0)",
                       date);
        }
    }
    CppSQLite3Statement header = db.compileStatement(
        u"insert into SaleBills (BillCode, BillType, CompanyID, CompanyCode, CompanyName, "
        u"BillAmount, DiscountAmount, DiscountRate, GetAmount, OweAmount, BillDate, IsSystem, "
        u"IsDelete, UserID, UserName, CreateDate, LastUpdateDate, Remark) values (?, '1', 0, "
        u"'', '零售客户', '24', '24', '1', '24', '0', ?, 0, 0, 0, '', ?, ?, '')");
    CppSQLite3Statement line = db.compileStatement(
        u"insert into SaleBillItems (SaleID, BillCode, ProductID, ProductCode, ProductName, "
        u"UnitName, ItemCount, Price, Amount) values (?, ?, 1, 'HP1', '货品1', '个', '2', '12', "
        u"'24')");
    for (int i = 0; i < bills; ++i) {
        const CString code = Text(u"XSH%08d", i + 1);
        const CString date = DayText(i % 3360, 2014);
        header.bindAll(code, date, date, date).execDML();
        line.bindAll(static_cast<int>(db.lastRowId()), code).execDML();
    }
    db.execDML(u"commit transaction;");
}

// The connection's count of one page-cache event since the last call, which restarts it.
int CacheEvents(CppSQLite3DB& db, int event) {
    int current = 0;
    int highest = 0;
    sqlite3_db_status(db.handle(), event, &current, &highest, 1);
    return current;
}

// Posts the sales bills, billsPerTransaction of them in each transaction, and writes the
// rows the postings wrote raw, in transactions of the same size, on an account set of the
// same products; both account sets must then hold the same rows. The two take turns a round
// of bills at a time, so that both see the same load of the machine.
void PostSaleBills(benchmark::State& state, int bills, int billsPerTransaction, int billsPerRound,
                   int journalHistory = 0, int billHistory = 0) {
    for (auto _ : state) {
        state.PauseTiming();
        // The raw set first: the program folder is then the posted one's.
        auto rawSet = std::make_unique<BenchAccountSet>();
        CppSQLite3DB& rawDB = rawSet->db;
        AddShopProducts(rawDB);
        auto posted = std::make_unique<BenchAccountSet>();
        CppSQLite3DB& db = posted->db;
        AddShopProducts(db);
        WriteHistory(rawDB, journalHistory, billHistory);
        WriteHistory(db, journalHistory, billHistory);
        CSaleBLL sales;
        RawSalePosting writer(rawDB);
        // The history on disk first: its pages written back during the postings would slow
        // their commits, which wait for the disk.
        ::sync();
        state.ResumeTiming();

        // Every row the postings insert, update or delete (bill, lines, ledger, stock, journal).
        for (CppSQLite3DB* set : {&db, &rawDB}) {
            CacheEvents(*set, SQLITE_DBSTATUS_CACHE_MISS);
            CacheEvents(*set, SQLITE_DBSTATUS_CACHE_SPILL);
        }
        const int changesBefore = db.execScalar(u"select total_changes()");
        const int rawBefore = rawDB.execScalar(u"select total_changes()");
        double postSeconds = 0;
        double rawSeconds = 0;
        for (int first = 0; first < bills; first += billsPerRound) {
            const int last = std::min(bills, first + billsPerRound);
            const Clock::time_point start = Clock::now();
            for (int bill = first; bill < last; ++bill) {
                if (bill % billsPerTransaction == 0) {
                    db.execDML(u"begin transaction;");
                }
                CString error;
                const int id = sales.InsertBill(
                    db, Text(u"XSD%08d", bill + 1), u"", u"2024-03-05", u"客户甲", u"120", u"120",
                    u"100", u"0", u"", SaleLines(bill), kLinesPerBill, u"操作员", error, u"1");
                if (id < 1) {
                    db.execDML(u"rollback transaction;");
                    state.SkipWithError(error.ToUtf8().c_str());
                    return;
                }
                if (bill % billsPerTransaction == billsPerTransaction - 1 || bill == bills - 1) {
                    db.execDML(u"commit transaction;");
                }
            }
            postSeconds += Seconds(start);

            const Clock::time_point raw = Clock::now();
            for (int bill = first; bill < last; ++bill) {
                if (bill % billsPerTransaction == 0) {
                    rawDB.execDML(u"begin transaction;");
                }
                writer.Post(bill, SaleLines(bill).get(), kLinesPerBill);
                if (bill % billsPerTransaction == billsPerTransaction - 1 || bill == bills - 1) {
                    rawDB.execDML(u"commit transaction;");
                }
            }
            rawSeconds += Seconds(raw);
        }
        // Pages read from the file and dirty pages written out before a commit: the page
        // cache's share of the time on each side.
        state.counters["cache_misses_per_bill"] =
            static_cast<double>(CacheEvents(db, SQLITE_DBSTATUS_CACHE_MISS)) / bills;
        state.counters["raw_cache_misses_per_bill"] =
            static_cast<double>(CacheEvents(rawDB, SQLITE_DBSTATUS_CACHE_MISS)) / bills;
        state.counters["cache_spills_per_bill"] =
            static_cast<double>(CacheEvents(db, SQLITE_DBSTATUS_CACHE_SPILL)) / bills;
        state.counters["raw_cache_spills_per_bill"] =
            static_cast<double>(CacheEvents(rawDB, SQLITE_DBSTATUS_CACHE_SPILL)) / bills;
        const int written = db.execScalar(u"select total_changes()") - changesBefore;
        const int rawWritten = rawDB.execScalar(u"select total_changes()") - rawBefore;

        state.PauseTiming();
        CheckSameRows(db, rawDB);
        posted.reset();
        rawSet.reset();
        state.ResumeTiming();

        const int rows = bills * kLinesPerBill;
        state.counters["bills_per_s"] = bills / postSeconds;
        state.counters["lines_per_s"] = rows / postSeconds;
        // The raw rate in posted lines: the same rows, written plainly.
        state.counters["raw_insert_rows_per_s"] = rows / rawSeconds;
        state.counters["written_rows_per_line"] = static_cast<double>(written) / rows;
        state.counters["raw_written_rows_per_line"] = static_cast<double>(rawWritten) / rows;
    }
}

// 10,000 bills, 1,000 to a transaction: an import or a busy day replayed.
void BM_PostSaleBills(benchmark::State& state) {
    PostSaleBills(state, 10000, 1000, 1000);
}
BENCHMARK(BM_PostSaleBills)->Iterations(1)->Unit(benchmark::kSecond);

// One bill to a transaction, as the bill page posts them; each commit waits for the disk.
void BM_PostSaleBillEach(benchmark::State& state) {
    PostSaleBills(state, 1000, 1, 100);
}
BENCHMARK(BM_PostSaleBillEach)->Iterations(1)->Unit(benchmark::kSecond);

// The same postings after ten years of history: cash-journal entries, earlier bills.
void BM_PostSaleBillEachAfter(benchmark::State& state) {
    PostSaleBills(state, 1000, 1, 100, static_cast<int>(state.range(0)),
                  static_cast<int>(state.range(1)));
}
BENCHMARK(BM_PostSaleBillEachAfter)
    ->ArgNames({"journal", "bills"})
    ->Args({100000, 0})
    ->Args({0, 90000})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
void BM_PostSaleBillsAfter(benchmark::State& state) {
    PostSaleBills(state, 10000, 1000, 1000, static_cast<int>(state.range(0)),
                  static_cast<int>(state.range(1)));
}
BENCHMARK(BM_PostSaleBillsAfter)
    ->ArgNames({"journal", "bills"})
    ->Args({100000, 0})
    ->Args({0, 90000})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace
