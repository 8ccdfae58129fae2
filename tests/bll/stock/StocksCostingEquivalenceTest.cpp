// The costing against a plain reference: generated ledgers (purchases, sales, returns,
// zero quantities, negative runs, back-dated and deleted bills, opening changes, several
// products) costed by CStocksBLL on one copy of an account set and by a step-by-step walk
// of the costing rules on the table on the other must leave the same table, bit for bit.

#include "ShopFixture.h"

#include "StocksBLL.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

bool IsOpening(const CString& type) {
    return type == u"期初";
}

// The costing rules walked on the table one statement at a time: a pass renumbers every
// row, writes every row it reaches, stores its virtual rows and carried purchases, and
// reads the previous price back from the table.
class ReferenceCosting {
public:
    explicit ReferenceCosting(CppSQLite3DB& db) : m_db(db) {}

    void AllProducts() {
        CStringArray ids;
        m_stocks.GetProductIDs(m_db, ids);
        m_db.execDML(u"begin transaction;");
        for (int i = 0; i < ids.GetSize(); ++i) {
            Product(_ttoi(ids[i]), false);
        }
        m_db.execDML(u"update Stocks set IsCale2=1 where IsCale2<1 or IsCale2>1");
        m_db.execDML(u"commit transaction;");
    }

    void Product(int productID, bool reset) {
        double count = 0, price = 0, amount = 0;
        m_stocks.GetInitStock(m_db, count, price, amount, productID);
        if (reset) {
            m_db.execDML(u"update Stocks set IsCale=0, IsCale2=0 where ProductID=?", productID);
        }
        for (int passes = 0; !m_stocks.IsFinishCal(m_db, productID); ++passes) {
            ASSERT_LT(passes, 100000) << "no end";
            Renumber(productID);
            Walk(productID, count, price, amount);
        }
        m_db.execDML(u"delete from Stocks where ProductID=? and IsSystem=2", productID);
        m_db.execDML(u"update Stocks set IsVirtual=0 where ProductID=? and IsVirtual=1", productID);
        m_stocks.UpdateNegtiveCalFlag(m_db, productID);
    }

private:
    struct Row {
        int stockID, sortID, isSystem, isVirtual, isCale;
        CString type;
        double v[9]; // InCount .. LastAmount
    };

    std::vector<Row> Rows(int productID, const CString& order) {
        std::vector<Row> rows;
        for (CppSQLite3Query q = m_db.execQuery(
                 u"select StockID, SortID, IsSystem, IsVirtual, IsCale, BillType, InCount, "
                 u"InPrice, InAmount, OutCount, OutPrice, OutAmount, LastCount, LastPrice, "
                 u"LastAmount from Stocks where ProductID=? order by " +
                     order,
                 productID);
             !q.eof(); q.nextRow()) {
            Row row{q.getIntField(0),
                    q.fieldIsNull(1) ? -1 : q.getIntField(1),
                    q.getIntField(2, 0),
                    q.getIntField(3, 0),
                    q.fieldIsNull(4) ? -1 : q.getIntField(4),
                    CString(q.getStringField(5)),
                    {}};
            for (int i = 0; i < 9; ++i) {
                row.v[i] = q.getFloatField(6 + i, 0.0);
            }
            rows.push_back(row);
        }
        return rows;
    }

    // Ordering and marking: 1, 3, 5 ... in ledger order, every row from the first
    // uncalculated one on, and any row without a positive number, marked.
    void Renumber(int productID) {
        const bool byNumber = m_stocks.IsExistVirtualData(m_db, productID);
        bool inRange = false;
        int counter = 1;
        for (const Row& row :
             Rows(productID,
                  byNumber ? u"SortID, StockID" : u"BillDate, BillType, BillCode, StockID")) {
            inRange = inRange || row.isCale != 1;
            if (inRange || row.sortID <= 0) {
                m_db.execDML(u"update Stocks set SortID=?, IsCale=0, IsCale2=0 where StockID=?",
                             counter, row.stockID);
            } else {
                m_db.execDML(u"update Stocks set SortID=? where StockID=?", counter, row.stockID);
            }
            counter += 2;
        }
    }

