// Moving weighted-average costing on ledger rows written the way the postings write them:
// the worked figures, the negative-stock restarts with their virtual rows, the ordering and
// marking, and the all-or-nothing runs.

#include "ShopFixture.h"

#include "CostingSupport.h"

#include "StocksBLL.h"

#include <string>
#include <vector>

namespace {

// One recorded event in a form tests can list as a literal: Trace fills it from a CostingEvent,
// and ExpectTrace compares the name and SortID exactly and the five figures within kStored.
struct TraceRow {
    std::string event;
    int sortID;
    double inCount, inAmount, lastCount, lastPrice, lastAmount;
};

// Each test writes rows through Product, Sale, Purchase or Row, runs the costing, then checks the
// table or the events between passes. Events arrive only after TraceVirtualRows has been called,
// so a test that reads Trace or SalePrices must call it before the run.
class StocksCostingTest : public ShopFixture {
protected:
    // A product with its opening row as the product service writes it: its id.
    int Product(const CString& count, const CString& price) {
        // Incremented before use, so the first product of a test is 101.
        const int id = ++m_lastProduct;
        CString name;
        name.Format(u"货品%d", id);
        EXPECT_EQ(1, m_stocks.AddStockVirtual(m_db, u"2024-01-01", id, name, name + u"01", u"",
                                              u"个", count, price));
        return id;
    }
    // A bill row as a posting writes it (uncalculated, no SortID): its StockID.
    int Row(int productID, const char16_t* type, const CString& date, double count, double amount) {
        CString code;
        // The zero-padded counter makes codes rise as text too, so rows of the same date and type
        // keep the order in which the test wrote them.
        code.Format(u"B%04d", ++m_lastCode);
        const bool purchase = CString(type) == u"进货";
        // The unit price is derived from the amount, so a return passes both as negatives: -8 for
        // -20 gives 2.5. A count of 0 stores price 0 instead of dividing by it.
        m_db.execDML(u"insert into Stocks (BillType, BillDate, BillCode, ProductID, InCount, "
                     u"InPrice, InAmount, OutCount, SalePrice, SaleAmount, IsSystem, IsVirtual, "
                     u"IsCale, IsCale2) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0)",
                     CString(type), date, code, productID, purchase ? count : 0.0,
                     purchase && count != 0 ? amount / count : 0.0, purchase ? amount : 0.0,
                     purchase ? 0.0 : count, purchase ? 0.0 : 10.0, purchase ? 0.0 : amount);
        return static_cast<int>(m_db.lastRowId());
    }
    int Sale(int productID, const CString& date, double count) {
        // The amount follows the fixed SalePrice of 10 that Row stores. It is revenue, not cost:
        // the expected ledgers get their OutAmount from the moving average.
        return Row(productID, u"出货", date, count, count * 10);
    }
    int Purchase(int productID, const CString& date, double count, double price) {
        return Row(productID, u"进货", date, count, count * price);
    }

    // The observer is registered on the class, not on m_stocks, and holds this fixture as its
    // context. Clearing it here also covers a test that an ASSERT ended early; otherwise a later
    // run would push events into a destroyed object.
    ~StocksCostingTest() override { CStocksBLL::SetCostingObserver(nullptr, nullptr); }

