// A generated shop of two years (purchases, sales and both kinds of returns, with discounts)
// reconciles: the profit reports equal sales minus cost of sales summed over the lines, by
// customer, by product and in total, with the cost taken from a moving average kept here;
// the statistics equal the sums over the bill lines.

#include "ProfitFixture.h"

#include <cmath>
#include <map>

namespace {

// Products are numbered from 1 to kProducts, and the arrays indexed by product have one element
// more for that reason. With a bill on every second day, 360 bills end on day 718, 2024-12-19, so
// both years are covered and none is left.
constexpr int kProducts = 8;
constexpr int kCustomers = 6;
constexpr int kSuppliers = 3;
constexpr int kBills = 360;

// "%Y-%m-%d" of the day that many days after 2023-01-01.
CString DateText(int day) {
    long z = 19358 + day + 719468; // days since 1970-01-01, shifted to the era of 0000-03-01
    const long era = z / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const long d = doy - (153 * mp + 2) / 5 + 1;
    const long m = mp < 10 ? mp + 3 : mp - 9;
    CString text;
    text.Format(u"%04ld-%02ld-%02ld", yoe + era * 400 + (m <= 2), m, d);
    return text;
}

CString Numbered(const char16_t* stem, int n) {
    CString text;
    text.Format(u"%s%d", stem, n);
    return text;
}

// Rounds to two decimals, halves away from zero, so a return rounds to the exact negative of the
// sale it mirrors.
double Round2(double value) {
    return std::round(value * 100) / 100;
}

// What one customer, product or period adds up to.
struct Figures {
    double quantity = 0;
    double sales = 0;
    // The sum of line costs, each rounded to two decimals before it is added, as the reports do.
    double cost = 0;
    int lines = 0;
};

// The difference between the two amounts is the discount that the statistics report.
struct BillTotals {
    double lineAmount = 0; // before discounts
    double charged = 0;    // after
    double quantity = 0;
    int lines = 0;
};

class ShopReconciliationTest : public ProfitFixture {
protected:
    // Generate() posts the bills and keeps the expected figures in the same pass. Cost() must
    // follow it, because the profit reports take their cost from the ledger. The seed is fixed and
    // each test gets a new fixture object, so both tests see the same shop.
    void SetUp() override {
        ProfitFixture::SetUp();
        for (int i = 1; i <= kCustomers; ++i) {
            Partner(Numbered(u"客户", i), 1);
        }
        for (int i = 1; i <= kSuppliers; ++i) {
            Partner(Numbered(u"供应商", i), 2);
        }
        Generate();
        Cost();
    }

    // A linear congruential generator that relies on unsigned wrap-around. The low bits of such a
    // generator repeat after short cycles, so the lowest 8 are dropped; the result lies between 0
    // and 65535. An extra draw anywhere changes all the bills after it.
    unsigned Next() {
        m_seed = m_seed * 1103515245u + 12345u;
        return (m_seed >> 8) & 0xFFFF;
    }
    // Gives 0 to n - 1. n must be above 0, since the remainder by 0 is undefined.
    int Pick(int n) { return static_cast<int>(Next() % static_cast<unsigned>(n)); }

    // One bill per second day, so that the ledger order is the order of the bills.
    void Generate() {
        for (int i = 0; i < kBills; ++i) {
            const CString date = DateText(2 * i);
            const int roll = Pick(20);
            // The first four bills are purchases, so that there is something to sell. After that,
            // of 20 rolls 6 give a purchase, 1 a purchase return, 2 a sale return and 11 a sale.
            if (i < 4 || roll < 6) {
                Buy(date, false);
            } else if (roll < 7) {
                Buy(date, true);
            } else if (roll < 9) {
                Sell(date, true);
            } else {
                Sell(date, false);
            }
        }
    }

    static CString Code(int product) { return Numbered(u"P0", product); }
    static CString Name(int product) { return Numbered(u"货品", product); }
    static double BasePrice(int product) { return 3.5 + 1.25 * product; }
    static CString Rate(int choice) { return choice == 0 ? u"100" : choice == 1 ? u"95" : u"90"; }

