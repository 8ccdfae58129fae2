#pragma once

// The partner filter of a report page: an edit with a grey hint ("全部客户" and the like)
// and a drop button that open the partner list picker (created on first use, owned by the
// page). Typing filters the picker; the picker itself takes Up, Down, Enter and the wheel
// from the edit and hides when the edit loses the focus.

#include "CString.h"

#include <QObject>

class CListPickerDlg;
class CSkinBtn;
class CSkinEdit;
class QWidget;

class CReportPartnerFilter : public QObject {
    Q_OBJECT
public:
    // kind 1 customers, 2 suppliers, 0 all partners. Not owned: the controls.
    CReportPartnerFilter(QWidget* page, CSkinEdit* edit, CSkinBtn* dropButton, int kind,
                         const CString& hint);
    ~CReportPartnerFilter() override;

    // The picker with an empty filter; the focus goes back to the edit.
    void OnDrop();
    // The picker filtered by the edit's text, as typing shows it.
    void ShowForTypedText() { OnEdited(); }
    // The edit's text as a filter: cleaned, and empty for the hint and the "全部" texts.
    CString FilterText() const;
    void HidePicker();

    CListPickerDlg* Picker() const { return m_pPicker; }
    const CString& Hint() const { return m_strHint; }

private:
    void ShowPicker(const CString& filter);
    void OnEdited();

    QWidget* m_page;
    CSkinEdit* m_edit;
    int m_nKind;
    CString m_strHint;
    CListPickerDlg* m_pPicker = nullptr; // child of the page
};
