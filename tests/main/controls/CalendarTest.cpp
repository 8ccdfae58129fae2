// Month calendars and the calendar pop-up: layout of the days, hit tests, the messages
// to the parent with their date records, memo buttons, and the pop-up's choices.

#include "CalendarPopupDlg.h"
#include "ControlsTestSupport.h"
#include "LunarCalendarCtrl.h"
#include "MemoCalendarCtrl.h"
#include "MessageIds.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinPaint.h"

#include <QDir>
#include <QEnterEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include <vector>

namespace {

// Records every message with copies of the two date records.
class RecordingParent : public CMessageWindow<QWidget> {
public:
    // Holds values, not pointers, so a record can be checked after the sender's own date records
    // have changed or gone.
    struct Received {
        UINT message;
        SYSTEMTIME solar;
        SYSTEMTIME lunar;
    };

    // wParam points to the solar date and lParam to the lunar one. A zero parameter leaves its
    // record zeroed. The message is not passed on to the base class.
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        Received r{message, {}, {}};
        if (wParam != 0) {
            r.solar = *reinterpret_cast<const SYSTEMTIME*>(wParam);
        }
        if (lParam != 0) {
            r.lunar = *reinterpret_cast<const SYSTEMTIME*>(lParam);
        }
        received.push_back(r);
        return 0;
    }

    std::vector<Received> received;
};

// Sends press and release straight to the widget, so both are handled before this returns. The
// release reports no buttons held, as the one that changed is already up.
void Press(QWidget& widget, const QPoint& point) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(point), widget.mapToGlobal(QPointF(point)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(point),
                        widget.mapToGlobal(QPointF(point)), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&widget, &release);
}

// A throttled hover move: waits out the 50 ms of the previous one first.
void Hover(CMonthCalendarCtrl& calendar, const QPoint& point) {
    // 70 ms leaves a margin over the 50 ms limit. A move sent too early would be dropped and the
    // caller would check the state of the previous one.
    QTest::qWait(70);
    QMouseEvent move(QEvent::MouseMove, QPointF(point), calendar.mapToGlobal(QPointF(point)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&calendar, &move);
    // Paints now instead of at some later event, so the caller sees the calendar after the move
    // has been drawn.
    calendar.repaint();
}

COleDateTime Date(int year, int month, int day) {
    return COleDateTime(year, month, day, 0, 0, 0);
}

class CalendarTest : public ControlsTest {
protected:
    // The parent is on screen before a test adds its calendar, and it is large enough for the
    // biggest one, 700 by 525.
    void SetUp() override {
        ControlsTest::SetUp();
        m_parent.resize(720, 560);
        m_parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_parent));
    }
    // A point inside the cell of a column and grid row.
    static QPoint In(const CMonthCalendarCtrl& c, int column, int row) {
        return c.CellRect(column, row).center();
    }

    RecordingParent m_parent;
};

TEST_F(CalendarTest, DaysInMonthFollowsTheGregorianLeapRule) {
    // Covers the three parts of the rule: 2000 divides by 400 and is a leap year, 1900 and 2100
    // divide by 100 only and are not, 2024 divides by 4 and is. April and November stand for the
    // months of 30 days.
    const std::vector<std::pair<COleDateTime, int>> cases = {
        {Date(2000, 2, 1), 29},  {Date(1900, 2, 1), 28},  {Date(2100, 2, 1), 28},
        {Date(2024, 2, 1), 29},  {Date(2023, 2, 1), 28},  {Date(2024, 4, 1), 30},
        {Date(2024, 11, 1), 30}, {Date(2024, 12, 1), 31}, {Date(2024, 7, 1), 31}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first.GetYear() * 100 + c.first.GetMonth());
        EXPECT_EQ(CMonthCalendarCtrl::DaysInMonth(c.first), c.second);
    }
}

