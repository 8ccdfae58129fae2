// Bridge requests as the bridge receives them (paths, keys in their order, every value
// URL-encoded as UTF-8) and the reading of its replies.

#include "CommonTool.h"
#include "FakeTaobaoBridge.h"
#include "LogWatch.h"
#include "ProgramFolderFixture.h"
#include "QtTestApplication.h"
#include "ScriptedMsgBox.h"
#include "TBBridge.h"
#include "TBPageRequest.h"
#include "Util.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

// Checks both directions of the exchange with the bridge, without a page. TBRequestUrl builds the
// address, TBGet sends it to a fake bridge, and the fake's record shows what really arrived. On
// the way back TBReadReply sorts a reply into one of four statuses, and TBValueText takes single
// values out of its data. SetUp starts the fake and points the settings at it before each test, as
// the base of the address comes from those settings. The last test turns to the fake's own queue
// and hold.
class TBBridgeTest : public ProgramFolderTest {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }

    void SetUp() override {
        ProgramFolderTest::SetUp();
        // A fatal failure here keeps the test body from running, so no test goes on without a
        // bridge.
        ASSERT_TRUE(m_bridge.Start());
        m_bridge.PointSettingsAtMe();
    }

    FakeTaobaoBridge m_bridge;
};

TEST_F(TBBridgeTest, EveryOperationReachesTheBridgeWithItsKeysInOrder) {
    // The values are matched by position, not by name: they fill the open keys of the operation in
    // order. Keys with a fixed value, such as status, caller or needsku, take none. For the
    // delivery, the third of the eleven values is empty and gives "outer_id=", so the key stays
    // and the later values keep their places.
    struct Case {
        const char* name;
        TBOperation op;
        const char16_t* account;
        std::vector<CString> values;
        std::string path;
        std::string query;
    };
    // Spaces become + and hyphens are escaped as well: "2026-01-01 08:00:00" arrives as
    // "2026%2D01%2D01+08%3A00%3A00". The account "shop&1=2" must arrive as "shop%261%3D2", or its
    // ampersand would start a new key. The stock row passes two values for four open keys, and the
    // two dates are sent empty. The key lists differ between operations: orders, refunds and
    // delivery have no caller, keep-alive asks for xml, and the end of login sends the account
    // alone.
    const std::vector<Case> cases = {
        {"shop",
         TBOperation::Shop,
         u"ab12",
         {},
         "/lmr/taobao/shop/get",
         "axaccount=ab12&format=json&caller=qtv"},
        {"an ampersand stays inside the account",
         TBOperation::Shop,
         u"shop&1=2",
         {},
         "/lmr/taobao/shop/get",
         "axaccount=shop%261%3D2&format=json&caller=qtv"},
        {"orders",
         TBOperation::Orders,
         u"ab12",
         {},
         "/lmr/taobao/trades/get",
         "axaccount=ab12&format=json&start_created=&end_created=&status=WAIT_SELLER_SEND_GOODS"
         "&buyer_nick=&type=&page_no=&page_size="},
        {"logistics",
         TBOperation::Logistics,
         u"ab12",
         {},
         "/lmr/taobao/logisticscompany/get",
         "axaccount=ab12&format=json&caller=qtv"},
        {"delivery with Chinese values",
         TBOperation::Delivery,
         u"ab12",
         {u"1001", u"offline", u"", u"ZTO", u"张三", u"330106", u"文三路 1号", u"310000", u"0571-1",
          u"139", u"备注"},
         "/lmr/taobao/trade/delivery",
         "axaccount=ab12&format=json&tid=1001&type=offline&outer_id=&company_code=ZTO"
         "&seller_name=%E5%BC%A0%E4%B8%89&seller_area_id=330106"
         "&seller_address=%E6%96%87%E4%B8%89%E8%B7%AF+1%E5%8F%B7&seller_zip=310000"
         "&seller_phone=0571%2D1&seller_mobile=139&memo=%E5%A4%87%E6%B3%A8"},
        {"receiver address",
         TBOperation::ReceiverAddress,
         u"ab12",
         {u"1001", u"李四", u"", u"138", u"浙江省", u"杭州市", u"西湖区", u"a&b", u"310000"},
         "/lmr/taobao/trade/develiveraddress/update",
         "axaccount=ab12&format=json&tid=1001&receiver_name=%E6%9D%8E%E5%9B%9B"
         "&receiver_phone=&receiver_mobile=138&receiver_state=%E6%B5%99%E6%B1%9F%E7%9C%81"
         "&receiver_city=%E6%9D%AD%E5%B7%9E%E5%B8%82"
         "&receiver_district=%E8%A5%BF%E6%B9%96%E5%8C%BA&receiver_address=a%26b"
         "&receiver_zip=310000"},
        {"items on sale with a time",
         TBOperation::ItemsOnSale,
         u"ab12",
         {u"2", u"40", u"2026-01-01 08:00:00", u""},
         "/lmr/taobao/items/onsale/get",
         "axaccount=ab12&format=json&page_no=2&page_size=40&caller=qtv"
         "&start_modified=2026%2D01%2D01+08%3A00%3A00&end_modified=&needsku=1"},
        {"items in stock, values missing read as empty",
         TBOperation::ItemsInStock,
         u"ab12",
         {u"1", u"40"},
         "/lmr/taobao/items/inventory/get",
         "axaccount=ab12&format=json&page_no=1&page_size=40&caller=qtv&start_modified="
         "&end_modified=&needsku=1"},
        {"refunds",
         TBOperation::Refunds,
         u"ab12",
         {u"3", u"100"},
         "/lmr/taobao/refunds/get",
         "axaccount=ab12&format=json&status=SUCCESS&start_modified=&end_modified=&page_no=3"
         "&page_size=100"},
        {"keep-alive",
         TBOperation::KeepAlive,
         u"店ab",
         {},
         "/lmr/taobao/keepalive",
         "axaccount=%E5%BA%97ab&format=xml&caller=qtv"},
        {"end of login", TBOperation::EndOfLogin, u"ab12", {}, "/lmr/remove", "axaccount=ab12"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Emptied for each row, so that the count of one below means this row's request.
        m_bridge.ClearRequests();
        m_bridge.SetReply(row.path, "{}");
        EXPECT_EQ(TBGet(TBRequestUrl(row.op, row.account, row.values)), CString(u"{}"));
        const auto requests = m_bridge.Requests();
        // ASSERT, because the lines below index the first request.
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].method, "GET");
        EXPECT_EQ(requests[0].path, row.path);
        // The query is compared in its encoded form; decoded, it would hide differences in the
        // escaping.
        EXPECT_EQ(requests[0].query, row.query);
    }
}