    // A bill of a random partner and discount with one line (a return) or up to three lines
    // of distinct products; line(bill, product, rate) adds a product's line or leaves it out.
    template <typename Line>
    BillInput MakeBill(const CString& date, const char16_t* partner, int partners, bool isReturn,
                       Line line) {
        BillInput bill =
            Bill(date, Numbered(partner, 1 + Pick(partners)), {}, isReturn ? u"2" : u"1");
        bill.rate = Rate(Pick(3));
        // The bill holds the rate as percent text, so "95" becomes the factor 0.95.
        const double rate = _tstof(bill.rate) * 0.01;
        const int lines = isReturn ? 1 : 1 + Pick(3);
        for (int l = 0; l < lines; ++l) {
            // Wraps around to stay within 1 to 8: a pick of 7 on the second line gives (7 + 1) % 8
            // + 1 = 1. Later lines draw anew and can hit a product already on the bill, which is
            // then skipped.
            const int product = (Pick(kProducts) + l) % kProducts + 1;
            if (!HasLine(bill, product)) {
                line(bill, product, rate);
            }
        }
        return bill;
    }

    void Buy(const CString& date, bool isReturn) {
        const BillInput bill = MakeBill(
            date, u"供应商", kSuppliers, isReturn, [&](BillInput& b, int product, double rate) {
                // A purchase return takes 1 or 2 units, so asking for 4 in stock leaves at least 2
                // and the average always has a count to divide by.
                if (isReturn && m_count[product] < 4) {
                    return;
                }
                const double count = isReturn ? -(1 + Pick(2)) : 5 + Pick(16);
                // Between 90% and 110% of the base price, so that the average cost really moves
                // from purchase to purchase.
                const double price = Round2(BasePrice(product) * (90 + Pick(21)) / 100);
                b.lines.push_back(Item(Code(product), Name(product), price, count));
                // A purchase and its return move stock at their own price.
                m_count[product] += count;
                // Stock is valued after the discount: 10 units at 5.00 with rate 95 add 47.50. A
                // return has a negative count and takes its value out again.
                m_amount[product] += price * count * rate;
                Add(m_purchases, product, b.partner, price, count, rate);
            });
        if (!bill.lines.empty()) {
            Purchase(bill);
        }
    }

    void Sell(const CString& date, bool isReturn) {
        const BillInput bill = MakeBill(
            date, u"客户", kCustomers, isReturn, [&](BillInput& b, int product, double rate) {
                // Stock stays above 0, so every sale is costed at the running average.
                if (m_count[product] < 2) {
                    return;
                }
                const double count =
                    isReturn ? -1.0 : 1 + Pick(std::min(6, static_cast<int>(m_count[product]) - 1));
                const double price = Round2(BasePrice(product) * (125 + Pick(40)) / 100);
                b.lines.push_back(Item(Code(product), Name(product), price, count));
                // The cost must be taken before count and amount change. With 10 units worth 50, a
                // sale of 3 costs 15 and leaves 7 worth 35, so the average stays 5. A return of 1
                // has cost -5 and puts that value back.
                const double cost = count * (m_amount[product] / m_count[product]);
                m_count[product] -= count;
                m_amount[product] -= cost;
                for (Figures* f : {&m_byCustomer[b.partner], &m_byProduct[Name(product)],
                                   &m_byYear[date.Left(4)]}) {
                    f->quantity += count;
                    f->sales += price * count * rate;
                    // Just the reported figure is rounded. The running amount above keeps the full
                    // cost, or rounding errors would creep into later averages.
                    f->cost += Round2(cost);
                    f->lines += 1;
                }
                Add(m_sales, product, b.partner, price, count, rate);
            });
        if (!bill.lines.empty()) {
            Sale(bill);
        }
    }