TEST_F(CalendarTest, DaysPastTheFifthRowWrapIntoTheFirst) {
    // The calendar lives on the stack and has a parent. It is destroyed at the end of the test,
    // before m_parent, and takes itself off the parent's child list, so it is not deleted twice.
    CLunarCalendarCtrl calendar(&m_parent);
    calendar.setGeometry(0, 0, 280, 150);
    calendar.show();
    struct Case {
        COleDateTime month;
        int day;
        int column;
        int row;
    };
    // The expected cell follows from the column of the 1st, with Sunday as 0, plus the day less 1.
    // For 31 March 2024 that is 5 + 30 = 35: column 35 % 7 = 0, and five full rows down, which
    // wraps to row 1. 29 March 2025 gives 6 + 28 = 34, column 6 of row 5, the last cell before the
    // wrap.
    const std::vector<Case> cases = {
        // March 2024 starts on a Friday: the 31st sits in row 1, column 0.
        {Date(2024, 3, 1), 31, 0, 1},
        {Date(2024, 3, 1), 1, 5, 1},
        // March 2025 starts on a Saturday: the 30th and 31st in row 1.
        {Date(2025, 3, 1), 30, 0, 1},
        {Date(2025, 3, 1), 31, 1, 1},
        {Date(2025, 3, 1), 29, 6, 5},
        // February 2015 starts on a Sunday and fills exactly four rows.
        {Date(2015, 2, 1), 1, 0, 1},
        {Date(2015, 2, 1), 28, 6, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.month.GetYear() * 10000 + c.month.GetMonth() * 100 + c.day);
        calendar.SetDate(c.month);
        calendar.repaint();
        // Checks both directions, from day to rectangle and from point to day, so the two cannot
        // drift apart.
        EXPECT_EQ(calendar.DayRect(c.day), calendar.CellRect(c.column, c.row));
        EXPECT_EQ(calendar.HitTestDay(In(calendar, c.column, c.row).x(),
                                      In(calendar, c.column, c.row).y()),
                  c.day);
    }
    calendar.SetDate(Date(2015, 2, 1));
    // The 28 days end in row 4, so the whole fifth row is empty and must give 0.
    for (int column = 0; column < 7; ++column) {
        EXPECT_EQ(calendar.HitTestDay(In(calendar, column, 5).x(), In(calendar, column, 5).y()), 0);
    }
    // March 2024: the cells before the 1st that no wrapped day fills hold nothing.
    calendar.SetDate(Date(2024, 3, 1));
    // In row 1 the 31st fills column 0 and the 1st stands in column 5, which leaves columns 1 to 4
    // empty.
    EXPECT_EQ(calendar.HitTestDay(In(calendar, 1, 1).x(), In(calendar, 1, 1).y()), 0);
    EXPECT_EQ(calendar.HitTestDay(-1, 60), 0);
    // The height is 150, so y = 150 is the first line below the calendar.
    EXPECT_EQ(calendar.HitTestDay(100, 150), 0);
}

TEST_F(CalendarTest, HeaderPressesNeverSelectWhateverTheHeight) {
    // The heights run from too low for a full month to far higher than usual; y 10 and y 25 have
    // to belong to the header in each.
    for (int height : {40, 150, 400}) {
        SCOPED_TRACE(height);
        CLunarCalendarCtrl calendar(&m_parent);
        calendar.setGeometry(0, 0, 280, height);
        calendar.SetDate(Date(2024, 3, 1));
        Press(calendar, QPoint(10, 10));
        Press(calendar, QPoint(270, 25));
        EXPECT_EQ(calendar.GetSelectedDay(), 0);
        // The hit test itself must refuse the header, not just the press handler.
        EXPECT_EQ(calendar.HitTestDay(10, 25), 0);
    }
    EXPECT_TRUE(m_parent.received.empty());
}

