#pragma once

// The modal rename of a user: the user is chosen from the enabled users, his password
// proves the right to rename him, and the new name is cleaned, checked and stored. The
// dialog stays open after a rename so that more users can be renamed.

#include "CString.h"
#include "LocalUsers.h"
#include "SysBLL.h"
#include "WindowMessage.h"

#include <QDialog>

#include <vector>

class CPPToolTip;
class CPageContext;
class CSkinBitmapButton;
class CSkinComboBox;
class CSkinEdit;
class CSkinLabel;

class CChangeUserNameDlg : public CMessageWindow<QDialog> {
    Q_OBJECT
public:
    // Not owned.
    explicit CChangeUserNameDlg(CPageContext& context, QWidget* parent = nullptr);
    ~CChangeUserNameDlg() override;

    CString m_strUserName; // in: the user to preselect; out: the new name after a rename
    CString m_strOldName;  // out: the old name after a rename

    // Fills the list and preselects m_strUserName; the opener calls it before exec().
    void OnInitDialog();
    void RenameUser();

    CSkinComboBox* UserList() const { return m_cmbUser; }
    CSkinEdit* NewNameBox() const { return m_editNewName; }
    CSkinEdit* PasswordBox() const { return m_editPassword; }
    CSkinBitmapButton* RenameButton() const { return m_btnRename; }
    CSkinBitmapButton* CloseButton() const { return m_btnClose; }
    CPPToolTip* Balloon() const { return m_balloon; }

    static constexpr int MaxNameLength = 15;
    static constexpr int Width = 300;
    static constexpr int Height = 240;

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowHint(QWidget* box, const CString& text);

    CPageContext& m_context;
    CSysBLL m_sysBll;
    std::vector<LocalUser> m_users; // the entries of the list, in its order
    CSkinLabel* m_lblUser;
    CSkinComboBox* m_cmbUser;
    CSkinLabel* m_lblNewName;
    CSkinEdit* m_editNewName;
    CSkinLabel* m_lblPassword;
    CSkinEdit* m_editPassword;
    CSkinBitmapButton* m_btnRename;
    CSkinBitmapButton* m_btnClose;
    CPPToolTip* m_balloon;
    bool m_bInitialised = false;
};
