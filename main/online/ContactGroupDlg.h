#pragma once

// "通讯录-新增联系人组": the name of a contact group, to add groups one after another or to
// rename one. The groups are written through CCustomerBLL.

#include "CString.h"
#include "CustomerBLL.h"

#include <QDialog>

#include <functional>

class CPPToolTip;
class CPageContext;
class CSkinBitmapButton;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;

class CContactGroupDlg : public QDialog {
    Q_OBJECT
public:
    // Not owned.
    CContactGroupDlg(CPageContext& context, QWidget* parent);
    ~CContactGroupDlg() override;

    // Set before the dialog runs: empty to add groups, the current name to rename it.
    CString m_strGroupName;
    // What the opener reloads after each added group (its group tree).
    std::function<void()> m_reloadOwner;

    int DoModal();
    // "保存(&S)" and Enter in the edit.
    void OnBtnSave();

    CSkinEdit* NameBox() const { return m_editName; }
    CSkinBitmapButton* SaveButton() const { return m_btnSave; }
    CSkinBitmapButton* CancelButton() const { return m_btnCancel; }
    CSkinBtn* CloseButton() const { return m_btnClose; }
    CPPToolTip* Balloon() const { return m_balloon; }

    static constexpr int Width = 330;
    static constexpr int Height = 150;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnInitDialog();
    void ShowHint(const CString& text);

    CPageContext& m_context;
    CCustomerBLL m_customerBll;
    CString m_strOldName;
    CSkinLabel* m_lblName;
    CSkinEdit* m_editName;
    CSkinBitmapButton* m_btnSave;
    CSkinBitmapButton* m_btnCancel;
    CSkinBtn* m_btnClose;
    CPPToolTip* m_balloon;
};