    void Walk(int productID, double openingCount, double openingPrice, double openingAmount) {
        double p = openingCount, pp = openingPrice, pa = openingAmount;
        for (Row row : Rows(productID, u"SortID")) {
            double* v = row.v;
            if (row.isCale == 1) {
                p = v[6], pp = v[7], pa = v[8];
                continue;
            }
            if (row.isSystem == 2 || IsOpening(row.type)) {
                m_stocks.UpdateCaleResult(m_db, row.stockID, v[0], v[1], v[2], v[3], v[4], v[5],
                                          v[6], v[7], v[8]);
                p = v[6], pp = v[7], pa = v[8];
                continue;
            }
            const bool sale = row.type == u"出货";
            const bool purchase = row.type == u"进货";
            const bool issue = sale || (purchase && v[0] > 0);
            auto previousPrice = [&] {
                return m_stocks.GetLastSalePrice(m_db, productID, row.sortID);
            };
            if (p > 0) {
                if (issue) {
                    v[4] = pp;
                    v[5] = v[3] * v[4];
                }
            } else if (std::fabs(p) < 1e-6) {
                if (issue) {
                    v[4] = previousPrice();
                    v[5] = v[3] * v[4];
                }
            } else if (sale) {
                v[4] = previousPrice();
                v[5] = v[3] * v[4];
            } else if (purchase && v[0] > 0 && row.isVirtual == 0) {
                m_stocks.AddVirtualData(m_db, v[0], v[1], v[2], row.sortID, productID);
                return;
            }
            // A purchase of quantity 0 at a negative balance is costed like a return.
            v[6] = p + v[0] - v[3];
            v[8] = pa + v[2] - v[5];
            // A count within 1e-6 of zero is zero.
            v[7] = std::fabs(v[6]) < 1e-6 ? previousPrice() : v[8] / v[6];
            m_stocks.UpdateCaleResult(m_db, row.stockID, v[0], v[1], v[2], v[3], v[4], v[5], v[6],
                                      v[7], v[8]);
            p = v[6], pp = v[7], pa = v[8];
        }
    }

    CppSQLite3DB& m_db; // Not owned.
    CStocksBLL m_stocks;
};

// Deterministic ledgers: the same seed writes the same rows into either copy.
class LedgerGenerator {
public:
    explicit LedgerGenerator(unsigned seed) : m_random(seed) {}

    int Next(int n) { return static_cast<int>(m_random() % static_cast<unsigned>(n)); }

    static CString Day(int day) {
        CString text;
        text.Format(u"2024-%02d-%02d", 1 + day / 28, 1 + day % 28);
        return text;
    }

    // A bill row as the postings write it (texts with eight decimals), now and then as a
    // raw double the way older data may hold it.
    static void Row(CppSQLite3DB& db, int productID, bool purchase, int day, const CString& code,
                    double count, double price, bool raw) {
        const double amount = count * price;
        CppSQLite3Statement insert = db.compileStatement(
            u"insert into Stocks (BillType, BillDate, BillCode, ProductID, InCount, InPrice, "
            u"InAmount, OutCount, SalePrice, SaleAmount, IsSystem, IsVirtual, IsCale, IsCale2, "
            u"CreateDate) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, ?)");
        insert.bindAll(CString(purchase ? u"进货" : u"出货"), Day(day), code, productID);
        const double values[] = {purchase ? count : 0.0,  purchase ? price : 0.0,
                                 purchase ? amount : 0.0, purchase ? 0.0 : count,
                                 purchase ? 0.0 : 12.5,   purchase ? 0.0 : count * 12.5};
        for (int i = 0; i < 6; ++i) {
            if (raw) {
                insert.bind(5 + i, values[i]);
            } else {
                insert.bind(5 + i, AmountText(values[i]));
            }
        }
        insert.bind(11, Day(day));
        insert.execDML();
    }