TEST_F(CalendarTest, LunarCalendarSendsTheClickedDayWithItsLunarDate) {
    CLunarCalendarCtrl calendar(&m_parent);
    calendar.setGeometry(0, 0, 280, 150);
    calendar.show();
    // The month is set through its 10th, so the 23 checked below can only come from the click.
    calendar.SetDate(Date(2020, 5, 10));
    calendar.repaint();
    // 23 May 2020: lunar 2020, leap month 4, day 1 (the leap flag is not passed).
    Press(calendar, calendar.DayRect(23).center());
    // Stops here if the number is wrong, since the next line reads the first element.
    ASSERT_EQ(m_parent.received.size(), 1u);
    const RecordingParent::Received& r = m_parent.received[0];
    EXPECT_EQ(r.message, WM_LUNARCAL_DAYCLICK);
    EXPECT_EQ(r.solar.wYear, 2020);
    EXPECT_EQ(r.solar.wMonth, 5);
    EXPECT_EQ(r.solar.wDay, 23);
    EXPECT_EQ(r.lunar.wYear, 2020);
    EXPECT_EQ(r.lunar.wMonth, 4);
    EXPECT_EQ(r.lunar.wDay, 1);
    EXPECT_EQ(r.lunar.wHour, 0);
    EXPECT_EQ(calendar.GetSelectedDay(), 23);

    // An empty cell: 2026 with the records of the previous click, and no selection.
    Press(calendar, In(calendar, 2, 1));
    // May 2020 starts on a Friday, column 5, and its 31st wraps into column 0, so column 2 of row
    // 1 holds no day.
    ASSERT_EQ(m_parent.received.size(), 2u);
    EXPECT_EQ(m_parent.received[1].message, WM_LUNARCAL_EMPTYCLICK);
    EXPECT_EQ(m_parent.received[1].solar.wDay, 23);
    EXPECT_EQ(calendar.GetSelectedDay(), 0);

    // The highlight follows the pointer.
    Hover(calendar, calendar.DayRect(12).center());
    // No button was pressed: moving over a day is enough to select it.
    EXPECT_EQ(calendar.GetSelectedDay(), 12);
}

TEST_F(CalendarTest, MemoButtonsSendViewAndAddOnlyWhileShown) {
    CMemoCalendarCtrl calendar(&m_parent);
    calendar.setGeometry(0, 0, 700, 525);
    calendar.show();
    CStringArray texts;
    // One slot per day, counted from 0, so index 4 below is the text of the 5th.
    texts.SetSize(31);
    texts[4] = u"进货八箱饮料和两箱啤酒";
    calendar.SetMonthMemos(Date(2024, 3, 1), texts);

    // A day with a text: left half views, right half adds.
    const QRect cell = calendar.DayRect(5);
    Hover(calendar, cell.center());
    EXPECT_EQ(calendar.GetSelectedDay(), 5);
    EXPECT_EQ(calendar.GetButtonMode(), CMemoCalendarCtrl::BUTTONS_VIEW_ADD);
    EXPECT_TRUE(calendar.ButtonsShown());
    EXPECT_EQ(calendar.TipText(), CString(u"进货八箱饮料和两箱啤酒"));
    // The buttons take an area 70 pixels wide in the middle of the cell. In a cell 100 wide it
    // starts 15 pixels in; x0 + 10 is then in its left half and x0 + 60 in its right half.
    const int x0 = cell.left() + (cell.width() - 70) / 2;
    // QRect::bottom() is the last line inside the cell, so adding 1 gives the true lower edge, and
    // the point lies 15 pixels above that.
    const int buttonY = cell.bottom() + 1 - 15;
    EXPECT_EQ(calendar.HitTestMemoButton(cell, x0 + 10, buttonY), 1);
    EXPECT_EQ(calendar.HitTestMemoButton(cell, x0 + 60, buttonY), 2);
    // The same x near the top of the cell is no button, so the height counts as well as the
    // column.
    EXPECT_EQ(calendar.HitTestMemoButton(cell, x0 + 10, cell.top() + 5), 0);
    // The button under the pointer decides the message, although both presses fall into the same
    // day.
    Press(calendar, QPoint(x0 + 10, buttonY));
    Press(calendar, QPoint(x0 + 60, buttonY));
    ASSERT_EQ(m_parent.received.size(), 2u);
    EXPECT_EQ(m_parent.received[0].message, WM_MEMOCAL_VIEW);
    EXPECT_EQ(m_parent.received[0].solar.wDay, 5);
    EXPECT_EQ(m_parent.received[1].message, WM_MEMOCAL_ADD);

    // A day without a text: one add button over the whole area.
    const QRect empty = calendar.DayRect(6);
    Hover(calendar, empty.center());
    EXPECT_EQ(calendar.GetButtonMode(), CMemoCalendarCtrl::BUTTONS_ADD);
    // The 5th and 6th stand next to each other in one row, so buttonY holds for both. The point is
    // in the left half, where a day with a text has its view button, but here it gives 3 and the
    // press sends an add.
    EXPECT_EQ(
        calendar.HitTestMemoButton(empty, empty.left() + (empty.width() - 70) / 2 + 5, buttonY), 3);
    Press(calendar, QPoint(empty.left() + (empty.width() - 70) / 2 + 5, buttonY));
    ASSERT_EQ(m_parent.received.size(), 3u);
    EXPECT_EQ(m_parent.received[2].message, WM_MEMOCAL_ADD);
    EXPECT_EQ(m_parent.received[2].solar.wDay, 6);

    // Leaving the days hides the buttons; a click where they were does nothing.
    Hover(calendar, In(calendar, 2, 1));
    // Column 2 of row 1 is an empty cell in March 2024, so hovering there counts as leaving the
    // days.
    EXPECT_FALSE(calendar.ButtonsShown());
    Press(calendar, QPoint(x0 + 10, buttonY));
    EXPECT_EQ(m_parent.received.size(), 3u);

    // The header tips.
    Hover(calendar, QPoint(10, 10));
    EXPECT_EQ(calendar.TipText(), CString(u"单击: 减小月份"));
    // Column 3 is the middle of the seven; its x is combined with a y of 10 to land in the middle
    // of the header.
    Hover(calendar, QPoint(calendar.CellRect(3, 1).center().x(), 10));
    EXPECT_EQ(calendar.TipText(), CString(u"单击: 切换到当前日期"));
}

