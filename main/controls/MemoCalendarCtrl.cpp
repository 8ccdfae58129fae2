/*
 * Adds memo texts and small in-cell buttons to the month calendar. Hovering picks the selected day
 * and its tooltip, and the following paint decides which buttons that day gets and notes whether
 * they were drawn. A press then relies on this noted state, m_buttonMode and m_buttonsShown, to
 * choose the message for the parent. The painting code is therefore part of the click logic and
 * not just output.
 */
#include "MemoCalendarCtrl.h"

#include "ColorRef.h"
#include "MessageIds.h"
#include "QtText.h"
#include "SkinFonts.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr COLORREF kDayColor = 0x785A46;
constexpr COLORREF kLunarColor = 0xA68A73;
constexpr COLORREF kMemoColor = 0xA68A73;
constexpr int kMemoInset = 3; // the memo text keeps clear of the cell's lines
constexpr int kButtonWidth = 70;

// The button area of a cell given by its grid edges.
QRect ButtonArea(const QRect& cell) {
    // Centres the buttons and puts them 25 pixels above the cell's lower edge: a cell 100 wide
    // starting at 0 gives x0 = 15. Drawing and hit testing both use this area, so they agree.
    const int x0 = cell.left() + (cell.width() - kButtonWidth) / 2;
    const int bottom = cell.bottom() + 1;
    return QRect(x0, bottom - 25, kButtonWidth, 20);
}

} // namespace

CMemoCalendarCtrl::CMemoCalendarCtrl(QWidget* parent) : CMonthCalendarCtrl(parent) {
    m_weekFont = SkinFont(12, 400);
    // The day numbers use Arial (the face name the look was designed with).
    m_dayFont = QFont(QStringLiteral("Arial"));
    m_dayFont.setPixelSize(28);
    m_dayFont.setBold(true);
    m_lunarFont = SkinFont(12, 400);
    m_memoFont = SkinFont(12, 400);
}

CMemoCalendarCtrl::~CMemoCalendarCtrl() = default;

void CMemoCalendarCtrl::SetMonthMemos(const COleDateTime& date, const CStringArray& texts) {
    // An empty list leaves the old texts in place and only changes the month. Otherwise all 31 are
    // cleared first, so a shorter list leaves no texts of the previous month behind; entries past
    // the 31st are ignored.
    if (!texts.IsEmpty()) {
        for (CString& text : m_dayTexts) {
            text.Empty();
        }
        for (int i = 0; i < texts.GetSize() && i < 31; ++i) {
            m_dayTexts[i] = texts[i];
        }
    }
    SetDate(date);
}

const char16_t* CMemoCalendarCtrl::WeekdayName(int column) const {
    static const char16_t* const kNames[7] = {u"星期日", u"星期一", u"星期二", u"星期三",
                                              u"星期四", u"星期五", u"星期六"};
    return kNames[column];
}

int CMemoCalendarCtrl::HitTestMemoButton(const QRect& cell, int x, int y) const {
    const QRect area = ButtonArea(cell);
    if (!area.contains(x, y)) {
        return 0;
    }
    if (m_buttonMode == BUTTONS_VIEW_ADD) {
        // The left 35 pixels are the view button, the rest the add button, matching the two
        // pictures in DrawSelectedExtras.
        return x < area.left() + kButtonWidth / 2 ? 1 : 2;
    }
    return 3;
}

void CMemoCalendarCtrl::DrawDayMarks(QPainter& dc, int day, const QRect& inner) {
    if (!m_dayTexts[day - 1].IsEmpty()) {
        DrawPicture(dc, PIC_HAVE_NOTE, inner);
        // The picture for the selected day goes on top of the normal mark and does not replace it.
        if (day == m_selectedDay) {
            DrawPicture(dc, PIC_HAVE_NOTE_SELECTED, inner);
        }
    }
}

void CMemoCalendarCtrl::DrawDayTexts(QPainter& dc, int day, const QRect& inner) {
    const int l = inner.left();
    const int t = inner.top();
    const int r = inner.right() + 1;
    const int b = inner.bottom() + 1;
    dc.setFont(m_dayFont);
    dc.setPen(ToQColor(kDayColor));
    DrawCellText(dc, QRect(QPoint(l, t + 8), QPoint(l + 59, t + 47)), QString::number(day),
                 Qt::AlignHCenter);
    dc.setFont(m_lunarFont);
    dc.setPen(ToQColor(kLunarColor));
    DrawCellText(dc, QRect(QPoint(r - 38, t + 18), QPoint(r - 9, t + 47)),
                 QStringOf(LunarText(day)), Qt::AlignHCenter);
    const CString& text = m_dayTexts[day - 1];
    if (!text.IsEmpty()) {
        // The memo line takes the bottom 20 pixels of the cell, and the inset applies on both
        // sides.
        const QRect box(QPoint(l + kMemoInset, b - 20), QPoint(r - 1 - kMemoInset, b - 1));
        // Texts of more than 7 characters are cut to 7 plus dots. If that is still too wide for
        // the box, the full text is shortened by its measured width instead.
        QString shown = QStringOf(text.GetLength() > 7 ? text.Left(7) + u"..." : text);
        // What the cell cannot hold ends in an ellipsis instead of being cut.
        const QFontMetrics metrics(m_memoFont);
        if (metrics.horizontalAdvance(shown) > box.width()) {
            shown = metrics.elidedText(QStringOf(text), Qt::ElideRight, box.width());
        }
        dc.setFont(m_memoFont);
        dc.setPen(ToQColor(kMemoColor));
        DrawCellText(dc, box, shown, Qt::AlignLeft);
    }
}

