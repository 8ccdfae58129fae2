#pragma once

// A logged-in main window with the Taobao hub opened through the router, a fake bridge on
// 127.0.0.1, and the orders and shop pages opened from the hub's buttons and driven with
// the mouse and keys.

#include "DialogButtons.h"
#include "FakeBridgeOrders.h"
#include "FakeTaobaoBridge.h"
#include "MainWindowTestSupport.h"
#include "ModalTestSupport.h"
#include "PPToolTip.h"
#include "QtText.h"
#include "ScriptedMsgBox.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SpreadGrid.h"
#include "TBOrderDlg.h"
#include "TBShopInfoDlg.h"
#include "TBSyncDlg.h"
#include "WindowPictures.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QInputMethodEvent>
#include <QLabel>
#include <QTest>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

inline constexpr const char* kShopPath = "/lmr/taobao/shop/get";
inline constexpr const char* kOrdersPath = "/lmr/taobao/trades/get";
inline constexpr const char16_t* kAccount = u"acct7";

class TBPageTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_TRUE(m_bridge.Start());
        m_bridge.PointSettingsAtMe();
        m_bridge.SetReply(kShopPath, FakeShopReply(FakeShop("1001", "小店", "文三路1号")));
    }

    CppSQLite3DB& Db() { return m_dialog->m_db; }
    int Count(const CString& sql) { return Db().execScalar(sql); }
    CString Text(const CString& sql) { return Db().execScalarStr(sql); }

    // The hub, opened through the router, with a bridge login made through it.
    CTBSyncDlg* OpenHub() {
        m_dialog->OpenFunction(0, u"淘宝数据同步");
        Flush();
        auto* hub = qobject_cast<CTBSyncDlg*>(m_dialog->FindTabWindow(u"淘宝数据同步"));
        EXPECT_NE(nullptr, hub);
        if (hub != nullptr) {
            hub->SetSession(kAccount);
            hub->SetLoggedIn(true);
        }
        return hub;
    }

    // Presses the hub's text button of the action (1 shop information, 3 orders) and hands
    // the page over to drive once it is up; a page left open is closed afterwards.
    template <typename Page> bool RunPage(const std::function<void(Page&)>& drive) {
        CTBSyncDlg* hub = OpenHub();
        if (hub == nullptr) {
            return false;
        }
        const int action = std::is_same_v<Page, CTBOrderDlg> ? CTBSyncDlg::ActionOrders
                                                             : CTBSyncDlg::ActionShopInfo;
        ModalDriver<Page> driver([&](Page& page) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&page));
            if constexpr (std::is_same_v<Page, CTBOrderDlg>) {
                // The seller name is read once the page is up.
                EXPECT_TRUE(QTest::qWaitFor([&] { return !page.IsOpening(); }, 10000));
            }
            drive(page);
            if (page.isVisible()) {
                CloseByItsButton(page);
            }
        });
        QTest::mouseClick(hub->TextButton(action), Qt::LeftButton);
        EXPECT_TRUE(driver.Seen());
        return driver.Seen();
    }

    static QWidget* Viewport(CSpreadGrid* grid) {
        return grid->findChild<QAbstractItemView*>()->viewport();
    }
    static void ClickCell(CSpreadGrid* grid, int col, int row) {
        grid->ShowCell(col, row);
        QApplication::processEvents();
        QWidget* viewport = Viewport(grid);
        const QPoint centre = viewport->mapFrom(grid, grid->GetCellRect(col, row).center());
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, centre);
        QApplication::processEvents();
    }
    static void Click(QWidget* widget) {
        QTest::mouseClick(widget, Qt::LeftButton);
        QApplication::processEvents();
    }
    // Typed as the user types: ASCII as keys, Chinese as the input method commits it.
    static void TypeText(QWidget* edit, const QString& text) {
        for (const QChar ch : text) {
            if (ch.unicode() < 0x80) {
                QTest::keyClicks(edit, QString(ch));
            } else {
                QInputMethodEvent commit;
                commit.setCommitString(QString(ch));
                QApplication::sendEvent(edit, &commit);
            }
        }
    }
    static std::string Cell(CSpreadGrid* grid, int col, int row) {
        return grid->GetData(col, row).ToUtf8();
    }
    // The order numbers of the order rows as listed, with their buyers.
    static std::vector<std::string> ListedOrders(CSpreadGrid* grid) {
        std::vector<std::string> orders;
        for (int row = 1; row <= grid->GetMaxRows(); ++row) {
            if (!grid->GetData(CTBOrderDlg::ColTid, row).IsEmpty()) {
                orders.push_back(Cell(grid, CTBOrderDlg::ColTid, row));
            }
        }
        return orders;
    }
    static void SaveShot(QWidget* widget, const char* name) {
        EXPECT_TRUE(window_pictures::SaveGrab(widget, QStringLiteral(LUMARO_SCREENSHOT_DIR),
                                              QLatin1String(name)));
    }

    FakeTaobaoBridge m_bridge;
};
