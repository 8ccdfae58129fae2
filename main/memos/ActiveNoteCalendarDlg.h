#pragma once

// The calendar view of the memo page: a month calendar with lunar dates and a text per day.
// A day's view button asks the page (its parent) for that day's list, its add button for a
// new memo at that day.

#include "COleDateTime.h"
#include "CStringArray.h"
#include "WindowMessage.h"

#include <QWidget>

class CMemoCalendarCtrl;

class CActiveNoteCalendarDlg : public CMessageWindow<QWidget> {
    Q_OBJECT
public:
    explicit CActiveNoteCalendarDlg(QWidget* parent = nullptr);
    ~CActiveNoteCalendarDlg() override;

    // Text i is the text of day i + 1.
    void ShowMonth(const COleDateTime& month, const CStringArray& dayTexts);

    CMemoCalendarCtrl* Calendar() const { return m_calendar; }

    static constexpr int CalendarId = 2019;
    static constexpr int HeaderHeight = 25;

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateCursor(const QPoint& point);

    CMemoCalendarCtrl* m_calendar;
};
