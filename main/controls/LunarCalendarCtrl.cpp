/*
 * Supplies the weekday names, cell texts and mouse handling that the base calendar leaves open.
 * Hovering and pressing both work through m_selectedDay, which the base reads when it paints, so
 * the highlight follows either one. A left press below the header also reports to the parent
 * through the two record members.
 */
#include "LunarCalendarCtrl.h"

#include "ColorRef.h"
#include "MessageIds.h"
#include "QtText.h"
#include "SkinFonts.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr COLORREF kDayColor = 0x785A46;
constexpr COLORREF kLunarColor = 0xA68A73;

} // namespace

CLunarCalendarCtrl::CLunarCalendarCtrl(QWidget* parent) : CMonthCalendarCtrl(parent) {
    m_weekFont = SkinFont(12, 400);
    m_dayFont = SkinFont(12, 700);
    m_lunarFont = SkinFont(10, 400);
}

CLunarCalendarCtrl::~CLunarCalendarCtrl() = default;

const char16_t* CLunarCalendarCtrl::WeekdayName(int column) const {
    static const char16_t* const kNames[7] = {u"日", u"一", u"二", u"三", u"四", u"五", u"六"};
    return kNames[column];
}

void CLunarCalendarCtrl::DrawDayTexts(QPainter& dc, int day, const QRect& inner) {
    const int l = inner.left();
    const int t = inner.top();
    const int b = inner.bottom() + 1;
    dc.setFont(m_dayFont);
    dc.setPen(ToQColor(kDayColor));
    // Number and lunar text get fixed strips from the left edge, so they stay side by side however
    // wide the cell is.
    DrawCellText(dc, QRect(QPoint(l + 2, t + 5), QPoint(l + 14, b - 1)), QString::number(day),
                 Qt::AlignLeft);
    dc.setFont(m_lunarFont);
    dc.setPen(ToQColor(kLunarColor));
    DrawCellText(dc, QRect(QPoint(l + 17, t + 5), QPoint(l + 36, b - 1)), QStringOf(LunarText(day)),
                 Qt::AlignRight);
}

void CLunarCalendarCtrl::OnHover(int x, int y) {
    if (RowAt(y) == 0) {
        return;
    }
    const int day = HitTestDay(x, y);
    // Over a blank cell the last highlighted day stays selected; only a press there clears it.
    if (day != 0) {
        m_selectedDay = day;
    }
}

void CLunarCalendarCtrl::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton && RowAt(point.y()) != 0) {
        m_selectedDay = HitTestDay(point.x(), point.y());
        if (m_selectedDay != 0) {
            // The message carries pointers to the record members, so they must be filled before it
            // is sent.
            FillRecords(m_selectedDay);
            SendMessage(parentWidget(), WM_LUNARCAL_DAYCLICK,
                        reinterpret_cast<WPARAM>(&m_solarRecord),
                        reinterpret_cast<LPARAM>(&m_lunarRecord));
            update();
        } else {
            update();
            // No day was hit, so the records still hold what the last FillRecords call left in
            // them.
            SendMessage(parentWidget(), WM_LUNARCAL_EMPTYCLICK,
                        reinterpret_cast<WPARAM>(&m_solarRecord),
                        reinterpret_cast<LPARAM>(&m_lunarRecord));
        }
    }
    CMonthCalendarCtrl::mousePressEvent(event);
}
