#pragma once

// The modal editor of one product category: a new one under a chosen parent, or the name
// and parent of an existing one. Every refusal is a balloon under the name edit; the
// dialog ends with IDOK only after the category was saved.

#include "BaseBLL.h"
#include "CString.h"
#include "WindowMessage.h"

#include <QDialog>

class CPPToolTip;
class CPageContext;
class CSkinBitmapButton;
class CSkinComboBox;
class CSkinEdit;
class CSkinLabel;

class CProdTypeEditDlg : public CMessageWindow<QDialog> {
    Q_OBJECT

public:
    // Not owned.
    explicit CProdTypeEditDlg(CPageContext& context, QWidget* parent = nullptr);
    ~CProdTypeEditDlg() override;

    // in: the category to change, empty for a new one; out after IDOK: the saved name.
    CString m_strTypeName;
    // in: the parent to propose (empty: "全部类别"); out: the saved name after IDOK,
    // empty after Cancel.
    CString m_strParentName;

    // Runs OnInitDialog, then the dialog; IDOK or IDCANCEL.
    int DoModal();
    BOOL OnInitDialog();
    void OnSelchangeParent();
    void OnOK();
    void OnCancel();
    void ShowHint(const CString& text);

    CSkinEdit* NameEdit() const { return m_editName; }
    CSkinComboBox* ParentList() const { return m_cmbParent; }
    CSkinBitmapButton* OkButton() const { return m_btnOK; }
    CSkinBitmapButton* CancelButton() const { return m_btnCancel; }
    CPPToolTip* Balloon() const { return m_tip; }
    int ParentID() const { return m_nParentID; }

    static constexpr int MaxNameLength = 30;
    static constexpr int Width = 324;
    static constexpr int Height = 160;

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    void FillParentList();
    void OnLayout(const QRect& client);

    CPageContext& m_context;
    CSkinLabel* m_lblParent;
    CSkinComboBox* m_cmbParent;
    CSkinLabel* m_lblName;
    CSkinBitmapButton* m_btnOK;
    CSkinBitmapButton* m_btnCancel;
    CSkinEdit* m_editName;
    CBaseBLL m_bll;
    CString m_strParentText; // the selected entry, cleaned, without its indentation
    int m_nParentID = 0;
    CPPToolTip* m_tip;
    bool m_bInitialised = false;
};
