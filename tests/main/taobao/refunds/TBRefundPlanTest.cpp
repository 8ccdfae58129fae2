// Storing a downloaded refund and turning it into a sales return find the stored refund by
// its id through an index, and the posting's rows as the bills' postings do: no statement
// reads the whole table of refunds or a table that grows with the shop's history.

#include "ShopFixture.h"
#include "TBRefundRows.h"

#include "QueryPlans.h"
#include "TBRefundBill.h"

#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace {

class TBRefundPlanTest : public ShopFixture {
protected:
    // Runs the step with every statement recorded: none may scan the refunds or history.
    void ExpectNoFullScans(const char* name, const std::function<void()>& step) {
        SCOPED_TRACE(name);
        std::vector<std::string> statements;
        {
            StatementRecorder recorder(m_db);
            step();
            statements = recorder.statements();
        }
        static const std::regex refundScan(R"(^SCAN net_tbrefund\b)");
        int refundReads = 0;
        for (const std::string& sql : statements) {
            for (const std::string& scan : FullScans(m_db, sql)) {
                ADD_FAILURE() << scan << "\n  in: " << sql;
            }
            for (const std::string& line : PlanOf(m_db, sql)) {
                if (std::regex_search(line, refundScan)) {
                    ADD_FAILURE() << line << "\n  in: " << sql;
                }
                if (line.find("net_tbrefund USING INDEX net_tbrefund_index_id (refund_id=?)") !=
                    std::string::npos) {
                    ++refundReads;
                }
            }
        }
        EXPECT_GT(refundReads, 0);
    }
};

TEST_F(TBRefundPlanTest, StoringAndConvertingSeekTheRefundById) {
    NewProduct(u"羊毛围巾", u"WJ-01", 10, 50);
    // Earlier refunds, one of them converted already.
    for (const char16_t* id : {u"8001", u"8002", u"8003"}) {
        TBTestRefund refund;
        refund.refundID = id;
        ASSERT_EQ(1, StoreTBTestRefund(m_db, refund));
    }
    ASSERT_EQ(
        TBRefundResult::Converted,
        TBCreateRefundBill(m_db, {u"8002", u"50.00", u"1", u"50.00"}, {2, 0, 2}, u"老板").outcome);

    ExpectNoFullScans("stored", [&] { ASSERT_EQ(1, StoreTBTestRefund(m_db, TBTestRefund())); });
    ExpectNoFullScans("stored again", [&] {
        TBTestRefund again;
        again.refundFee = u"70.00";
        ASSERT_EQ(1, StoreTBTestRefund(m_db, again));
    });
    ExpectNoFullScans("converted refund kept", [&] {
        TBTestRefund converted;
        converted.refundID = u"8002";
        ASSERT_EQ(0, StoreTBTestRefund(m_db, converted));
    });
    ExpectNoFullScans("converted", [&] {
        const TBRefundResult result =
            TBCreateRefundBill(m_db, {u"9001", u"50.00", u"2", u"80.00"}, {2, 0, 2}, u"老板");
        EXPECT_EQ(TBRefundResult::Converted, result.outcome) << result.error.ToUtf8();
    });
    ExpectNoFullScans("converted before", [&] {
        EXPECT_EQ(TBRefundResult::ConvertedBefore,
                  TBCreateRefundBill(m_db, {u"9001", u"50.00", u"2", u"80.00"}, {2, 0, 2}, u"老板")
                      .outcome);
    });
    EXPECT_EQ(2, Int(u"select count(*) from net_tbrefund where local_status='1'"));
    EXPECT_EQ(4, Int(u"select count(*) from net_tbrefund"));
}

} // namespace
