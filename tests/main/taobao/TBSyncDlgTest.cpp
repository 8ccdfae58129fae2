// "淘宝数据同步" through the router: each action logs in first when the hub has no login of
// its own, then opens its page; refunds go by the main window's account; a page that finds
// no account asks for a new login.

#include "FunctionPages.h"
#include "MainTimers.h"
#include "TBHubTestSupport.h"
#include "WindowPictures.h"

#include <QDialog>
#include <QDir>

namespace {

using TBSyncDlgTest = TBHubTest;

// Clicks the hub's buttons and drives the windows that open from them with a ModalSteps list,
// built before the click because AllRan is read as soon as the click returns. A step meets one
// window, so the length of a list says how many windows must come: login and page, or the page
// alone. The account is looked up in two places, the hub and the main window, and several tests
// turn on one having it while the other lacks it. The fake bridge keeps its requests for the whole
// test unless they are cleared, so the counts of key requests add up.
TEST_F(TBSyncDlgTest, OrdersOnAFreshHubLogInFirstAndClosingThePageClosesTheLogin) {
    CScriptedMsgBox boxes;
    CTBSyncDlg* hub = OpenHub();
    ASSERT_NE(hub, nullptr);
    EXPECT_FALSE(hub->IsLoggedIn());
    int action = 0;
    QString page;
    bool loginHidden = false;
    {
        ModalSteps steps({LogInAsShop(&action), ClosePage(&page, &loginHidden)});
        ClickAt(hub->TextButton(CTBSyncDlg::ActionOrders));
        EXPECT_TRUE(steps.AllRan()) << steps.Ran();
    }
    // LogInAsShop reports the action the login was opened for. Orders are 3 here; the tests below
    // meet 4 for refunds and 1 for the shop information page.
    EXPECT_EQ(action, 3);
    EXPECT_EQ(page, QStringLiteral("Lumaro-淘宝订单信息"));
    EXPECT_TRUE(loginHidden) << "the login stays hidden behind the page";
    EXPECT_EQ(LoginDialogsAlive(), 0) << "closing the page closes the login";
    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_TRUE(hub->IsLoggedIn());
    EXPECT_EQ(hub->Account(), CString(u"acc9Z"));
    EXPECT_EQ(m_dialog->GetTBAccount(), CString(u"acc9Z"));
    EXPECT_EQ(m_dialog->TimerPeriod(main_timer::TaobaoKeepAlive), main_timer::TaobaoKeepAliveMs);
    // This is the baseline for the check further down: one login has asked for one key, and
    // opening the items page must leave the count at 1.
    ASSERT_EQ(m_bridge.RequestsTo("/lmr/generatekey").size(), 1u);

    // Logged in: the picture button opens its page at once.
    {
        // With a single step, a login that came up first would be the window ClosePage meets, and
        // the title compared below would not be the item page's.
        ModalSteps steps({ClosePage(&page)});
        ClickAt(hub->PictureButton(CTBSyncDlg::ActionItems));
        EXPECT_TRUE(steps.AllRan());
    }
    EXPECT_EQ(page, QStringLiteral("Lumaro-商品信息同步"));
    EXPECT_EQ(m_bridge.RequestsTo("/lmr/generatekey").size(), 1u);
}

TEST_F(TBSyncDlgTest, RefundsOpenAtOnceAfterALoginThroughAnotherHub) {
    CScriptedMsgBox boxes;
    CTBSyncDlg* first = OpenHub();
    ASSERT_NE(first, nullptr);
    QString page;
    {
        ModalSteps steps({LogInAsShop(), ClosePage(&page)});
        ClickAt(first->TextButton(CTBSyncDlg::ActionShopInfo));
        EXPECT_TRUE(steps.AllRan());
    }
    EXPECT_EQ(page, QStringLiteral("Lumaro-店铺信息同步"));

    // A second hub page: the main window holds the account, the new page no login.
    const FunctionEntry entry{u"淘宝数据同步", u"", u"407", u"", 293};
    // The registry gives the page's factory by its caption. Calling it directly makes a hub beside
    // the one in the tab; the unique_ptr is local, so this hub goes before the fixture's main
    // window does.
    std::unique_ptr<QWidget> made(
        CFunctionPages::Registered(u"淘宝数据同步")(*m_dialog, entry, m_dialog.get()));
    auto* second = qobject_cast<CTBSyncDlg*>(made.get());
    ASSERT_NE(second, nullptr);
    // OpenHub is not involved here, so the test gives the page its size, shows it and lets the
    // events run before anything is clicked.
    second->setGeometry(0, 0, 600, 400);
    second->show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(second->IsLoggedIn());
    {
        ModalSteps steps({ClosePage(&page)});
        ClickAt(second->TextButton(CTBSyncDlg::ActionRefunds));
        EXPECT_TRUE(steps.AllRan());
    }
    EXPECT_EQ(page, QStringLiteral("Lumaro-淘宝退款单信息"));
    // The hub has taken over the main window's account, but that is not a login of its own: the
    // loop below finds the other three actions still asking for one.
    EXPECT_EQ(second->Account(), CString(u"acc9Z"));
    EXPECT_EQ(m_bridge.RequestsTo("/lmr/generatekey").size(), 1u);

    // Shop, items and orders on the new page still ask for a login.
    for (int action :
         {CTBSyncDlg::ActionShopInfo, CTBSyncDlg::ActionItems, CTBSyncDlg::ActionOrders}) {
        SCOPED_TRACE(action);
        int asked = 0;
        ModalSteps steps({[&](QWidget* window) {
            auto* login = qobject_cast<CTBLoginDlg*>(window);
            ASSERT_NE(login, nullptr);
            // A window other than the login ends the step at the assertion above, so asked stays 0
            // and fails the comparison with the action as well.
            asked = login->PendingAction();
            QTest::keyClick(login, Qt::Key_Escape);
        }});
        ClickAt(second->PictureButton(action));
        EXPECT_TRUE(steps.AllRan());
        EXPECT_EQ(asked, action);
    }
    EXPECT_EQ(m_bridge.RequestsTo("/lmr/generatekey").size(), 1u) << "Escape sends nothing";
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(TBSyncDlgTest, RefundsWithoutAnyAccountLogInFirst) {
    CScriptedMsgBox boxes;
    CTBSyncDlg* hub = OpenHub();
    ASSERT_NE(hub, nullptr);
    int action = 0;
    QString page;
    {
        ModalSteps steps({LogInAsShop(&action), ClosePage(&page)});
        ClickAt(hub->TextButton(CTBSyncDlg::ActionRefunds));
        EXPECT_TRUE(steps.AllRan());
    }
    // When the main window has no account either, refunds go the same way as orders: login first,
    // then the page.
    EXPECT_EQ(action, 4);
    EXPECT_EQ(page, QStringLiteral("Lumaro-淘宝退款单信息"));
}

TEST_F(TBSyncDlgTest, APageWithoutAccountAsksAndLogsInWithActionOne) {
    CTBSyncDlg* hub = OpenHub();
    ASSERT_NE(hub, nullptr);
    QDialog asking(m_dialog.get());
    const CString caption = u"Lumaro";
    const CString text = u"很抱歉，由于您很长时间没有操作，淘宝网要求您重新登录一次淘宝账户!";

    // Not confirmed: nothing else happens, and the page stays.
    {
        CScriptedMsgBox boxes({MSGBOX_RESULT_CANCEL});
        // The result is false whether or not the owner confirms. LastReloginConfirmed is what
        // tells the two apart.
        EXPECT_FALSE(hub->CheckSessionOrRelogin(&asking, caption, text));
        EXPECT_FALSE(hub->LastReloginConfirmed());
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].caption, caption);
        EXPECT_EQ(boxes.Calls()[0].text, text);
        EXPECT_EQ(boxes.Calls()[0].iconKind, 16);
    }
    // Confirmed: the login with action 1, which opens the shop information page.
    int action = 0;
    QString page;
    {
        CScriptedMsgBox boxes({MSGBOX_RESULT_OK});
        ModalSteps steps({LogInAsShop(&action), ClosePage(&page)});
        // Still false although the login succeeds: the answer is about the moment of asking, when
        // no account was there. The caller's page has to ask again, as the last block does.
        EXPECT_FALSE(hub->CheckSessionOrRelogin(&asking, caption, text));
        EXPECT_TRUE(steps.AllRan());
        EXPECT_TRUE(hub->LastReloginConfirmed());
        EXPECT_EQ(boxes.Calls().size(), 1u);
    }
    EXPECT_EQ(action, 1);
    EXPECT_EQ(page, QStringLiteral("Lumaro-店铺信息同步"));
    // Now the main window holds an account: the check passes without a question.
    {
        CScriptedMsgBox boxes;
        EXPECT_TRUE(hub->CheckSessionOrRelogin(&asking, caption, text));
        // The flag describes the latest call. It was true after the confirmed login and is false
        // again once a check passes without asking.
        EXPECT_FALSE(hub->LastReloginConfirmed());
        EXPECT_TRUE(boxes.Calls().empty());
        EXPECT_EQ(hub->Account(), CString(u"acc9Z"));
    }
}