    // rows bill rows over days [firstDay, lastDay) for the product; saleBias tips the mix
    // towards issues (stock running negative). Returns the codes written.
    std::vector<CString> Rows(CppSQLite3DB& db, int productID, int rows, int firstDay, int lastDay,
                              int saleBias) {
        std::vector<CString> codes;
        for (int i = 0; i < rows; ++i) {
            const int roll = Next(100);
            const int day = firstDay + Next(lastDay - firstDay);
            CString code;
            // Few codes per day, so rows of one date also order by code and by id.
            code.Format(u"B%02d%c", day, static_cast<char16_t>(u'A' + Next(3)));
            codes.push_back(code);
            const bool raw = Next(10) == 0;
            const double count = Next(4) == 0 ? (1 + Next(40)) / 4.0 : 1 + Next(9);
            const double price = (100 + Next(1900)) / 100.0 + (Next(5) == 0 ? 1.0 / 3 : 0.0);
            if (roll < 30 + saleBias) {
                Row(db, productID, false, day, code, count, 0, raw);
            } else if (roll < 36 + saleBias) {
                Row(db, productID, false, day, code, -count, 0, raw); // sales return
            } else if (roll < 42 + saleBias) {
                Row(db, productID, true, day, code, -count / 2, price, raw); // purchase return
            } else if (roll < 46 + saleBias) {
                Row(db, productID, true, day, code, 0, price, raw); // quantity 0
            } else if (roll < 48 + saleBias) {
                Row(db, productID, false, day, code, 0, 0, raw);
            } else {
                Row(db, productID, true, day, code, count, price, raw);
            }
        }
        return codes;
    }

private:
    std::mt19937 m_random;
};

struct ProductShape {
    const char16_t* openingCount;
    const char16_t* openingPrice;
    int saleBias; // 0 balanced; higher runs the stock negative
};

const ProductShape kShapes[] = {
    {u"10", u"5.00", 0},  {u"0", u"2.50", 0},   {u"0", u"0", 40},     {u"0", u"3.10", 52},
    {u"25", u"4.75", 20}, {u"0.5", u"1.3", 10}, {u"-4", u"6.00", 30}, {u"100", u"2.2", -10},
};

class StocksCostingEquivalenceTest : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        const CString path = CString(m_folder.str()) + u"/reference.lmr";
        m_db.execDML(u"vacuum into '" + path + u"'");
        m_reference.open(path);
        // Both copies skip the disk syncs: the rule walker writes one statement at a time,
        // and only the stored values are compared.
        m_db.execDML(u"PRAGMA synchronous=OFF;");
        m_reference.execDML(u"PRAGMA synchronous=OFF;");
    }
    void TearDown() override {
        m_reference.close();
        ShopFixture::TearDown();
    }

    // Writes the same thing into both copies.
    template <typename Write> void Both(Write write) {
        write(m_db);
        write(m_reference);
    }

    // Every stored cell of the ledger and of the row-id sequence, exactly.
    static std::vector<std::string> Table(CppSQLite3DB& db) {
        std::vector<std::string> cells;
        for (const char16_t* sql :
             {u"select * from Stocks order by StockID", u"select * from sqlite_sequence"}) {
            for (CppSQLite3Query q = db.execQuery(sql); !q.eof(); q.nextRow()) {
                std::string line;
                for (int i = 0; i < q.numFields(); ++i) {
                    // Written by the postings with the time of day, not by the costing.
                    if (CString(q.fieldName(i)) == u"LastUpdateDate") {
                        continue;
                    }
                    char cell[64];
                    switch (q.fieldDataType(i)) {
                    case SQLITE_NULL:
                        line += "<null>";
                        break;
                    case SQLITE_FLOAT:
                        std::snprintf(cell, sizeof cell, "%a", q.getFloatField(i));
                        line += cell;
                        break;
                    default:
                        line += CString(q.fieldValue(i)).ToUtf8();
                    }
                    line += "|";
                }
                cells.push_back(line);
            }
        }
        return cells;
    }

    void ExpectSameTables(const char* step) {
        SCOPED_TRACE(step);
        const std::vector<std::string> got = Table(m_db);
        const std::vector<std::string> want = Table(m_reference);
        ASSERT_EQ(want.size(), got.size());
        int shown = 0;
        for (size_t i = 0; i < got.size() && shown < 5; ++i) {
            if (want[i] != got[i]) {
                ADD_FAILURE() << "row " << i << "\nwant " << want[i] << "\ngot  " << got[i];
                ++shown;
            }
        }
    }

    int Count(const CString& sql) { return m_db.execScalar(sql); }

    CppSQLite3DB m_reference;
};

