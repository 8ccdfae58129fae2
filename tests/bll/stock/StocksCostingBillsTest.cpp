// Costing of ledgers made by the real bill postings: returns, negative stock, back-dated,
// deleted and replaced bills, each costed by the all-products run.

#include "ShopFixture.h"

#include "CostingSupport.h"

#include "ProductsBLL.h"
#include "SaleBLL.h"
#include "StocksBLL.h"

#include <string>
#include <vector>

namespace {

// One action of a case. The defaults let a step give just the fields its kind reads: a Cost step
// needs nothing else, and a DeleteSale step needs only its target.
struct Step {
    enum Kind { Sale, Purchase, DeleteSale, ReplaceSale, Cost } kind;
    const char16_t* date = u"";
    double count = 0; // negative on returns
    double price = 0;
    // Zero-based position in the same case's steps, counting Cost and delete steps too. The
    // default -1 is no valid position, so a delete or replace step must set it.
    int target = -1; // the step whose bill is deleted or replaced
    // A percentage of the line amount: 10 pieces at 10 with rate 90 enter the stock at 90, not
    // 100.
    const char16_t* rate = u"100";
};

// Opening stock, the steps played on it and the ledger wanted after the final costing run, in date
// order with the opening row first.
struct Case {
    const char* name;
    const char16_t* openingCount;
    const char16_t* openingPrice;
    std::vector<Step> steps;
    std::vector<ExpectedRow> want;
};

class StocksCostingBillsTest : public ShopFixture {
protected:
    // A product made by the product service with its opening stock: its id.
    int MakeProduct(const CString& name, const CString& code, const CString& count,
                    const CString& price) {
        bool exists = false;
        CppSQLite3Query product = CProductsBLL().AddProducts(
            m_db, name, code, u"", u"个", count, price, u"0", u"0", u"", u"", false, u"", exists);
        EXPECT_FALSE(product.eof());
        return product.eof() ? 0 : product.getIntField(u"ProductID", 0);
    }
    // The sign of the count picks the bill kind, "2" for a return and "1" otherwise, and the count
    // goes into the line still signed. Every kind but Purchase gets the customer as partner, which
    // ReplaceSale relies on.
    BillInput Bill(const Step& step, const CString& name, const CString& code) const {
        BillInput bill;
        bill.kind = step.count < 0 ? u"2" : u"1";
        bill.date = step.date;
        bill.partner = step.kind == Step::Purchase ? u"甲供应商" : u"客户甲";
        bill.rate = step.rate;
        bill.lines = {{code, name, u"个", step.price, step.count, u""}};
        return bill;
    }
    // Bill leaves the code, total, due and paid amounts unset, so the input is completed before
    // the update reads them. Returns the id from the update, which Play expects to be positive.
    int Replace(int saleID, const BillInput& input, CString& error) {
        const BillInput bill = Completed(input);
        return AsBillForm(
            [&](CString& e) {
                return CSaleBLL().UpdateBillByID(
                    m_db, saleID, bill.code, bill.kind, bill.account, bill.date, bill.partner,
                    bill.total, bill.due, bill.rate, bill.paid, bill.remark, Rows(bill.lines),
                    static_cast<int>(bill.lines.size()), u"操作员", e);
            },
            error);
    }
    // Runs the steps on a new product; the product's id.
    int Play(const Case& c, int number) {
        // All cases of a test share one database, so the number keeps each product's name and code
        // distinct and its bills apart from those of earlier cases.
        const CString name = CString(u"货品") + CString(std::to_string(number));
        const CString code = CString(u"HP") + CString(std::to_string(number));
        const int product = MakeProduct(name, code, c.openingCount, c.openingPrice);
        std::vector<int> bills;
        for (const Step& step : c.steps) {
            CString error;
            int id = 0;
            switch (step.kind) {
            case Step::Sale:
                id = Sale(Bill(step, name, code));
                break;
            case Step::Purchase:
                id = Purchase(Bill(step, name, code));
                break;
            case Step::DeleteSale:
                // at() throws on a target that is negative or not yet played, instead of reading a
                // wrong id.
                EXPECT_EQ(1, DeleteSale(bills.at(step.target), error)) << error;
                break;
            case Step::ReplaceSale:
                id = Replace(bills.at(step.target), Bill(step, name, code), error);
                EXPECT_GT(id, 0) << error;
                break;
            case Step::Cost:
                EXPECT_EQ(1, m_stocks.CaculateCost(m_db));
                break;
            }
            // Each posting, deletion or replacement must flag the ledger as having new data, and
            // each costing run must clear that flag.
            EXPECT_EQ(step.kind == Step::Cost ? 0 : 1, m_stocks.IsHaveNewData(m_db));
            // Stored for every step, as 0 where no bill results, so that indexes in bills stay
            // equal to step positions.
            bills.push_back(id);
        }
        return product;
    }

