#pragma once

// The lock screen: covers the main window's page area until the logged-in user types
// his password. Created on the first lock and kept for the rest of the run.

#include "CString.h"
#include "WindowMessage.h"

#include <QWidget>

#include <functional>

class CAWMainDlg;
class CPPToolTip;
class CSkinBitmapButton;
class CSkinBtn;
class CSkinEdit;
class CSkinImage;

class CLockScreenDlg : public CMessageWindow<QWidget> {
    Q_OBJECT
public:
    CLockScreenDlg(CAWMainDlg& mainDlg, QWidget* parent);
    ~CLockScreenDlg() override;

    BOOL OnInitDialog();
    void ShowLocked();
    void ShowPasswordEntry();
    void ShowLockedTip();
    void TryUnlock();
    void OnForgotPassword();
    void LayoutControls();

    // Runs the password retrieval; none shows nothing more.
    std::function<void()> m_onFindPassword;

    CSkinBtn* TitleLabel() const { return m_btnTitle; }
    CSkinBtn* HintLabel() const { return m_btnHint; }
    CSkinBitmapButton* UnlockButton() const { return m_btnUnlock; }
    CSkinEdit* PasswordBox() const { return m_editPassword; }
    CSkinBitmapButton* OkButton() const { return m_btnOK; }
    CSkinBitmapButton* CancelButton() const { return m_btnCancel; }
    CPPToolTip* Balloon() const { return m_toolTip; }

    static constexpr int kAutoHideMs = 1500;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Esc and Enter as the lock screen wants them; true when the key was used up.
    bool HandleKey(QObject* target, int key);
    void SetTitle(const CString& text);

    CAWMainDlg& m_mainDlg;
    CSkinImage* m_pBkImage; // the image cache's
    CPPToolTip* m_toolTip;
    CSkinBtn* m_btnIcon;
    CSkinBtn* m_btnTitle;
    CSkinBtn* m_btnHint;
    CSkinBitmapButton* m_btnUnlock;
    CSkinEdit* m_editPassword;
    CSkinBitmapButton* m_btnOK;
    CSkinBitmapButton* m_btnCancel;
    CSkinBtn* m_btnForgot;
};
