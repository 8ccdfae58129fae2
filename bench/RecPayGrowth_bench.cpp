// The receivables page and one customer's ledger page at one year's history and at ten
// years' with the same year shown (the bills written with their triggers, which keep each
// partner's sums): each year 60,000 sales and 20,000 purchase bills and
// 20,000 receipts and payments over 2,000 customers and 500 suppliers, each year drawn from
// a seed of its own; the shop of one year holds 2024, the shop of ten years 2015 to 2024. Each page
// beside a plain SQLite read of the rows it shows; both sides count their rows, a difference stops
// the run.

#include "BenchApplication.h"
#include "BenchSupport.h"
#include "PageContext.h"
#include "RecItemDlg.h"
#include "RecPayPlain.h"
#include "RecRptDlg.h"
#include "ServiceSupport.h"

#include <QApplication>
#include <QDateEdit>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Each source file that names these constants has its own copy, so the sizes here can change
// without touching the other receivables benchmarks.
constexpr int kCustomers = 2000;
constexpr int kSuppliers = 500;
constexpr int kSalesPerYear = 60000;
constexpr int kPurchasesPerYear = 20000;
constexpr int kMoneyBillsPerYear = 20000;
constexpr int kLastYear = 2024;

// Dates are yyyy-mm-dd text, so comparing them as strings in SQL orders them as dates. No row is
// dated after 2024, so all that the ten-year shop adds lies before kFrom.
const CString kFrom = u"2024-01-01";
const CString kTo = u"2024-12-31";
// The name Fill gives the partner of index 42; change it together with that format. The partner's
// code is C00042, and the plain ledger accepts either.
const CString kCustomer = u"客户00042";

// An account set with the given years of history up to 2024, and a page context on it.
class Shop {
public:
    // The rows go in through m_set.db and are committed before the context opens its own
    // connection to the same file, whose path SQLite reports. Another connection does not see them
    // before the commit.
    explicit Shop(int years) : m_years(years) {
        Fill();
        m_context.m_db.open(
            m_set.db.execScalarStr(u"select file from pragma_database_list where name='main'"));
        m_context.m_bIsAdmin = 1;
    }
    CPageContext& Context() { return m_context; }

private:
    struct Partner {
        int id;
        CString code, name;
    };
    // A 64-bit linear congruential step, wrapping modulo 2^64. The low bits of such a generator
    // repeat after short cycles, so the top 31 are returned; they also fit a non-negative int,
    // which the callers' casts rely on.
    std::uint32_t Next() {
        m_seed = m_seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(m_seed >> 33);
    }
    CString Date(int year) {
        CString date;
        date.Format(u"%04d-%02d-%02d", year, 1 + static_cast<int>(Next() % 12),
                    1 + static_cast<int>(Next() % 28));
        return date;
    }
    Partner PartnerOf(bool customer) {
        // Fill puts the customers at 0 to 1999 and the suppliers at 2000 to 2499, so the offset
        // kCustomers selects the kind.
        const int index = customer ? static_cast<int>(Next() % kCustomers)
                                   : kCustomers + static_cast<int>(Next() % kSuppliers);
        return m_partners[index];
    }
    // About three bills in ten owe nothing, the others 0.00 to 999.99. The plain ledger skips a
    // zero OweAmount, so such a bill is history but no line. A zero takes one draw and another
    // amount two, so changing the share moves the later values of that year.
    double Owe() { return Next() % 10 < 3 ? 0.0 : (Next() % 100000) / 100.0; }