TEST_F(CalendarTest, TodayIsMarkedOnlyInTheCurrentMonth) {
    // Today's picture in a colour of its own, the day cells white.
    WriteSolid("Skin2/activenote/clrBg.bmp", 0xFFFFFF, 8, 8);
    WriteSolid("Skin2/activenote/clrTodayBg.BMP", 0x00FF00, 8, 8);
    // The pictures are written before the calendar is created, so they are in place whenever it
    // loads them.
    CLunarCalendarCtrl calendar(&m_parent);
    calendar.setGeometry(0, 0, 280, 150);
    const COleDateTime now = COleDateTime::GetCurrentTime();
    calendar.SetDate(now);
    QImage shot = Grab(calendar);
    const QRect today = calendar.DayRect(now.GetDay());
    // Samples 2 pixels inside the lower right corner of the cell to read its background colour.
    EXPECT_EQ(Rgb(shot, today.right() - 2, today.bottom() - 2), 0x00FF00u);
    calendar.SetDate(CCalendarPopupDlg::AddMonths(now, 1));
    shot = Grab(calendar);
    // Not every month has a 29th, 30th or 31st, so later days fall back to the 28th, which each
    // month has.
    const QRect other = calendar.DayRect(now.GetDay() <= 28 ? now.GetDay() : 28);
    EXPECT_EQ(Rgb(shot, other.right() - 2, other.bottom() - 2), 0xFFFFFFu);
}

TEST_F(CalendarTest, MonthsStepByCalendarMonth) {
    struct Case {
        COleDateTime from;
        int months;
        COleDateTime to;
    };
    // A day that the target month lacks becomes its last day: 31 January plus 1 is 28 February, or
    // the 29th in 2012. Two months are counted from the original day, not through February, so 31
    // January plus 2 is 31 March. The last two cases cross the end of a year, once each way.
    const std::vector<Case> cases = {
        {Date(2011, 1, 31), 1, Date(2011, 2, 28)},  {Date(2011, 1, 31), 2, Date(2011, 3, 31)},
        {Date(2012, 1, 31), 1, Date(2012, 2, 29)},  {Date(2011, 3, 31), -1, Date(2011, 2, 28)},
        {Date(2011, 12, 15), 1, Date(2012, 1, 15)}, {Date(2011, 1, 15), -1, Date(2010, 12, 15)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.GetYear() * 10000 + c.from.GetMonth() * 100 + c.from.GetDay());
        const COleDateTime to = CCalendarPopupDlg::AddMonths(c.from, c.months);
        EXPECT_EQ(to.GetYear(), c.to.GetYear());
        EXPECT_EQ(to.GetMonth(), c.to.GetMonth());
        EXPECT_EQ(to.GetDay(), c.to.GetDay());
    }

    // The buttons: from today one press forward and one back return to this month.
    CCalendarPopupDlg popup;
    popup.ChangeMonth(CCalendarPopupDlg::MONTH_TODAY);
    const COleDateTime now = COleDateTime::GetCurrentTime();
    // Worked out with AddMonths and not as month + 1, which would give 13 in December.
    const COleDateTime next = CCalendarPopupDlg::AddMonths(now, 1);
    QTest::mouseClick(popup.NextButton(), Qt::LeftButton);
    EXPECT_EQ(popup.GetDate().GetMonth(), next.GetMonth());
    // The pop-up and the calendar inside it each hold a date, and a press has to move both.
    EXPECT_EQ(popup.Calendar()->GetDate().GetMonth(), next.GetMonth());
    CString title;
    // The month has two digits, so March 2024 reads 2024年03月.
    title.Format(u"%d年%02d月", next.GetYear(), next.GetMonth());
    EXPECT_EQ(popup.TitleButton()->text(), QString::fromStdU16String(title.str()));
    QTest::mouseClick(popup.PrevButton(), Qt::LeftButton);
    // Only the month is compared, because a day can be lost on the way: 31 January goes to 28
    // February, and one month back from there is 28 January.
    EXPECT_EQ(popup.GetDate().GetMonth(), now.GetMonth());
}

