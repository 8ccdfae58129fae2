#pragma once

// "通讯录－新增联系人" / "通讯录－修改联系人": a contact's group, name and mobile number.
// Adding is a loop (each saved contact empties name and number and has the address book
// reload); a change saves once and closes. Contacts in "客户" or "供应商" are customers
// or suppliers.

#include "CString.h"
#include "CustomerBLL.h"
#include "SkinPopupDlg.h"

#include <functional>

class CNameListPopupDlg;
class CPPToolTip;
class CPageContext;
class CSkinBitmapButton;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;

class CContactEditDlg : public CSkinPopupDlg {
    Q_OBJECT
public:
    // Not owned.
    CContactEditDlg(CPageContext& context, QWidget* parent);
    ~CContactEditDlg() override;

    // Set by the opener: the initial texts, and a CompanyID to change (0 or less adds).
    CString m_strGroup;
    CString m_strName;
    CString m_strMobile;
    int m_nContactID = 0;
    // Read afterwards: 1 after a saved change that altered a text.
    int m_nChanged = 0;
    // The address book's reload after each added contact.
    std::function<void()> m_reloadOwner;

    BOOL OnInitDialog() override;
    int DoModal();
    // "保存(&S)".
    void OnSave();
    // The drop button, or the focus entering the group field.
    void ShowGroupList();

    CSkinEdit* GroupBox() const { return m_editGroup; }
    CSkinEdit* NameBox() const { return m_editName; }
    CSkinEdit* MobileBox() const { return m_editMobile; }
    CSkinBtn* DropButton() const { return m_btnDrop; }
    CSkinBitmapButton* SaveButton() const { return m_btnSave; }
    CSkinBitmapButton* CancelButton() const { return m_btnCancel; }
    CSkinBtn* CloseButton() const { return m_btnClose; }
    CPPToolTip* Balloon() const { return m_balloon; }
    CNameListPopupDlg* GroupList() const { return m_popup; }
    int ListMode() const { return m_nListMode; }

    static constexpr int Width = 320;
    static constexpr int Height = 200;

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void ShowHint(CSkinEdit* box, const CString& text, bool select = false);
    bool SaveNew(const CString& group, const CString& name, const CString& mobile);
    bool SaveChange(const CString& group, const CString& name, const CString& mobile);
    bool PopupVisible() const;
    void CloseDialog();

    CPageContext& m_context;
    CCustomerBLL m_customerBll;
    int m_nListMode = 1;
    bool m_bInitialised = false;
    CSkinLabel* m_lblGroup;
    CSkinLabel* m_lblName;
    CSkinLabel* m_lblMobile;
    CSkinEdit* m_editGroup;
    CSkinBtn* m_btnDrop;
    CSkinEdit* m_editName;
    CSkinEdit* m_editMobile;
    CSkinBitmapButton* m_btnSave;
    CSkinBitmapButton* m_btnCancel;
    CSkinBtn* m_btnClose;
    CPPToolTip* m_balloon;
    CNameListPopupDlg* m_popup = nullptr; // child window, made on first use
};
