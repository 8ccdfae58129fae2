#pragma once

// The date picker that drops down under a date field: a skinned frameless pop-up with a
// lunar month calendar, previous- and next-month buttons around the month title, and a
// today button. Choosing a day, today or an empty cell writes "%d年%02d月%02d日" into
// the field and hides the pop-up; nothing else closes it.

#include "COleDateTime.h"
#include "WindowMessage.h"

#include <QDialog>
#include <QImage>
#include <QPointer>

class CLunarCalendarCtrl;
class CSkinBitmapButton;
class CSkinBtn;
class CSkinLabel;
class QLineEdit;

class CCalendarPopupDlg : public CMessageWindow<QDialog> {
    Q_OBJECT

public:
    enum Direction { MONTH_BACK = 0, MONTH_TODAY = 1, MONTH_FORWARD = 2 };
    // Control ids of the dialog template.
    enum {
        IDC_CALENDAR = 2019,
        IDC_PREV_MONTH = 1192,
        IDC_NEXT_MONTH = 1732,
        IDC_TITLE = 2282,
        IDC_TODAY = 2293
    };

    explicit CCalendarPopupDlg(QWidget* parent = nullptr);
    ~CCalendarPopupDlg() override;

    // Right-aligned under the anchor (a widget with a "text" property, such as a line
    // edit), showing today's month.
    void ShowBelow(QWidget* anchor);
    // Steps by calendar month: from 31 January forward shows February.
    void ChangeMonth(int direction);
    // The text written into the anchor for a date.
    static CString DateText(int year, int month, int day);
    // A date moved by whole calendar months, the day kept where the month has it.
    static COleDateTime AddMonths(const COleDateTime& date, int months);

    const COleDateTime& GetDate() const { return m_date; }
    CLunarCalendarCtrl* Calendar() const { return m_calendar; }
    CSkinBitmapButton* TitleButton() const { return m_title; }
    CSkinBtn* TodayButton() const { return m_today; }
    CSkinBtn* PrevButton() const { return m_prev; }
    CSkinBtn* NextButton() const { return m_next; }

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void LayoutControls();
    void Choose(int year, int month, int day);
    void ChooseToday();

    CString m_appPath;
    QPointer<QWidget> m_anchor;
    COleDateTime m_date;
    CLunarCalendarCtrl* m_calendar = nullptr;
    CSkinBtn* m_prev = nullptr;
    CSkinBtn* m_next = nullptr;
    CSkinBitmapButton* m_title = nullptr;
    CSkinBtn* m_today = nullptr;
    QLineEdit* m_yearEdit = nullptr;
    QLineEdit* m_monthEdit = nullptr;
    CSkinLabel* m_yearLabel = nullptr;
    CSkinLabel* m_monthLabel = nullptr;
    const QImage* m_frame[8] = {}; // The image cache's.
};
