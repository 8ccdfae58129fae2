/*
 * Keeps a period text, two date pickers and the times m_tmFrom and m_tmTo in step. InitThisMonth
 * and WritePeriod write given dates outwards; a picker change runs the other way: read in, clamped
 * by the rule, written back. Setting a picker can emit dateChanged, so each own write is wrapped
 * in m_bWriting, which makes OnPickerChanged return at once.
 */
#include "ReportPeriod.h"

#include "DatePeriodDlg.h"
#include "PopupHost.h"
#include "SkinEdit.h"

#include <QDateTimeEdit>

CReportPeriod::CReportPeriod(QWidget* page, const ReportDateRule& rule, CSkinEdit* periodEdit,
                             QDateTimeEdit* fromPicker, QDateTimeEdit* toPicker)
    : QObject(page), m_page(page), m_rule(rule), m_editPeriod(periodEdit), m_dtpFrom(fromPicker),
      m_dtpTo(toPicker) {
    // The pickers accept any date, so that the page's own bounds decide.
    for (QDateTimeEdit* picker : {m_dtpFrom, m_dtpTo}) {
        picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        picker->setCalendarPopup(true);
        picker->setDateRange(QDate(1900, 1, 1), QDate(2999, 12, 31));
    }
    connect(m_dtpFrom, &QDateTimeEdit::dateChanged, this, [this] { OnPickerChanged(true); });
    connect(m_dtpTo, &QDateTimeEdit::dateChanged, this, [this] { OnPickerChanged(false); });
}

CReportPeriod::~CReportPeriod() = default;

void CReportPeriod::InitThisMonth(const CString& today) {
    m_bWriting = true;
    m_editPeriod->setText(QStringLiteral("本月"));
    m_tmTo = ReportTimeFromText(today);
    // Left(8) keeps the "yyyy-mm-" of today's text, so adding "01" gives the first of the same
    // month; a text in another form would break this.
    m_tmFrom = ReportTimeFromText(today.Left(8) + u"01");
    SetPickerTime(m_dtpFrom, m_tmFrom);
    SetPickerTime(m_dtpTo, m_tmTo);
    m_bWriting = false;
}

void CReportPeriod::ShowPopup() {
    if (m_pPopup == nullptr) {
        m_pPopup = new CDatePeriodDlg(m_page);
    }
    m_pPopup->ShowBelow(m_editPeriod, m_dtpFrom, m_dtpTo, CPopupHost::MainWindow(),
                        CDatePeriodDlg::TypePeriod);
}

void CReportPeriod::HidePopup() {
    if (m_pPopup != nullptr) {
        m_pPopup->hide();
    }
}

void CReportPeriod::WritePeriod(const CString& text, CTime from, CTime to) {
    m_bWriting = true;
    m_editPeriod->setText(QString::fromStdU16String(text.str()));
    m_tmFrom = from;
    m_tmTo = to;
    SetPickerTime(m_dtpFrom, m_tmFrom);
    SetPickerTime(m_dtpTo, m_tmTo);
    m_bWriting = false;
}

// While the pop-up is visible OnPickerChanged leaves the two times as they were, so call this
// before using FromText or ToText.
void CReportPeriod::ReadPickers() {
    m_tmFrom = PickerTime(m_dtpFrom);
    m_tmTo = PickerTime(m_dtpTo);
}

void CReportPeriod::OnPickerChanged(bool fromChanged) {
    // Our own writes, and a choice of the pop-up setting both pickers, are no user change.
    if (m_bWriting || (m_pPopup != nullptr && m_pPopup->isVisible())) {
        return;
    }
    ReadPickers();
    ClampReportPeriod(m_rule, fromChanged, m_tmFrom, m_tmTo);
    // The clamped dates may differ from those picked; unguarded, writing them back would enter
    // this method again.
    m_bWriting = true;
    SetPickerTime(m_dtpFrom, m_tmFrom);
    SetPickerTime(m_dtpTo, m_tmTo);
    m_editPeriod->setText(QStringLiteral("自定义"));
    m_bWriting = false;
}
