// The refund download against the fake bridge on 127.0.0.1 on a real account set: the
// requests page by page, the records stored and handed on as blocks, the replies that list
// nothing, cancelling between pages.

#include "TBRefundReader.h"
#include "CommonTool.h"
#include "FakeBridgeRefunds.h"
#include "LogWatch.h"
#include "ShopFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace fake_refunds;

// One ordered record of what the reader did: requests, pauses, sink calls.
using Events = std::vector<std::string>;

// Returns at once instead of sleeping, and writes each wait into the event list it shares with the
// sink and the fetch callback, so a test can compare the order of pauses, requests and deliveries.
class RecordingClock : public ITBClock {
public:
    explicit RecordingClock(Events& events) : m_events(events) {}
    // Answers with the state the cancel event has at this moment, so a cancel set earlier is seen
    // on the next call. The milliseconds are only recorded, as in "wait 50".
    bool WaitForCancel(const CTBCancelEvent& cancel, int ms) override {
        m_events.push_back("wait " + std::to_string(ms));
        return cancel.IsSet();
    }
    // Has no result, so a cancel cannot be reported from here; the reader learns of it through
    // WaitForCancel or the event itself.
    void Pause(const CTBCancelEvent& /*cancel*/, int ms) override {
        m_events.push_back("pause " + std::to_string(ms));
    }

private:
    Events& m_events;
};

// Turns each call from the reader into one line of text in the shared event list; the prefix
// ("status", "box", "block", "batch") is what the tests filter on.
class RecordingSink : public ITBRefundSink {
public:
    explicit RecordingSink(Events& events) : m_events(events) {}
    void OnStatus(const CString& text) override { m_events.push_back("status " + text.ToUtf8()); }
    void OnMessage(const CString& caption, const CString& text, int icon) override {
        // Caption, text and icon are joined by "|", and the cases below compare the whole string,
        // so all three must match.
        m_events.push_back("box " + caption.ToUtf8() + "|" + text.ToUtf8() + "|" +
                           std::to_string(icon));
    }
    // Records the refund twice: every field in the event list, and a short "block:refund id" pair
    // such as "3:3" in blocks.
    void OnRefund(int block, const CStringArray& record) override {
        std::string text = "block " + std::to_string(block);
        for (int i = 0; i < record.GetSize(); ++i) {
            text += "|" + record[i].ToUtf8();
        }
        m_events.push_back(text);
        blocks.push_back(std::to_string(block) + ":" + record[TBRefundID].ToUtf8());
    }
    void OnBatchEnabled(bool enabled) override {
        m_events.push_back(enabled ? "batch on" : "batch off");
    }
    std::vector<std::string> blocks;

private:
    Events& m_events;
};

// Compared with the whole query string, so the order of the parameters matters as well as their
// values. Only the page number varies; the page size is fixed at 2.
const char* const kQuery = "axaccount=acc&format=json&status=SUCCESS&start_modified=&"
                           "end_modified=&page_no=%d&page_size=2";

std::string Query(int page) {
    // The filled-in query is under 110 characters for any int, so snprintf does not cut it off.
    char text[160];
    std::snprintf(text, sizeof text, kQuery, page);
    return text;
}

class TBRefundReaderTest : public ShopFixture {
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so no test reads before the
    // settings point at the started bridge.
    void SetUp() override {
        ShopFixture::SetUp();
        ASSERT_TRUE(m_bridge.Start());
        m_bridge.PointSettingsAtMe();
    }

    // Builds a new reader on each call, so the stored count, total and summary belong to the
    // latest read. The events, the blocks and the cancel event are shared by the whole test and
    // carry over unless the test resets them.
    void Read() {
        CTBRefundReader reader(
            m_db, m_cancel, m_clock, m_sink,
            [](int page, int size, bool forLog) {
                return TBRefundPageUrl(u"acc", page, size, forLog);
            },
            [this](const CString& url) {
                const CString reply = CCommonTool::HttpPostAndRespone(url, FALSE);
                // Counted after the reply, so the first request since the last ClearRequests is
                // number 1.
                const size_t asked = m_bridge.Requests().size();
                m_events.push_back("get " + std::to_string(asked));
                // Sets the cancel before the reply is handed back, so the reader gets a complete
                // page together with a cancel that is already set.
                if (asked == m_cancelDuringGet) {
                    m_cancel.Set();
                }
                return reply;
            });
        reader.Read();
        m_stored = reader.Stored();
        m_total = reader.Total();
        m_summary = reader.Summary().ToUtf8();
    }
    std::vector<std::string> Queries() {
        std::vector<std::string> queries;
        for (const auto& request : m_bridge.RequestsTo(kRefundsPath)) {
            queries.push_back(request.query);
        }
        return queries;
    }
    // Matches a whole event, not a prefix.
    bool Has(const std::string& event) const {
        return std::find(m_events.begin(), m_events.end(), event) != m_events.end();
    }

