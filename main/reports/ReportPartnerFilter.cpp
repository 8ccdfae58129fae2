/*
 * Turns a partner edit and its drop button into a filter for a report page. Typing or dropping
 * opens a shared picker that works on the edit, and the page later reads the outcome through
 * FilterText, where empty text means all partners.
 */
#include "ReportPartnerFilter.h"

#include "ListPickerDlg.h"
#include "PopupHost.h"
#include "QtText.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SysBLL.h"

CReportPartnerFilter::CReportPartnerFilter(QWidget* page, CSkinEdit* edit, CSkinBtn* dropButton,
                                           int kind, const CString& hint)
    : QObject(page), m_page(page), m_edit(edit), m_nKind(kind), m_strHint(hint) {
    m_edit->SetHintText(m_strHint);
    m_edit->SetMaxLength(100);
    connect(dropButton, &CSkinBtn::clicked, this, [this] { OnDrop(); });
    // Only what the user types filters: the picker's own writing of a name does not.
    connect(m_edit, &CSkinEdit::textEdited, this, [this] { OnEdited(); });
}

CReportPartnerFilter::~CReportPartnerFilter() = default;

void CReportPartnerFilter::ShowPicker(const CString& filter) {
    // The picker is created on first use and then reused.
    if (m_pPicker == nullptr) {
        m_pPicker = new CListPickerDlg(m_page, 0);
    }
    m_pPicker->ShowPartners(filter, m_nKind, m_edit, CPopupHost::MainWindow(), FALSE, FALSE, FALSE);
}

void CReportPartnerFilter::OnDrop() {
    // The drop button passes an empty filter, so text already in the edit does not narrow the
    // list.
    ShowPicker(CString());
    m_edit->setFocus();
}

void CReportPartnerFilter::OnEdited() {
    CString text = m_edit->GetWindowText();
    if (text == m_strHint) {
        return;
    }
    CSysBLL::GetSafeString(text);
    ShowPicker(text);
}

CString CReportPartnerFilter::FilterText() const {
    CString text = m_edit->GetWindowText();
    CSysBLL::GetSafeString(text);
    // Each of these words means no filter whatever the partner kind, even when the hint is a
    // different one.
    for (const char16_t* all : {u"全部供应商", u"全部客户", u"全部往来单位", u"全部"}) {
        if (text == all) {
            return CString();
        }
    }
    if (!m_strHint.IsEmpty() && text == m_strHint) {
        return CString();
    }
    return text;
}

void CReportPartnerFilter::HidePicker() {
    // No picker exists until the first drop or typed text.
    if (m_pPicker != nullptr) {
        m_pPicker->hide();
    }
}
