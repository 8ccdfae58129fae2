// One generated shop of two years (partners with opening debts, sales, purchases, returns,
// counter bills, receipts and payments, a few bills deleted again): for every partner the
// list, the ledger and the partner's stored debt tell the same balance, and the closing
// balance does not depend on where the period starts.

#include "RecPayBillsFixture.h"

#include <cmath>
#include <cstdint>
#include <ctime>
#include <map>

namespace {

// Tolerance for sums of doubles. It is far below 0.01, so rounding noise passes but a difference
// of a single cent does not.
constexpr double kCent = 1e-6;
// The last day Date() can produce, so no generated posting lies after the end of a period.
const CString kEnd = u"2024-12-31";

// What one posting did to a partner's balance on its own side.
struct Movement {
    CString date;
    double raise = 0;  // owed on the partner's own or counter bill (counter ones negative)
    double settle = 0; // received or paid
};

// A partner together with everything posted to it, from which Model() works out the expected
// figures. The customer flag decides whether the receivables or the payables side is asked for it.
struct Trader {
    CString name;
    CString code;
    bool customer = true;
    std::vector<Movement> movements;
};

// The three figures of a list row. Closing() is the balance at the end of the period: 10 opening,
// 5 added and 0 settled give 15.
struct Figures {
    double init = 0, add = 0, get = 0;
    double Closing() const { return init + add - get; }
};

// BuildShop() posts documents through the fixture and notes the effect of each as a Movement.
// Model() sums those notes without touching the database, while List() and Ledger() read the same
// figures through the queries under test, so the sides can be compared.
class RecPayReconcileTest : public RecPayBillsFixture {
protected:
    // Deterministic on every platform: a 64-bit linear congruential generator.
    std::uint32_t Next() {
        // The multiplication is meant to wrap, which is well defined for unsigned 64-bit values,
        // and the shift keeps the upper 31 bits. Each call moves the sequence on, so an added,
        // removed or reordered call changes all data generated after it.
        m_seed = m_seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(m_seed >> 33);
    }
    // An amount of whole cents in [low, high) cents.
    double Cents(std::uint32_t low, std::uint32_t high) {
        // The bounds must differ, or the remainder would divide by zero. Cents(100, 60000) yields
        // 1.00 to 599.99.
        return (low + Next() % (high - low)) / 100.0;
    }
    CString Date() {
        std::tm day{};
        day.tm_year = 123;
        // The day counts on from 1 January 2023 and mktime() turns it into a real date: day 32
        // becomes 2023-02-01 and day 731 becomes 2024-12-31, as 2024 is a leap year. Noon keeps a
        // daylight saving shift of an hour from changing the date.
        day.tm_mday = 1 + static_cast<int>(Next() % 731);
        day.tm_hour = 12;
        std::mktime(&day);
        CString date;
        date.Format(u"%04d-%02d-%02d", day.tm_year + 1900, day.tm_mon + 1, day.tm_mday);
        return date;
    }

