// A skinned menu, the combo boxes, the two month calendars with lunar texts, the calendar
// pop-up and the colour palette rendered offscreen with the built skin pictures into
// screenshots/menus_calendars.png of the build folder, for a look by eye.

#include "AXComboBox.h"
#include "CalendarPopupDlg.h"
#include "ColorPaletteButton.h"
#include "ColorPaletteWnd.h"
#include "ControlsTestSupport.h"
#include "LunarCalendarCtrl.h"
#include "MemoCalendarCtrl.h"
#include "SkinComboBox.h"
#include "SkinMenuManager.h"
#include "SkinPaint.h"

#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QTest>

namespace {

// Runs against the skin pictures of the built program instead of ones written by the test.
class MenuCalendarScreenshotTest : public ControlsTest {
public:
    void SetUp() override {
        ControlsTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so nothing is rendered
        // without the built folder.
        ASSERT_FALSE(BuiltProgramFolder().empty());
        SetProgramFolder(CString(BuiltProgramFolder()));
    }
};

// Draws the widget with its top left corner at the given point and the caption's baseline 6 pixels
// above it. The pen and font stay set on the painter, and the caption of the combo boxes, drawn
// without this helper, uses them.
void Place(QPainter& painter, QWidget& widget, const QPoint& at, const char* caption) {
    painter.drawImage(at, widget.grab().toImage());
    painter.setPen(QColor(0x40, 0x40, 0x40));
    painter.setFont(SkinFont(12, 700));
    painter.drawText(at + QPoint(0, -6), QString::fromUtf8(caption));
}

TEST_F(MenuCalendarScreenshotTest, RendersMenusCombosCalendarsAndPalette) {
    QImage screen(1040, 720, QImage::Format_RGB32);
    screen.fill(QColor(0xD5, 0xDB, 0xE3));
    QPainter painter(&screen);

    // The skinned menu with a highlighted item, a sub-menu, a shortcut and a greyed item.
    QWidget owner;
    owner.resize(100, 100);
    QMenu menu;
    menu.addAction(QStringLiteral("新增货品"));
    QAction* copy = menu.addAction(QStringLiteral("复制\tCtrl+C"));
    QAction* check = menu.addAction(QStringLiteral("显示停用货品"));
    check->setCheckable(true);
    check->setChecked(true);
    menu.addSeparator();
    QMenu* exportMenu = menu.addMenu(QStringLiteral("导出"));
    exportMenu->addAction(QStringLiteral("导出到 Excel"));
    menu.addAction(QStringLiteral("删除"))->setEnabled(false);
    CSkinMenuManager* manager = CSkinMenuManager::GetInstance();
    manager->SetDefaultBitmaps();
    ASSERT_NE(manager->Background(), nullptr);
    // The manager is reached through GetInstance and outlives this test, while the menu and its
    // owner are locals. The matching call with FALSE at the end releases them before they are
    // destroyed.
    manager->Enable(TRUE, &menu, &owner);
    // Unlike exec, popup returns at once, so the test can go on and grab the open menu.
    menu.popup(QPoint(30, 40));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    menu.setActiveAction(copy);
    Place(painter, menu, QPoint(20, 40), "skinned menu");

    QWidget page;
    page.resize(400, 200);
    page.setAutoFillBackground(true);
    CSkinComboBox combo(&page);
    combo.setGeometry(10, 10, 160, 24);
    combo.AddItem(L"按往来单位", 0);
    combo.AddItem(L"按货品", 0);
    CSkinComboBox pictureCombo(&page);
    pictureCombo.setGeometry(10, 44, 160, 24);
    pictureCombo.AddItem(L"Windows7", 0);
    const CString folder = CSkinPaint::GetAppPath();
    pictureCombo.SetButtonBitmaps(folder + u"\\Skin2\\dropdown.bmp",
                                  folder + u"\\Skin2\\dropdown_on.bmp", 0xB2B2B2);
    CAXComboBox axCombo(&page);
    axCombo.setGeometry(10, 78, 160, 24);
    axCombo.addItems({QStringLiteral("现金"), QStringLiteral("银行存款")});
    CColorPaletteButton colour(&page);
    colour.setGeometry(10, 112, 40, 22);
    colour.SetColor(RGB(0x33, 0x99, 0xCC));
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    // Only the part that holds the controls is grabbed: they reach 170 across and 134 down, inside
    // the 180 by 140 rectangle.
    painter.drawImage(QPoint(240, 40), page.grab(QRect(0, 0, 180, 140)).toImage());
    painter.drawText(QPoint(240, 34), QStringLiteral("combo boxes and colour button"));

    // A press without a release is enough to open the palette.
    QTest::mousePress(&colour, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    ASSERT_NE(colour.PaletteWindow(), nullptr);
    // OnMove takes a screen position, hence the mapping. Calling it directly highlights a cell
    // without moving the real mouse.
    colour.PaletteWindow()->OnMove(colour.PaletteWindow()->mapToGlobal(QPoint(55, 35)));
    Place(painter, *colour.PaletteWindow(), QPoint(450, 40), "colour palette");
    // Closed only after the grab, since Place needs the window alive.
    colour.ClosePalette();

    // The calendar pop-up under a date field, showing the current month.
    QWidget form;
    form.resize(320, 60);
    QLineEdit field(&form);
    field.setGeometry(10, 10, 300, 24);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    CCalendarPopupDlg popup(&form);
    popup.ShowBelow(&field);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    Place(painter, popup, QPoint(700, 40), "calendar pop-up");

    // The memo calendar of May 2020 (leap fourth month) with two memo days.
    QWidget memoPage;
    memoPage.resize(700, 400);
    CMemoCalendarCtrl memo(&memoPage);
    memo.setGeometry(0, 0, 700, 400);
    CStringArray texts;
    // One slot for each day of May, from index 0, so index 22 is the 23rd, the day selected below.
    // The size must be set before slots are written by index.
    texts.SetSize(31);
    texts[22] = u"进货：饮料八箱、啤酒两箱";
    texts[3] = u"对账";
    memo.SetMonthMemos(COleDateTime(2020, 5, 1, 0, 0, 0), texts);
    memo.SetSelectedDay(23);
    memoPage.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&memoPage));
    Place(painter, memo, QPoint(20, 300), "memo calendar, May 2020");

    CLunarCalendarCtrl lunar(&memoPage);
    lunar.setGeometry(0, 0, 286, 140);
    // This month shows the start of a leap month: leap month 11 begins on 22 December 2033.
    lunar.SetDate(COleDateTime(2033, 12, 1, 0, 0, 0));
    // Its parent is already visible, and Qt does not show a child added after that by itself.
    lunar.show();
    Place(painter, lunar, QPoint(740, 300), "lunar calendar, December 2033");
    // Painting must be finished before the image is saved.
    painter.end();

    EXPECT_TRUE(popup.isVisible());
    const QString out = QStringLiteral(LUMARO_SCREENSHOT_DIR);
    // Creates missing parent folders too, and succeeds if the folder already exists.
    QDir().mkpath(out);
    ASSERT_TRUE(screen.save(out + "/menus_calendars.png", "PNG"));
    manager->Enable(FALSE, &menu, &owner);
}

} // namespace