    static bool HasLine(const BillInput& bill, int product) {
        for (const BillLine& line : bill.lines) {
            if (line.code == Code(product)) {
                return true;
            }
        }
        return false;
    }

    // The statistics side: per product and per partner, and the bill totals.
    struct Statistics {
        std::map<CString, BillTotals> byProduct;
        std::map<CString, BillTotals> byPartner;
        BillTotals all;
    };
    // Books one line under its product, under its partner and in the grand total, so the entries
    // of either map add up to the total. Returns come with a negative count and lower the amounts,
    // but still count as a line.
    static void Add(Statistics& s, int product, const CString& partner, double price, double count,
                    double rate) {
        for (BillTotals* t : {&s.byProduct[Name(product)], &s.byPartner[partner], &s.all}) {
            t->lineAmount += price * count;
            t->charged += price * count * rate;
            t->quantity += count;
            t->lines += 1;
        }
    }

    void CheckProfitGroups(CppSQLite3Query query, const char16_t* key,
                           const std::map<CString, Figures>& expected) {
        size_t rows = 0;
        for (; !query.eof(); query.nextRow(), ++rows) {
            const CString name = query.getStringField(key);
            SCOPED_TRACE(name.ToUtf8());
            // Stops before at() would throw on an unknown name. The assertion leaves this helper,
            // not the calling test.
            ASSERT_EQ(1u, expected.count(name));
            const Figures& f = expected.at(name);
            EXPECT_NEAR(f.quantity, query.getFloatField(u"OutCount"), 1e-9);
            EXPECT_NEAR(f.sales, query.getFloatField(u"SaleAmount"), 1e-6);
            EXPECT_NEAR(f.cost, query.getFloatField(u"CostAmount"), 1e-6);
            EXPECT_NEAR(f.sales - f.cost, query.getFloatField(u"Profit"), 1e-6);
            const double sales = query.getFloatField(u"SaleAmount");
            // The same rule as in the reports: the rate is 0 unless sales are above 0, which also
            // avoids dividing by 0.
            EXPECT_NEAR(sales > 0 ? (f.sales - f.cost) / sales * 100 : 0,
                        query.getFloatField(u"ProfitRate"), 1e-6);
        }
        // The loop checks the rows that came back; a group the report left out shows up here.
        EXPECT_EQ(expected.size(), rows);
    }

    void CheckStatistics(int kind, const Statistics& expected) {
        SCOPED_TRACE(kind);
        long total = 0;
        CppSQLite3Query summary = m_stocks.QueryBillRptTotal(m_db, kind, u"", u"", u"", total);
        EXPECT_EQ(static_cast<long>(expected.byProduct.size()), total);
        for (; !summary.eof(); summary.nextRow()) {
            const CString name = summary.getStringField(u"ProductName");
            SCOPED_TRACE(name.ToUtf8());
            ASSERT_EQ(1u, expected.byProduct.count(name));
            const BillTotals& t = expected.byProduct.at(name);
            EXPECT_NEAR(t.quantity, summary.getFloatField(u"ItemCount"), 1e-9);
            EXPECT_NEAR(t.lineAmount, summary.getFloatField(u"ItemAmount"), 1e-6);
            // Charged amount and discount are those of all bills together, repeated on each
            // product row, so they are compared with the grand total and not with the product's
            // own figures.
            EXPECT_NEAR(expected.all.charged, summary.getFloatField(u"BillAmount"), 1e-5);
            EXPECT_NEAR(expected.all.lineAmount - expected.all.charged,
                        summary.getFloatField(u"DiscountAmount"), 1e-5);
        }
        // The detail adds up to the same lines, per partner and in all.
        for (const auto& [partner, t] : expected.byPartner) {
            SCOPED_TRACE(partner.ToUtf8());
            BillTotals sums;
            CppSQLite3Query detail =
                m_stocks.QueryBillRptDetail(m_db, kind, partner, u"", u"", u"", u"", total);
            for (; !detail.eof(); detail.nextRow(), ++sums.lines) {
                sums.quantity += detail.getFloatField(u"ItemCount");
                sums.lineAmount += detail.getFloatField(u"ItemAmount");
                sums.charged += detail.getFloatField(u"RealAmount");
                EXPECT_NEAR(detail.getFloatField(u"ItemAmount"),
                            detail.getFloatField(u"RealAmount") +
                                detail.getFloatField(u"DiscountAmount"),
                            1e-6);
            }
            EXPECT_EQ(t.lines, sums.lines);
            EXPECT_EQ(t.lines, total);
            EXPECT_NEAR(t.quantity, sums.quantity, 1e-9);
            EXPECT_NEAR(t.lineAmount, sums.lineAmount, 1e-6);
            EXPECT_NEAR(t.charged, sums.charged, 1e-6);
        }
    }

