// Receivables reports over a shop of 1,000,000 bill and journal rows, each beside a plain
// aggregate query that reads the same rows once.

#include "BenchSupport.h"
#include "RecPayBLL.h"
#include "ServiceSupport.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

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

// Every receivable row once, summed per partner name (every row lies before the end date).
const CString kPlainPerName =
    u"select CompanyName, sum(Amount) as Amount from (select CompanyName, OweAmount as Amount "
    u"from SaleBills union all select CompanyName, -OweAmount from PurBills union all select "
    u"CompanyName, -InAmount from Account where ProjectType=2 and AccountType=?) group by "
    u"CompanyName";

void BM_RecLists(benchmark::State& state) {
    CppSQLite3DB& db = TheShop().db();
    CRecPayBLL recPay;
    for (auto _ : state) {
        long count = 0;
        CString error;
        benchmark::DoNotOptimize(Walk(recPay.GetRecLists(db, kFrom, kTo, u"", u"", count, error)));
    }
}
BENCHMARK(BM_RecLists)->Unit(benchmark::kMillisecond);

void BM_RecListsPlainAggregate(benchmark::State& state) {
    CppSQLite3DB& db = TheShop().db();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Walk(db.execQuery(kPlainPerName, CString(u"收入"))));
    }
}
BENCHMARK(BM_RecListsPlainAggregate)->Unit(benchmark::kMillisecond);

void BM_RecLedger(benchmark::State& state) {
    CppSQLite3DB& db = TheShop().db();
    CRecPayBLL recPay;
    for (auto _ : state) {
        CString error;
        long count = 0;
        benchmark::DoNotOptimize(
            Walk(recPay.GetRecItemHeader(db, kFrom, u"客户00042", u"客户00042", error)));
        benchmark::DoNotOptimize(
            Walk(recPay.GetRecItem(db, kFrom, kTo, u"客户00042", u"客户00042", count, error)));
    }
}
BENCHMARK(BM_RecLedger)->Unit(benchmark::kMillisecond);

void BM_RecLedgerPlainAggregate(benchmark::State& state) {
    CppSQLite3DB& db = TheShop().db();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Walk(db.execQuery(
            u"select count(*), sum(Amount) from (select OweAmount as Amount from SaleBills where "
            u"CompanyName=?1 union all select -OweAmount from PurBills where CompanyName=?1 "
            u"union all select -InAmount from Account where ProjectType=2 and CompanyName=?1)",
            CString(u"客户00042"))));
    }
}
BENCHMARK(BM_RecLedgerPlainAggregate)->Unit(benchmark::kMillisecond);

void BM_RecRanking(benchmark::State& state) {
    CppSQLite3DB& db = TheShop().db();
    CRecPayBLL recPay;
    for (auto _ : state) {
        CString pairs[10][2];
        CString error;
        benchmark::DoNotOptimize(
            recPay.GetRecChartData(db, 10, kFrom, kTo, u"", u"", pairs, error));
    }
}
BENCHMARK(BM_RecRanking)->Unit(benchmark::kMillisecond);

void BM_RecRankingPlainAggregate(benchmark::State& state) {
    CppSQLite3DB& db = TheShop().db();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Walk(db.execQuery(
            u"select * from (" + kPlainPerName + u") where Amount>0 order by Amount desc limit 10",
            CString(u"收入"))));
    }
}
BENCHMARK(BM_RecRankingPlainAggregate)->Unit(benchmark::kMillisecond);

} // namespace