    CStocksBLL m_stocks;
};

TEST_F(StocksCostingBillsTest, PostedBillsAreCostedAndLeftCalculated) {
    using S = Step;
    // Purchases re-average the price and sales leave at the current average. In "purchase return",
    // 50 + 70 gives 120 for 20 pieces, or 6 each; returning 4 at 7 leaves 92 for 16, or 5.75. A
    // sales return comes back at cost, not at the sale price: 2 pieces at 5 add 10. In the
    // back-dated case the purchase of 80 lifts 25 to 105 for 15 pieces, so the later sale, costed
    // before at 5, now costs 5 × 7 = 35.
    const std::vector<Case> cases = {
        {"purchase return",
         u"10",
         u"5",
         {{S::Purchase, u"2024-03-01", 10, 7}, {S::Purchase, u"2024-03-02", -4, 7}},
         {{"期初", 0, 10, 50, 5}, {"进货", 0, 20, 120, 6}, {"进货", 0, 16, 92, 5.75}}},
        {"sales return",
         u"10",
         u"5",
         {{S::Sale, u"2024-03-01", 4, 9}, {S::Sale, u"2024-03-02", -2, 9}},
         {{"期初", 0, 10, 50, 5}, {"出货", 20, 6, 30, 5}, {"出货", -10, 8, 40, 5}}},
        {"discounted purchase",
         u"10",
         u"5",
         {{S::Purchase, u"2024-03-01", 10, 10, -1, u"90"}, {S::Sale, u"2024-03-02", 10, 12}},
         {{"期初", 0, 10, 50, 5}, {"进货", 0, 20, 140, 7}, {"出货", 70, 10, 70, 7}}},
        {"negative stock then receipt",
         u"0",
         u"0",
         {{S::Sale, u"2024-03-01", 4, 10}, {S::Purchase, u"2024-03-02", 10, 3}},
         // The first purchase prices the unpriced opening stock (product service).
         {{"期初", 0, 0, 0, 3}, {"出货", 12, -4, -12, 3}, {"进货", 0, 6, 18, 3}}},
        {"back-dated purchase before sales already costed",
         u"10",
         u"5",
         {{S::Sale, u"2024-03-02", 5, 9},
          {S::Sale, u"2024-03-06", 5, 9},
          {S::Cost},
          {S::Purchase, u"2024-03-04", 10, 8}},
         {{"期初", 0, 10, 50, 5},
          {"出货", 25, 5, 25, 5},
          {"进货", 0, 15, 105, 7},
          {"出货", 35, 10, 70, 7}}},
        {"deleted sale",
         u"10",
         u"5",
         {{S::Purchase, u"2024-03-01", 10, 7},
          {S::Sale, u"2024-03-02", 5, 9},
          {S::Sale, u"2024-03-03", 5, 9},
          {S::Purchase, u"2024-03-04", 10, 9},
          {S::Sale, u"2024-03-05", 4, 9},
          {S::Cost},
          {S::DeleteSale, u"", 0, 0, 1}},
         {{"期初", 0, 10, 50, 5},
          {"进货", 0, 20, 120, 6},
          {"出货", 30, 15, 90, 6},
          {"进货", 0, 25, 180, 7.2},
          {"出货", 28.8, 21, 151.2, 7.2}}},
        {"replaced sale",
         u"10",
         u"5",
         {{S::Purchase, u"2024-03-01", 10, 7},
          {S::Sale, u"2024-03-02", 5, 9},
          {S::Cost},
          {S::ReplaceSale, u"2024-03-02", 8, 9, 1}},
         {{"期初", 0, 10, 50, 5}, {"进货", 0, 20, 120, 6}, {"出货", 48, 12, 72, 6}}},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int product = Play(c, ++number);
        ASSERT_GT(product, 0);
        // Every case ends with a bill change after any Cost step, so this run always has rows to
        // cost or recost.
        ASSERT_EQ(1, m_stocks.CaculateCost(m_db));
        ExpectLedger(m_db, product, c.want);
        EXPECT_EQ(0, Uncalculated(m_db));
        EXPECT_EQ(0, Leftovers(m_db));
        EXPECT_EQ(0, m_stocks.IsHaveNewData(m_db));
    }
}

// A run for one product reports the failure by throwing, the all-products run by returning -1;
// both must leave the database as it was.
TEST_F(StocksCostingBillsTest, FailedRunOverPostedBillsChangesNothing) {
    const int product = MakeProduct(u"苹果", u"PG01", u"0", u"0");
    ASSERT_GT(product, 0);
    Sale(Bill({Step::Sale, u"2024-03-01", 4, 10}, u"苹果", u"PG01"));
    Purchase(Bill({Step::Purchase, u"2024-03-02", 10, 3}, u"苹果", u"PG01"));
    // Taken after the postings, so that only changes made by the costing could show up as a
    // difference.
    const std::string before = Dump();
    FailOn(u"update", u"Stocks");
    EXPECT_THROW(m_stocks.CaculateCost(m_db, product, false), CppSQLite3Exception);
    EXPECT_EQ(before, Dump());
    EXPECT_EQ(-1, m_stocks.CaculateCost(m_db));
    EXPECT_EQ(before, Dump());
    StopFailing();
    // The same rows cost normally once updates work again, so the failed runs left nothing behind
    // that blocks a retry.
    EXPECT_EQ(1, m_stocks.CaculateCost(m_db));
    EXPECT_EQ(0, Uncalculated(m_db));
}

} // namespace