    // The ASSERT macros leave only this method when they fail, so the caller has to wrap the call
    // to stop the test as well.
    void BuildShop() {
        for (int i = 0; i < 40; ++i) {
            Trader p;
            // Indexes 0 to 27 are customers and 28 to 39 suppliers. The random picks below have
            // these bounds written in, so the numbers must change together.
            p.customer = i < 28;
            p.code.Format(p.customer ? u"C%02d" : u"S%02d", i);
            p.name.Format(p.customer ? u"客户%02d" : u"供应商%02d", i);
            const double opening = i % 4 == 0 ? Cents(1000, 90000) : 0;
            Partner(p.name, p.code, p.customer ? 1 : 2, AmountText(opening));
            if (opening != 0) {
                // The opening debt is noted as a movement on a day before all postings. A period
                // starting on that very day counts it as added, and any later start counts it as
                // opening.
                p.movements.push_back({u"1970-01-01", opening, 0});
            }
            m_partners.push_back(p);
        }
        std::vector<std::pair<bool, int>> bills;      // (sale, id) of posted bills
        // Positions are kept instead of pointers, because the movement vectors may move their
        // elements as they grow.
        std::vector<std::pair<size_t, size_t>> where; // (partner, movement) of each bill
        for (int n = 0; n < 420; ++n) {
            const bool sale = Next() % 3 != 0;
            // Mostly own bills; one in eight goes to a partner of the other kind.
            const bool counter = Next() % 8 == 0;
            // An own sale goes to a customer and an own purchase to a supplier; the counter flag
            // swaps the two, so a counter purchase is booked on a customer.
            const bool toCustomer = sale != counter;
            const size_t index = toCustomer ? Next() % 28 : 28 + Next() % 12;
            Trader& partner = m_partners[index];
            const bool isReturn = Next() % 10 == 0;
            double amount = Cents(100, 60000);
            const std::uint32_t pay = Next() % 10;
            // Values 0 to 2 leave the bill unpaid, 3 to 6 pay it in full and 7 to 9 pay a part,
            // from nothing up to one cent below the amount. The amount is at least 1.00, so the
            // range given to Cents() is never empty.
            double paid = pay < 3 ? 0
                          : pay < 7
                              ? amount
                              : Cents(0, static_cast<std::uint32_t>(std::lround(amount * 100)));
            if (isReturn) {
                amount = -amount;
                paid = pay < 5 ? 0 : amount;
            }
            CString code;
            code.Format(sale ? u"XS%04d" : u"JH%04d", n);
            const CString date = Date();
            const int id =
                sale ? SaleOf(code, partner.name, date, amount, paid, isReturn ? u"2" : u"1")
                     : PurchaseOf(code, partner.name, date, amount, paid, isReturn ? u"2" : u"1");
            ASSERT_GT(id, 0);
            // Rounded to whole cents to drop the noise of the subtraction. Returns are negative
            // here: an unpaid own return of 20 gives -20 and lowers the balance, while a counter
            // return of 20 raises it.
            const double owe = std::round((amount - paid) * 100) / 100;
            // Own bills raise the partner's balance; a counter bill lowers it.
            partner.movements.push_back({date, counter ? -owe : owe, 0});
            bills.push_back({sale, id});
            where.push_back({index, partner.movements.size() - 1});
        }
        for (int n = 0; n < 180; ++n) {
            const bool receipt = n % 3 != 0;
            Trader& partner = m_partners[receipt ? Next() % 28 : 28 + Next() % 12];
            CString code;
            code.Format(receipt ? u"SK%04d" : u"FK%04d", n);
            const double amount = Cents(100, 30000);
            const CString date = Date();
            if (receipt) {
                Receipt(partner.name, date, code, amount, n % 4 ? u"农行" : u"现金");
            } else {
                Payment(partner.name, date, code, amount, n % 4 ? u"农行" : u"现金");
            }
            partner.movements.push_back({date, 0, amount});
        }
        // A few bills are deleted again: they leave no trace.
        for (size_t n = 5; n < bills.size(); n += 41) {
            CString error;
            const int result = bills[n].first ? DeleteSale(bills[n].second, error)
                                              : DeletePurchase(bills[n].second, error);
            ASSERT_EQ(1, result) << error.ToUtf8();
            Movement& gone = m_partners[where[n].first].movements[where[n].second];
            // The movement is zeroed and not erased, as erasing would shift the positions that
            // other bills have in the list above.
            gone.raise = 0;
        }
    }

    static Figures Model(const Trader& p, const CString& from) {
        Figures f;
        for (const Movement& m : p.movements) {
            // Dates are compared as text, which works because they are written year first with
            // fixed widths. Both ends of the period are inclusive: a movement on the start date is
            // already part of the period.
            if (m.date < from) {
                f.init += m.raise - m.settle;
            } else if (m.date <= kEnd) {
                f.add += m.raise;
                f.get += m.settle;
            }
        }
        return f;
    }
    std::map<std::string, Figures> List(bool receivable, const CString& from) {
        long count = 0;
        CString error;
        CppSQLite3Query query =
            receivable ? m_recPay.GetRecLists(m_db, from, kEnd, u"", u"", count, error)
                       : m_recPay.GetPayLists(m_db, from, kEnd, u"", u"", count, error);
        EXPECT_FALSE(query.isNull()) << error.ToUtf8();
        std::map<std::string, Figures> rows;
        // The null check is repeated because the EXPECT above does not stop the method.
        for (; !query.isNull() && !query.eof(); query.nextRow()) {
            rows[CString(query.getStringField(u"CompanyName")).ToUtf8()] = {
                query.getFloatField(u"InitAmount"), query.getFloatField(u"AddAmount"),
                query.getFloatField(u"GetAmount")};
        }
        // Rows are keyed by name, so a partner listed twice would leave the map smaller than the
        // reported count.
        EXPECT_EQ(static_cast<long>(rows.size()), count);
        return rows;
    }
    // Opening and closing of the ledger: header, then header plus every line.
    std::pair<double, double> Ledger(bool customer, const CString& from, const CString& name) {
        CString error;
        CppSQLite3Query header = customer
                                     ? m_recPay.GetRecItemHeader(m_db, from, name, name, error)
                                     : m_recPay.GetPayItemHeader(m_db, from, name, name, error);
        EXPECT_FALSE(header.isNull()) << error.ToUtf8();
        // NAN makes the later comparisons fail if the header is missing; a 0 could pass for a
        // partner without an opening balance.
        const double opening = header.isNull() ? NAN : header.getFloatField(u"InitAmount");
        long count = 0;
        CppSQLite3Query lines =
            customer ? m_recPay.GetRecItem(m_db, from, kEnd, name, name, count, error)
                     : m_recPay.GetPayItem(m_db, from, kEnd, name, name, count, error);
        EXPECT_FALSE(lines.isNull()) << error.ToUtf8();
        double closing = opening;
        long read = 0;
        for (; !lines.isNull() && !lines.eof(); lines.nextRow(), ++read) {
            closing += lines.getFloatField(u"OweAmount") - lines.getFloatField(u"InAmount");
        }
        EXPECT_EQ(count, read);
        return {opening, closing};
    }

