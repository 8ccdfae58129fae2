// A generated shop (purchases, sales and returns of both kinds, a few deleted bills, over two
// years) whose stock summary reconciles with every product's ledger for several periods.

#include "StockReportsFixture.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <set>

namespace {

// Deterministic numbers for the generated shop.
class Generator {
public:
    // Returns a number from 0 to below - 1 and advances the state, so each number depends on how
    // many were drawn before it. One more or one fewer draw anywhere in BuildShop changes all the
    // data generated after it. below must be positive, as zero would divide by zero.
    int Next(int below) {
        // The unsigned product wraps modulo 2^64, which is well defined and part of the generator.
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The shift keeps the top 31 bits, so the result of the modulo is never negative as an
        // int.
        return static_cast<int>((m_state >> 33) % static_cast<std::uint64_t>(below));
    }

private:
    // The fixed start gives both tests the same shop, so a failure can be repeated.
    std::uint64_t m_state = 20240101;
};

// Day 0 is 2024-01-01; days run through 2025.
CString DateOfDay(int day) {
    // Row 0 is the leap year 2024 and row 1 is 2025. The table ends there, so day must lie in 0 to
    // 730.
    static const int kMonthDays[2][12] = {{31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
                                          {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};
    int year = 0;
    if (day >= 366) {
        day -= 366;
        year = 1;
    }
    int month = 0;
    // Takes off whole months until the rest falls inside one. Day 59 leaves 28 after January, less
    // than 29, so it is 2024-02-29; day 425 becomes 59 of 2025, leaves 0 after February and gives
    // 2025-03-01.
    while (day >= kMonthDays[year][month]) {
        day -= kMonthDays[year][month++];
    }
    CString date;
    date.Format(u"%d-%02d-%02d", 2024 + year, month + 1, day + 1);
    return date;
}

class StockReconcileTest : public StockReportsFixture {
protected:
    void SetUp() override {
        // The base comes first: it adds the supplier, the customer and the account that the bills
        // of Buy and Sell name.
        StockReportsFixture::SetUp();
        // Hundreds of bills each commit; the file need not reach the disk for this test.
        m_db.execDML(u"pragma synchronous=off");
    }

    struct Item {
        CString code;
        CString name;
    };

    // Makes the products, posts 320 bills, deletes six and then costs everything. It returns void
    // because the ASSERT macros inside need that.
    void BuildShop() {
        Generator random;
        for (int i = 0; i < 36; ++i) {
            Item item;
            item.code.Format(u"P%03d", i);
            item.name.Format(u"货品%03d", i);
            // Every fourth product starts without stock; one never moves at all.
            const double opening = i % 4 == 0 ? 0 : random.Next(20) + 1;
            NewProduct(item.name, item.code, opening, (random.Next(5000) + 100) / 100.0);
            // Product 32 also has no opening stock, as 32 is a multiple of 4. Kept out of m_items,
            // it can't be drawn for a bill, and the first test relies on it being the one product
            // missing from the summary.
            if (i != 32) {
                m_items.push_back(item);
            }
        }
        std::vector<std::pair<bool, int>> posted; // sale?, id
        for (int bill = 0; bill < 320; ++bill) {
            const int kind = random.Next(100);
            // Of 100 kinds, 0-44 are purchases, 45-84 sales, 85-92 sales returns and 93-99
            // purchase returns. The two flags overlap: 90 is both a sale and a return, so it goes
            // through Sell with kind "2" and negative counts.
            const bool sale = kind >= 45 && kind < 93;
            const bool isReturn = kind >= 85;
            std::vector<BillLine> lines;
            std::set<int> used;
            for (int lineCount = random.Next(4) + 1; lineCount > 0; --lineCount) {
                const int index = random.Next(static_cast<int>(m_items.size()));
                // A product appears at most once in a bill. A repeated draw still uses up a line,
                // so a bill may be shorter than drawn, but never empty, since the first draw
                // always succeeds.
                if (!used.insert(index).second) {
                    continue;
                }
                const double count = isReturn ? -(random.Next(4) + 1) : random.Next(15) + 1;
                const double price = (random.Next(6000) + 50) / 100.0;
                lines.push_back(Line(m_items[index].code, m_items[index].name, count, price));
            }
            // Dates are drawn independently of posting order, so many bills are back-dated against
            // ones already posted.
            const CString date = DateOfDay(random.Next(731));
            const CString billKind = isReturn ? u"2" : u"1";
            const int id = sale ? Sell(date, lines, billKind) : Buy(date, lines, billKind);
            ASSERT_GT(id, 0);
            posted.emplace_back(sale, id);
        }
        // Holds positions in posted, not bill ids. A repeated draw is skipped without counting, so
        // exactly six different bills go.
        std::set<int> deleted;
        while (deleted.size() < 6) {
            const int index = random.Next(static_cast<int>(posted.size()));
            if (!deleted.insert(index).second) {
                continue;
            }
            const auto& [sale, id] = posted[static_cast<std::size_t>(index)];
            CString error;
            ASSERT_EQ(1, sale ? DeleteSale(id, error) : DeletePurchase(id, error))
                << error.ToUtf8();
        }
        // Runs after the last posting and deletion, because the tests read the balances the
        // costing leaves in Stocks.
        CostAll();
    }

    std::vector<Item> m_items;
    CStocksBLL m_stocks;
};

TEST_F(StockReconcileTest, SummaryClosingEqualsTheLedgerClosingOfEveryProduct) {
    BuildShop();
    // These preconditions fail the test if a change to the generator leaves too little data for
    // the comparisons to mean anything.
    ASSERT_GT(m_db.execScalar(u"select count(*) from Stocks"), 600);
    // The shop holds both kinds of return and runs some products below zero.
    ASSERT_GT(m_db.execScalar(u"select count(*) from Stocks where OutCount<0"), 10);
    ASSERT_GT(m_db.execScalar(u"select count(*) from Stocks where InCount<0"), 10);
    ASSERT_GT(m_db.execScalar(u"select count(*) from Stocks where LastCount<0"), 0);
    EXPECT_EQ(0, m_db.execScalar(u"select count(*) from Stocks where IsSystem=2"));
    struct Period {
        const char16_t* from;
        const char16_t* to;
    };
    // A whole year, a span across the year's end, the second year, a single day, and a range wider
    // than all the bills.
    const std::vector<Period> periods = {{u"2024-01-01", u"2024-12-31"},
                                         {u"2024-07-15", u"2025-02-28"},
                                         {u"2025-01-01", u"2025-12-31"},
                                         {u"2024-03-01", u"2024-03-01"},
                                         {u"2023-01-01", u"2026-12-31"}};
    const std::vector<int> products = [this] {
        std::vector<int> ids;
        for (const CString& id : Column(u"select ProductID from Products order by 1")) {
            ids.push_back(_ttoi(id));
        }
        return ids;
    }();
    for (const Period& period : periods) {
        SCOPED_TRACE(CString(period.from).ToUtf8() + ".." + CString(period.to).ToUtf8());
        struct Closing {
            double preCount, preAmount, count, amount;
        };
        std::map<int, Closing> summary;
        long count = 0;
        for (CppSQLite3Query query =
                 m_stocks.GetStocks(m_db, u"", period.from, period.to, count, u"全部类别", {});
             !query.eof(); query.nextRow()) {
            summary[query.getIntField(u"ProductID")] = {
                query.getFloatField(u"PreCount"), query.getFloatField(u"PreAmount"),
                query.getFloatField(u"LastCount"), query.getFloatField(u"LastAmount")};
        }
        // The map keeps one entry per product, so a product listed twice would make it smaller
        // than the reported count.
        EXPECT_EQ(static_cast<long>(summary.size()), count);
        EXPECT_EQ(products.size() - 1, summary.size()) << "only the never-moved product is missing";

        std::map<int, double> ranked;
        for (CppSQLite3Query query =
                 m_stocks.GetStocksOrderByCount(m_db, u"", period.from, period.to);
             !query.eof(); query.nextRow()) {
            ranked[query.getIntField(u"ProductID")] = query.getFloatField(u"LastCount");
        }

        for (int product : products) {
            SCOPED_TRACE(product);
            long rows = 0;
            CppSQLite3Query ledger =
                m_stocks.GetStocksByProduct(m_db, product, period.from, period.to, rows);
            ASSERT_FALSE(ledger.eof());
            ASSERT_EQ(u"期初结存", CString(ledger.getStringField(u"BillType")));
            const double openingCount = ledger.getFloatField(u"LastCount");
            const double openingAmount = ledger.getFloatField(u"LastAmount");
            double in = 0, inAmount = 0, out = 0, outAmount = 0;
            // Starting from the opening line makes a ledger with no rows in the period close at
            // its opening.
            double lastCount = openingCount, lastAmount = openingAmount;
            // Also sets the tolerance for the amount below: three rows allow 0.005 * 4 + 1e-6 =
            // 0.020001.
            int periodRows = 0;
            // The first nextRow steps past the opening line, whose balance must not be added as a
            // movement.
            for (ledger.nextRow(); !ledger.eof(); ledger.nextRow(), ++periodRows) {
                in += ledger.getFloatField(u"InCount");
                inAmount += ledger.getFloatField(u"InAmount");
                out += ledger.getFloatField(u"OutCount");
                outAmount += ledger.getFloatField(u"OutAmount");
                lastCount = ledger.getFloatField(u"LastCount");
                lastAmount = ledger.getFloatField(u"LastAmount");
            }
            // The reported count includes the opening line: three movements make 4.
            EXPECT_EQ(rows, periodRows + 1);
            const auto found = summary.find(product);
            // A product may be missing from the summary only if its single ledger row is all it
            // has and its balance is zero.
            if (found == summary.end()) {
                EXPECT_EQ(
                    1, m_db.execScalar(u"select count(*) from Stocks where ProductID=?", product));
                EXPECT_EQ(0, lastCount);
                continue;
            }
            const Closing& s = found->second;
            EXPECT_EQ(openingCount, s.preCount);
            EXPECT_EQ(openingAmount, s.preAmount);
            // The ledger's closing: its last balance, and the opening line moved by the rows.
            EXPECT_NEAR(lastCount, s.count, 1e-6);
            // Returns are negative in their own column. Opening 10, in 10 and out 15 close at 5; a
            // sales return of 2 lowers out to 13 and the closing becomes 7.
            EXPECT_NEAR(openingCount + in - out, s.count, 1e-6);
            EXPECT_NEAR(openingAmount + inAmount - outAmount, s.amount, 1e-6);
            // The costed balance differs from the sum of rounded amounts by their rounding.
            EXPECT_NEAR(lastAmount, s.amount, 0.005 * (periodRows + 1) + 1e-6);
            // Checked first because ranked[product] would insert a zero for a missing product.
            ASSERT_EQ(1u, ranked.count(product));
            EXPECT_NEAR(ranked[product], s.count, 1e-9);
        }
    }
}

// The opening figures of the summary (each product's last costed row before the start) equal
// the sums of every earlier row (the opening stock row by its balance), with back-dated bills and
// stock below zero; the keyed summary, which groups the earlier rows instead, gives the same.
TEST_F(StockReconcileTest, SummaryOpeningEqualsTheSumOfEveryEarlierRow) {
    BuildShop();
    // A bill dated before most others, posted last, and the costing run again over it.
    ASSERT_GT(Sell(u"2024-02-01", {Line(m_items[1].code, m_items[1].name, 40, 12)}), 0);
    // The late sale lowers every later balance of its product by 40, and only a new costing run
    // carries that through.
    CostAll();
    ASSERT_GT(m_db.execScalar(u"select count(*) from Stocks where LastCount<0 and "
                              u"BillDate<'2025-01-01'"),
              0);
    // Earlier means strictly before the start, so 2024-02-01 leaves out the late sale dated that
    // day. 2026-01-01 lies after every generated bill, so the opening there covers the whole
    // history.
    for (const char16_t* from :
         {u"2024-01-01", u"2024-02-01", u"2024-07-15", u"2025-01-01", u"2026-01-01"}) {
        SCOPED_TRACE(CString(from).ToUtf8());
        std::map<int, std::pair<double, double>> summed;
        // The opening stock row counts by its balance and other rows by in minus out: 10, then +10
        // and -15, give 5. total() yields 0.0 rather than NULL when there is nothing to add.
        for (CppSQLite3Query query = m_db.execQuery(
                 u"select ProductID, total(case when BillType='期初' then LastCount else "
                 u"InCount-OutCount end), total(case when BillType='期初' then LastAmount "
                 u"else InAmount-OutAmount end) from Stocks where BillDate<? group by "
                 u"ProductID",
                 CString(from));
             !query.eof(); query.nextRow()) {
            summed[query.getIntField(0)] = {query.getFloatField(1), query.getFloatField(2)};
        }
        // Reads the opening figures by product for one search key; from is taken by reference from
        // the current round of the loop.
        const auto openings = [&](const char16_t* key) {
            std::map<int, std::pair<double, double>> rows;
            long count = 0;
            for (CppSQLite3Query query =
                     m_stocks.GetStocks(m_db, key, from, u"2026-12-31", count, u"全部类别", {});
                 !query.eof(); query.nextRow()) {
                rows[query.getIntField(u"ProductID")] = {query.getFloatField(u"PreCount"),
                                                         query.getFloatField(u"PreAmount")};
            }
            EXPECT_EQ(static_cast<long>(rows.size()), count);
            return rows;
        };
        const auto plain = openings(u"");
        // Every product's name holds "货品": the keyed form lists the same products.
        const auto keyed = openings(u"货品");
        // Equal sizes, together with the lookup of each plain product in keyed below, prove that
        // both forms list the same products.
        ASSERT_EQ(plain.size(), keyed.size());
        // An empty summary would otherwise pass without a single comparison.
        ASSERT_FALSE(plain.empty());
        for (const auto& [product, figures] : plain) {
            SCOPED_TRACE(product);
            ASSERT_EQ(1u, summed.count(product));
            EXPECT_NEAR(summed[product].first, figures.first, 1e-6);
            EXPECT_NEAR(summed[product].second, figures.second, 0.01);
            ASSERT_EQ(1u, keyed.count(product));
            // Exact equality of both figures: the two ways of finding the opening may not differ
            // even by rounding.
            EXPECT_EQ(keyed.at(product), figures);
        }
    }
}

} // namespace