    // Records what a run does with virtual rows and carried purchases between its passes,
    // and the cost price each walk gives a row: the run writes only its end state.
    void TraceVirtualRows() {
        // The lambda captures nothing and reaches the fixture through the context pointer, so the
        // same pointer must stay valid for as long as the observer is set.
        CStocksBLL::SetCostingObserver(
            [](const CStocksBLL::CostingEvent& event, void* context) {
                static_cast<StocksCostingTest*>(context)->m_events.push_back(event);
            },
            this);
    }
    std::vector<TraceRow> Trace() {
        std::vector<TraceRow> rows;
        for (const CStocksBLL::CostingEvent& e : m_events) {
            // Events of other kinds, such as RowCosted, get no name and are left out of the trace;
            // SalePrices reads those from m_events itself.
            const char* name = e.kind == CStocksBLL::CostingEvent::VirtualAdded      ? "insert"
                               : e.kind == CStocksBLL::CostingEvent::VirtualExtended ? "extend"
                               : e.kind == CStocksBLL::CostingEvent::PurchaseCarried ? "carried"
                                                                                     : nullptr;
            if (name != nullptr) {
                rows.push_back({name, e.sortID, e.inCount, e.inAmount, e.lastCount, e.lastPrice,
                                e.lastAmount});
            }
        }
        return rows;
    }
    static void ExpectTrace(const std::vector<TraceRow>& want, const std::vector<TraceRow>& got) {
        // Must be an ASSERT: the loop indexes got by the size of want. It leaves only this helper,
        // so the calling test still goes on to its ledger checks.
        ASSERT_EQ(want.size(), got.size());
        for (size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE(want[i].event + " " + std::to_string(i));
            EXPECT_EQ(want[i].event, got[i].event);
            EXPECT_EQ(want[i].sortID, got[i].sortID);
            EXPECT_NEAR(want[i].inCount, got[i].inCount, kStored);
            EXPECT_NEAR(want[i].inAmount, got[i].inAmount, kStored);
            EXPECT_NEAR(want[i].lastCount, got[i].lastCount, kStored);
            EXPECT_NEAR(want[i].lastPrice, got[i].lastPrice, kStored);
            EXPECT_NEAR(want[i].lastAmount, got[i].lastAmount, kStored);
        }
    }
    // One price for each time a walk costed the row, in walk order. A restart therefore shows as a
    // further entry, and back() is the price of the last walk.
    std::vector<double> SalePrices(int stockID) {
        std::vector<double> prices;
        for (const CStocksBLL::CostingEvent& e : m_events) {
            if (e.kind == CStocksBLL::CostingEvent::RowCosted && e.stockID == stockID) {
                prices.push_back(e.outPrice);
            }
        }
        return prices;
    }
    std::vector<int> SortIDs(int productID) {
        std::vector<int> ids;
        for (const CostedRow& row : Ledger(m_db, productID)) {
            ids.push_back(row.sortID);
        }
        return ids;
    }

