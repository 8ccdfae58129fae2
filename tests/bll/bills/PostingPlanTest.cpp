// The statements of the postings and their reversals find their rows through indexes: no
// statement reads a whole table that grows with the shop's history.

#include "PostingFixture.h"

#include "AccountBLL.h"
#include "CustomerBLL.h"

#include "QueryPlans.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Seeds a shop with a little history, then runs single postings and deletions while their SQL is
// recorded, and checks how each recorded statement finds its rows. The verdict rests on the plan
// and not on timing, so a handful of rows is enough.
class PostingPlanTest : public PostingFixture {
protected:
    void SetUp() override {
        PostingFixture::SetUp();
        CString error;
        ASSERT_GT(CCustomerBLL().InsertCompany(m_db, u"甲客户", 1, error), 0) << error.ToUtf8();
        ASSERT_GT(CCustomerBLL().InsertCompany(m_db, u"乙供应商", 2, error), 0) << error.ToUtf8();
        NewProduct(u"苹果", u"PG01", 100, 4);
        AddAccount(u"农行", u"100");
        // Some history before the traced steps, across a year's end.
        for (const char16_t* date : {u"2023-12-31", u"2024-01-01", u"2024-02-29"}) {
            Sale(SaleOf(date));
            Purchase(PurchaseOf(date));
        }
    }

    // One line at price 5 and count 2 makes 10, and 10 is paid.
    static BillInput SaleOf(const CString& date) {
        BillInput b;
        b.account = u"农行";
        b.partner = u"甲客户";
        b.date = date;
        b.paid = u"10";
        b.lines = {{u"PG01", u"苹果", u"个", 5, 2, u""}};
        return b;
    }
    // Built from the sale, so both kinds of bill share product, account and amounts; a change to
    // SaleOf changes the purchases too.
    static BillInput PurchaseOf(const CString& date) {
        BillInput b = SaleOf(date);
        b.partner = u"乙供应商";
        return b;
    }

    // Runs the step with every statement recorded; each must find its rows by index.
    void ExpectNoFullScans(const char* name, const std::function<void()>& step) {
        SCOPED_TRACE(name);
        std::vector<std::string> statements;
        {
            // The inner block ends the recording before FullScans works on the same database. The
            // statements are copied out while the recorder still exists.
            StatementRecorder recorder(m_db);
            step();
            statements = recorder.statements();
        }
        // Without this check a step that recorded nothing would pass, since the loop below would
        // have nothing to look at.
        EXPECT_FALSE(statements.empty());
        for (const std::string& sql : statements) {
            for (const std::string& scan : FullScans(m_db, sql)) {
                ADD_FAILURE() << scan << "\n  in: " << sql;
            }
        }
    }
};

TEST_F(PostingPlanTest, PostingsAndReversalsSeekTheirRows) {
    int sale = 0;
    int purchase = 0;
    ExpectNoFullScans("sale", [&] { sale = Sale(SaleOf(u"2024-03-31")); });
    // Dated before two of the seeded days and before the sale just made, so this posting has later
    // entries behind it.
    ExpectNoFullScans("back-dated sale", [&] { Sale(SaleOf(u"2023-12-31")); });
    ExpectNoFullScans("purchase", [&] { purchase = Purchase(PurchaseOf(u"2024-03-31")); });
    ExpectNoFullScans("sale deleted", [&] {
        CString error;
        EXPECT_GE(DeleteSale(sale, error), 0) << error.ToUtf8();
    });
    ExpectNoFullScans("purchase deleted", [&] {
        CString error;
        EXPECT_GE(DeletePurchase(purchase, error), 0) << error.ToUtf8();
    });
    CAccountBLL journal;
    ExpectNoFullScans("receipt and its deletion", [&] {
        CString error;
        EXPECT_GE(journal.InsertAccountByRec(m_db, u"农行", 0, u"甲客户", u"2024-03-31 10:00:00",
                                             u"SKD202403310001", u"收款", 5.0, error),
                  0)
            << error.ToUtf8();
        // The lookup stands inside the traced step, so it is held to the same rule as the
        // statements of the service.
        const int id = Int(u"select AccountID from Account where AccountCode='SKD202403310001'");
        EXPECT_EQ(0, journal.DeleteAccount(m_db, id, error, 1)) << error.ToUtf8();
    });
}

} // namespace