TEST_F(TBSyncDlgTest, TheKeepAliveAndTheExitReachTheBridgeWithTheAccount) {
    CScriptedMsgBox boxes;
    CTBSyncDlg* hub = OpenHub();
    ASSERT_NE(hub, nullptr);
    QString page;
    {
        ModalSteps steps({LogInAsShop(), ClosePage(&page)});
        ClickAt(hub->TextButton(CTBSyncDlg::ActionOrders));
        ASSERT_TRUE(steps.AllRan());
    }
    // The login's own requests are dropped, so that index 0 below is the keep-alive and index 1
    // the removal.
    m_bridge.ClearRequests();
    m_dialog->TBKeepAlive();
    auto requests = m_bridge.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/lmr/taobao/keepalive");
    // The whole query is compared as one string, so a renamed, added or reordered parameter fails
    // here. The removal below carries the account and nothing else.
    EXPECT_EQ(requests[0].query, "axaccount=acc9Z&format=xml&caller=qtv");
    m_dialog->TBRemoveSession();
    requests = m_bridge.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].path, "/lmr/remove");
    EXPECT_EQ(requests[1].query, "axaccount=acc9Z");
}

TEST_F(TBSyncDlgTest, EnterAndEscapeOnTheHubDoNothing) {
    CScriptedMsgBox boxes;
    CTBSyncDlg* hub = OpenHub();
    ASSERT_NE(hub, nullptr);
    // This step is expected not to run. It stands ready to send Escape to a window that opens by
    // mistake, and Ran then gives 1 instead of 0.
    ModalSteps steps({[](QWidget* window) { QTest::keyClick(window, Qt::Key_Escape); }});
    hub->setFocus();
    QTest::keyClick(hub, Qt::Key_Return);
    QTest::keyClick(hub, Qt::Key_Escape);
    // Anything the two keys have queued gets its chance to open a window before the steps are
    // counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(steps.Ran(), 0) << "no window opened";
    EXPECT_TRUE(hub->isVisible());
    EXPECT_EQ(m_dialog->FindTabWindow(u"淘宝数据同步"), hub);
}

} // namespace