TEST_F(StocksCostingEquivalenceTest, GeneratedLedgersAreCostedAsByTheRules) {
    CStocksBLL stocks;
    ReferenceCosting reference(m_reference);
    const int products = static_cast<int>(std::size(kShapes));
    std::vector<std::vector<CString>> codes(products);
    Both([&](CppSQLite3DB& db) {
        LedgerGenerator generator(20241);
        for (int p = 0; p < products; ++p) {
            CString name;
            name.Format(u"货品%d", p + 1);
            stocks.AddStockVirtual(db, u"", p + 1, name, name, u"", u"个", kShapes[p].openingCount,
                                   kShapes[p].openingPrice);
            codes[p] = generator.Rows(db, p + 1, 60, 0, 60, kShapes[p].saleBias);
        }
    });
    ASSERT_EQ(1, stocks.CaculateCost(m_db));
    reference.AllProducts();
    ExpectSameTables("first run");
    // The shapes meet what they are for: negative runs kept open, and restarts made.
    EXPECT_GE(Count(u"select count(*) from Stocks where IsCale=0"), 2);
    EXPECT_GT(Count(u"select seq from sqlite_sequence where name='Stocks'"),
              Count(u"select max(StockID) from Stocks"));

    // Later postings: back-dated and new rows, deleted bills, an opening stock changed.
    Both([&](CppSQLite3DB& db) {
        LedgerGenerator generator(777);
        for (int p = 0; p < products; ++p) {
            generator.Rows(db, p + 1, 15, 10, 90, kShapes[p].saleBias);
            const CString& code = codes[p][static_cast<size_t>(generator.Next(60))];
            stocks.DeleteStock(db, code, generator.Next(2) ? u"出货" : u"进货");
        }
        stocks.UpdateStock(db, 2, 3, 2.75);
    });
    ASSERT_EQ(1, stocks.CaculateCost(m_db));
    reference.AllProducts();
    ExpectSameTables("after later postings");

    // Nothing new: products ending negative are recomputed from their final negative run.
    ASSERT_EQ(1, stocks.CaculateCost(m_db));
    reference.AllProducts();
    ExpectSameTables("run without new data");

    // One-product runs: from scratch, and after a new sale without an all-products run.
    for (const int product : {3, 7}) {
        ASSERT_EQ(1, stocks.CaculateCost(m_db, product, true));
        reference.Product(product, true);
    }
    ExpectSameTables("reset runs");
    Both([&](CppSQLite3DB& db) { LedgerGenerator::Row(db, 4, false, 5, u"N1", 3, 0, false); });
    ASSERT_EQ(1, stocks.CaculateCost(m_db, 4, false));
    reference.Product(4, false);
    ExpectSameTables("one-product run");
}

// Ledgers that restart many times: long negative runs that dip and recover, stock that
// never recovers, products without an opening row (no row to anchor a virtual row) and
// fractional counts. Each is costed once with the short passes of an all-products run and
// once, from scratch, with full walks (an observer asks for them): both as by the rules.
TEST_F(StocksCostingEquivalenceTest, RestartingLedgersAreCostedAsByTheRulesEitherWay) {
    struct Case {
        unsigned seed;
        const char16_t* openingCount; // nullptr: no opening row
        const char16_t* openingPrice;
        int saleBias;
        int rows;
    };
    const Case cases[] = {
        {11, u"0", u"2.50", 25, 150},    {12, u"0", u"0", 35, 150},
        {13, nullptr, nullptr, 25, 120}, {14, u"3", u"4.10", 15, 200},
        {15, u"0.25", u"1.7", 30, 150},  {16, nullptr, nullptr, 40, 90},
        {17, u"-2", u"6.00", 20, 150},   {18, u"40", u"3.3", 5, 200},
    };
    CStocksBLL stocks;
    ReferenceCosting reference(m_reference);
    int productID = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        const int product = ++productID;
        Both([&](CppSQLite3DB& db) {
            LedgerGenerator generator(c.seed);
            CString name;
            name.Format(u"货品%d", product);
            if (c.openingCount != nullptr) {
                stocks.AddStockVirtual(db, u"", product, name, name, u"", u"个", c.openingCount,
                                       c.openingPrice);
            }
            generator.Rows(db, product, c.rows, 0, 120, c.saleBias);
        });
        ASSERT_EQ(1, stocks.CaculateCost(m_db));
        reference.AllProducts();
        ExpectSameTables("short passes");

        CStocksBLL::SetCostingObserver([](const CStocksBLL::CostingEvent&, void*) {}, nullptr);
        const int result = stocks.CaculateCost(m_db, product, true);
        CStocksBLL::SetCostingObserver(nullptr, nullptr);
        ASSERT_EQ(1, result);
        reference.Product(product, true);
        ExpectSameTables("full walks");
    }
    // The cases restart: virtual rows were made (their ids stay taken).
    EXPECT_GT(Count(u"select seq from sqlite_sequence where name='Stocks'"),
              Count(u"select max(StockID) from Stocks"));
}