    FakeTaobaoBridge m_bridge;
    CTBCancelEvent m_cancel;
    // Declared before the clock and the sink, which keep references to it, so it is built first
    // and destroyed last.
    Events m_events;
    RecordingClock m_clock{m_events};
    RecordingSink m_sink{m_events};
    // Number of the request during which to cancel; 0 matches no counted request, so by default
    // nothing is cancelled.
    size_t m_cancelDuringGet = 0;
    int m_stored = 0;
    int m_total = 0;
    std::string m_summary;
};

// A total of 5 at two per page makes pages of 2, 2 and 1, and no fourth request may follow. In the
// stored row at the end, local_prodid comes last and reads empty, since the download does not fill
// it.
TEST_F(TBRefundReaderTest, FivePagesOfTwoAreReadOneAfterTheOther) {
    m_bridge.QueueReplies(kRefundsPath, {RefundPage("5", {Refund("1"), Refund("2")}),
                                         RefundPage("5", {Refund("3"), Refund("4")}),
                                         RefundPage("5", {Refund("5")})});
    Read();
    EXPECT_EQ((std::vector<std::string>{Query(1), Query(2), Query(3)}), Queries());
    // Each request after the page before was stored and handed on, with the pause between.
    std::vector<std::string> order;
    for (const std::string& event : m_events) {
        // rfind with position 0 looks only at the start of the string, so this is a prefix test.
        if (event.rfind("block", 0) == 0) {
            // Cuts "block 1|1|YT1..." down to "block 1". Seven characters hold a one-digit block
            // number only; block 10 would also come out as "block 1".
            order.push_back(event.substr(0, 7));
        } else if (event.rfind("status", 0) != 0) {
            order.push_back(event);
        }
    }
    EXPECT_EQ(
        (std::vector<std::string>{"wait 50", "get 1", "block 1", "block 2", "batch on", "pause 200",
                                  "wait 50", "get 2", "block 3", "block 4", "batch on", "pause 200",
                                  "wait 50", "get 3", "block 5", "batch on"}),
        order);
    // Block numbers run on across pages: the first refund of page 2 is block 3, not block 1 again.
    EXPECT_EQ((std::vector<std::string>{"1:1", "2:2", "3:3", "4:4", "5:5"}), m_sink.blocks);
    EXPECT_EQ(5, m_stored);
    EXPECT_EQ(5, m_total);
    EXPECT_EQ("完成读取！已读取5条“已完成”退款单", m_summary);
    EXPECT_TRUE(Has("status 正在读取“已完成”退款单，正在读取第5条..."));
    EXPECT_EQ(5, Int(u"select count(*) from net_tbrefund"));
    // The 27 texts by position into their columns; sku_props into sku_val.
    EXPECT_EQ("1|YT1|80.00|颜色不对|100.00|SUCCESS|不喜欢|BUYER_RETURNED_GOODS|TRADE_CLOSED|"
              "2026-11-03 14:25:09|true|羊毛围巾|2|2026-11-01 09:00:00|圆通速递|O1|100.00|701|"
              "5001|颜色:灰色|T1|卖家甲|买家乙|50.00|杭州西湖区|2088001|WJ-01|",
              Row(u"select refund_id, sid, refund_fee, [desc], payment, status, reason, "
                  u"good_status, order_status, modified, has_good_return, title, num, created, "
                  u"company_name, oid, total_fee, num_iid, sku_id, sku_val, tid, seller_nick, "
                  u"buyer_nick, price, address, alipay_no, outer_id, local_prodid from "
                  u"net_tbrefund where refund_id='1'"));
}