namespace {

void SaveShot(QWidget* widget, const char* name) {
    // A picture that cannot be saved fails the test but does not stop it, so the geometry checks
    // still run.
    EXPECT_TRUE(window_pictures::SaveGrab(widget, QStringLiteral(LUMARO_SCREENSHOT_DIR),
                                          QLatin1String(name)));
}

TEST_F(TBSyncDlgTest, ScreenshotOfTheHubAndTheLogin) {
    CScriptedMsgBox boxes;
    SetLoginSetting(u"Nick", u"我的小店");
    SetLoginSetting(u"AppKey", u"12345678");
    CTBSyncDlg* hub = OpenHub();
    ASSERT_NE(hub, nullptr);
    QTest::qWait(50);
    SaveShot(hub, "taobao_hub.png");
    // Two columns and two rows that leave each other room, each text under its picture.
    for (int action = 1; action <= 4; ++action) {
        SCOPED_TRACE(action);
        const QRect picture = hub->PictureButton(action)->geometry();
        const QRect text = hub->TextButton(action)->geometry();
        EXPECT_EQ(picture.size(), QSize(64, 64));
        // QRect::bottom() is the last row inside the rectangle, hence the 1; the 2 is the gap. A
        // picture 64 high at top 100 has its bottom at 163, and its text starts at 166.
        EXPECT_EQ(text.top(), picture.bottom() + 1 + 2);
        EXPECT_EQ(text.center().x(), picture.center().x());
        EXPECT_TRUE(hub->rect().contains(text));
        // Starting at action + 1 compares each pair once: 1 with 2, 3 and 4, then 2 with 3 and 4,
        // then 3 with 4.
        for (int other = action + 1; other <= 4; ++other) {
            EXPECT_FALSE(text.intersects(hub->TextButton(other)->geometry()));
            EXPECT_FALSE(picture.intersects(hub->PictureButton(other)->geometry()));
        }
    }
    ModalSteps steps({[&](QWidget* window) {
        auto* login = qobject_cast<CTBLoginDlg*>(window);
        ASSERT_NE(login, nullptr);
        QTest::qWait(50);
        SaveShot(login, "taobao_login.png");
        // The casts give the braced list one element type, which the loop needs.
        for (QWidget* field :
             {static_cast<QWidget*>(login->NickEdit()), static_cast<QWidget*>(login->AppKeyEdit()),
              static_cast<QWidget*>(login->AppSecretEdit())}) {
            EXPECT_FALSE(field->geometry().intersects(login->ConfirmButton()->geometry()));
            EXPECT_FALSE(field->geometry().intersects(login->StatusText()->geometry()));
        }
        EXPECT_FALSE(login->HelpLink()->geometry().intersects(login->AppSecretEdit()->geometry()));
        QTest::keyClick(login, Qt::Key_Escape);
    }});
    ClickAt(hub->TextButton(CTBSyncDlg::ActionShopInfo));
    EXPECT_TRUE(steps.AllRan());
}

} // namespace
