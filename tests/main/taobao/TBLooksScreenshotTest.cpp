// How the Taobao pages look where the owner reads them: balloons beside the control they speak
// of, the delivery's logistics controls drawn disabled for a virtual delivery, long notes ending
// in "…". Checked by code, and saved as pictures (offscreen, and once more on a real X server
// with a window manager) for a look.

#include "FakeBridgeRefunds.h"
#include "ScreenOrigin.h"
#include "SkinComboBox.h"
#include "SpreadGridDelegate.h"
#include "TBDeliveryDlg.h"
#include "TBPageTestSupport.h"
#include "TBRefundDlg.h"

#include <QAbstractItemView>
#include <QScreen>
#include <QSignalSpy>

#include <cmath>

namespace {

// Drives real pages against the fake bridge and judges them by screen geometry and by pixels. Each
// test logs in, sets the bridge's reply where the page needs one, then opens the page from the hub
// and works inside the driver's callback, because the page exists only while that callback runs.
// The picture is saved there too, after the checks and before the page closes. The helpers turn
// widget or cell rectangles into screen coordinates, so that they can be compared with a balloon
// that has its own window position.
class TBLooksScreenshotTest : public TBPageTest {
protected:
    // The balloon now shown: its stem's tip lies on or beside the control.
    static void ExpectBalloonAt(CPPToolTip* balloon, const QRect& control, const char* text) {
        // A failed ASSERT leaves only this helper; the calling test goes on and still saves its
        // picture.
        ASSERT_TRUE(QTest::qWaitFor([&] { return balloon->isVisible(); }, 3000));
        EXPECT_EQ(balloon->ShownText().ToUtf8(), text);
        const QRect window = balloon->geometry();
        const QPoint tip = balloon->ShownPlace().Tip();
        EXPECT_LE(Distance(tip, control), 12)
            << "tip " << tip.x() << "," << tip.y() << " control " << control.x() << ","
            << control.y() << " " << control.width() << "x" << control.height() << " window "
            << window.x() << "," << window.y() << " " << window.width() << "x" << window.height();
        // Beside it, not over it.
        EXPECT_FALSE(window.intersects(control.adjusted(2, 2, -2, -2)))
            << " control " << control.x() << "," << control.y() << " " << control.width() << "x"
            << control.height() << " window " << window.x() << "," << window.y() << " "
            << window.width() << "x" << window.height();
    }
    // Distance in pixels from a point to the nearest pixel of the rectangle, 0 when inside. On
    // each axis at most one difference is positive. For QRect(10, 10, 20, 10), right() is 29 and
    // bottom() is 19, so the point (33, 22) gives dx 4, dy 3 and the result 5.
    static int Distance(const QPoint& point, const QRect& rect) {
        const int dx = std::max({rect.left() - point.x(), 0, point.x() - rect.right()});
        const int dy = std::max({rect.top() - point.y(), 0, point.y() - rect.bottom()});
        return static_cast<int>(std::lround(std::sqrt(double(dx * dx + dy * dy))));
    }
    // Where the widget is shown on the screen, as the display server has its window.
    static QRect ScreenRect(QWidget* widget, QRect rect = QRect()) {
        // A default QRect is invalid and stands for the whole widget; a given rectangle must be in
        // the widget's own coordinates.
        if (!rect.isValid()) {
            rect = widget->rect();
        }
        QWidget* window = widget->window();
        return rect.translated(ShownClientOrigin(window) + widget->mapTo(window, QPoint(0, 0)));
    }
    // The screen around the page, with what floats over it; the page's own drawing offscreen.
    static void SaveAround(QWidget* page, const char* name) {
        QImage image;
        // A balloon is a window of its own, so only a grab of the screen can catch it together
        // with the page.
        if (window_pictures::OnRealScreen()) {
            QTest::qWait(300);
            QScreen* screen = QGuiApplication::primaryScreen();
            // Cut to the screen, since a page near the edge would otherwise ask for pixels outside
            // it.
            const QRect around =
                page->frameGeometry().adjusted(-60, -60, 60, 60) & screen->geometry();
            image = screen->grabWindow(0, around.x(), around.y(), around.width(), around.height())
                        .toImage();
        } else {
            image = page->grab().toImage();
        }
        // Catches a page that came out blank. The check does not stop the test, so a failing
        // picture is saved as well.
        EXPECT_GT(window_pictures::Colours(image), 4);
        window_pictures::Save(image, QStringLiteral(LUMARO_SCREENSHOT_DIR),
                              QString::fromLatin1(name));
    }
};

TEST_F(TBLooksScreenshotTest, TheShopSyncBalloonStandsByItsButton) {
    ASSERT_TRUE(LogIn());
    RunPage<CTBShopInfoDlg>([&](CTBShopInfoDlg& page) {
        // A click on a disabled button does nothing, so the balloon would never come.
        ASSERT_TRUE(QTest::qWaitFor([&] { return page.SyncButton()->isEnabled(); }, 5000));
        Click(page.SyncButton());
        ExpectBalloonAt(page.Balloon(), ScreenRect(page.SyncButton()), "恭喜，店铺信息同步成功！");
        SaveAround(&page, "tb_shop_synced");
    });
}

TEST_F(TBLooksScreenshotTest, TheQuantityBalloonStandsByTheFirstQuantityCell) {
    ASSERT_TRUE(LogIn());
    m_dialog->SetTBAccount(kAccount);
    m_bridge.SetReply(fake_refunds::kRefundsPath,
                      fake_refunds::RefundPage(
                          "1", {fake_refunds::Refund(
                                   "61",
                                   ",\"desc\":\"收到的围巾颜色和图片上差别很大，偏灰偏暗，"
                                   "而且边上有线头，包装也破了，希望尽快退款，已经按退货地址寄回，"
                                   "运单号见物流信息，请查收后处理，谢谢\"",
                                   "desc")}));
    // RunPage knows only the orders and shop pages and would press the shop button for this type,
    // so the hub is opened and driven by hand.
    CTBSyncDlg* hub = OpenHub();
    ASSERT_NE(hub, nullptr);
    ModalDriver<CTBRefundDlg> driver([&](CTBRefundDlg& page) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&page));
        // The spy has to be connected before the click that starts the reading.
        QSignalSpy finished(&page, &CTBRefundDlg::ReadingFinished);
        Click(page.Control(IDC_TBR_READ));
        ASSERT_TRUE(finished.wait(20000));
        CSpreadGrid* grid = page.Grid();
        const QRect cell = grid->GetCellRect(CTBRefundDlg::ColQuantity, 4);
        ExpectBalloonAt(page.Balloon(), ScreenRect(grid, cell), "请修改退货数量！");
        SaveAround(&page, "tb_refund_read");
        EXPECT_TRUE(PressButton(page.Control(IDC_TBR_CLOSE)));
    });
    // The driver must already be in place here, as this click opens the page it drives.
    QTest::mouseClick(hub->TextButton(CTBSyncDlg::ActionRefunds), Qt::LeftButton);
    EXPECT_TRUE(driver.Seen());
}