void CMemoCalendarCtrl::DrawSelectedExtras(QPainter& dc, int day, const QRect& cell) {
    // The mode is set even when no buttons are drawn, so it follows the selected day's memo at
    // each paint.
    m_buttonMode = m_dayTexts[day - 1].IsEmpty() ? BUTTONS_ADD : BUTTONS_VIEW_ADD;
    // The selection can outlast the pointer's stay on a day, for example when it moves to a blank
    // cell; the buttons then disappear while the highlight stays.
    if (!m_overDay) {
        m_buttonsShown = false;
        return;
    }
    const QRect area = ButtonArea(cell);
    if (m_buttonMode == BUTTONS_VIEW_ADD) {
        DrawPicture(dc, PIC_DATE_BUTTON, QRect(area.left(), area.top(), 35, area.height()));
        DrawPicture(dc, PIC_DATE_BUTTON, QRect(area.left() + 35, area.top(), 35, area.height()));
    } else {
        DrawPicture(dc, PIC_DATE_BUTTON, area);
    }
    dc.setFont(m_memoFont);
    dc.setPen(Qt::black);
    const QRect label(area.left(), area.top() + 5, kButtonWidth, 20);
    // One string labels both halves; the spaces in it push the two words apart, one over each
    // picture.
    dc.drawText(label, Qt::AlignHCenter | Qt::AlignTop,
                m_buttonMode == BUTTONS_VIEW_ADD ? QStringLiteral("查看  添加")
                                                 : QStringLiteral("添加备忘"));
    m_buttonsShown = true;
}

void CMemoCalendarCtrl::SetTip(const CString& text) {
    m_tipText = text;
    setToolTip(QStringOf(text));
}

void CMemoCalendarCtrl::OnHover(int x, int y) {
    const int row = RowAt(y);
    if (row == 0) {
        m_buttonsShown = false;
        const int column = ColumnAt(x);
        // Columns without a tip get an empty text, which removes the tooltip left from the last
        // day.
        SetTip(CString(column == 0   ? u"单击: 减小月份"
                       : column == 3 ? u"单击: 切换到当前日期"
                       : column == 6 ? u"单击: 增加月份"
                                     : u""));
        return;
    }
    const int day = HitTestDay(x, y);
    if (day != 0) {
        m_overDay = true;
        m_selectedDay = day;
        // The tooltip carries the whole memo, which the cell may show shortened; a day without a
        // memo gets none.
        SetTip(m_dayTexts[day - 1]);
    } else {
        m_overDay = false;
        m_buttonsShown = false;
        SetTip(CString());
    }
}

void CMemoCalendarCtrl::SendRecords(UINT message) {
    SendMessage(parentWidget(), message, reinterpret_cast<WPARAM>(&m_solarRecord),
                reinterpret_cast<LPARAM>(&m_lunarRecord));
}

void CMemoCalendarCtrl::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton && rect().contains(point)) {
        m_selectedDay = HitTestDay(point.x(), point.y());
        if (m_selectedDay != 0) {
            // DayRect gives the same cell that was passed to DrawSelectedExtras, so the point is
            // tested against the buttons where they were drawn.
            const int button = HitTestMemoButton(DayRect(m_selectedDay), point.x(), point.y());
            UINT message = 0;
            // Without drawn buttons the message stays 0, and the press only selects the day.
            if (m_buttonsShown && m_buttonMode == BUTTONS_VIEW_ADD) {
                message = button == 1 ? WM_MEMOCAL_VIEW : button == 2 ? WM_MEMOCAL_ADD : 0;
            } else if (m_buttonsShown && m_buttonMode == BUTTONS_ADD && button > 0) {
                message = WM_MEMOCAL_ADD;
            }
            if (message != 0) {
                // The records must be filled first, since SendRecords passes pointers to them.
                FillRecords(m_selectedDay);
                SendRecords(message);
            }
            update();
        }
    }
    CMonthCalendarCtrl::mousePressEvent(event);
}

void CMemoCalendarCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    SendRecords(WM_MEMOCAL_DBLCLICK);
    CMonthCalendarCtrl::mouseDoubleClickEvent(event);
}