    CStocksBLL m_stocks;
    std::vector<CStocksBLL::CostingEvent> m_events;
    // Starting at 100 keeps generated ids apart from the fixed ones some tests use, such as 7, 9
    // and 501.
    int m_lastProduct = 100;
    int m_lastCode = 0;
};

TEST_F(StocksCostingTest, PurchaseThenSaleAtTheMovingAverage) {
    const int product = Product(u"10", u"5.00");
    Purchase(product, u"2024-03-01", 10, 7);
    Sale(product, u"2024-03-02", 15);
    ASSERT_EQ(1, m_stocks.IsHaveNewData(m_db));

    ASSERT_EQ(1, m_stocks.CaculateCost(m_db));
    // Each expected row reads type, OutAmount, LastCount, LastAmount, LastPrice. The opening 10
    // for 50 plus 10 for 70 gives 20 for 120, so the average is 6; the sale takes 15 * 6 = 90 and
    // leaves 5 for 30.
    ExpectLedger(m_db, product,
                 {{"期初", 0, 10, 50, 5}, {"进货", 0, 20, 120, 6}, {"出货", 90, 5, 30, 6}});
    const std::vector<CostedRow> rows = Ledger(m_db, product);
    EXPECT_NEAR(5, rows[1].outPrice, kStored); // the average before the receipt, as a record
    EXPECT_NEAR(6, rows[2].outPrice, kStored);
    // Numbering in steps of two leaves a free number between neighbours, which is where a virtual
    // row goes.
    EXPECT_EQ((std::vector<int>{1, 3, 5}), SortIDs(product));
    EXPECT_EQ(0, Uncalculated(m_db));
    // The all-products run sets IsCale2 to 1 on the rows it has seen, and that is the mark the
    // new-data answer depends on.
    EXPECT_EQ(0, m_stocks.IsHaveNewData(m_db));
    EXPECT_EQ(0, Int(u"select count(*) from Stocks where IsCale2<>1"));
}

TEST_F(StocksCostingTest, SaleBeforeTheFirstPurchaseIsCostedThroughAVirtualRow) {
    // Opening quantity 0 at 2.50: the first pass costs the sale at the opening row's price.
    const int product = Product(u"0", u"2.50");
    const int sale = Sale(product, u"2024-03-01", 4);
    Purchase(product, u"2024-03-02", 10, 3);
    TraceVirtualRows();

    ASSERT_EQ(1, m_stocks.CaculateCost(m_db));
    // The virtual row sits between the opening row (1) and the sale (3), with the anchor's
    // quantity and value and the blended price; the purchase (5) is marked carried.
    ExpectTrace({{"insert", 2, 10, 30, 0, 3, 0}, {"carried", 5, 10, 30, 0, 0, 0}}, Trace());
    // The sale is costed twice. The first walk takes 2.5 from the opening row and reaches -4,
    // where the purchase of 10 for 30 forces a restart; the second walk takes 30 / 10 = 3 from the
    // virtual row, hence 4 * 3 = 12 in the ledger.
    EXPECT_EQ((std::vector<double>{2.5, 3}), SalePrices(sale));
    ExpectLedger(m_db, product,
                 {{"期初", 0, 0, 0, 2.5}, {"出货", 12, -4, -12, 3}, {"进货", 0, 6, 18, 3}});
    EXPECT_EQ(0, Leftovers(m_db));
    EXPECT_EQ(0, Uncalculated(m_db));
    EXPECT_EQ(0, m_stocks.IsHaveNewData(m_db));
}

// Here the first purchase is too small to cover the sale. With 3 for 12 the virtual price is 4 and
// the balance after that purchase is still -2, so the second purchase restarts the walk again. It
// is added to the existing virtual row, 3 + 10 = 13 for 12 + 50 = 62, instead of getting one of
// its own.
TEST_F(StocksCostingTest, SecondPurchaseExtendsTheSameVirtualRow) {
    const int product = Product(u"0", u"0");
    const int sale = Sale(product, u"2024-03-01", 5);
    Purchase(product, u"2024-03-02", 3, 4);
    Purchase(product, u"2024-03-03", 10, 5);
    TraceVirtualRows();

    ASSERT_EQ(1, m_stocks.CaculateCost(m_db));
    // Numbers shift between the two restarts because each pass renumbers. The virtual row goes in
    // at 2 and becomes 3, the sale moves from 3 to 5, the first purchase from 5 to 7 and the
    // second from 7 to 9, so "extend" reports 3 and the second "carried" reports 9.
    ExpectTrace({{"insert", 2, 3, 12, 0, 4, 0},
                 {"carried", 5, 3, 12, 0, 0, 0},
                 {"extend", 3, 13, 62, 0, 62.0 / 13, 0},
                 {"carried", 9, 10, 50, 0, 0, 0}},
                Trace());
    // The sale was priced at 0, then 4, then 62 / 13; only the last of these reaches the table.
    EXPECT_NEAR(62.0 / 13, SalePrices(sale).back(), kStored);
    ExpectLedger(m_db, product,
                 {{"期初", 0, 0, 0, 0},
                  {"出货", 5 * 62.0 / 13, -5, -5 * 62.0 / 13, 62.0 / 13},
                  {"进货", 0, -2, 12 - 5 * 62.0 / 13, (12 - 5 * 62.0 / 13) / -2},
                  {"进货", 0, 8, 62 - 5 * 62.0 / 13, 62.0 / 13}});
    // The same results as rounded decimals, hence the wider tolerance: 5 * 62 / 13 is about
    // 23.8462, and 62 less that is about 38.1538.
    EXPECT_NEAR(23.8462, Ledger(m_db, product)[1].outAmount, 1e-4);
    EXPECT_NEAR(38.1538, Ledger(m_db, product)[3].lastAmount, 1e-4);
    // The virtual row's number stays free until the product is next renumbered.
    EXPECT_EQ((std::vector<int>{1, 5, 7, 9}), SortIDs(product));
    EXPECT_EQ(0, Leftovers(m_db));
    EXPECT_EQ(0, Uncalculated(m_db));
}

TEST_F(StocksCostingTest, FinalNegativeRunKeepsItsFirstRowUncalculated) {
    // Runs 5, 2, -2, -3: the stock ends negative and no purchase follows, so the sales keep the
    // average of 2 and the first row below zero stays open for a later purchase to restart from.
    const int product = Product(u"0", u"0");
    Purchase(product, u"2024-03-01", 5, 2);
    Sale(product, u"2024-03-02", 3);
    const int firstNegative = Sale(product, u"2024-03-03", 4);
    Sale(product, u"2024-03-04", 1);
    // Ends at exactly 0, which is not a negative run, so nothing of this product stays open.
    const int settled = Product(u"1", u"1");
    Sale(settled, u"2024-03-01", 1);
    // Without an opening row every row is negative: nothing is marked.
    const int allNegative = 7;
    Sale(allNegative, u"2024-03-01", 2);

    // The second pass adds no rows. The open row makes the run take the product up again, and it
    // must arrive at the same figures and the same single mark.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_EQ(1, m_stocks.CaculateCost(m_db));
        ExpectLedger(m_db, product,
                     {{"期初", 0, 0, 0, 0},
                      {"进货", 0, 5, 10, 2},
                      {"出货", 6, 2, 4, 2},
                      {"出货", 8, -2, -4, 2},
                      {"出货", 2, -3, -6, 2}});
        EXPECT_EQ(1, Uncalculated(m_db));
        EXPECT_EQ(0, Int(u"select IsCale from Stocks where StockID=" +
                         CString(std::to_string(firstNegative))));
        CStringArray ids;
        m_stocks.GetProductIDs(m_db, ids);
        // Only a product with an uncalculated row is listed, so neither the settled product nor
        // the all-negative one is.
        ASSERT_EQ(1, ids.GetSize());
        EXPECT_EQ(CString(std::to_string(product)), ids[0]);
        // The open row has IsCale 0 but its IsCale2 was set by the run, so a lasting negative
        // stock does not count as new data.
        EXPECT_EQ(0, m_stocks.IsHaveNewData(m_db));
        // With no opening row and no earlier price the sale is costed at 0: the count goes to -2
        // while the value stays 0.
        ExpectLedger(m_db, allNegative, {{"出货", 0, -2, 0, 0}});
    }
}