    std::vector<Trader> m_partners;
    std::uint64_t m_seed = 20240101;
};

TEST_F(RecPayReconcileTest, ListLedgerAndStoredDebtAgreeForEveryStartDate) {
    ASSERT_NO_FATAL_FAILURE(BuildShop());
    // The dates cover a start before everything, on the first and last possible day, in between,
    // and after the end. With the last one the period is empty and the whole balance has to appear
    // as opening.
    const CString starts[] = {u"1970-01-01", u"2023-01-01", u"2023-06-15", u"2024-01-01",
                              u"2024-07-31", u"2024-12-31", u"2025-01-01"};
    std::map<std::string, double> closings;
    for (const CString& from : starts) {
        const std::map<std::string, Figures> rec = List(true, from);
        const std::map<std::string, Figures> pay = List(false, from);
        for (const Trader& p : m_partners) {
            SCOPED_TRACE(p.name.ToUtf8() + " from " + from.ToUtf8());
            const std::map<std::string, Figures>& list = p.customer ? rec : pay;
            const Figures model = Model(p, from);
            const auto row = list.find(p.name.ToUtf8());
            const bool moved =
                std::fabs(model.init) + std::fabs(model.add) + std::fabs(model.get) > kCent;
            // The list leaves out partners whose three figures are all zero, for example those
            // without an opening debt or postings, and has to show all others.
            ASSERT_EQ(moved, row != list.end());
            const Figures listed = row == list.end() ? Figures{} : row->second;
            EXPECT_NEAR(model.init, listed.init, kCent);
            EXPECT_NEAR(model.add, listed.add, kCent);
            EXPECT_NEAR(model.get, listed.get, kCent);
            const auto [opening, closing] = Ledger(p.customer, from, p.name);
            EXPECT_NEAR(listed.init, opening, kCent);
            EXPECT_NEAR(listed.Closing(), closing, kCent);
            // emplace() stores a value only for the first start date and returns that entry
            // afterwards, so every later closing balance is compared with the first one.
            const auto first = closings.emplace(p.name.ToUtf8(), listed.Closing()).first;
            EXPECT_NEAR(first->second, listed.Closing(), kCent);
        }
    }
    for (const Trader& p : m_partners) {
        SCOPED_TRACE(p.name.ToUtf8());
        EXPECT_NEAR(CurAmount(u"Companies", u"CompanyName", p.name), closings[p.name.ToUtf8()],
                    0.005);
    }
    // The staged list totals the same closing balances.
    for (const bool receivable : {true, false}) {
        // A single start date is enough here, since the loop above has shown that the closing
        // balance is the same for all of them. With one copy there is also just one SumBalance row
        // to read.
        double total = 0;
        for (const Trader& p : m_partners) {
            total += p.customer == receivable ? closings[p.name.ToUtf8()] : 0;
        }
        long count = 0;
        CString error;
        ASSERT_EQ(0, receivable ? m_recPay.InsertRecPrintData(m_db, u"", u"", u"2023-06-15", kEnd,
                                                              1, u"报告", count, error)
                                : m_recPay.InsertPayPrintData(m_db, u"", u"", u"2023-06-15", kEnd,
                                                              1, u"报告", count, error))
            << error.ToUtf8();
        EXPECT_NEAR(total,
                    Number(u"select KeyWordValue from SysPrintData where KeyWordName='SumBalance'"),
                    kCent);
    }
}

} // namespace