TEST_F(TBRefundReaderTest, RepliesThatListNothingOrPartOfThePage) {
    const std::string noData = "box Lumaro|Lumaro无法读取到有效的淘宝数据，请检查网络是否畅通!|96";
    // One reply and what a single read of it must leave behind. A null logged means the log is not
    // checked, not that it must be empty.
    struct Case {
        const char* name;
        std::string reply;
        std::vector<std::string> blocks;
        std::string box; // the one message box, or none
        const char16_t* logged;
        bool batch;
    };
    // Skipped refunds still count as a page that was read: no box appears and the batch is
    // switched on. A refund without an id stops the page, but the refund before it stays stored
    // and listed.
    const std::vector<Case> cases = {
        {"goods not returned or not said",
         RefundPage("2", {Refund("1", "", "has_good_return"),
                          Refund("2", ",\"has_good_return\":\"false\"", "has_good_return")}),
         {},
         "",
         u"退款单 has_good_return=false ，忽略",
         true},
        {"company missing",
         RefundPage("1", {Refund("7", "", "company_name")}),
         {"1:7"},
         "",
         nullptr,
         true},
        {"none to return", RefundPage("0", {}), {}, "box Lumaro|没有退货单!|16", nullptr, false},
        {"empty list with a total", RefundPage("1", {}), {}, noData, nullptr, false},
        {"no list",
         "{\"refunds_receive_get_response\":{\"total_results\":\"1\"}}",
         {},
         noData,
         nullptr,
         false},
        {"no total",
         "{\"refunds_receive_get_response\":{\"refunds\":[]}}",
         {},
         noData,
         nullptr,
         false},
        {"refund without id ends the page",
         RefundPage("2", {Refund("8"), Refund("9", "", "refund_id")}),
         {"1:8"},
         noData,
         nullptr,
         false},
        {"lapsed login",
         BridgeError("-1", "invalid session"),
         {},
         "box Lumaro|淘宝网账户登录信息失效，请重启Lumaro后重新登录淘宝网！|96",
         nullptr,
         false},
        {"other bridge error",
         BridgeError("27", "系统繁忙"),
         {},
         "box 系统繁忙|系统繁忙|96",
         u"系统繁忙",
         false},
        // No answer, or garbage: the platform was not read, which is not "no refunds".
        {"offline", "Offline", {}, noData, u"Offline", false},
        {"garbage", "<html>502 Bad Gateway</html>", {}, noData, u"502 Bad Gateway", false},
    };
    // Rows, events, blocks and requests are cleared before each case, since the counts below would
    // otherwise include those of earlier cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_db.execDML(u"delete from net_tbrefund");
        m_events.clear();
        m_sink.blocks.clear();
        m_bridge.ClearRequests();
        m_bridge.SetReply(kRefundsPath, c.reply);
        const LogWatch log;
        Read();
        // One request for every case: a reply that cannot be read is not asked for again.
        EXPECT_EQ(1u, Queries().size());
        EXPECT_EQ(c.blocks, m_sink.blocks);
        std::vector<std::string> boxes;
        for (const std::string& event : m_events) {
            if (event.rfind("box ", 0) == 0) {
                boxes.push_back(event);
            }
        }
        // An empty box demands that no message box appeared at all; otherwise exactly one must
        // match, so a second box fails too.
        EXPECT_EQ(c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box},
                  boxes);
        // Each refund handed on has exactly one stored row, also when the page broke off: for the
        // refund without id, one block and one row.
        EXPECT_EQ(static_cast<int>(c.blocks.size()), Int(u"select count(*) from net_tbrefund"));
        EXPECT_TRUE(Has(c.batch ? "batch on" : "batch off"));
        if (c.logged != nullptr) {
            EXPECT_TRUE(log.Logged(c.logged));
        }
        // A page that could not be read is never summed up as a complete reading.
        if (c.box == noData && c.blocks.empty()) {
            EXPECT_EQ(m_summary, "Lumaro无法读取到有效的淘宝数据，请检查网络是否畅通!");
        }
    }
    // An empty body says so and leaves 批量退货 as it was.
    m_events.clear();
    m_bridge.SetReply(kRefundsPath, "");
    Read();
    // The events were cleared just before, so a batch event found here could only come from this
    // read.
    EXPECT_TRUE(Has("status 没有退款订单!"));
    EXPECT_FALSE(Has("batch on") || Has("batch off"));
    // A stored company that the bridge left out reads "false".
    m_db.execDML(u"delete from net_tbrefund");
    m_bridge.SetReply(kRefundsPath, RefundPage("1", {Refund("7", "", "company_name")}));
    Read();
    EXPECT_EQ(CString(u"false"), Text(u"select company_name from net_tbrefund"));
}

TEST_F(TBRefundReaderTest, ConvertedRefundIsNeitherListedNorTouched) {
    // The same reply serves both reads, so the second read is offered refund 1 again.
    m_bridge.SetReply(kRefundsPath, RefundPage("2", {Refund("1"), Refund("2")}));
    Read();
    // The fee is changed to 70.00 while the bridge keeps sending 80.00, so an overwrite by the
    // second read would show in the row compared below.
    m_db.execDML(u"update net_tbrefund set local_status='1', local_billcode='XSD-1', "
                 u"refund_fee='70.00' where refund_id='1'");
    const std::string converted = Row(u"select * from net_tbrefund where refund_id='1'");
    m_sink.blocks.clear();
    Read();
    // The converted refund uses up no block number: refund 2 becomes block 1.
    EXPECT_EQ((std::vector<std::string>{"1:2"}), m_sink.blocks);
    EXPECT_EQ(converted, Row(u"select * from net_tbrefund where refund_id='1'"));
    EXPECT_EQ(2, Int(u"select count(*) from net_tbrefund"));
}

TEST_F(TBRefundReaderTest, CancelHonouredAtThePageBoundary) {
    m_bridge.QueueReplies(kRefundsPath, {RefundPage("5", {Refund("1"), Refund("2")}),
                                         RefundPage("5", {Refund("3"), Refund("4")}),
                                         RefundPage("5", {Refund("5")})});
    // Set while page 2 is being read: checked before page 3 is asked for.
    m_cancelDuringGet = 2;
    Read();
    // The third reply stays queued, because the cancel is seen before its request is sent.
    EXPECT_EQ((std::vector<std::string>{Query(1), Query(2)}), Queries());
    // Page 2 is still stored in full although the cancel was set before its reply was returned: 2
    // + 2 = 4.
    EXPECT_EQ(4, m_stored);
    EXPECT_EQ("部分信息已读取！已读取4条“已完成”退款单", m_summary);
    // The partial summary is also the last thing the sink is told, with nothing after it.
    EXPECT_EQ("status 部分信息已读取！已读取4条“已完成”退款单", m_events.back());
}

} // namespace
