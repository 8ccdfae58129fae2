/*
 * Shows a month calendar with memos that fills the window, and relays its day messages to the
 * parent as text. ShowMonth loads the month before showing it. OnMessage turns the SYSTEMTIME of a
 * view or add message into a string and sends it on, while an event filter on the calendar follows
 * the mouse just to choose the cursor.
 */
#include "ActiveNoteCalendarDlg.h"

#include "MemoCalendarCtrl.h"
#include "MessageIds.h"
#include "SystemTime.h"

#include <QMouseEvent>

CActiveNoteCalendarDlg::CActiveNoteCalendarDlg(QWidget* parent)
    : CMessageWindow<QWidget>(parent), m_calendar(new CMemoCalendarCtrl(this)) {
    // Without tracking Qt reports mouse moves only while a button is held, and the cursor would
    // not follow plain hovering.
    m_calendar->setMouseTracking(true);
    m_calendar->installEventFilter(this);
    resize(580, 360);
}

// The calendar is a child widget, still alive in this body; the QWidget destructor deletes it
// afterwards.
CActiveNoteCalendarDlg::~CActiveNoteCalendarDlg() {
    m_calendar->DetachFonts();
}

void CActiveNoteCalendarDlg::ShowMonth(const COleDateTime& month, const CStringArray& dayTexts) {
    m_calendar->SetMonthMemos(month, dayTexts);
    show();
}

// wParam carries the address of a SYSTEMTIME; a zero one goes to the base class instead of being
// read. The text sent on is a local, valid only during the SendMessage call.
LRESULT CActiveNoteCalendarDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if ((message == WM_MEMOCAL_VIEW || message == WM_MEMOCAL_ADD) && wParam != 0) {
        const SYSTEMTIME& day = *reinterpret_cast<const SYSTEMTIME*>(wParam);
        CString text;
        if (message == WM_MEMOCAL_VIEW) {
            text.Format(u"%04d-%02d-%02d", day.wYear, day.wMonth, day.wDay);
            SendMessage(parentWidget(), WM_MEMO_SHOWDAY, reinterpret_cast<WPARAM>(&text), 0);
            hide();
        } else {
            // Adding also passes the time, as in 2024-03-05 09:07, and leaves the calendar open,
            // whereas viewing sends 2024-03-05 and hides it.
            text.Format(u"%d-%02d-%02d %02d:%02d", day.wYear, day.wMonth, day.wDay, day.wHour,
                        day.wMinute);
            SendMessage(parentWidget(), WM_MEMO_ADD, reinterpret_cast<WPARAM>(&text), 0);
        }
        return 1;
    }
    return CMessageWindow<QWidget>::OnMessage(message, wParam, lParam);
}

void CActiveNoteCalendarDlg::UpdateCursor(const QPoint& point) {
    if (point.y() <= HeaderHeight) {
        m_calendar->setCursor(Qt::ArrowCursor);
        return;
    }
    const int day = m_calendar->HitTestDay(point.x(), point.y());
    if (day == 0) {
        m_calendar->setCursor(Qt::ArrowCursor);
        return;
    }
    if (m_calendar->HitTestMemoButton(m_calendar->DayRect(day), point.x(), point.y()) != 0) {
        // The hand appears only while the buttons are shown; over a hidden button's place the
        // arrow stays.
        m_calendar->setCursor(m_calendar->ButtonsShown() ? Qt::PointingHandCursor
                                                         : Qt::ArrowCursor);
    } else {
        m_calendar->unsetCursor();
    }
}

bool CActiveNoteCalendarDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_calendar && event->type() == QEvent::MouseMove) {
        UpdateCursor(static_cast<QMouseEvent*>(event)->position().toPoint());
    }
    // The move is only observed: the base class decides the result, so the filter does not swallow
    // it here.
    return CMessageWindow<QWidget>::eventFilter(watched, event);
}

void CActiveNoteCalendarDlg::resizeEvent(QResizeEvent* event) {
    CMessageWindow<QWidget>::resizeEvent(event);
    m_calendar->setGeometry(rect());
}
