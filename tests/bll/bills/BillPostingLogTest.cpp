// A failed posting or deletion writes each failure line once: the service that caught the
// database error logs it, the bill posting only passes the text on.

#include "LogWatch.h"
#include "PostingFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Makes one settlement-account or journal write fail during a sale or purchase, then checks that
// the caller gets -1 with the database message while the log gains that message once. Both tests
// walk a table of cases through the fixture's posting and deletion calls, which roll back on a
// negative result.
class BillPostingLogTest : public PostingFixture {
protected:
    void SetUp() override {
        PostingFixture::SetUp();
        AddAccount(u"农行", u"1000");
    }
    static BillInput Bill(const CString& account) {
        BillInput bill;
        bill.account = account;
        bill.partner = u"甲客户";
        bill.paid = u"10";
        // Price 5 times count 2 gives a total of 10, and at the default rate of 100 the due amount
        // is also 10, so the bill is paid in full.
        bill.lines = {{u"PG01", u"苹果", u"个", 5, 2, u""}};
        return bill;
    }
};

struct LogCase {
    const char* name;
    bool sale;
    const char16_t* account;
    const char16_t* event;
    const char16_t* table;
};

TEST_F(BillPostingLogTest, FailedPostingLogsEachFailureOnce) {
    // Each failed posting is rolled back, so u"新账户" is still unknown when the purchase case needs
    // its insert again.
    const std::vector<LogCase> cases = {
        {"sale, journal entry", true, u"农行", u"insert", u"Account"},
        {"sale, new settlement account", true, u"新账户", u"insert", u"SettleAcct"},
        {"sale, account balance", true, u"农行", u"update of CurAmount", u"SettleAcct"},
        {"purchase, journal entry", false, u"农行", u"insert", u"Account"},
        {"purchase, new settlement account", false, u"新账户", u"insert", u"SettleAcct"},
        {"purchase, account balance", false, u"农行", u"update of CurAmount", u"SettleAcct"},
    };
    for (const LogCase& c : cases) {
        SCOPED_TRACE(c.name);
        const LogWatch watch;
        FailOn(c.event, c.table);
        CString error;
        const int result =
            c.sale ? PostSale(Bill(c.account), error) : PostPurchase(Bill(c.account), error);
        StopFailing();
        EXPECT_EQ(-1, result);
        // The caller still gets the whole text, the database message included.
        EXPECT_NE(std::string::npos, error.ToUtf8().find("injected")) << error.ToUtf8();
        // Zero would mean the failure went unlogged, two that a second layer logged it again.
        EXPECT_EQ(1, watch.Count(u"injected"));
    }
}

TEST_F(BillPostingLogTest, FailedDeletionLogsEachFailureOnce) {
    const std::vector<LogCase> cases = {
        {"sale, journal entry", true, u"农行", u"update", u"Account"},
        {"sale, account balance", true, u"农行", u"update of CurAmount", u"SettleAcct"},
        {"purchase, journal entry", false, u"农行", u"update", u"Account"},
        {"purchase, account balance", false, u"农行", u"update of CurAmount", u"SettleAcct"},
    };
    for (const LogCase& c : cases) {
        SCOPED_TRACE(c.name);
        CString error;
        const int id =
            c.sale ? PostSale(Bill(c.account), error) : PostPurchase(Bill(c.account), error);
        // This posting is committed and supplies the id to delete; without one the remaining steps
        // are pointless, so the test stops here.
        ASSERT_GT(id, 0) << error.ToUtf8();
        // Starting the watch and the failure only after the posting ties the count to the
        // deletion.
        const LogWatch watch;
        FailOn(c.event, c.table);
        const int result = c.sale ? DeleteSale(id, error) : DeletePurchase(id, error);
        StopFailing();
        EXPECT_EQ(-1, result);
        EXPECT_NE(std::string::npos, error.ToUtf8().find("injected")) << error.ToUtf8();
        EXPECT_EQ(1, watch.Count(u"injected"));
    }
}

} // namespace
