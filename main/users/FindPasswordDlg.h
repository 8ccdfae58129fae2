#pragma once

// The password retrieval: the shop's safety e-mail address, typed again, gives every
// enabled user a new temporary password, mailed to that address through the web
// service's mail action. Nothing changes unless the mail service took the mail.

#include "CString.h"
#include "CppSQLite3.h"
#include "SysBLL.h"
#include "WindowMessage.h"

#include <QDialog>

class CPPToolTip;
class CSkinBitmapButton;
class CSkinBtn;
class CSkinEdit;
class CSkinImage;

class CFindPasswordDlg : public CMessageWindow<QDialog> {
    Q_OBJECT
public:
    // The account set is the caller's and open. Not owned.
    explicit CFindPasswordDlg(CppSQLite3DB& db, QWidget* parent = nullptr);
    ~CFindPasswordDlg() override;

    // Runs the dialog modally; always QDialog::Rejected, as the opener does not use it.
    int DoModal();
    // "找回密码" and Enter.
    void SendPasswordMail();
    // One mail request to the web service; true when its returnCode is "0".
    static bool PostMailRequest(const CString& to, const CString& subject, const CString& text,
                                const CString& cc);
    // The HTML mail around the password list.
    static CString BuildMailText(const CString& passwordList);
    // Timer 2 closes the dialog after a sent mail.
    void OnTimer(UINT_PTR id) override;

    CSkinEdit* EmailBox() const { return m_editEmail; }
    CSkinBitmapButton* FindButton() const { return m_btnFind; }
    CSkinBitmapButton* CancelButton() const { return m_btnCancel; }
    CPPToolTip* Balloon() const { return m_balloon; }
    bool IsCloseTimerRunning() const { return m_bCloseTimer; }

    static constexpr UINT_PTR CloseTimerId = 2;
    static constexpr UINT CloseTimerMs = 5000;
    static constexpr int Width = 400;
    static constexpr int Height = 190;

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnInitDialog();
    void ShowHint(const CString& text);

    CppSQLite3DB& m_db; // Not owned.
    CSysBLL m_sysBll;
    CSkinBtn* m_lblEmail;
    CSkinEdit* m_editEmail;
    CSkinBitmapButton* m_btnFind;
    CSkinBitmapButton* m_btnCancel;
    CPPToolTip* m_balloon;
    CSkinImage* m_imgInfo; // of the picture cache, not owned
    bool m_bCloseTimer = false;
};

// What the login's "找回密码" and the lock screen's "忘记解锁密码" run: the operation code
// "303" into the usage store, then the dialog, modally.
void RunFindPassword(CppSQLite3DB& db, CppSQLite3DB& dbWeb, QWidget* parent);
