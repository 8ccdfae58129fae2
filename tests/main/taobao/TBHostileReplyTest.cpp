// Hostile replies of the bridge to the orders page, through the router on a real account set:
// replies nested too deep or too large, and trades whose figures would sell no or a negative
// quantity or move money the wrong way. Each is refused without harm: the account set is
// row for row as it was, and the page (and the program) goes on.

#include "TBPageTestSupport.h"

#include "DatabaseDump.h"

namespace {

class TBHostileReplyTest : public TBPageTest {
protected:
    // Waits until the read asked the bridge and its reply was dealt with.
    bool ReadDone(size_t before) {
        return QTest::qWaitFor(
            [&] {
                return m_bridge.RequestsTo(kOrdersPath).size() > before &&
                       QApplication::overrideCursor() == nullptr;
            },
            20000);
    }
};

std::string Nested(int depth) {
    return "{\"trade_fullinfo_get_response\":" + std::string(static_cast<size_t>(depth), '[') +
           std::string(static_cast<size_t>(depth), ']') + "}";
}

Json::Value TradeWith(const std::string& key, const std::string& value, bool onLine,
                      const std::string& postFee = "0.00") {
    Json::Value line = FakeOrderLine("O9", "紫砂壶", "10.00", "1", "10.00");
    Json::Value trade = FakeTrade("T9", "买家丙", {}, postFee);
    if (onLine) {
        line[key] = value;
    }
    Json::Value orders(Json::arrayValue);
    orders.append(line);
    trade["orders"] = orders;
    return trade;
}

TEST_F(TBHostileReplyTest, RefusedRepliesLeaveTheShopAsItWas) {
    ASSERT_TRUE(LogIn());
    const std::string refused = "该订单没有读取。";
    struct Case {
        const char* name;
        std::string reply;
        std::string box; // the text of the one box shown; empty: no box of this page's own
    };
    const std::vector<Case> cases = {
        {"nested 1,001 levels", Nested(1001), ""},
        {"nested 100,000 levels", Nested(100000), ""},
        {"an unclosed million", std::string(1000000, '{'), ""},
        {"17 MB", "{\"x\":\"" + std::string(17u << 20, 'x') + "\"}", ""},
        {"quantity 0", FakeTradesReply(std::vector<Json::Value>{TradeWith("num", "0", true)}),
         "订单号T9的数据有误：数量必须大于0！" + refused},
        {"quantity -2", FakeTradesReply(std::vector<Json::Value>{TradeWith("num", "-2", true)}),
         "订单号T9的数据有误：数量必须大于0！" + refused},
        {"quantity no number",
         FakeTradesReply(std::vector<Json::Value>{TradeWith("num", "two", true)}),
         "订单号T9的数据有误：数量无效，请输入正确的数字！" + refused},
        {"negative price",
         FakeTradesReply(std::vector<Json::Value>{TradeWith("price", "-10.00", true)}),
         "订单号T9的数据有误：单价不能为负数！" + refused},
        {"price beyond any shop",
         FakeTradesReply(std::vector<Json::Value>{TradeWith("price", "1e400", true)}),
         "订单号T9的数据有误：单价超出范围！" + refused},
        {"negative payment",
         FakeTradesReply(std::vector<Json::Value>{TradeWith("payment", "-10.00", true)}),
         "订单号T9的数据有误：实收金额不能为负数！" + refused},
        {"negative postage",
         FakeTradesReply(std::vector<Json::Value>{TradeWith("", "", false, "-8.00")}),
         "订单号T9的数据有误：运费不能为负数！" + refused},
    };
    CScriptedMsgBox boxes;
    RunPage<CTBOrderDlg>([&](CTBOrderDlg& page) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            m_bridge.SetReply(kOrdersPath, c.reply);
            const std::string before = DumpDatabase(Db());
            const size_t asked = m_bridge.RequestsTo(kOrdersPath).size();
            const size_t shown = boxes.Calls().size();
            Click(page.ReadButton());
            ASSERT_TRUE(ReadDone(asked));
            EXPECT_TRUE(page.isVisible());
            EXPECT_TRUE(ListedOrders(page.Grid()).empty());
            EXPECT_TRUE(DumpDatabase(Db()) == before) << "the account set changed";
            std::vector<std::string> texts;
            for (size_t i = shown; i < boxes.Calls().size(); ++i) {
                texts.push_back(boxes.Calls()[i].text.ToUtf8());
            }
            if (!c.box.empty()) {
                EXPECT_EQ(std::vector<std::string>{c.box}, texts);
            }
        }
        // Still reading as before: a sound reply is stored and listed.
        m_bridge.SetReply(kOrdersPath,
                          FakeTradesReply(std::vector<Json::Value>{TradeWith("num", "2", true)}));
        const size_t asked = m_bridge.RequestsTo(kOrdersPath).size();
        Click(page.ReadButton());
        ASSERT_TRUE(ReadDone(asked));
        EXPECT_EQ(std::vector<std::string>{"T9"}, ListedOrders(page.Grid()));
    });
    EXPECT_EQ(1, Count(u"select count(*) from net_tbbillmain"));
}

// The page opens although the shop request on opening gets a reply nested too deep.
TEST_F(TBHostileReplyTest, TheOrdersPageOpensOverAShopReplyNestedTooDeep) {
    ASSERT_TRUE(LogIn());
    m_bridge.SetReply(kShopPath, "{\"shop_get_response\":" + std::string(200000, '[') +
                                     std::string(200000, ']') + "}");
    bool opened = false;
    CScriptedMsgBox boxes;
    RunPage<CTBOrderDlg>([&](CTBOrderDlg& page) { opened = page.isVisible(); });
    EXPECT_TRUE(opened);
    EXPECT_EQ(0, Count(u"select count(*) from net_tbbillmain"));
    EXPECT_EQ(0, Count(u"select count(*) from net_tbshop"));
}

} // namespace