TEST_F(TBLooksScreenshotTest, AVirtualDeliveryDrawsItsLogisticsControlsDisabled) {
    ASSERT_TRUE(LogIn());
    m_bridge.SetReply(kOrdersPath,
                      FakeTradesReply(std::vector<Json::Value>{FakeTrade(
                          "2026122810001", "张小明",
                          {FakeOrderLine("O11", "西湖龙井 250g", "128.00", "1", "128.00")})}));
    RunPage<CTBOrderDlg>([&](CTBOrderDlg& page) {
        Click(page.ReadButton());
        ModalDriver<CTBDeliveryDlg> delivery([&](CTBDeliveryDlg& dlg) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !dlg.IsOpening(); }, 10000));
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&dlg));
            const int ids[] = {CTBDeliveryDlg::IDC_COMPANY, CTBDeliveryDlg::IDC_WAYBILL,
                               CTBDeliveryDlg::IDC_REFRESH_COMPANIES};
            // Taken before the form changes and kept in the order of ids, so that index i pairs
            // both pictures of one control.
            std::vector<QImage> enabled;
            for (int id : ids) {
                enabled.push_back(dlg.GetDlgItem(id)->grab().toImage());
            }
            // 虚拟物品发货 picked with the keyboard in the form's list.
            CSkinComboBox* form = dlg.Combo(CTBDeliveryDlg::IDC_DELIVERY_FORM);
            form->setFocus();
            QTest::keyClick(form, Qt::Key_Down);
            // Stops here if one key press did not reach the virtual form; the checks below would
            // then speak of another form.
            ASSERT_EQ(form->currentText(), QStringLiteral("虚拟物品发货"));
            for (size_t i = 0; i < std::size(ids); ++i) {
                QWidget* control = dlg.GetDlgItem(ids[i]);
                SCOPED_TRACE(ids[i]);
                EXPECT_FALSE(control->isEnabled());
                const QImage disabled = control->grab().toImage();
                // isEnabled() alone would not show whether the control also paints itself
                // differently.
                EXPECT_NE(disabled, enabled[i]) << "drawn as when enabled";
            }
            SaveAround(&dlg, "tb_delivery_virtual");
            EXPECT_TRUE(PressButton(dlg.Button(CTBDeliveryDlg::IDC_CANCEL)));
        });
        // Row 1 is the order row, which carries the button; the item line is row 2.
        ClickCell(page.Grid(), CTBOrderDlg::ColAction, 1);
        EXPECT_TRUE(delivery.Seen());
    });
}