TEST_F(TBBridgeTest, TheLoggedUrlCarriesNoAccount) {
    const CString base("http://" + m_bridge.Host());
    // TBLogUrl is given no account at all. It keeps the axaccount key with an empty value, so the
    // logged address still has the shape of the real one.
    EXPECT_EQ(TBLogUrl(TBOperation::Refunds, {u"1", u"40"}),
              base + u"/lmr/taobao/refunds/get?axaccount=&format=json&status=SUCCESS"
                     u"&start_modified=&end_modified=&page_no=1&page_size=40");
    // The counter-check: the same account is found in the request address, so the search in the
    // next line is able to find it. Find gives a negative number when there is no match.
    EXPECT_EQ(TBRequestUrl(TBOperation::Shop, u"secret9", {}).Find(u"secret9") > 0, true);
    EXPECT_LT(TBLogUrl(TBOperation::Shop, {}).Find(u"secret9"), 0);
}

TEST_F(TBBridgeTest, AHostWithoutSchemeIsReachedOverHttp) {
    WritePrivateProfileString(CWebSettings::kSection, u"BridgeHost", CString(m_bridge.Host() + "/"),
                              CWebSettings::GetIniPath());
    EXPECT_EQ(TBBridgeBase(), CString("http://" + m_bridge.Host()));
    m_bridge.SetReply("/lmr/remove", "ok");
    EXPECT_EQ(TBGet(TBRequestUrl(TBOperation::EndOfLogin, u"a", {})), CString(u"ok"));
}

