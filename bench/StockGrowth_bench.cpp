// The stock summary, the profit report by product and the profit report page by product at
// one year's history and at ten years' with the same period rows:
// 1,000 products with a costed ledger of 1,000 rows each (1,000,000 rows) and the same
// products with 9,000 earlier rows each besides (10,000,000 rows). Each beside a plain SQLite
// read of the rows it shows: for the summary each product's last row before the period by one
// seek and its period rows by one range, for the profit report the period's sales rows summed
// per product. Both sides count their rows; a difference stops the run.
//
// The summary with a key too (matching 10 products by their names), beside the plain read of
// those products' rows the same way.
//
// The stock report page at both sizes too: its statistics run with its grid, beside the
// same plain read of the rows it shows.
//
// LUMARO_BENCH_FIXTURES names a folder where the two ledgers are kept between runs
// (bench/run gives build-bench/fixtures); without it they are written for every run.

#include "BenchApplication.h"
#include "BenchSupport.h"
#include "CppSQLite3.h"
#include "PageContext.h"
#include "ProfitRptDlg.h"
#include "ServiceSupport.h"
#include "SkinEdit.h"
#include "StockRptDlg.h"
#include "StocksBLL.h"

#include <QApplication>
#include <QDateEdit>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kProducts = 1000;
constexpr int kRecentRows = 1000;
constexpr int kEarlierRows = 9000;
const char16_t* const kFrom = u"2025-01-01";
const char16_t* const kTo = u"2025-06-30";
// Marks a finished ledger: a folder kept from an interrupted run is written again.
const char16_t* const kDoneMark = u"create table LedgerDone (Rows integer)";

const char16_t* const kPlainSummary =
    u"select o.ProductID, o.ProductName, o.ProductCode, o.UnitName, o.LastCount, o.LastAmount, "
    u"sum(s.InCount), sum(s.InAmount), sum(s.OutCount), sum(s.OutAmount) from (select "
    u"p.ProductID, x.ProductName, x.ProductCode, x.UnitName, x.LastCount, x.LastAmount from "
    u"Products p join Stocks x on x.StockID=(select StockID from Stocks where "
    u"ProductID=p.ProductID and BillDate<?1 order by BillDate desc, SortID desc limit 1)) o "
    u"left join Stocks s on s.ProductID=o.ProductID and s.BillDate>=?1 and s.BillDate<=?2 "
    u"group by o.ProductID";

// The key matches the names 货品0120 to 货品0129.
const char16_t* const kKey = u"货品012";
constexpr int kKeyProducts = 10;

const char16_t* const kPlainKeySummary =
    u"select o.ProductID, o.ProductName, o.ProductCode, o.UnitName, o.LastCount, o.LastAmount, "
    u"sum(s.InCount), sum(s.InAmount), sum(s.OutCount), sum(s.OutAmount) from (select "
    u"p.ProductID, x.ProductName, x.ProductCode, x.UnitName, x.LastCount, x.LastAmount from "
    u"Products p join Stocks x on x.StockID=(select StockID from Stocks where "
    u"ProductID=p.ProductID and BillDate<?1 order by BillDate desc, SortID desc limit 1) where "
    u"p.ProductName like ?3 or p.ProductCode like ?3) o left join Stocks s on "
    u"s.ProductID=o.ProductID and s.BillDate>=?1 and s.BillDate<=?2 group by o.ProductID";

