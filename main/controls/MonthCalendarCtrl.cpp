/*
 * Lays out and paints one month in a fixed grid of five rows and maps points back to days. DayRect
 * and HitTestDay are inverses of each other and must change together, because drawing uses the one
 * and the mouse handling the other. Painting goes through a fixed series of layers with virtual
 * hooks in between, where derived calendars add their own content. Mouse moves are thinned out by
 * a timer before they reach OnHover, which changes the state that the next paint shows.
 */
#include "MonthCalendarCtrl.h"

#include "ColorRef.h"
#include "QtText.h"
#include "SkinPaint.h"
#include "WindowTimer.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr COLORREF kWeekdayColor = 0x937A62;
constexpr COLORREF kGridColor = 0xB2B2B2;

// The order must match the Picture enum, whose values index this array.
const char16_t* const kPicturePaths[CMonthCalendarCtrl::PIC_COUNT] = {
    u"\\Skin2\\activenote\\clrWeekyNormal.bmp",    u"\\Skin2\\activenote\\clrWeekyHeadBg.bmp",
    u"\\Skin2\\activenote\\clrDayHeadBg.bmp",      u"\\Skin2\\activenote\\clrBg.bmp",
    u"\\Skin2\\activenote\\clrSelBg.bmp",          u"\\Skin2\\activenote\\clrTodayBg.BMP",
    u"\\Skin2\\activenote\\clrTodaySelBg.BMP",     u"\\Skin2\\activenote\\clrSelDatebtn.bmp",
    u"\\Skin2\\activenote\\clrHaveNoteNormal.bmp", u"\\Skin2\\activenote\\clrHaveNoteOn.bmp"};

} // namespace

CMonthCalendarCtrl::CMonthCalendarCtrl(QWidget* parent)
    : CMessageWindow<QWidget>(parent), m_date(COleDateTime::GetCurrentTime()) {
    // Hover moves arrive without a pressed button.
    setMouseTracking(true);
    // Qt then does not erase the background; paintEvent has to cover the whole widget, which it
    // does with its buffer.
    setAttribute(Qt::WA_OpaquePaintEvent);
    const CString folder = CSkinPaint::GetAppPath();
    for (int i = 0; i < PIC_COUNT; ++i) {
        m_pictures[i] = CSkinPaint::LoadImageAsBitmap(folder + kPicturePaths[i]);
    }
}

// The pictures are the control's own and go with it.
CMonthCalendarCtrl::~CMonthCalendarCtrl() = default;

void CMonthCalendarCtrl::SetDate(const COleDateTime& date) {
    m_date = date;
    update();
}

void CMonthCalendarCtrl::SetSelectedDay(int day) {
    m_selectedDay = day;
    update();
}

int CMonthCalendarCtrl::DaysInMonth(const COleDateTime& date) {
    const int month = date.GetMonth();
    if (month == 2) {
        const int year = date.GetYear();
        return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 29 : 28;
    }
    return month == 4 || month == 6 || month == 9 || month == 11 ? 30 : 31;
}

int CMonthCalendarCtrl::FirstWeekdayOf(const COleDateTime& date) {
    const COleDateTime first(date.GetYear(), date.GetMonth(), 1, 0, 0, 0);
    // GetDayOfWeek counts from 1 for Sunday, while the grid columns count from 0.
    return first.GetDayOfWeek() - 1;
}