TEST_F(TBBridgeTest, RepliesAreReadInTheirFourForms) {
    const CString lapsed = u"淘宝网账户登录信息失效，请重启Lumaro后重新登录淘宝网！";
    struct Case {
        const char* name;
        CString reply;
        TBReply::Status status;
        CString code;
        CString caption; // of the one box shown; empty for none
        CString text;
        bool logged;
    };
    // Code -1 shows a fixed text about the lapsed login in place of the bridge's "session", while
    // another code shows the bridge's message as both caption and text. An array is valid JSON and
    // so counts as NoMember, not as NotJson. The replies with an error-message are the ones that
    // must reach the log.
    const std::vector<Case> cases = {
        {"lapsed login", u"{\"error-message\":{\"code\":\"-1\",\"message\":\"session\"}}",
         TBReply::BridgeError, u"-1", u"Lumaro", lapsed, true},
        {"another code", u"{\"error-message\":{\"code\":\"27\",\"message\":\"卖家未授权\"}}",
         TBReply::BridgeError, u"27", u"卖家未授权", u"卖家未授权", true},
        {"error without keys", u"{\"error-message\":{}}", TBReply::BridgeError, u"", u"", u"",
         true},
        {"offline", u"Offline", TBReply::NotJson, u"", u"", u"", false},
        {"failed request", u"Error", TBReply::NotJson, u"", u"", u"", false},
        {"empty", u"", TBReply::NotJson, u"", u"", u"", false},
        {"html", u"<html>502</html>", TBReply::NotJson, u"", u"", u"", false},
        {"response member missing", u"{\"other_response\":{}}", TBReply::NoMember, u"", u"", u"",
         false},
        {"an array", u"[1,2]", TBReply::NoMember, u"", u"", u"", false},
        {"success", u"{\"shop_get_response\":{\"shop\":{\"nick\":\"x\"}}}", TBReply::Ok, u"", u"",
         u"", false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // The box script and the log watch are new for each row and stand before the reply is
        // read, so they see what this row causes.
        CScriptedMsgBox boxes;
        LogWatch log;
        const TBReply reply = TBReadReply(row.reply, "shop_get_response", nullptr);
        EXPECT_EQ(reply.status, row.status);
        EXPECT_EQ(reply.code, row.code);
        // Decided by the status and not by an empty caption: the error without keys expects empty
        // texts but still shows one box.
        if (row.status == TBReply::BridgeError) {
            ASSERT_EQ(boxes.Calls().size(), 1u);
            EXPECT_EQ(boxes.Calls()[0].caption, row.caption);
            EXPECT_EQ(boxes.Calls()[0].text, row.text);
            // The information picture, not the warning one.
            EXPECT_EQ(boxes.Calls()[0].iconKind, 96);
        } else {
            EXPECT_TRUE(boxes.Calls().empty());
        }
        // An empty reply gives nothing to search the log for.
        if (!row.reply.IsEmpty()) {
            EXPECT_EQ(log.Logged(row.reply), row.logged);
        }
        if (row.status == TBReply::Ok) {
            EXPECT_EQ(TBValueText(reply.data["shop"], "nick"), CString(u"x"));
        } else {
            // The data is filled for Ok alone; with another status the caller gets a null value.
            EXPECT_TRUE(reply.data.isNull());
        }
    }
}

TEST_F(TBBridgeTest, TextsOutsideGbkReadBackWhole) {
    // Both texts hold a character that GBK lacks and that takes four bytes in UTF-8 and two units
    // in UTF-16. A detour through GBK, or a conversion that counts one unit per character, would
    // damage them.
    m_bridge.SetReply("/lmr/taobao/trades/get",
                      "{\"trade_fullinfo_get_response\":{\"buyer_nick\":\"\xE4\xB9\xB0\xE5\xAE\xB6"
                      "\xF0\x9F\x98\x80\",\"title\":\"\xF0\xA0\xAE\xB7\xE5\x93\x81\"}}");
    const TBReply reply = TBReadReply(TBGet(TBRequestUrl(TBOperation::Orders, u"a", {})),
                                      "trade_fullinfo_get_response", nullptr);
    ASSERT_EQ(reply.status, TBReply::Ok);
    EXPECT_EQ(TBValueText(reply.data, "buyer_nick"), CString(u"买家😀"));
    EXPECT_EQ(TBValueText(reply.data, "title"), CString(u"𠮷品"));
}

TEST_F(TBBridgeTest, ValuesOfOtherTypesReadAsTheirText) {
    const Json::Value data = CUtil::ParseJsonData(
        u"{\"n\":12,\"r\":2.5,\"b\":true,\"z\":null,\"o\":{},\"a\":[1],\"s\":\"t\"}");
    struct Case {
        const char* key;
        const char16_t* text;
    };
    // Numbers and booleans give their text. Null, objects, arrays and missing keys give an empty
    // one, so a caller can't tell these four apart.
    for (const Case& row :
         {Case{"n", u"12"}, Case{"r", u"2.5"}, Case{"b", u"true"}, Case{"z", u""}, Case{"o", u""},
          Case{"a", u""}, Case{"s", u"t"}, Case{"missing", u""}}) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(TBValueText(data, row.key), CString(row.text));
    }
    // JsonCpp refuses a lookup by key on a number, so the type has to be checked before the key is
    // used.
    EXPECT_EQ(TBValueText(Json::Value(5), "n"), CString());
}