// The dark pixels of a grab: the glyph of a month button.
QRect GlyphBounds(const QImage& image) {
    // Starts as a null rectangle, which a union ignores, so the result grows from the first dark
    // pixel found. An image without one gives a width of 0 and fails the size checks of the
    // caller.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 0xA0) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

TEST_F(CalendarTest, MonthButtonsShowTheirPicturesAndStepTheMonth) {
    // Unlike the test with solid pictures above, this one measures the real skin, so without a
    // built program folder it is skipped, not failed.
    if (BuiltProgramFolder().empty()) {
        GTEST_SKIP() << "needs the skin pictures of the build";
    }
    // Has to come before the pop-up is created, as the button pictures are looked up below the
    // program folder.
    SetProgramFolder(CString(BuiltProgramFolder()));
    QWidget page;
    page.resize(400, 300);
    QLineEdit field(&page);
    field.setGeometry(100, 40, 290, 24);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    CCalendarPopupDlg popup(&page);
    popup.ShowBelow(&field);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    const int half = popup.width() / 2;

    struct Case {
        const char* name;
        CSkinBtn* button;
        QRect place;
        int months;
    };
    // The two places mirror each other: prev ends 40 pixels left of the middle and next starts 40
    // pixels right of it, both 18 by 25.
    const Case cases[] = {{"prev", popup.PrevButton(), QRect(half - 58, 1, 18, 25), -1},
                          {"next", popup.NextButton(), QRect(half + 40, 1, 18, 25), 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.button->geometry(), c.place);
        // Both pictures fit the button as they are: no slice is squeezed or stretched.
        for (const char* state : {"normal", "press"}) {
            const CString picture = CSkinPaint::GetAppPath() + u"\\Skin2\\activenote\\btn_" +
                                    CString(c.name) + u"_" + CString(state) + u".bmp";
            // The picture file must have exactly the size of the button, 18 by 25.
            EXPECT_EQ(CSkinBtn::LoadBitmapFile(picture).size(), c.place.size()) << state;
        }
        // What the pop-up shows there is the button, with a glyph of its own size.
        EXPECT_EQ(popup.childAt(c.place.center()), c.button);
        const QImage normal = c.button->grab().toImage();
        const QRect glyph = GlyphBounds(normal);
        // The lower limits catch a button that shows nothing or only a squeezed remnant of its
        // arrow.
        EXPECT_GE(glyph.width(), 4);
        EXPECT_GE(glyph.height(), 7);
        // The glyph is measured in the button's own coordinates, so the place is moved to the
        // origin first and becomes 0, 0, 18, 25.
        EXPECT_TRUE(c.place.translated(-c.place.topLeft()).contains(glyph));
        EXPECT_EQ(c.button->CurrentState(), CSkinBtn::StateNormal);

        // Hover and press draw the press picture: another look than at rest.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), c.button->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(c.button, &enter);
        EXPECT_EQ(c.button->CurrentState(), CSkinBtn::StateHot);
        const QImage hot = c.button->grab().toImage();
        EXPECT_NE(hot, normal);
        // The pointer is still over the button, so pressed has to win over hot as the state, while
        // the picture stays the same.
        c.button->setDown(true);
        EXPECT_EQ(c.button->CurrentState(), CSkinBtn::StatePressed);
        EXPECT_EQ(c.button->grab().toImage(), hot);
        // Button up and pointer gone again, so that the real click below starts from rest.
        c.button->setDown(false);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(c.button, &leave);

        // A click where the user sees the button moves the month.
        const COleDateTime expected = CCalendarPopupDlg::AddMonths(popup.GetDate(), c.months);
        QWidget* under = popup.childAt(c.place.center());
        ASSERT_NE(under, nullptr);
        // The click goes to whatever widget lies at that point, in its own coordinates. Something
        // covering the button would take it, and the month would not move.
        QTest::mouseClick(under, Qt::LeftButton, Qt::NoModifier,
                          under->mapFrom(&popup, c.place.center()));
        // The second round starts from the month the first one reached, so next undoes the step of
        // prev.
        EXPECT_EQ(popup.Calendar()->GetDate().GetMonth(), expected.GetMonth());
        EXPECT_EQ(popup.Calendar()->GetDate().GetYear(), expected.GetYear());
        CString title;
        title.Format(u"%d年%02d月", expected.GetYear(), expected.GetMonth());
        EXPECT_EQ(popup.TitleButton()->text(), QString::fromStdU16String(title.str()));
    }
    // Saving does not create folders, so the target has to exist first.
    QDir().mkpath(QStringLiteral(LUMARO_SCREENSHOT_DIR));
    EXPECT_TRUE(popup.grab().save(QStringLiteral(LUMARO_SCREENSHOT_DIR "/calendar_popup.png")));
}

TEST_F(CalendarTest, PopupWritesTheChosenDateIntoItsAnchorAndHides) {
    QWidget page;
    page.resize(400, 300);
    QLineEdit field(&page);
    field.setGeometry(100, 40, 200, 24);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    CCalendarPopupDlg popup(&page);
    popup.ShowBelow(&field);
    ASSERT_TRUE(popup.isVisible());
    // Width and height give the point just outside the field's last pixel, whereas right() of the
    // pop-up is its last pixel inside; hence the + 1 in the next check. The right edges line up
    // and the pop-up starts directly below the field.
    const QPoint anchorBottomRight = field.mapToGlobal(QPoint(field.width(), field.height()));
    EXPECT_EQ(popup.frameGeometry().right() + 1, anchorBottomRight.x());
    EXPECT_EQ(popup.frameGeometry().top(), anchorBottomRight.y());

    SYSTEMTIME now;
    GetLocalTime(&now);
    CString todayText;
    // The button's text stops after the day number, while the date written into the field, as
    // checked below, ends in 日.
    todayText.Format(u"%d年%02d月%02d", static_cast<int>(now.wYear), static_cast<int>(now.wMonth),
                     static_cast<int>(now.wDay));
    EXPECT_EQ(popup.TodayButton()->text(), QString::fromStdU16String(todayText.str()));
    // Opening always shows the current month.
    EXPECT_EQ(popup.Calendar()->GetDate().GetMonth(), now.wMonth);

    // A day of March 2011 clicked in the calendar.
    popup.Calendar()->SetDate(Date(2011, 3, 1));
    popup.Calendar()->repaint();
    // The anchor gets two digits for the month and the day, so the 7th of March reads 03月07日.
    Press(*popup.Calendar(), popup.Calendar()->DayRect(7).center());
    EXPECT_EQ(field.text(), QStringLiteral("2011年03月07日"));
    EXPECT_FALSE(popup.isVisible());

    const QString today = QString::fromStdU16String(
        CCalendarPopupDlg::DateText(now.wYear, now.wMonth, now.wDay).str());
    // An empty cell writes today's date, not nothing.
    popup.ShowBelow(&field);
    popup.Calendar()->SetDate(Date(2015, 2, 1));
    popup.Calendar()->repaint();
    // February 2015 ends in row 4, so any cell of row 5 is empty whatever today's date is.
    Press(*popup.Calendar(), popup.Calendar()->CellRect(3, 5).center());
    EXPECT_EQ(field.text(), today);
    EXPECT_FALSE(popup.isVisible());

    // The field already holds today's date from the step before. Emptying it makes sure that the
    // text found below was written by the button.
    field.clear();
    popup.ShowBelow(&field);
    QTest::mouseClick(popup.TodayButton(), Qt::LeftButton);
    EXPECT_EQ(field.text(), today);
    EXPECT_FALSE(popup.isVisible());
}

} // namespace
