#pragma once

// The common part of the two month calendars: one Gregorian month as 7 columns by 5
// rows under a row of weekday names, with the lunar day beside every day number, skin
// pictures for the cells, the selected day and today, and the date records a click
// hands to the parent by pointer. Weeks start on Sunday; grid rows are 1 to 5.

#include "COleDateTime.h"
#include "LunarCalendar.h"
#include "SystemTime.h"
#include "WindowMessage.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <QWidget>

class QPainter;

class CMonthCalendarCtrl : public CMessageWindow<QWidget> {
    Q_OBJECT

public:
    // The cell pictures, in this order below the program folder.
    enum Picture {
        PIC_BACKGROUND,
        PIC_WEEKEND_HEAD,
        PIC_WEEKDAY_HEAD,
        PIC_DAY,
        PIC_SELECTED,
        PIC_TODAY,
        PIC_TODAY_SELECTED,
        PIC_DATE_BUTTON,
        PIC_HAVE_NOTE,
        PIC_HAVE_NOTE_SELECTED,
        PIC_COUNT
    };

    static constexpr int HEADER_HEIGHT = 25;
    static constexpr UINT_PTR HOVER_TIMER = 200;
    static constexpr UINT HOVER_PERIOD_MS = 50;

    explicit CMonthCalendarCtrl(QWidget* parent = nullptr);
    ~CMonthCalendarCtrl() override;

    // The month of the date is shown; repaints.
    void SetDate(const COleDateTime& date);
    const COleDateTime& GetDate() const { return m_date; }
    int GetSelectedDay() const { return m_selectedDay; }
    void SetSelectedDay(int day);
    int GetFirstWeekday() const { return m_firstWeekday; }

    // Day of the shown month under a client point, or 0.
    int HitTestDay(int x, int y) const;
    // The cell of column 0..6 and grid row 1..5 (edges as the grid lines run).
    QRect CellRect(int column, int row) const;
    // The cell a day of the shown month sits in; a day past row 5 wraps into row 1.
    QRect DayRect(int day) const;
    int ColumnAt(int x) const;
    // 0 for the header, else 1 to 5.
    int RowAt(int y) const;

    // 28 or 29 for February, 30 for April, June, September and November, else 31.
    static int DaysInMonth(const COleDateTime& date);
    // Weekday of the 1st of the date's month, 0 = Sunday.
    static int FirstWeekdayOf(const COleDateTime& date);

    const SYSTEMTIME& LastSolarRecord() const { return m_solarRecord; }
    const SYSTEMTIME& LastLunarRecord() const { return m_lunarRecord; }
    bool HasPicture(Picture picture) const { return !m_pictures[picture].isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void OnTimer(UINT_PTR id) override;

    // Handles a throttled move inside the client area, after the repaint.
    virtual void OnHover(int x, int y) = 0;
    virtual const char16_t* WeekdayName(int column) const = 0;
    // Pictures of a day drawn over the day-cell picture before today's.
    virtual void DrawDayMarks(QPainter& dc, int day, const QRect& cell);
    // The texts of a cell; inner = (left + 1, top + 1, right, bottom).
    virtual void DrawDayTexts(QPainter& dc, int day, const QRect& inner) = 0;
    // After the texts of the selected day.
    virtual void DrawSelectedExtras(QPainter& dc, int day, const QRect& cell);

    // The lunar text of a day of the shown month, empty outside the lunar table.
    CString LunarText(int day) const;
    // Fills the records with the shown month and the day; the lunar record stays as it
    // was when the day has no lunar date.
    void FillRecords(int day);
    void DrawPicture(QPainter& dc, Picture picture, const QRect& rect) const;
    // Text without DT_SINGLELINE: DT_VCENTER leaves it at the top of its rectangle.
    static void DrawCellText(QPainter& dc, const QRect& rect, const QString& text, int align);

    COleDateTime m_date;
    int m_selectedDay = 0;
    int m_firstWeekday = 0;
    bool m_hoverReady = true;
    QFont m_weekFont;
    QFont m_dayFont;
    QFont m_lunarFont;
    SYSTEMTIME m_solarRecord;
    SYSTEMTIME m_lunarRecord;

private:
    QImage m_pictures[PIC_COUNT];
};