// The fake bridge itself, which the other Taobao tests script.
TEST_F(TBBridgeTest, QueuedRepliesPlayInOrderAndAHeldPathWaitsForItsRelease) {
    // Two replies serve three requests: the last one stays in force when the queue has run out, so
    // the results are 1, 2 and 2.
    m_bridge.QueueReplies("/lmr/taobao/refunds/get", {"{\"p\":1}", "{\"p\":2}"});
    const CString url = TBRequestUrl(TBOperation::Refunds, u"a", {u"1", u"40"});
    for (const char16_t* expected : {u"{\"p\":1}", u"{\"p\":2}", u"{\"p\":2}"}) {
        EXPECT_EQ(TBGet(url), CString(expected));
    }
    m_bridge.Hold("/lmr/taobao/refunds/get");
    // Atomic, as the waiting thread writes it while this one reads it.
    std::atomic<bool> answered{false};
    std::thread waiting([&] {
        CCommonTool::HttpPostAndRespone(url, FALSE);
        answered = true;
    });
    // Waits up to 200 times 10 ms for the fourth request, the three reads above being the first
    // three.
    for (int i = 0; i < 200 && m_bridge.Requests().size() < 4; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // EXPECT and not ASSERT: leaving here would destroy a thread that hasn't been joined, which
    // ends the whole program. The release and the join must be reached.
    EXPECT_EQ(m_bridge.Requests().size(), 4u) << "recorded while held";
    // Gives an answer that ignores the hold time to show itself; checked at once, the flag could
    // be false merely because the reply was still on its way.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(answered.load());
    // Must come before the join, which would otherwise wait for an answer that is still held.
    m_bridge.Release();
    waiting.join();
    EXPECT_TRUE(answered.load());
    m_bridge.SetReply("/lmr/remove", "x");
    EXPECT_EQ(TBGet(TBRequestUrl(TBOperation::EndOfLogin, u"a", {})), CString(u"x"));
}

} // namespace