TEST_F(StocksCostingTest, ZeroBalancesKeepThePreviousPrice) {
    const int product = Product(u"4", u"2.5");
    Purchase(product, u"2024-03-01", 4, 5);
    // A return of all stock at a lower value: count exactly 0, value left over.
    Row(product, u"进货", u"2024-03-02", -8, -20);
    Sale(product, u"2024-03-03", 2);
    ASSERT_EQ(1, m_stocks.CaculateCost(m_db));
    // The purchases give 8 for 30, an average of 3.75. The return takes 20 and leaves 0 pieces
    // with a value of 10, so there is nothing to divide by and 3.75 is kept. The sale of 2 then
    // costs 7.5, leaving 10 - 7.5 = 2.5 on a count of -2 and so a price of -1.25.
    ExpectLedger(m_db, product,
                 {{"期初", 0, 4, 10, 2.5},
                  {"进货", 0, 8, 30, 3.75},
                  {"进货", 0, 0, 10, 3.75},
                  {"出货", 7.5, -2, 2.5, -1.25}});

    // 0.7 + 0.1 - 0.8 leaves a rounding residue, not a count to divide by.
    const int weighed = Product(u"0", u"0");
    Purchase(weighed, u"2024-03-01", 0.7, 3);
    Purchase(weighed, u"2024-03-02", 0.1, 5);
    Sale(weighed, u"2024-03-03", 0.8);
    Sale(weighed, u"2024-03-04", 1);
    ASSERT_EQ(1, m_stocks.CaculateCost(m_db));
    // The average before the sale is 2.6 / 0.8 = 3.25. Dividing what is left of the value by the
    // tiny residue of the count would give a meaningless price, so the count is taken as zero and
    // the next sale still costs 3.25.
    ExpectLedger(m_db, weighed,
                 {{"期初", 0, 0, 0, 0},
                  {"进货", 0, 0.7, 2.1, 3},
                  {"进货", 0, 0.8, 2.6, 3.25},
                  {"出货", 2.6, 0, 0, 3.25},
                  {"出货", 3.25, -1, -3.25, 3.25}});
}

TEST_F(StocksCostingTest, ZeroQuantityPurchaseAtNegativeStockIsSettled) {
    const int product = Product(u"0", u"2");
    Sale(product, u"2024-03-01", 3);
    // A purchase of 0 brings no quantity that could lift the balance, so it must get its own
    // result in the walk; restarting for it would repeat without progress.
    const int zero = Row(product, u"进货", u"2024-03-02", 0, 0);
    Sale(product, u"2024-03-03", 1);
    ASSERT_EQ(1, m_stocks.CaculateCost(m_db));
    ExpectLedger(m_db, product,
                 {{"期初", 0, 0, 0, 2},
                  {"出货", 6, -3, -6, 2},
                  {"进货", 0, -3, -6, 2},
                  {"出货", 2, -4, -8, 2}});
    EXPECT_EQ(1, Int(u"select IsCale from Stocks where StockID=" + CString(std::to_string(zero))));
    // Only the first row of the final negative run stays open, and the next run ends too.
    EXPECT_EQ(1, Uncalculated(m_db));
    EXPECT_EQ(1, m_stocks.CaculateCost(m_db));
    EXPECT_EQ(1, Uncalculated(m_db));
}