    void Fill() {
        CppSQLite3DB& db = m_set.db;
        db.execDML(u"begin transaction;");
        for (int i = 0; i < kCustomers + kSuppliers; ++i) {
            const bool customer = i < kCustomers;
            Partner p;
            p.code.Format(customer ? u"C%05d" : u"S%05d", i);
            p.name.Format(customer ? u"客户%05d" : u"供应商%05d", i);
            db.execDML(u"insert into Companies (CompanyName, CompanyCode, SearchCode, "
                       u"CompanyType) values (?, ?, ?, ?)",
                       p.name, p.code, p.code, customer ? 1 : 2);
            p.id = static_cast<int>(db.lastRowId());
            m_partners.push_back(p);
        }
        CppSQLite3Statement bills[2];
        for (const bool sale : {true, false}) {
            bills[sale ? 0 : 1] = db.compileStatement(
                CString(u"insert into ") + (sale ? u"SaleBills" : u"PurBills") +
                u" (BillCode, BillType, CompanyID, CompanyCode, CompanyName, BillAmount, "
                u"DiscountAmount, OweAmount, BillDate, CreateDate) values (?, ?, ?, ?, ?, ?, ?, "
                u"?, ?, ?)");
        }
        CppSQLite3Statement journal = db.compileStatement(
            u"insert into Account (AccountID, AccountDate, AccountCode, CompanyID, CompanyCode, "
            u"CompanyName, ProjectType, AccountType, InAmount, OutAmount, AccountDesp, "
            u"CreateDate) values (?, ?, ?, ?, ?, ?, 2, ?, ?, ?, ?, ?)");
        // The last number used for sales, purchases and money bills, in that order. It runs on
        // over the years to keep codes and AccountID unique: the first sale of 2024 is XSD00000001
        // in the one-year shop and XSD00540001 after nine years of 60,000 sales.
        int numbers[3] = {};
        for (int year = kLastYear - m_years + 1; year <= kLastYear; ++year) {
            // Each year from a seed of its own: the year shown is the same in both shops.
            m_seed = static_cast<std::uint64_t>(year);
            for (const bool sale : {true, false}) {
                CppSQLite3Statement& insert = bills[sale ? 0 : 1];
                for (int n = 0; n < (sale ? kSalesPerYear : kPurchasesPerYear); ++n) {
                    // One bill in twenty goes to a partner of the other kind.
                    const Partner p = PartnerOf(sale == (Next() % 20 != 0));
                    CString code;
                    code.Format(sale ? u"XSD%08d" : u"JHD%08d", ++numbers[sale ? 0 : 1]);
                    const double owe = Owe();
                    const CString date = Date(year);
                    insert.bindAll(code, Next() % 10 == 0 ? 2 : 1, p.id, p.code, p.name,
                                   AmountText(owe), AmountText(owe), AmountText(owe), date,
                                   date + u" 10:00:00");
                    insert.execDML();
                }
            }
            for (int n = 0; n < kMoneyBillsPerYear; ++n) {
                // Every fourth money bill is a payment to a supplier, the rest are receipts from
                // customers: 5,000 and 15,000 a year. The amount, 0.01 to 500.00, goes to one of
                // InAmount and OutAmount and the other gets 0.
                const bool receipt = n % 4 != 0;
                const Partner p = PartnerOf(receipt);
                CString code;
                code.Format(receipt ? u"SKD%08d" : u"FKD%08d", ++numbers[2]);
                const CString amount = AmountText((1 + Next() % 50000) / 100.0);
                const CString date = Date(year);
                // AccountID takes the running number, so each money bill is a single journal row
                // and stays one line when the ledger groups by AccountID.
                journal.bindAll(numbers[2], date, code, p.id, p.code, p.name,
                                receipt ? u"收入" : u"支出", receipt ? amount : CString(u"0"),
                                receipt ? CString(u"0") : amount, receipt ? u"收款" : u"付款",
                                date + u" 11:00:00");
                journal.execDML();
            }
        }
        db.execDML(u"commit transaction;");
        // Gives SQLite's planner statistics on the filled tables, on which it bases its choice of
        // indexes.
        db.execDML(u"analyze;");
    }

    const int m_years;
    // Declared before m_context and so destroyed after it: the account set outlives the connection
    // opened on its file.
    BenchAccountSet m_set;
    CPageContext m_context;
    std::vector<Partner> m_partners;
    std::uint64_t m_seed = 42;
};

// Each shop is filled on the first call that asks for it, so a filtered run pays only for the
// sizes it uses. An argument other than 1 yields the ten-year shop.
Shop& ShopOf(int years) {
    if (years == 1) {
        static Shop oneYear(1);
        return oneYear;
    }
    static Shop tenYears(10);
    return tenYears;
}