// Writes the products and their costed ledger: the opening rows, the earlier rows (three a
// day from 2015 on), then the rows of 2024 to 2026 as the one-year ledger has them. Rows are
// written in date order across the products, as a shop's postings write them.
void WriteLedger(CppSQLite3DB& db, int earlierRows) {
    db.execDML(u"begin transaction;");
    CppSQLite3Statement product = db.compileStatement(
        u"insert into Products (ProductID, ProductName, ProductCode, SearchCode, TypeID, "
        u"TypeName, UnitID, UnitName, IsLocal, IsDisable, IsDelete, CurStock) values "
        u"(?, ?, ?, 'HP', 2, '其他类别', 6, '个', 1, 0, 0, 0)");
    CppSQLite3Statement row = db.compileStatement(
        u"insert into Stocks (SortID, BillType, BillDate, BillCode, BillItemID, ProductID, "
        u"ProductName, ProductCode, SearchCode, CompanyID, CompanyName, TypeID, TypeName, "
        u"UnitID, UnitName, InCount, InPrice, InAmount, OutCount, SalePrice, SaleAmount, "
        u"OutPrice, OutAmount, LastCount, LastPrice, LastAmount, IsSystem, IsVirtual, "
        u"IsCale, IsCale2, SyncState, CreateDate, LastUpdateDate) values (?, ?, ?, ?, ?, ?, "
        u"?, ?, 'HP', 1, '客户甲', 2, '其他类别', 6, '个', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        u"?, 0, 1, 1, 0, ?, ?)");
    int itemID = 0;
    const CString zero = AmountText(0);
    struct Costing {
        CString name, code;
        double count = 100, price = 5, amount = 500;
    };
    std::vector<Costing> products(kProducts);
    for (int p = 1; p <= kProducts; ++p) {
        Costing& c = products[p - 1];
        c.name = Text(u"货品%04d", p);
        c.code = Text(u"HP%04d", p);
        product.bindAll(p, c.name, c.code).execDML();
        row.bindAll(1, CString(u"期初"), CString(u"1970-01-01"), CString(), 0, p, c.name, c.code,
                    zero, zero, zero, zero, zero, zero, zero, zero, AmountText(c.count),
                    AmountText(c.price), AmountText(c.amount), 1, CString(u"1970-01-01"),
                    CString(u"1970-01-01"));
        row.execDML();
    }
    const int rows = earlierRows + kRecentRows;
    for (int j = 1; j < rows; ++j) {
        const bool purchase = j % 3 == 1;
        const CString date =
            j < earlierRows ? DayText(j / 3, 2015) : DayText(j - earlierRows, 2024);
        const double quantity = purchase ? 10 : 4;
        const double unitPrice = purchase ? 5 + j % 7 : 12;
        const CString q = AmountText(quantity);
        const CString value = AmountText(quantity * unitPrice);
        for (int p = 1; p <= kProducts; ++p) {
            Costing& c = products[p - 1];
            const double outPrice = c.price;
            const double outAmount = purchase ? 0 : quantity * c.price;
            if (purchase) {
                c.count += quantity;
                c.amount += quantity * unitPrice;
                c.price = c.amount / c.count;
            } else {
                c.count -= quantity;
                c.amount -= outAmount;
            }
            row.bindAll(2 * j + 1, CString(purchase ? u"进货" : u"出货"), date,
                        Text(u"B%08d", ++itemID), itemID, p, c.name, c.code, purchase ? q : zero,
                        purchase ? AmountText(unitPrice) : zero, purchase ? value : zero,
                        purchase ? zero : q, purchase ? zero : AmountText(unitPrice),
                        purchase ? zero : value, AmountText(outPrice), AmountText(outAmount),
                        AmountText(c.count), AmountText(c.price), AmountText(c.amount), 0, date,
                        date);
            row.execDML();
        }
    }
    db.execDML(kDoneMark);
    db.execDML(u"commit transaction;");
    db.execDML(u"analyze");
}

// One ledger, opened from the fixture folder when a finished one of the current schema is
// there, else written (and kept there when there is a folder).
class Ledger {
public:
    explicit Ledger(int earlierRows) {
        const char* folder = std::getenv("LUMARO_BENCH_FIXTURES");
        const std::string name = "stock-ledger-dated-" + std::to_string(earlierRows) + ".lmr";
        const std::filesystem::path kept =
            folder == nullptr ? std::filesystem::path() : std::filesystem::path(folder) / name;
        if (!kept.empty() && std::filesystem::exists(kept)) {
            m_db.open(CString(kept.string()));
            if (Usable()) {
                return;
            }
            m_db.close();
            std::filesystem::remove(kept);
        }
        m_accountSet = std::make_unique<BenchAccountSet>();
        WriteLedger(m_accountSet->db, earlierRows);
        if (kept.empty()) {
            return;
        }
        const std::string written =
            m_accountSet->db
                .execScalarStr(u"select file from pragma_database_list where "
                               u"name='main'")
                .ToUtf8();
        m_accountSet->db.close();
        std::filesystem::create_directories(kept.parent_path());
        std::filesystem::copy_file(written, kept);
        m_accountSet.reset();
        m_db.open(CString(kept.string()));
    }

    CppSQLite3DB& Db() { return m_accountSet ? m_accountSet->db : m_db; }

private:
    // Finished, and with the indexes, the triggers and the ledger's names of the current
    // schema.
    bool Usable() {
        if (m_db.execScalar(u"select count(*) from sqlite_master where name='LedgerDone'") != 1) {
            return false;
        }
        BenchAccountSet fresh;
        return Indexes(fresh.db) == Indexes(m_db);
    }
    static std::set<std::string> Indexes(CppSQLite3DB& db) {
        std::set<std::string> texts;
        for (CppSQLite3Query query = db.execQuery(
                 u"select sql from sqlite_master where type in ('index', 'trigger') and sql is "
                 u"not null or type='table' and name='StockNames'");
             !query.eof(); query.nextRow()) {
            texts.insert(CString(query.getStringField(0)).ToUtf8());
        }
        return texts;
    }