    unsigned m_seed = 20240101u;
    // Stock on hand and its value per product; their quotient is the moving average. Element 0 is
    // unused.
    double m_count[kProducts + 1] = {};
    double m_amount[kProducts + 1] = {};
    std::map<CString, Figures> m_byCustomer;
    std::map<CString, Figures> m_byProduct;
    std::map<CString, Figures> m_byYear;
    Statistics m_sales;
    Statistics m_purchases;
};

TEST_F(ShopReconciliationTest, ProfitIsSalesLessCostOfSalesByCustomerProductAndInTotal) {
    // Guards against a comparison of nearly empty sets, which would pass without proving much.
    ASSERT_GT(m_byYear[u"2023"].lines, 100);
    ASSERT_GT(m_byYear[u"2024"].lines, 100);
    long total = 0;
    CheckProfitGroups(m_stocks.GetProfitSumByCust(m_db, u"", u"", u"", total), u"CompanyName",
                      m_byCustomer);
    CheckProfitGroups(m_stocks.GetProfitSumByProd(m_db, u"", u"", u"", u"", total), u"ProductName",
                      m_byProduct);

    // The detail lines add up to the totals of each year and of both.
    for (const CString year : {u"2023", u"2024", u""}) {
        SCOPED_TRACE(year.ToUtf8());
        Figures expected;
        for (const auto& [key, f] : m_byYear) {
            if (year.IsEmpty() || key == year) {
                expected.sales += f.sales;
                expected.cost += f.cost;
                expected.lines += f.lines;
            }
        }
        const CString from = year.IsEmpty() ? CString() : year + u"-01-01";
        const CString to = year.IsEmpty() ? CString() : year + u"-12-31";
        double sales = 0;
        double cost = 0;
        double profit = 0;
        CppSQLite3Query detail =
            m_stocks.GetProfitDetailByCustProd(m_db, 1, u"", u"", from, to, total);
        for (; !detail.eof(); detail.nextRow()) {
            sales += detail.getFloatField(u"SaleAmount");
            cost += detail.getFloatField(u"CostAmount");
            profit += detail.getFloatField(u"Profit");
        }
        // Must come before the customer summary below, which overwrites total with its number of
        // groups.
        EXPECT_EQ(expected.lines, total);
        EXPECT_NEAR(expected.sales, sales, 1e-5);
        EXPECT_NEAR(expected.cost, cost, 1e-5);
        EXPECT_NEAR(expected.sales - expected.cost, profit, 1e-5);

        double groups = 0;
        for (CppSQLite3Query q = m_stocks.GetProfitSumByCust(m_db, u"", from, to, total); !q.eof();
             q.nextRow()) {
            groups += q.getFloatField(u"Profit");
        }
        // The same period seen through two reports: the detail lines and the customer groups have
        // to give one profit.
        EXPECT_NEAR(profit, groups, 1e-5);
    }
}

TEST_F(ShopReconciliationTest, StatisticsAreTheSumsOverTheBillLines) {
    // Kind 1 reads the sales bills and kind 2 the purchases, with their returns included in both.
    CheckStatistics(1, m_sales);
    CheckStatistics(2, m_purchases);
}

} // namespace