long PageReport(CPageContext& context) {
    CRecItemDlg ledger(context, nullptr);
    ledger.OnInitDialog();
    CRecRptDlg page(context, &ledger, nullptr);
    page.OnInitDialog();
    page.resize(1200, 800);
    page.m_dtpFrom->setDate(QDate(2024, 1, 1));
    page.m_dtpTo->setDate(QDate(2024, 12, 31));
    page.RunStatistics();
    return static_cast<long>(page.m_arrCompanyID.size());
}

long PlainReport(CPageContext& context) {
    return Walk(context.m_db.execQuery(recpay_plain::kPerCustomer, kFrom, kTo, CString(u"收入")));
}

long PageLedger(CPageContext& context) {
    CRecItemDlg ledger(context, nullptr);
    ledger.OnInitDialog();
    ledger.resize(1200, 800);
    ledger.LoadLedger(kFrom, kTo, kCustomer, kCustomer, u"0");
    // Takes off two rows that are not lines of the period, to match the count from PlainLedger. If
    // the page's layout gains or loses such a row, change the 2 here and in RunLedger, or
    // CheckSameRows aborts.
    return ledger.m_nLastRow - 2;
}

long PlainLedger(CPageContext& context) {
    return recpay_plain::Ledger(context.m_db, kCustomer, kFrom, kTo);
}

using Read = long (*)(CPageContext&);

// The rows of the page and of its plain read, counted once before the timing.
void CheckSameRows(CPageContext& context, int years, Read page, Read plain) {
    const long shown = page(context);
    const long read = plain(context);
    std::fprintf(stderr, "%d years: page %ld rows, plain read %ld rows\n", years, shown, read);
    if (shown != read) {
        std::fprintf(stderr, "the plain read gives other rows than the page\n");
        std::abort();
    }
}

// The page side refills the page it opened; the plain side reads its rows.
void RunReport(benchmark::State& state, bool plain) {
    BenchApplication();
    const int years = static_cast<int>(state.range(0));
    // Filling the shop, checking the rows and opening the page come before the loop, so none of it
    // is timed. The library may call this function several times to settle the iteration count,
    // and the check then runs each time.
    CPageContext& context = ShopOf(years).Context();
    CheckSameRows(context, years, PageReport, PlainReport);
    CRecItemDlg ledger(context, nullptr);
    ledger.OnInitDialog();
    CRecRptDlg page(context, &ledger, nullptr);
    page.OnInitDialog();
    page.resize(1200, 800);
    page.m_dtpFrom->setDate(QDate(2024, 1, 1));
    page.m_dtpTo->setDate(QDate(2024, 12, 31));
    long rows = 0;
    for (auto _ : state) {
        if (plain) {
            rows = PlainReport(context);
        } else {
            page.RunStatistics();
            rows = static_cast<long>(page.m_arrCompanyID.size());
        }
    }
    state.counters["rows"] = static_cast<double>(rows);
}

void RunLedger(benchmark::State& state, bool plain) {
    BenchApplication();
    const int years = static_cast<int>(state.range(0));
    CPageContext& context = ShopOf(years).Context();
    CheckSameRows(context, years, PageLedger, PlainLedger);
    CRecItemDlg ledger(context, nullptr);
    ledger.OnInitDialog();
    ledger.resize(1200, 800);
    long rows = 0;
    for (auto _ : state) {
        if (plain) {
            rows = PlainLedger(context);
        } else {
            ledger.LoadLedger(kFrom, kTo, kCustomer, kCustomer, u"0");
            rows = ledger.m_nLastRow - 2;
        }
    }
    state.counters["rows"] = static_cast<double>(rows);
}

void BM_GrowthRecRpt(benchmark::State& state) {
    RunReport(state, false);
}
void BM_GrowthPlainRecRpt(benchmark::State& state) {
    RunReport(state, true);
}
void BM_GrowthRecLedger(benchmark::State& state) {
    RunLedger(state, false);
}
void BM_GrowthPlainRecLedger(benchmark::State& state) {
    RunLedger(state, true);
}

// The argument arrives as state.range(0). The period shown is the same for 1 and 10, so a gap
// between the two times points to the older history.
BENCHMARK(BM_GrowthRecRpt)->ArgName("years")->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrowthPlainRecRpt)->ArgName("years")->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrowthRecLedger)->ArgName("years")->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrowthPlainRecLedger)
    ->ArgName("years")
    ->Arg(1)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond);

} // namespace