    std::unique_ptr<BenchAccountSet> m_accountSet;
    CppSQLite3DB m_db;
};

Ledger& LedgerOf(int earlierRows) {
    if (earlierRows == 0) {
        static Ledger oneYear(0);
        return oneYear;
    }
    static Ledger tenYears(kEarlierRows);
    return tenYears;
}

long Summary(CppSQLite3DB& db) {
    long count = 0;
    return Walk(CStocksBLL().GetStocks(db, u"", kFrom, kTo, count, u"全部类别", {}));
}

long PlainSummary(CppSQLite3DB& db) {
    return Walk(db.execQuery(kPlainSummary, CString(kFrom), CString(kTo)));
}

long KeySummary(CppSQLite3DB& db) {
    long count = 0;
    return Walk(CStocksBLL().GetStocks(db, kKey, kFrom, kTo, count, u"全部类别", {}));
}

long PlainKeySummary(CppSQLite3DB& db) {
    return Walk(
        db.execQuery(kPlainKeySummary, CString(kFrom), CString(kTo), u"%" + CString(kKey) + u"%"));
}

long ProfitByProduct(CppSQLite3DB& db) {
    long total = 0;
    return Walk(CStocksBLL().GetProfitSumByProd(db, u"", u"", kFrom, kTo, total));
}

long PlainProfitByProduct(CppSQLite3DB& db) {
    return Walk(db.execQuery(u"select ProductCode, ProductName, UnitName, total(OutCount), "
                             u"total(SaleAmount), total(round(OutAmount, 2)) from Stocks where "
                             u"BillType='出货' and BillDate>=? and BillDate<=? group by "
                             u"ProductCode, ProductName, UnitName",
                             CString(kFrom), CString(kTo)));
}

using Read = long (*)(CppSQLite3DB&);

// The rows of both sides, counted once before the timing; a difference stops the run.
void CheckSameRows(CppSQLite3DB& db, const char* name, Read mine, Read plain,
                   long expected = kProducts) {
    const long report = mine(db);
    const long read = plain(db);
    std::fprintf(stderr, "%s: report %ld rows, plain read %ld rows\n", name, report, read);
    if (report != read || report != expected) {
        std::fprintf(stderr, "the plain read gives other rows than the report\n");
        std::abort();
    }
}

template <typename Read> void Run(benchmark::State& state, Read read) {
    CppSQLite3DB& db = LedgerOf(static_cast<int>(state.range(0))).Db();
    const bool profit = read == ProfitByProduct || read == PlainProfitByProduct;
    const bool key = read == KeySummary || read == PlainKeySummary;
    const char* size = state.range(0) == 0 ? "one year" : "ten years";
    if (key) {
        CheckSameRows(db, size, KeySummary, PlainKeySummary, kKeyProducts);
    } else {
        CheckSameRows(db, size, profit ? ProfitByProduct : Summary,
                      profit ? PlainProfitByProduct : PlainSummary);
    }
    long rows = 0;
    for (auto _ : state) {
        rows = read(db);
    }
    state.counters["rows"] = static_cast<double>(rows);
}

void BM_GrowthStockSummary(benchmark::State& state) {
    Run(state, Summary);
}
BENCHMARK(BM_GrowthStockSummary)
    ->ArgName("earlier")
    ->Arg(0)
    ->Arg(kEarlierRows)
    ->Unit(benchmark::kMillisecond);

void BM_GrowthPlainStockSummary(benchmark::State& state) {
    Run(state, PlainSummary);
}
BENCHMARK(BM_GrowthPlainStockSummary)
    ->ArgName("earlier")
    ->Arg(0)
    ->Arg(kEarlierRows)
    ->Unit(benchmark::kMillisecond);

void BM_GrowthStockSummaryKey(benchmark::State& state) {
    Run(state, KeySummary);
}
BENCHMARK(BM_GrowthStockSummaryKey)
    ->ArgName("earlier")
    ->Arg(0)
    ->Arg(kEarlierRows)
    ->Unit(benchmark::kMillisecond);

void BM_GrowthPlainStockSummaryKey(benchmark::State& state) {
    Run(state, PlainKeySummary);
}
BENCHMARK(BM_GrowthPlainStockSummaryKey)
    ->ArgName("earlier")
    ->Arg(0)
    ->Arg(kEarlierRows)
    ->Unit(benchmark::kMillisecond);

