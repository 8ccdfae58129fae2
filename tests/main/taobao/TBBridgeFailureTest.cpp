// The orders and shop pages against a bridge that is down, one that answers garbage, one
// that answers slowly and one that honestly has nothing: through the router on a real
// account set, with clicks and keys at the controls.

#include "TBPageRequest.h"
#include "TBPageTestSupport.h"

#include <QCursor>
#include <QTimer>

namespace {

// Opens the order and shop pages on a scripted fake bridge and checks the boxes shown, the count
// texts, the stored rows and whether the page can be used again. A test first sets the reply, the
// outage or a hold on a path, then opens the page and clicks. With a hold, the request stays open
// and WhileHeld looks at the page from inside the wait before it lets the answer go. The text
// below is expected for a dead bridge and for an unreadable answer alike, so that neither passes
// for an empty order list.
constexpr const char* kUnreadable = "Lumaro无法读取到有效的淘宝数据，请检查网络是否畅通!";

class TBBridgeFailureTest : public TBPageTest {
protected:
    // The override cursor belongs to the whole application and is null when none is set, so a null
    // result after a read also shows that the page took its cursor back.
    static bool WaitCursorShown() {
        const QCursor* cursor = QApplication::overrideCursor();
        return cursor != nullptr && cursor->shape() == Qt::WaitCursor;
    }

    // Comparing the whole list checks the number and order of the boxes along with their texts, so
    // a second, unexpected box fails the test too.
    static std::vector<std::string> Texts(const CScriptedMsgBox& boxes) {
        std::vector<std::string> texts;
        for (const MsgBoxRequest& box : boxes.Calls()) {
            texts.push_back(box.text.ToUtf8());
        }
        return texts;
    }

    // Once the bridge has the request of the path: runs check while the page waits for the
    // answer, then lets the answer go. It polls without waiting itself, so that it runs on
    // top of whichever event loop runs at the time.
    void WhileHeld(const std::string& path, const std::function<void()>& check) {
        // Call this before the click that sends the request, because that click returns only after
        // the answer. The path must have no recorded request yet, or check would run at the first
        // tick.
        m_watch.setInterval(10);
        // Connections add up, so the one of an earlier call is dropped first; otherwise its check
        // would run again.
        QObject::disconnect(&m_watch, nullptr, nullptr, nullptr);
        // The path and check are copied, as this function has returned by the time the timer
        // fires.
        QObject::connect(&m_watch, &QTimer::timeout, [this, path, check] {
            if (m_bridge.RequestsTo(path).empty()) {
                return;
            }
            // Stopped before check runs: check may process events, and a timer still running would
            // then enter it a second time.
            m_watch.stop();
            check();
            // Reached even when an ASSERT in check fails, as that leaves just the check itself;
            // the page isn't left waiting.
            m_bridge.Release();
        });
        m_watch.start();
    }

    static std::string NoOrdersReply() {
        Json::Value response(Json::objectValue);
        response["total_results"] = "0";
        response["trades"] = Json::Value(Json::arrayValue);
        return FakeTradesReply(response);
    }