// Previous prices of every size, taken back as their text reads: below one, at halves of
// 1e-8 (2.000000005 / 2), in the thousands, and past a million where the text keeps fifteen
// digits, with prices written as raw doubles too. Sales run the stock negative so that
// most rows take the previous row's price.
TEST_F(StocksCostingEquivalenceTest, PricesOfEverySizeAreCostedAsByTheRules) {
    struct Case {
        const char* name;
        double price;  // of the purchases, varied by a seventh at each
        double counts; // largest purchase and sale count
        bool raw;      // prices written as doubles, not as their text
    };
    const Case cases[] = {
        {"below one", 0.0123456789, 4, true},
        {"halves of 1e-8", 2.000000005, 2, true},
        {"thousands", 1234.5678901, 8, false},
        {"thousands, raw", 4321.987654321, 3, true},
        {"millions", 7252632.0067959785, 6, true},
        {"billions", 7.4475952325163e9, 5, true},
        {"quarters", 10.25, 4, false},
    };
    CStocksBLL stocks;
    ReferenceCosting reference(m_reference);
    int product = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++product;
        Both([&](CppSQLite3DB& db) {
            CString name;
            name.Format(u"货品%d", product);
            stocks.AddStockVirtual(db, u"", product, name, name, u"", u"个", u"1", u"3");
            LedgerGenerator generator(static_cast<unsigned>(product));
            for (int i = 0; i < 45; ++i) {
                CString code;
                code.Format(u"P%03d", i);
                const double count = 1 + generator.Next(static_cast<int>(c.counts));
                if (i % 3 == 2) {
                    const double price = c.price * (1 + generator.Next(7) / 7.0);
                    LedgerGenerator::Row(db, product, true, i, code, count, price, c.raw);
                } else {
                    LedgerGenerator::Row(db, product, false, i, code, count + 1, 0, c.raw);
                }
            }
        });
        ASSERT_EQ(1, stocks.CaculateCost(m_db));
        reference.AllProducts();
        ExpectSameTables("all products");

        ASSERT_EQ(1, stocks.CaculateCost(m_db, product, true));
        reference.Product(product, true);
        ExpectSameTables("from scratch");
    }
}

// Counts held as raw doubles are walked as they are the first time and as their text reads
// back after that, so a walk can reach a row on the other side of the zero band than the
// walk before it did: here a sale leaves the balance just inside the band (-0.999999998e-6)
// and, read back as 1.000001, just outside it. A purchase of 1e-9 right after it is costed
// by the first walk and passed over by the next, whose count reads back as 0; the purchase
// that ends the first walk anchors on the row before the sale.
TEST_F(StocksCostingEquivalenceTest, ARowThatCrossesTheZeroBandBetweenWalksIsCostedAsByTheRules) {
    CStocksBLL stocks;
    ReferenceCosting reference(m_reference);
    int product = 300;
    for (const bool allProducts : {true, false}) {
        SCOPED_TRACE(allProducts ? "all products" : "one product");
        ++product;
        Both([&](CppSQLite3DB& db) {
            CString name;
            name.Format(u"货品%d", product);
            stocks.AddStockVirtual(db, u"", product, name, name, u"", u"个", u"0", u"1.5");
            LedgerGenerator::Row(db, product, true, 1, u"R1", 1, 2, true);
            LedgerGenerator::Row(db, product, false, 2, u"R2", 1.000000999999998, 0, true);
            LedgerGenerator::Row(db, product, true, 3, u"R3", 1e-9, 2, true);
            LedgerGenerator::Row(db, product, false, 4, u"R4", 5, 0, true);
            LedgerGenerator::Row(db, product, true, 5, u"R5", 3, 2.5, true);
            LedgerGenerator::Row(db, product, false, 6, u"R6", 1, 0, true);
        });
        if (allProducts) {
            ASSERT_EQ(1, stocks.CaculateCost(m_db));
            reference.AllProducts();
        } else {
            ASSERT_EQ(1, stocks.CaculateCost(m_db, product, false));
            reference.Product(product, false);
        }
        ExpectSameTables("first run");
        EXPECT_EQ(0, Count(u"select count(*) from Stocks where IsSystem=2"));
    }
}

} // namespace
