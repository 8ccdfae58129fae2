/*
 * Fills an account set with random but repeatable partners, bills and journal rows for benchmarks
 * to read. The first call to TheShop() constructs the Shop, whose Fill writes the partners first,
 * because bills and journal rows copy their id, code and name. The drawn values come from one
 * number stream, so adding, dropping or moving a draw changes the rows after it. All of it sits in
 * an unnamed namespace: each source file that includes it gets its own shop, and two such files in
 * one program fill two account sets.
 */
#pragma once

// The shop of the receivables benchmarks: 600,000 sales and 200,000 purchase bills and
// 200,000 receipts and payments over 2,000 customers and 500 suppliers, drawn from a fixed
// seed into one account set that lives for the run (TheShop()).

#include "BenchSupport.h"
#include "ServiceSupport.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int kCustomers = 2000;
constexpr int kSuppliers = 500;
constexpr int kSales = 600000;
constexpr int kPurchases = 200000;
constexpr int kMoneyBills = 200000;

// Date draws 2023 or 2024, so about half of the rows lie before the period and make up the opening
// balances, and the other half fall inside it.
const CString kFrom = u"2024-01-01";
const CString kTo = u"2024-12-31";

// The account set in a temporary program folder, filled once for all benchmarks.
class Shop {
public:
    Shop() { Fill(); }
    CppSQLite3DB& db() { return m_set.db; }

private:
    // Drops the low 33 bits, the least random ones of this kind of generator; the 31 left stay
    // non-negative when cast to int.
    std::uint32_t Next() {
        m_seed = m_seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(m_seed >> 33);
    }
    CString Date() {
        CString date;
        // Days end at 28, which keeps the date valid in every month.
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
    // The zeros, about 30 in 100, give bills that the plain ledger leaves out through its
    // OweAmount<>0 condition.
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
            // Read straight after the insert, while the last row id is still this partner's.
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
            // With n % 4, 150,000 of the rows are receipts and 50,000 are payments.
            const bool receipt = n % 4 != 0;
            const Partner p = PartnerOf(receipt);
            CString code;
            code.Format(receipt ? u"SKD%07d" : u"FKD%07d", n);
            const CString amount = AmountText((1 + Next() % 50000) / 100.0);
            const CString date = Date();
            // The ids start at 1 and differ in each row, so grouping by AccountID never merges two
            // money bills.
            journal.bindAll(n + 1, date, code, p.id, p.code, p.name, receipt ? u"收入" : u"支出",
                            receipt ? amount : CString(u"0"), receipt ? CString(u"0") : amount,
                            receipt ? u"收款" : u"付款", date + u" 11:00:00");
            journal.execDML();
        }
        // One commit covers all the inserts; without the transaction each would be committed by
        // itself. The statistics are gathered afterwards, on the full tables.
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

} // namespace