TEST_F(StocksCostingTest, ResetRecomputesAndRenumbersEveryRow) {
    const int product = Product(u"10", u"5");
    Purchase(product, u"2024-03-01", 10, 7);
    Sale(product, u"2024-03-02", 15);
    Sale(product, u"2024-03-03", 1);
    ASSERT_EQ(1, m_stocks.CaculateCost(m_db));
    // Spoils the numbers and results but leaves the rows marked as calculated, so only a run that
    // ignores those marks can repair them. The opening row is spared, since a reset takes its
    // figures as the starting point.
    m_db.execDML(u"update Stocks set SortID=SortID*10, LastAmount=999, OutAmount=999 where "
                 u"IsSystem=0");
    ASSERT_EQ(0, Uncalculated(m_db));

    // Without reset a calculated product is left as it is.
    ASSERT_EQ(1, m_stocks.CaculateCost(m_db, product, false));
    // The spoiled numbers are still there, times ten, which shows that the run did not even
    // renumber.
    EXPECT_EQ((std::vector<int>{1, 30, 50, 70}), SortIDs(product));

    // Reset clears the marks first, so every row is walked again from the opening stock: 10, 20, 5
    // and then 4 pieces.
    ASSERT_EQ(1, m_stocks.CaculateCost(m_db, product, true));
    EXPECT_EQ((std::vector<int>{1, 3, 5, 7}), SortIDs(product));
    ExpectLedger(m_db, product,
                 {{"期初", 0, 10, 50, 5},
                  {"进货", 0, 20, 120, 6},
                  {"出货", 90, 5, 30, 6},
                  {"出货", 6, 4, 24, 6}});
    EXPECT_EQ(0, Uncalculated(m_db));
    // The one-product run leaves the new-data marks to the all-products run.
    EXPECT_EQ(1, m_stocks.IsHaveNewData(m_db));
    ASSERT_EQ(1, m_stocks.CaculateCost(m_db));
    EXPECT_EQ(0, m_stocks.IsHaveNewData(m_db));
}

TEST_F(StocksCostingTest, OrderingAndMarking) {
    const int product = Product(u"1", u"1");
    // Same date: "出货" before "期初" before "进货" (byte order), then code, then id.
    struct Case {
        const char16_t* type;
        const char16_t* date;
        const char16_t* code;
        int isCale;
        int sortID; // -1 for NULL
        int wantSortID;
        int wantIsCale;
    };
    // The rows are listed out of order on purpose. Sorted, they take 1, 3, 5 and so on, with 5
    // going to the opening row. A row marked for lacking a positive number does not mark those
    // after it, whereas an uncalculated row marks itself and everything later: 13 and 15 here.
    const Case cases[] = {
        {u"进货", u"1970-01-01", u"B", 1, 99, 7, 1},
        {u"出货", u"1970-01-01", u"B", 1, -1, 3, 0}, // no number yet: marked
        {u"出货", u"1970-01-01", u"A", 1, 99, 1, 1},
        {u"进货", u"2024-03-01", u"C", 1, 0, 9, 0}, // a number not positive: marked
        {u"进货", u"2024-03-01", u"C", 1, 99, 11, 1},
        {u"出货", u"2024-03-02", u"A", 0, 99, 13, 0}, // the first uncalculated row
        {u"出货", u"2024-03-03", u"A", 1, 99, 15, 0},
    };
    std::vector<int> ids;
    for (const Case& c : cases) {
        // SortID is bound as an int, so NULL goes in as -1 and is replaced after the loop.
        m_db.execDML(u"insert into Stocks (BillType, BillDate, BillCode, ProductID, SortID, "
                     u"IsSystem, IsCale, IsCale2) values (?, ?, ?, ?, ?, 0, ?, 1)",
                     CString(c.type), CString(c.date), CString(c.code), product, c.sortID,
                     c.isCale);
        ids.push_back(static_cast<int>(m_db.lastRowId()));
    }
    m_db.execDML(u"update Stocks set SortID=NULL where SortID=-1");
    ASSERT_EQ(1, m_stocks.UpdateFlagAfterFirst(m_db, product));
    // The opening row falls between the sales and the purchase of 1970-01-01, although Product
    // passes 2024-01-01 to the service.
    EXPECT_EQ(5, Int(u"select SortID from Stocks where IsSystem=1"));
    for (size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(i);
        const CString where = u" from Stocks where StockID=" + CString(std::to_string(ids[i]));
        EXPECT_EQ(cases[i].wantSortID, Int(u"select SortID" + where));
        EXPECT_EQ(cases[i].wantIsCale, Int(u"select IsCale" + where));
        // Every row went in with IsCale2 at 1, so a 0 here comes from the marking, which clears
        // both flags together.
        EXPECT_EQ(cases[i].wantIsCale, Int(u"select IsCale2" + where));
    }
    // With a virtual row the order is the numbering itself.
    m_db.execDML(u"insert into Stocks (BillType, ProductID, SortID, IsSystem, IsCale) values "
                 u"('进货', ?, 2, 2, 1)",
                 product);
    ASSERT_TRUE(m_stocks.IsExistVirtualData(m_db, product));
    ASSERT_EQ(1, m_stocks.UpdateFlagAfterFirst(m_db, product));
    // The virtual row's 2 lies between 1 and 3, so it becomes 3 and the later rows move up by two:
    // the sale from 3 to 5, the opening row from 5 to 7.
    EXPECT_EQ(3, Int(u"select SortID from Stocks where IsSystem=2"));
    EXPECT_EQ(5,
              Int(u"select SortID from Stocks where StockID=" + CString(std::to_string(ids[1]))));
    EXPECT_EQ(7, Int(u"select SortID from Stocks where IsSystem=1"));
}