void BM_GrowthProfitByProduct(benchmark::State& state) {
    Run(state, ProfitByProduct);
}
BENCHMARK(BM_GrowthProfitByProduct)
    ->ArgName("earlier")
    ->Arg(0)
    ->Arg(kEarlierRows)
    ->Unit(benchmark::kMillisecond);

void BM_GrowthPlainProfitByProduct(benchmark::State& state) {
    Run(state, PlainProfitByProduct);
}
BENCHMARK(BM_GrowthPlainProfitByProduct)
    ->ArgName("earlier")
    ->Arg(0)
    ->Arg(kEarlierRows)
    ->Unit(benchmark::kMillisecond);

// A page context on a ledger's file, the program folder that of a fresh account set made
// after the ledgers (whose own file it does not read).
CPageContext& PageContextOf(int earlierRows) {
    // Both ledgers first: writing one moves the program folder to its own account set.
    LedgerOf(0);
    LedgerOf(kEarlierRows);
    static BenchAccountSet programFolder;
    static CPageContext contexts[2];
    CPageContext& context = contexts[earlierRows == 0 ? 0 : 1];
    if (!context.m_db.isOpen()) {
        context.m_db.open(
            LedgerOf(earlierRows)
                .Db()
                .execScalarStr(u"select file from pragma_database_list where name='main'"));
        context.m_bIsAdmin = 1;
        context.m_bProdCode = TRUE;
    }
    return context;
}

// The profit report page by product over the period, as the user opens it.
std::unique_ptr<CProfitRptDlg> OpenProfitPage(CPageContext& context) {
    BenchApplication();
    auto page = std::make_unique<CProfitRptDlg>(context, nullptr);
    page->OnInitDialog();
    page->resize(1200, 800);
    page->m_editView->setText(QStringLiteral("按货品"));
    page->OnViewKindChanged();
    page->m_dtpFrom->setDate(QDate::fromString(QString::fromStdU16String(kFrom), Qt::ISODate));
    page->m_dtpTo->setDate(QDate::fromString(QString::fromStdU16String(kTo), Qt::ISODate));
    return page;
}

// Beside the plain read of the period's sales summed per product.
void BM_GrowthProfitPage(benchmark::State& state) {
    const int earlierRows = static_cast<int>(state.range(0));
    const std::unique_ptr<CProfitRptDlg> page = OpenProfitPage(PageContextOf(earlierRows));
    // The page's 统计: the rows it shows.
    const auto show = [&page] {
        page->OnStatistics();
        return static_cast<long>(page->m_nDataRows);
    };
    const long shown = show();
    const long read = PlainProfitByProduct(LedgerOf(earlierRows).Db());
    std::fprintf(stderr, "%s: page %ld rows, plain read %ld rows\n",
                 earlierRows == 0 ? "one year" : "ten years", shown, read);
    if (shown != read || shown != kProducts) {
        std::fprintf(stderr, "the plain read gives other rows than the page\n");
        std::abort();
    }
    long rows = 0;
    for (auto _ : state) {
        rows = show();
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_GrowthProfitPage)
    ->ArgName("earlier")
    ->Arg(0)
    ->Arg(kEarlierRows)
    ->Unit(benchmark::kMillisecond);

// ---- The stock report page at both sizes ----

void BM_GrowthStockPage(benchmark::State& state) {
    const int earlierRows = static_cast<int>(state.range(0));
    CheckSameRows(LedgerOf(earlierRows).Db(), earlierRows == 0 ? "one year" : "ten years", Summary,
                  PlainSummary);
    BenchApplication();
    CPageContext& context = PageContextOf(earlierRows);
    CStockRptDlg page(context, nullptr, nullptr);
    page.OnInitDialog();
    page.resize(1200, 800);
    page.m_dtpFrom->setDate(QDate(2025, 1, 1));
    page.m_dtpTo->setDate(QDate(2025, 6, 30));
    for (auto _ : state) {
        page.OnStatistics();
    }
    state.counters["rows"] = static_cast<double>(page.m_nRowsNeeded - 1);
}
BENCHMARK(BM_GrowthStockPage)
    ->ArgName("earlier")
    ->Arg(0)
    ->Arg(kEarlierRows)
    ->Unit(benchmark::kMillisecond);

// The page's rows as plain SQLite reads them, on the page's own connection.
void BM_GrowthPlainStockPage(benchmark::State& state) {
    CPageContext& context = PageContextOf(static_cast<int>(state.range(0)));
    long rows = 0;
    for (auto _ : state) {
        rows = PlainSummary(context.m_db);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_GrowthPlainStockPage)
    ->ArgName("earlier")
    ->Arg(0)
    ->Arg(kEarlierRows)
    ->Unit(benchmark::kMillisecond);

} // namespace