    QTimer m_watch;
};

TEST_F(TBBridgeFailureTest, AnUnreadableBridgeIsToldApartFromNoOrders) {
    ASSERT_TRUE(LogIn());
    struct Case {
        const char* name;
        bool down;
        std::string reply;
        std::string box;
        std::string count; // the count text shown, "" when hidden
    };
    // The cut-off reply ends inside a key and can't be parsed. The last row is a well-formed reply
    // with no orders: it has its own box and a visible count of 0, while the failures keep the
    // count hidden.
    const std::vector<Case> cases = {
        {"down", true, "", kUnreadable, ""},
        {"garbage", false, "<html><body>502 Bad Gateway</body></html>", kUnreadable, ""},
        {"cut off", false, "{\"trade_fullinfo_get_response\":{\"total_res", kUnreadable, ""},
        {"honestly none", false, NoOrdersReply(), "当前没有待发货订单!",
         "共读取 0 条“买家已付款，待发货”订单！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the dead address that the "down" row leaves in the settings.
        m_bridge.PointSettingsAtMe();
        m_bridge.SetReply(kOrdersPath, c.reply);
        RunPage<CTBOrderDlg>([&](CTBOrderDlg& page) {
            // The bridge goes away once the page is open, so the failure meets the read started by
            // the click and not the opening.
            if (c.down) {
                ASSERT_TRUE(FakeTaobaoBridge::PointSettingsAtNothing());
            }
            CScriptedMsgBox boxes;
            Click(page.ReadButton());
            EXPECT_EQ(Texts(boxes), std::vector<std::string>{c.box});
            // A hidden count reads as "", which tells it apart from a visible text that says 0.
            const QString count = page.CountText()->isVisible() ? page.CountText()->text() : "";
            EXPECT_EQ(count.toStdString(), c.count);
            EXPECT_TRUE(page.isEnabled());
            EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        });
        EXPECT_EQ(Count(u"select count(*) from net_tbbillmain"), 0);
    }
}

TEST_F(TBBridgeFailureTest, ASlowReadKeepsTheWindowAliveAndDropsClicksMeanwhile) {
    ASSERT_TRUE(LogIn());
    m_bridge.SetReply(kOrdersPath,
                      FakeTradesReply(std::vector<Json::Value>{FakeTrade(
                          "2026122810001", "张小明",
                          {FakeOrderLine("O11", "西湖龙井 250g", "128.00", "1", "128.00")})}));
    RunPage<CTBOrderDlg>([&](CTBOrderDlg& page) {
        // Set after the page has opened and before the click, so the read of the orders is the one
        // that waits.
        m_bridge.Hold(kOrdersPath);
        bool checked = false;
        WhileHeld(kOrdersPath, [&] {
            checked = true;
            // The page is drawn and its timers run, while it takes no input.
            EXPECT_TRUE(WaitCursorShown());
            EXPECT_FALSE(page.isEnabled());
            QTest::mouseClick(page.CloseTextButton(), Qt::LeftButton);
            QTest::mouseClick(page.CloseButton(), Qt::LeftButton);
            QTest::keyClicks(page.SearchEdit(), QStringLiteral("nobody"));
            QTest::mouseClick(page.SearchButton(), Qt::LeftButton);
            QTest::keyClick(&page, Qt::Key_Escape);
            QApplication::processEvents();
            EXPECT_TRUE(page.isVisible());
        });
        Click(page.ReadButton());
        // Without this the test would pass when the watch never fired and none of the checks above
        // ran.
        EXPECT_TRUE(checked);
        // Nothing clicked or typed meanwhile was applied afterwards.
        EXPECT_TRUE(page.isVisible());
        EXPECT_TRUE(page.isEnabled());
        EXPECT_FALSE(WaitCursorShown());
        EXPECT_FALSE(page.SearchEdit()->text().contains(QStringLiteral("nobody")));
        EXPECT_EQ(ListedOrders(page.Grid()), std::vector<std::string>{"2026122810001"});
        EXPECT_EQ(page.CountText()->text().toStdString(), "共读取 1 条“买家已付款，待发货”订单！");
    });
    EXPECT_EQ(Text(u"select buyer_nick from net_tbbillmain"), CString(u"张小明"));
}

TEST_F(TBBridgeFailureTest, TheSellerReadOfTheOpeningRunsBehindThePage) {
    ASSERT_TRUE(LogIn());
    CTBSyncDlg* hub = OpenHub();
    ASSERT_NE(hub, nullptr);
    m_bridge.Hold(kShopPath);
    bool checked = false;
    WhileHeld(kShopPath, [&] {
        // The page is opened by the hub and runs modally, so it has to be looked up. If it isn't
        // found, the ASSERT leaves checked false and the end of the test fails as well.
        auto* page = qobject_cast<CTBOrderDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(page, nullptr);
        checked = true;
        EXPECT_TRUE(page->isVisible());
        EXPECT_TRUE(page->IsOpening());
        EXPECT_TRUE(TBPageBusy(page));
        EXPECT_TRUE(WaitCursorShown());
        // With a valid reply in place, a read that slipped through would run normally and be
        // recorded, which the driver below checks for.
        m_bridge.SetReply(kOrdersPath, FakeTradesReply(std::vector<Json::Value>{}));
        QTest::mouseClick(page->ReadButton(), Qt::LeftButton);
        QTest::mouseClick(page->CloseButton(), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_TRUE(page->isVisible());
    });
    // Set up before the click on the hub, which returns only when the modal page has closed.
    ModalDriver<CTBOrderDlg> driver([&](CTBOrderDlg& page) {
        // qWaitFor runs the event loop, so the held answer can arrive and the opening can finish.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !page.IsOpening(); }, 10000));
        // The read clicked during the opening was not made afterwards.
        EXPECT_TRUE(m_bridge.RequestsTo(kOrdersPath).empty());
        EXPECT_EQ(page.SellerNick(), CString(u"小店掌柜"));
        CloseByItsButton(page);
    });
    QTest::mouseClick(hub->TextButton(CTBSyncDlg::ActionOrders), Qt::LeftButton);
    EXPECT_TRUE(driver.Seen());
    EXPECT_TRUE(checked);
}

TEST_F(TBBridgeFailureTest, TheShopPageTellsAnUnreadableBridge) {
    ASSERT_TRUE(LogIn());
    struct Case {
        const char* name;
        bool down;
        std::string reply;
    };
    const std::vector<Case> cases = {
        {"down", true, ""},
        {"garbage", false, "<html>504 Gateway Time-out</html>"},
    };
    // The shop page reads as it opens, without a click. The settings and the message box script
    // must therefore be in place before RunPage, unlike in the orders test.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.down) {
            ASSERT_TRUE(FakeTaobaoBridge::PointSettingsAtNothing());
        } else {
            m_bridge.PointSettingsAtMe();
            m_bridge.SetReply(kShopPath, c.reply);
        }
        CScriptedMsgBox boxes;
        RunPage<CTBShopInfoDlg>([&](CTBShopInfoDlg& page) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.Calls().empty(); }, 10000));
            EXPECT_EQ(Texts(boxes), std::vector<std::string>{kUnreadable});
            EXPECT_EQ(boxes.Calls()[0].iconKind, 96);
            EXPECT_FALSE(page.SyncButton()->isEnabled());
            EXPECT_EQ(page.CountText()->text(), QStringLiteral("0"));
        });
        EXPECT_EQ(Count(u"select count(*) from net_tbshop"), 0);
    }
}

TEST_F(TBBridgeFailureTest, ClosingTheShopPageDuringASlowReadStopsIt) {
    ASSERT_TRUE(LogIn());
    m_bridge.Hold(kShopPath);
    CScriptedMsgBox boxes;
    CTBSyncDlg* hub = OpenHub();
    ASSERT_NE(hub, nullptr);
    bool closed = false;
    WhileHeld(kShopPath, [&] {
        auto* page = qobject_cast<CTBShopInfoDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(page, nullptr);
        // The window manager's close: the request is given up, nothing is told or stored.
        closed = page->close();
    });
    QTest::mouseClick(hub->TextButton(CTBSyncDlg::ActionShopInfo), Qt::LeftButton);
    m_bridge.Release();
    // Stays false if the watch never fired, the page wasn't found or the page refused to close.
    EXPECT_TRUE(closed);
    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_EQ(Count(u"select count(*) from net_tbshop"), 0);
    // The wait cursor must be taken back on this way out too, although no answer was handled.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
