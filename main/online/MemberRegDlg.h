#pragma once

// "会员注册与登录": a new member registers a portal account, an existing member logs in
// with one; either way the account is bound to the logged-in user (table OnlineUser) and
// handed back to the opener. The dialog always ends through OnCancel: the opener reads
// m_bBound, not the modal result.

#include "CString.h"
#include "ColorRef.h"
#include "SysBLL.h"
#include "WinTypes.h"

#include <QDialog>

class CGrapRadioBox;
class CPPToolTip;
class CPageContext;
class CSkinBitmapButton;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;

class CMemberRegDlg : public QDialog {
    Q_OBJECT
public:
    // Not owned.
    explicit CMemberRegDlg(CPageContext& context, QWidget* parent = nullptr);
    ~CMemberRegDlg() override;

    // Builds the views; the opener sets m_nShowMode first. Runs from DoModal.
    void OnInitDialog();
    int DoModal();

    void OnSubmit();
    void OnNewMember();
    void OnOldMember();
    void OnKillFocusAccount();
    void OnKillFocusPassword();
    void OnKillFocusConfirm();
    void OnKillFocusEmail();
    void OnChangeAccount();
    void OnChangePassword();
    void OnChangeConfirm();
    void OnChangeEmail();
    BOOL IsAllValid() const;

    CSkinEdit* AccountBox() const { return m_editAccount; }
    CSkinEdit* PasswordBox() const { return m_editPassword; }
    CSkinEdit* ConfirmBox() const { return m_editConfirm; }
    CSkinEdit* EmailBox() const { return m_editEmail; }
    CSkinEdit* LoginAccountBox() const { return m_editLoginAccount; }
    CSkinEdit* LoginPasswordBox() const { return m_editLoginPassword; }
    CSkinLabel* AccountHint() const { return m_lblAccountHint; }
    CSkinLabel* PasswordHint() const { return m_lblPasswordHint; }
    CSkinLabel* ConfirmHint() const { return m_lblConfirmHint; }
    CSkinLabel* EmailHint() const { return m_lblEmailHint; }
    CGrapRadioBox* OldMemberRadio() const { return m_radioOld; }
    CGrapRadioBox* NewMemberRadio() const { return m_radioNew; }
    CSkinBtn* Header() const { return m_btnHeader; }
    CSkinBitmapButton* SubmitButton() const { return m_btnSubmit; }
    CSkinBitmapButton* CancelButton() const { return m_btnCancel; }
    CPPToolTip* Balloon() const { return m_balloon; }

    int m_bBound = 0;
    CString m_strAccount;
    CString m_strPassword;
    int m_nShowMode = 1; // 1 registration, 0 login
    int m_bAccountOK = 0;
    int m_bPasswordOK = 0;
    int m_bEmailOK = 0;
    int m_bEnterSubmit = 0;

    static constexpr int Width = 480;
    static constexpr int Height = 320;
    // Hint colours (0x00BBGGRR).
    static constexpr COLORREF HintDefault = 0x000000;
    static constexpr COLORREF HintComplaint = 0x0000FF;
    static constexpr COLORREF HintAccountOK = 0x0AFF0A;
    static constexpr COLORREF HintOK = 0x00FF00;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateControls();
    void CreateTooltip();
    void LayoutButtons();
    void ShowView(bool registration);
    void SetHint(CSkinLabel* hint, const CString& text, COLORREF colour);
    void ShowTip(QWidget* box, const CString& text);
    static void FocusAndSelect(CSkinEdit* box);
    // Enter in the boxes of the registration: the checks still missing, then the submit.
    bool OnEnterKey(QObject* target);
    void SubmitRegistration();
    void SubmitLogin();
    void ComplainFirstInvalid();
    void OnBound(const CString& account, const CString& password);
    static CString ParseStatus(const CString& reply);
    static CString ParseAttr(const CString& reply, const CString& name);

    CPageContext& m_context;
    CSysBLL m_sysBll;
    CSkinBtn* m_btnHeader;
    CSkinBtn* m_btnQuestion;
    CGrapRadioBox* m_radioOld;
    CGrapRadioBox* m_radioNew;
    CSkinLabel* m_lblAccount;
    CSkinLabel* m_lblPassword;
    CSkinLabel* m_lblConfirm;
    CSkinLabel* m_lblEmail;
    CSkinLabel* m_lblMarks[4];
    CSkinEdit* m_editAccount;
    CSkinEdit* m_editPassword;
    CSkinEdit* m_editConfirm;
    CSkinEdit* m_editEmail;
    CSkinLabel* m_lblAccountHint;
    CSkinLabel* m_lblPasswordHint;
    CSkinLabel* m_lblConfirmHint;
    CSkinLabel* m_lblEmailHint;
    CSkinLabel* m_lblLoginAccount;
    CSkinLabel* m_lblLoginPassword;
    CSkinEdit* m_editLoginAccount;
    CSkinEdit* m_editLoginPassword;
    CSkinBitmapButton* m_btnSubmit;
    CSkinBitmapButton* m_btnCancel;
    CPPToolTip* m_balloon;
    bool m_bInitialised = false;
};
