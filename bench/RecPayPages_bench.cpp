// The receivables pages as the user opens them, over the shop of RecPayReports_bench.cpp
// (drawn the same way: 600,000 sales and 200,000 purchase bills, 200,000 receipts and
// payments): the report's statistics run with its grid, and one customer's ledger with its
// grid, each beside a plain aggregate of the same rows. Goal: each page within 3x.

#include "BenchSupport.h"
#include "PageContext.h"
#include "RecItemDlg.h"
#include "RecPayBLL.h"
#include "RecRptDlg.h"
#include "ServiceSupport.h"

#include <QApplication>
#include <QDateEdit>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

void EnsureApplication() {
    if (QCoreApplication::instance() != nullptr) {
        return;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "debt-pages-bench";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

constexpr int kCustomers = 2000;
constexpr int kSuppliers = 500;
constexpr int kSales = 600000;
constexpr int kPurchases = 200000;
constexpr int kMoneyBills = 200000;

const CString kFrom = u"2024-01-01";
const CString kTo = u"2024-12-31";

// The account set in a temporary program folder, filled once for all benchmarks.
class Shop {
public:
    Shop() { Fill(); }
    CppSQLite3DB& db() { return m_set.db; }

private:
    std::uint32_t Next() {
        m_seed = m_seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(m_seed >> 33);
    }
    CString Date() {
        CString date;
        date.Format(u"%04d-%02d-%02d", 2023 + static_cast<int>(Next() % 2),
                    1 + static_cast<int>(Next() % 12), 1 + static_cast<int>(Next() % 28));
        return date;
    }
    // A partner: customers first, then suppliers; its id is its index plus the seed rows.
    struct Partner {
        int id;
        CString code, name;
    };
    Partner PartnerOf(bool customer) {
        const int index = customer ? static_cast<int>(Next() % kCustomers)
                                   : kCustomers + static_cast<int>(Next() % kSuppliers);
        return m_partners[index];
    }
    double Owe() { return Next() % 10 < 3 ? 0.0 : (Next() % 100000) / 100.0; }

    void Fill() {
        m_set.db.execDML(u"begin transaction;");
        for (int i = 0; i < kCustomers + kSuppliers; ++i) {
            const bool customer = i < kCustomers;
            Partner p;
            p.code.Format(customer ? u"C%05d" : u"S%05d", i);
            p.name.Format(customer ? u"客户%05d" : u"供应商%05d", i);
            m_set.db.execDML(u"insert into Companies (CompanyName, CompanyCode, SearchCode, "
                             u"CompanyType) values (?, ?, ?, ?)",
                             p.name, p.code, p.code, customer ? 1 : 2);
            p.id = static_cast<int>(m_set.db.lastRowId());
            m_partners.push_back(p);
        }
        for (const bool sale : {true, false}) {
            CppSQLite3Statement insert = m_set.db.compileStatement(
                CString(u"insert into ") + (sale ? u"SaleBills" : u"PurBills") +
                u" (BillCode, BillType, CompanyID, CompanyCode, CompanyName, BillAmount, "
                u"DiscountAmount, OweAmount, BillDate, CreateDate) values (?, ?, ?, ?, ?, ?, ?, "
                u"?, ?, ?)");
            for (int n = 0; n < (sale ? kSales : kPurchases); ++n) {
                // One bill in twenty goes to a partner of the other kind.
                const Partner p = PartnerOf(sale == (Next() % 20 != 0));
                CString code;
                code.Format(sale ? u"XSD%07d" : u"JHD%07d", n);
                const double owe = Owe();
                const CString date = Date();
                insert.bindAll(code, Next() % 10 == 0 ? 2 : 1, p.id, p.code, p.name,
                               AmountText(owe), AmountText(owe), AmountText(owe), date,
                               date + u" 10:00:00");
                insert.execDML();
            }
        }
        CppSQLite3Statement journal = m_set.db.compileStatement(
            u"insert into Account (AccountID, AccountDate, AccountCode, CompanyID, CompanyCode, "
            u"CompanyName, ProjectType, AccountType, InAmount, OutAmount, AccountDesp, "
            u"CreateDate) values (?, ?, ?, ?, ?, ?, 2, ?, ?, ?, ?, ?)");
        for (int n = 0; n < kMoneyBills; ++n) {
            const bool receipt = n % 4 != 0;
            const Partner p = PartnerOf(receipt);
            CString code;
            code.Format(receipt ? u"SKD%07d" : u"FKD%07d", n);
            const CString amount = AmountText((1 + Next() % 50000) / 100.0);
            const CString date = Date();
            journal.bindAll(n + 1, date, code, p.id, p.code, p.name, receipt ? u"收入" : u"支出",
                            receipt ? amount : CString(u"0"), receipt ? CString(u"0") : amount,
                            receipt ? u"收款" : u"付款", date + u" 11:00:00");
            journal.execDML();
        }
        m_set.db.execDML(u"commit transaction;");
        m_set.db.execDML(u"analyze;");
    }

    BenchAccountSet m_set;
    std::vector<Partner> m_partners;
    std::uint64_t m_seed = 42;
};

Shop& TheShop() {
    static Shop shop;
    return shop;
}

// The page context on the shop's file.
CPageContext& Context() {
    static std::unique_ptr<CPageContext> context;
    if (!context) {
        TheShop();
        context = std::make_unique<CPageContext>();
        context->m_db.open(CString(std::getenv("LUMARO_HOME")) + u"/data.lmr");
        context->m_bIsAdmin = 1;
    }
    return *context;
}

// Every receivable row once, summed per partner name (every row lies before the end date).
const CString kPlainPerName =
    u"select CompanyName, sum(Amount) as Amount from (select CompanyName, OweAmount as Amount "
    u"from SaleBills union all select CompanyName, -OweAmount from PurBills union all select "
    u"CompanyName, -InAmount from Account where ProjectType=2 and AccountType=?) group by "
    u"CompanyName";

void BM_PageRecRpt(benchmark::State& state) {
    EnsureApplication();
    CPageContext& context = Context();
    CRecItemDlg ledger(context, nullptr);
    ledger.OnInitDialog();
    CRecRptDlg page(context, &ledger, nullptr);
    page.OnInitDialog();
    page.resize(1200, 800);
    page.m_dtpFrom->setDate(QDate(2024, 1, 1));
    page.m_dtpTo->setDate(QDate(2024, 12, 31));
    for (auto _ : state) {
        page.RunStatistics();
    }
    state.counters["rows"] = static_cast<double>(page.m_arrCompanyID.size());
}

void BM_PlainRecRpt(benchmark::State& state) {
    CppSQLite3DB& db = Context().m_db;
    long rows = 0;
    for (auto _ : state) {
        rows = Walk(db.execQuery(kPlainPerName, CString(u"收入")));
    }
    state.counters["rows"] = static_cast<double>(rows);
}

void BM_PageRecLedger(benchmark::State& state) {
    EnsureApplication();
    CPageContext& context = Context();
    CRecItemDlg ledger(context, nullptr);
    ledger.OnInitDialog();
    ledger.resize(1200, 800);
    for (auto _ : state) {
        ledger.LoadLedger(kFrom, kTo, u"客户00042", u"客户00042", u"0");
    }
    state.counters["rows"] = static_cast<double>(ledger.m_nLastRow - 2);
}

// The ledger's rows as plain SQLite reads them: the opening sum before the period, then
// the period's bills and receipts of the customer that moved the debt, in order. The
// condition is written for a date column D.
CString LedgerSql(const CString& condition) {
    CString bill = condition;
    bill.Replace(u"D", u"BillDate");
    CString money = condition;
    money.Replace(u"D", u"AccountDate");
    return u"select BillDate as D, BillCode, OweAmount as Amount from SaleBills where "
           u"CompanyName=?1 and OweAmount<>0 and " +
           bill +
           u" union all select BillDate, BillCode, -OweAmount from PurBills where CompanyName=?1 "
           u"and OweAmount<>0 and " +
           bill +
           u" union all select AccountDate, AccountCode, -InAmount from Account where "
           u"ProjectType=2 and AccountType='收入' and InAmount<>0 and CompanyName=?1 and " +
           money;
}

void BM_PlainRecLedger(benchmark::State& state) {
    CppSQLite3DB& db = Context().m_db;
    const CString before = u"select sum(Amount) from (" + LedgerSql(u"D<?2") + u")";
    const CString period = LedgerSql(u"D>=?2 and D<=?3") + u" order by 1, 2";
    long count = 0;
    for (auto _ : state) {
        Walk(db.execQuery(before, CString(u"客户00042"), kFrom));
        count = Walk(db.execQuery(period, CString(u"客户00042"), kFrom, kTo));
    }
    state.counters["rows"] = static_cast<double>(count);
}

const bool kRegistered = [] {
    const std::pair<const char*, void (*)(benchmark::State&)> benchmarks[] = {
        {"PlainRecRpt", BM_PlainRecRpt},
        {"PageRecRpt", BM_PageRecRpt},
        {"PlainRecLedger", BM_PlainRecLedger},
        {"PageRecLedger", BM_PageRecLedger},
    };
    for (const auto& [name, run] : benchmarks) {
        benchmark::RegisterBenchmark(name, run)->Unit(benchmark::kMillisecond)->Iterations(3);
    }
    return true;
}();

} // namespace
