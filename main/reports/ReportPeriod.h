#pragma once

// The period controls of a report page: the read-only period edit with its drop button and
// the two date pickers. At start the period reads "本月", from the first of this month to
// today. The pop-up (created on first use, owned by the page) sets both pickers; a date a
// user changes is clamped by the page's rule, written back and the period reads "自定义".
// A change never reruns the report.

#include "CString.h"
#include "CTime.h"
#include "ReportFrame.h"

#include <QObject>

class CDatePeriodDlg;
class CSkinEdit;
class QDateTimeEdit;
class QWidget;

class CReportPeriod : public QObject {
    Q_OBJECT
public:
    // Not owned: the controls, children of the page.
    CReportPeriod(QWidget* page, const ReportDateRule& rule, CSkinEdit* periodEdit,
                  QDateTimeEdit* fromPicker, QDateTimeEdit* toPicker);
    ~CReportPeriod() override;

    // "本月": today (a "%Y-%m-%d" text) and the first day of its month.
    void InitThisMonth(const CString& today);
    // The pop-up under the period edit, in its period mode.
    void ShowPopup();
    // The pickers' dates into the two times, and the times as "%Y-%m-%d".
    void ReadPickers();
    CString FromText() const { return ReportTimeText(m_tmFrom); }
    CString ToText() const { return ReportTimeText(m_tmTo); }
    void HidePopup();
    // The period a ledger is given: the text into the period edit, both times into the
    // pickers (no "自定义", no clamping).
    void WritePeriod(const CString& text, CTime from, CTime to);

    CDatePeriodDlg* Popup() const { return m_pPopup; }
    const ReportDateRule& Rule() const { return m_rule; }

    CTime m_tmFrom;
    CTime m_tmTo;

private:
    void OnPickerChanged(bool fromChanged);

    QWidget* m_page;
    ReportDateRule m_rule;
    CSkinEdit* m_editPeriod;
    QDateTimeEdit* m_dtpFrom;
    QDateTimeEdit* m_dtpTo;
    CDatePeriodDlg* m_pPopup = nullptr; // child of the page
    bool m_bWriting = false;
};