TEST_F(StocksCostingTest, FailedRunsLeaveNothingHalfWritten) {
    const int first = Product(u"10", u"5");
    Purchase(first, u"2024-03-01", 10, 7);
    Sale(first, u"2024-03-02", 15);
    // The second product needs a restart, so the failures also hit a run that has made a virtual
    // row and carried a purchase.
    const int second = Product(u"0", u"0");
    const int sale = Sale(second, u"2024-03-01", 2);
    const int last = Purchase(second, u"2024-03-02", 5, 3);
    const CString saleID(std::to_string(sale));
    const CString lastID(std::to_string(last));
    const std::string before = Dump();

    struct Case {
        const char* trace;
        CString trigger;
    };
    // The run writes its rows in ledger order at its end: the first of them, the last.
    const Case cases[] = {
        {"every update fails", u"before update on Stocks"},
        {"the second product's sale fails", u"before update on Stocks when old.StockID=" + saleID},
        {"the last row of the second product fails",
         u"before update of IsCale on Stocks when new.IsCale=1 and new.StockID=(select "
         u"max(StockID) from Stocks where IsSystem<>2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        // The abort surfaces as an exception from the failing statement. StopFailing has to remove
        // this trigger on each round, or creating it under the same name again would fail.
        m_db.execDML(u"create trigger fail_injected " + c.trigger +
                     u" begin select raise(abort, 'injected'); end;");
        // The two runs report failure differently: the one-product run throws, the all-products
        // run returns -1. Both must have closed their transaction by then.
        EXPECT_THROW(m_stocks.CaculateCost(m_db, second, false), CppSQLite3Exception);
        EXPECT_FALSE(m_db.isInTransaction());
        EXPECT_EQ(-1, m_stocks.CaculateCost(m_db));
        EXPECT_FALSE(m_db.isInTransaction());
        StopFailing();
        EXPECT_EQ(before, Dump());
    }
    // Inside a caller's transaction the one-product run undoes only its own work: the
    // sale written before the purchase failed is back as it was.
    m_db.execDML(u"begin transaction;");
    // The caller's own pending change, on a row the run also writes. It has to outlive the run's
    // undo, which therefore cannot be a rollback of the whole transaction.
    m_db.execDML(u"update Stocks set CompanyName='caller' where StockID=?", last);
    m_db.execDML(u"create trigger fail_injected before update of IsCale on Stocks when "
                 u"new.IsCale=1 and new.StockID=" +
                 lastID + u" begin select raise(abort, 'injected'); end;");
    EXPECT_THROW(m_stocks.CaculateCost(m_db, second, false), CppSQLite3Exception);
    EXPECT_TRUE(m_db.isInTransaction());
    EXPECT_EQ(CString(u"caller"), Text(u"select CompanyName from Stocks where StockID=" + lastID));
    EXPECT_EQ(0, Int(u"select IsCale from Stocks where StockID=" + saleID));
    // Both rows are without a number again, so the renumbering was undone along with the results.
    EXPECT_EQ(0, Int(u"select count(*) from Stocks where SortID is not null and StockID in (" +
                     saleID + u", " + lastID + u")"));
    EXPECT_EQ(0, Int(u"select count(*) from Stocks where IsSystem=2 or IsVirtual=1"));
    // The all-products run refuses to run inside it at all.
    StopFailing();
    // The trigger is gone by now, so the -1 comes from the transaction that is already open.
    EXPECT_EQ(-1, m_stocks.CaculateCost(m_db));
    EXPECT_TRUE(m_db.isInTransaction());
    // These are the two opening rows, which are written as calculated; no bill row has been
    // costed.
    EXPECT_EQ(2, Int(u"select count(*) from Stocks where IsCale=1"));
    m_db.execDML(u"rollback transaction;");
    EXPECT_EQ(before, Dump());

    ASSERT_EQ(1, m_stocks.CaculateCost(m_db));
    EXPECT_EQ(0, Uncalculated(m_db));
}

TEST_F(StocksCostingTest, RestartsAreBounded) {
    const int product = Product(u"0", u"0");
    Sale(product, u"2024-03-01", 2);
    const int purchase = Purchase(product, u"2024-03-02", 5, 3);
    // A row that silently refuses its result would make the walk start over for ever.
    m_db.execDML(u"create trigger ignore_result before update of IsCale on Stocks when "
                 u"new.IsCale=1 and new.StockID=" +
                 CString(std::to_string(purchase)) + u" begin select raise(ignore); end;");
    // Taken with the trigger in place, since it stays for both runs and for the comparison after
    // them.
    const std::string before = Dump();
    // The purchase keeps IsCale 0 whatever the walk writes, so the product is never finished. The
    // limit on passes has to end the run as a failure and undo its work.
    EXPECT_THROW(m_stocks.CaculateCost(m_db, product, false), CppSQLite3Exception);
    EXPECT_EQ(-1, m_stocks.CaculateCost(m_db));
    EXPECT_EQ(before, Dump());
}

TEST_F(StocksCostingTest, NewDataAnswers) {
    EXPECT_EQ(0, m_stocks.IsHaveNewData(m_db));
    const int product = Product(u"1", u"1"); // the opening row is born calculated, not seen
    EXPECT_EQ(1, m_stocks.IsHaveNewData(m_db));
    EXPECT_EQ(1, m_stocks.CaculateCost(m_db));
    EXPECT_EQ(0, m_stocks.IsHaveNewData(m_db));
    // Changing the opening stock counts as new data, so the next all-products run is known to be
    // needed.
    m_stocks.UpdateStock(m_db, product, 2, 3);
    EXPECT_EQ(1, m_stocks.IsHaveNewData(m_db));
    // With the table renamed away the query fails, and the answer is 0, the same as for no new
    // data, rather than an exception.
    m_db.execDML(u"alter table Stocks rename to StocksAway");
    EXPECT_EQ(0, m_stocks.IsHaveNewData(m_db));
    m_db.execDML(u"alter table StocksAway rename to Stocks");
}

TEST_F(StocksCostingTest, HelpersReadTheLedger) {
    const int product = Product(u"4", u"2.5");
    // Starting at -1 shows that the call writes all three outputs. For a product with no opening
    // row they become 0 and do not keep the earlier values.
    double count = -1, price = -1, amount = -1;
    m_stocks.GetInitStock(m_db, count, price, amount, product);
    EXPECT_EQ((std::vector<double>{4, 2.5, 10}), (std::vector<double>{count, price, amount}));
    m_stocks.GetInitStock(m_db, count, price, amount, 9999);
    EXPECT_EQ((std::vector<double>{0, 0, 0}), (std::vector<double>{count, price, amount}));

    const int sale = Sale(product, u"2024-03-01", 1);
    EXPECT_FALSE(m_stocks.IsFinishCal(m_db, product));
    // Reads the price of the row before the given number: the opening row's 2.5 for number 3, and
    // 0 for number 1, which has nothing before it.
    EXPECT_DOUBLE_EQ(2.5, m_stocks.GetLastSalePrice(m_db, product, 3));
    EXPECT_DOUBLE_EQ(0, m_stocks.GetLastSalePrice(m_db, product, 1));
    // The figures come in threes of count, price and amount for in, out and last: 4 pieces less 1
    // at 2.5 leaves 3 for 7.5. The result is 1 when the row exists and 0 for an unknown id.
    EXPECT_EQ(1, m_stocks.UpdateCaleResult(m_db, sale, 0, 0, 0, 1, 2.5, 2.5, 3, 2.5, 7.5));
    EXPECT_TRUE(m_stocks.IsFinishCal(m_db, product));
    EXPECT_EQ(0, m_stocks.UpdateCaleResult(m_db, 9999, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_FALSE(m_stocks.IsExistVirtualData(m_db, product));
    // UpdateFlagAfterFirst reports its failure instead of throwing.
    FailOn(u"update", u"Stocks");
    EXPECT_EQ(-1, m_stocks.UpdateFlagAfterFirst(m_db, product));
    StopFailing();
    EXPECT_EQ(1, m_stocks.UpdateFlagAfterFirst(m_db, product));
    EXPECT_EQ(3, Int(u"select SortID from Stocks where StockID=" + CString(std::to_string(sale))));
    // The sale was calculated but had no SortID, so numbering it also marked it and the product is
    // open again.
    EXPECT_FALSE(m_stocks.IsFinishCal(m_db, product));
}

TEST_F(StocksCostingTest, FinalNegativeRunAndProductListHelpers) {
    struct Case {
        const char* trace;
        std::vector<double> lastCounts; // by SortID
        int wantMarked;                 // index of the row marked, -1 for none
    };
    // Only the negative rows after the last one at or above zero count. In the first case the -1
    // recovers to 2, so the mark goes to the -3 at index 3. When all rows are negative there is no
    // such earlier row, and nothing is marked.
    const Case cases[] = {
        {"ends negative", {5, -1, 2, -3, -4}, 3},
        {"ends at zero", {5, -1, 0}, -1},
        {"ends positive", {-2, 1}, -1},
        {"all negative", {-1, -2}, -1},
    };
    int product = 500;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        ++product;
        std::vector<int> ids;
        int sortID = 1;
        for (const double lastCount : c.lastCounts) {
            m_db.execDML(u"insert into Stocks (BillType, ProductID, SortID, LastCount, IsCale, "
                         u"IsCale2) values ('出货', ?, ?, ?, 1, 1)",
                         product, sortID, lastCount);
            ids.push_back(static_cast<int>(m_db.lastRowId()));
            sortID += 2;
        }
        m_stocks.UpdateNegtiveCalFlag(m_db, product);
        for (size_t i = 0; i < ids.size(); ++i) {
            const int want = static_cast<int>(i) == c.wantMarked ? 0 : 1;
            const CString where = u" from Stocks where StockID=" + CString(std::to_string(ids[i]));
            EXPECT_EQ(want, Int(u"select IsCale" + where)) << i;
            EXPECT_EQ(want, Int(u"select IsCale2" + where)) << i;
        }
    }
    // Listed in numeric order, each once.
    m_db.execDML(u"insert into Stocks (BillType, ProductID, IsCale) values ('出货', 9, 0), "
                 u"('出货', 10, 0), ('出货', 9, 0), ('出货', 11, 1)");
    CStringArray ids;
    ids.Add(u"stale");
    m_stocks.GetProductIDs(m_db, ids);
    std::vector<CString> listed;
    for (int i = 0; i < ids.GetSize(); ++i) {
        listed.push_back(ids[i]);
    }
    // Product 501 is there because the first case above left it a marked row. As text the order
    // would be 10, 501, 9. The stale entry is gone, so the call empties the array first, and 11 is
    // missing because its row is calculated.
    EXPECT_EQ((std::vector<CString>{u"9", u"10", u"501"}), listed);
}

// A bill whose DiscountRate is NULL is not discounted (the column's default is 1.00).
TEST_F(StocksCostingTest, LedgerPricesOfBillsWithoutARate) {
    struct Case {
        const char* trace;
        bool nullRate;
        double rate;
        double wantPrice;
    };
    const Case cases[] = {
        {"rate NULL", true, 1, 10},
        {"rate 0.9", false, 0.9, 9},
        {"rate 1", false, 1, 10},
    };
    // Counts across both loops, so each bill has a code of its own and the lookup by BillCode
    // finds one posting.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        for (const bool purchase : {false, true}) {
            const CString table = purchase ? u"PurBills" : u"SaleBills";
            CString code;
            code.Format(u"%s2026010500%02d", purchase ? u"JHD" : u"XSD", ++n);
            Bill bill = MakeBill(code, 7, u"客户甲", u"2026-01-05", 20, 0, c.rate);
            bill.nullRate = c.nullRate;
            const int billID = AddBill(table, bill);
            AddLine(purchase ? u"PurBillItems" : u"SaleBillItems", purchase ? u"PurID" : u"SaleID",
                    billID, code, 1, u"货", 2, 10);
            // Purchases are posted to the In columns and sales to SalePrice and SaleAmount, so the
            // checks below choose their columns the same way. At rate 0.9 the price is 10 * 0.9 =
            // 9 and the amount 2 * 9 = 18.
            ASSERT_EQ(1, purchase ? m_stocks.AddStockIn(m_db, code)
                                  : m_stocks.AddStockOut(m_db, code));
            const CString where = u" from Stocks where BillCode='" + code + u"'";
            EXPECT_NEAR(c.wantPrice,
                        Number((purchase ? u"select InPrice" : u"select SalePrice") + where), 1e-9);
            EXPECT_NEAR(2 * c.wantPrice,
                        Number((purchase ? u"select InAmount" : u"select SaleAmount") + where),
                        1e-9);
        }
    }
}

} // namespace