TEST_F(TBLooksScreenshotTest, ALongBuyerNoteEndsInAnEllipsis) {
    ASSERT_TRUE(LogIn());
    Json::Value trade = FakeTrade("2026122810001", "张小明",
                                  {FakeOrderLine("O11", "西湖龙井 250g", "128.00", "1", "128.00")});
    trade["buyer_message"] = "请用顺丰发货，周末家里没人，请放在小区门口的快递柜里，谢谢";
    m_bridge.SetReply(kOrdersPath, FakeTradesReply(std::vector<Json::Value>{trade}));
    RunPage<CTBOrderDlg>([&](CTBOrderDlg& page) {
        Click(page.ReadButton());
        CSpreadGrid* grid = page.Grid();
        // The grid's data keeps the whole note; the cut is made only in the drawing.
        ASSERT_EQ(Cell(grid, CTBOrderDlg::ColMessage, 2),
                  "请用顺丰发货，周末家里没人，请放在小区门口的快递柜里，谢谢");
        // The cell shows the note cut with "…": drawn exactly as the cut text itself.
        QWidget* viewport = grid->findChild<QAbstractItemView*>()->viewport();
        const QRect cell = grid->GetCellRect(CTBOrderDlg::ColMessage, 2);
        // Pending repaints are handled first, so a text set just before is in the picture. The
        // cell rectangle is in grid coordinates and is mapped to the viewport that is grabbed.
        const auto picture = [&] {
            QApplication::processEvents();
            return viewport->grab(QRect(viewport->mapFrom(grid, cell.topLeft()), cell.size()))
                .toImage();
        };
        grid->SetActiveCell(CTBOrderDlg::ColNumIid, 5); // the highlight away from the row
        const QImage drawn = picture();
        // Must equal the width the delegate leaves for text, or the cut would fall on another
        // character and the pictures would differ.
        const int textWidth = cell.width() - 1 - 2 * CSpreadGridDelegate::kTextMargin;
        const QString shown = QFontMetrics(grid->GetDefaultFont())
                                  .elidedText(QStringOf(grid->GetData(CTBOrderDlg::ColMessage, 2)),
                                              Qt::ElideRight, textWidth);
        // If the note fitted the cell, the comparison below would set the same text again and
        // prove nothing.
        ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        const CString full = grid->GetData(CTBOrderDlg::ColMessage, 2);
        grid->SetText(CTBOrderDlg::ColMessage, 2, CStringOf(shown));
        // The cut text fits the cell and is drawn as it stands, so equal pictures mean the full
        // note was cut at the same place.
        EXPECT_EQ(drawn, picture());
        // The full note goes back in, so the saved picture shows the page's own cutting.
        grid->SetText(CTBOrderDlg::ColMessage, 2, full);
        SaveAround(&page, "tb_orders_long_note");
    });
}

} // namespace