QRect CMonthCalendarCtrl::CellRect(int column, int row) const {
    const int w = width();
    const double rowHeight = (height() - HEADER_HEIGHT) / 5.0;
    // Each edge is computed from the full width, so rounding does not add up and neighbours share
    // an edge: at width 500, column 1 runs from 71 to 142 and column 2 starts at 142.
    const int left = column * w / 7;
    const int right = (column + 1) * w / 7;
    const int top = HEADER_HEIGHT + static_cast<int>((row - 1) * rowHeight);
    const int bottom = HEADER_HEIGHT + static_cast<int>(row * rowHeight);
    // QRect keeps inclusive edges: the right and bottom given are the next cell's.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

QRect CMonthCalendarCtrl::DayRect(int day) const {
    // The slot is the day's place counted from the first Sunday column. If the 1st is a Saturday,
    // day 31 has slot 6 + 30 = 36, so row 6 and column 1; it moves to row 1, where that column is
    // free because the month starts further right.
    const int slot = FirstWeekdayOf(m_date) + day - 1;
    int row = slot / 7 + 1;
    if (row > 5) {
        row = 1;
    }
    return CellRect(slot % 7, row);
}

int CMonthCalendarCtrl::ColumnAt(int x) const {
    return width() > 0 ? x * 7 / width() : 0;
}

int CMonthCalendarCtrl::RowAt(int y) const {
    // The line at HEADER_HEIGHT itself still counts as header. The second test also keeps the
    // division below from a zero or negative height.
    if (y <= HEADER_HEIGHT || height() <= HEADER_HEIGHT) {
        return 0;
    }
    return 1 + (y - HEADER_HEIGHT) * 5 / (height() - HEADER_HEIGHT);
}

int CMonthCalendarCtrl::HitTestDay(int x, int y) const {
    // ColumnAt and RowAt do not limit their results, so points outside must be turned away here.
    if (x < 0 || y < 0 || x >= width() || y >= height()) {
        return 0;
    }
    const int row = RowAt(y);
    if (row == 0) {
        return 0;
    }
    int day = (row - 1) * 7 + ColumnAt(x) - FirstWeekdayOf(m_date) + 1;
    // Cells before the 1st may hold days wrapped from row 6, which lie 35 days on. With the 1st on
    // a Saturday, row 1 column 1 gives -4 and so day 31; column 2 gives 32, which the length test
    // turns into 0.
    if (day < 1) {
        day += 35;
    }
    return day <= DaysInMonth(m_date) ? day : 0;
}

CString CMonthCalendarCtrl::LunarText(int day) const {
    LunarDate lunar;
    BOOL leap = FALSE;
    if (!SolarToLunar(m_date.GetYear(), m_date.GetMonth(), day, lunar, leap)) {
        return CString();
    }
    return FormatLunarText(lunar, leap);
}

void CMonthCalendarCtrl::FillRecords(int day) {
    m_solarRecord = SYSTEMTIME();
    // The time of day comes from the shown date; day and weekday are then replaced, as they would
    // otherwise be those of m_date.
    m_date.GetAsSystemTime(m_solarRecord);
    m_solarRecord.wDay = static_cast<WORD>(day);
    const COleDateTime clicked(m_date.GetYear(), m_date.GetMonth(), day, 0, 0, 0);
    m_solarRecord.wDayOfWeek = static_cast<WORD>(clicked.GetDayOfWeek() - 1);
    LunarDate lunar;
    BOOL leap = FALSE;
    if (SolarToLunar(m_date.GetYear(), m_date.GetMonth(), day, lunar, leap)) {
        // The leap flag is not carried into the record, so a leap month has the same wMonth as the
        // month it follows.
        m_lunarRecord = SYSTEMTIME();
        m_lunarRecord.wYear = static_cast<WORD>(lunar.year);
        m_lunarRecord.wMonth = static_cast<WORD>(lunar.month);
        m_lunarRecord.wDay = static_cast<WORD>(lunar.day);
    }
}

void CMonthCalendarCtrl::DrawPicture(QPainter& dc, Picture picture, const QRect& rect) const {
    // A picture that is null is skipped, and what was painted before shows through.
    if (!m_pictures[picture].isNull()) {
        CSkinPaint::DrawBitmapHorz3Alpha(dc, m_pictures[picture], rect, 0xFF00FF, 255, 4);
    }
}

void CMonthCalendarCtrl::DrawCellText(QPainter& dc, const QRect& rect, const QString& text,
                                      int align) {
    dc.drawText(rect, align | Qt::AlignTop, text);
}

// Both optional hooks draw nothing unless a derived calendar overrides them.
void CMonthCalendarCtrl::DrawDayMarks(QPainter&, int, const QRect&) {}

void CMonthCalendarCtrl::DrawSelectedExtras(QPainter&, int, const QRect&) {}

void CMonthCalendarCtrl::paintEvent(QPaintEvent*) {
    const int w = width();
    const int h = height();
    // Everything is drawn into an image first and copied in one step, so the layers do not
    // flicker. The white fill shows wherever the background picture does not cover.
    QImage buffer(w, h, QImage::Format_RGB32);
    buffer.fill(Qt::white);
    QPainter dc(&buffer);
    DrawPicture(dc, PIC_BACKGROUND, QRect(0, 0, w, h));

    dc.setPen(QPen(ToQColor(kGridColor), 1));
    for (int c = 0; c <= 6; ++c) {
        dc.drawLine(c * w / 7, 0, c * w / 7, h);
    }
    // A line at w would lie just outside the buffer, so the closing edge is drawn one pixel in;
    // the bottom line does the same.
    dc.drawLine(w - 1, 0, w - 1, h);
    const double rowHeight = (h - HEADER_HEIGHT) / 5.0;
    dc.drawLine(0, 0, w, 0);
    dc.drawLine(0, HEADER_HEIGHT, w, HEADER_HEIGHT);
    for (int j = 1; j <= 4; ++j) {
        const int y = HEADER_HEIGHT + static_cast<int>(j * rowHeight);
        dc.drawLine(0, y, w, y);
    }
    dc.drawLine(0, h - 1, w, h - 1);

    dc.setFont(m_weekFont);
    for (int c = 0; c < 7; ++c) {
        const QRect head(QPoint(c * w / 7 + 1, 1), QPoint((c + 1) * w / 7 - 2, 23));
        DrawPicture(dc, c == 0 || c == 6 ? PIC_WEEKEND_HEAD : PIC_WEEKDAY_HEAD, head);
        dc.setPen(ToQColor(kWeekdayColor));
        dc.drawText(head, Qt::AlignCenter | Qt::TextSingleLine, QString::fromUtf16(WeekdayName(c)));
    }

    // Kept for GetFirstWeekday, which therefore reflects the last paint; the layout functions work
    // it out anew.
    m_firstWeekday = FirstWeekdayOf(m_date);
    const COleDateTime now = COleDateTime::GetCurrentTime();
    // In any other month today is 0, which matches no day.
    const int today =
        now.GetYear() == m_date.GetYear() && now.GetMonth() == m_date.GetMonth() ? now.GetDay() : 0;
    const int days = DaysInMonth(m_date);
    for (int day = 1; day <= days; ++day) {
        const QRect cell = DayRect(day);
        const int left = cell.left();
        const int top = cell.top();
        const int right = cell.right() + 1;
        const int bottom = cell.bottom() + 1;
        // The cell pictures start one pixel inside the edges so that the grid lines drawn earlier
        // stay visible.
        DrawPicture(dc, PIC_DAY, QRect(QPoint(left + 1, top + 1), QPoint(right - 2, bottom - 2)));
        const QRect inner(QPoint(left + 1, top + 1), QPoint(right - 1, bottom - 1));
        if (day == m_selectedDay) {
            DrawPicture(dc, PIC_SELECTED, inner);
        }
        // The order of these steps decides what covers what: marks lie over the selection, today's
        // picture over the marks, and the texts and extras on top.
        DrawDayMarks(dc, day, inner);
        if (day == today) {
            DrawPicture(dc, day == m_selectedDay ? PIC_TODAY_SELECTED : PIC_TODAY, inner);
        }
        DrawDayTexts(dc, day, inner);
        if (day == m_selectedDay) {
            DrawSelectedExtras(dc, day, cell);
        }
    }
    // The painter must finish with the image before the image is drawn to the screen.
    dc.end();
    QPainter screen(this);
    screen.drawImage(0, 0, buffer);
}

void CMonthCalendarCtrl::mouseMoveEvent(QMouseEvent* event) {
    // After one handled move, further ones are dropped until the timer fires, which limits hover
    // work to about 20 times a second.
    if (m_hoverReady) {
        m_hoverReady = false;
        SetTimer(this, HOVER_TIMER, HOVER_PERIOD_MS);
        const QPoint point = event->position().toPoint();
        if (rect().contains(point)) {
            // This only schedules the repaint, so it already shows what OnHover changes next.
            update();
            OnHover(point.x(), point.y());
        }
    }
    QWidget::mouseMoveEvent(event);
}

void CMonthCalendarCtrl::OnTimer(UINT_PTR id) {
    if (id == HOVER_TIMER) {
        m_hoverReady = true;
        // The timer is stopped at once, so it acts as a single delay; the next handled move starts
        // it again.
        KillTimer(this, HOVER_TIMER);
    }
}

void CMonthCalendarCtrl::contextMenuEvent(QContextMenuEvent* event) {
    // Accepting the event keeps Qt from passing it on to the parent widget.
    event->accept();
}
