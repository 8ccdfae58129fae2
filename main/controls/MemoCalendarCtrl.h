#pragma once

// The month calendar of the memo page: one memo text per day, marks on days that have
// one, the full text as a tooltip, and in the selected day's cell small buttons to view
// (WM_MEMOCAL_VIEW) or add (WM_MEMOCAL_ADD) memos; a double click sends
// WM_MEMOCAL_DBLCLICK. Each message carries the Gregorian and lunar records.

#include "CStringArray.h"
#include "MonthCalendarCtrl.h"

class CMemoCalendarCtrl : public CMonthCalendarCtrl {
    Q_OBJECT

public:
    enum ButtonMode { BUTTONS_VIEW_ADD = 1, BUTTONS_ADD = 2 };

    explicit CMemoCalendarCtrl(QWidget* parent = nullptr);
    ~CMemoCalendarCtrl() override;

    // With texts: text i becomes the text of day i + 1; then SetDate.
    void SetMonthMemos(const COleDateTime& date, const CStringArray& texts);
    // Kept for the memo view's call before it closes; Qt fonts are values.
    void DetachFonts() {}
    // 0 outside the button area of the cell, 1 view, 2 add (mode 1), 3 (other modes).
    int HitTestMemoButton(const QRect& cell, int x, int y) const;

    const CString& DayText(int day) const { return m_dayTexts[day - 1]; }
    int GetButtonMode() const { return m_buttonMode; }
    bool ButtonsShown() const { return m_buttonsShown; }
    const CString& TipText() const { return m_tipText; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void OnHover(int x, int y) override;
    const char16_t* WeekdayName(int column) const override;
    void DrawDayMarks(QPainter& dc, int day, const QRect& cell) override;
    void DrawDayTexts(QPainter& dc, int day, const QRect& inner) override;
    void DrawSelectedExtras(QPainter& dc, int day, const QRect& cell) override;

private:
    void SetTip(const CString& text);
    void SendRecords(UINT message);

    CString m_dayTexts[31];
    QFont m_memoFont;
    int m_buttonMode = BUTTONS_ADD;
    bool m_buttonsShown = false;
    bool m_overDay = false;
    CString m_tipText;
};
