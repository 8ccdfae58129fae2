#pragma once

// The page "修改用户密码" of the settings centre: the logged-in user changes his own
// password after typing the old one. The centre's 保存 runs ChangePassword.

#include "CString.h"
#include "SysBLL.h"
#include "WindowMessage.h"

#include <QWidget>

class CPPToolTip;
class CPageContext;
class CSkinBitmapButton;
class CSkinEdit;
class CSkinLabel;

class CChangePasswordDlg : public CMessageWindow<QWidget> {
    Q_OBJECT
public:
    // Not owned.
    explicit CChangePasswordDlg(CPageContext& context, QWidget* parent = nullptr);
    ~CChangePasswordDlg() override;

    CString m_strUserName;    // the logged-in user, whose password is changed
    CString m_strNewPassword; // out: the new password after a successful change

    // Takes the logged-in user's name again (the centre calls it before showing the page).
    void OnInitDialog();
    // True after a stored change; a refusal or failure is shown and gives false.
    bool ChangePassword();

    CSkinEdit* UserBox() const { return m_editUser; }
    CSkinEdit* OldPasswordBox() const { return m_editOld; }
    CSkinEdit* NewPasswordBox() const { return m_editNew; }
    CSkinEdit* ConfirmBox() const { return m_editConfirm; }
    CSkinBitmapButton* OkButton() const { return m_btnOK; }
    CPPToolTip* Balloon() const { return m_balloon; }

    static constexpr int MaxPasswordLength = 20;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ShowHint(CSkinEdit* box, const CString& text);

    CPageContext& m_context;
    CSysBLL m_sysBll;
    CSkinLabel* m_lblUser;
    CSkinEdit* m_editUser;
    CSkinLabel* m_lblOld;
    CSkinEdit* m_editOld;
    CSkinLabel* m_lblNew;
    CSkinLabel* m_lblRule;
    CSkinEdit* m_editNew;
    CSkinLabel* m_lblConfirm;
    CSkinEdit* m_editConfirm;
    CSkinBitmapButton* m_btnOK;
    CPPToolTip* m_balloon;
};
