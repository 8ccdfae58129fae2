#pragma once

// The login dialog, the first window of every run: the enabled users of the account set,
// the last user preselected, the password checked through the user store, and the user's
// name, ID and administrator flag handed back. Esc, the close button and the tray's exit
// entry cancel the login; the caller then closes the databases and ends normally.

#include "CString.h"
#include "CppSQLite3.h"
#include "SysBLL.h"
#include "WindowMessage.h"

#include <QDialog>
#include <QFont>
#include <QPoint>

#include <functional>
#include <vector>

class CGrapChexBox;
class CPPToolTip;
class CSkinBitmapButton;
class CSkinBtn;
class CSkinImage;
class CSkinLabel;
class QComboBox;
class QLineEdit;
class QMenu;
class QSystemTrayIcon;

// The legacy initial password that the hint label asks to change.
constexpr const char16_t* LOGIN_INITIAL_PASSWORD = u"357291";
// SysSetting keys: the ID of the last user, and the sealed credential of the one user
// whose password is remembered.
constexpr const char16_t* LOGIN_LASTUSER_KEY = u"LASTUSER";
constexpr const char16_t* LOGIN_SECRET_KEY = u"LOGINSECRET";

class CUserLoginDlg : public CMessageWindow<QDialog> {
    Q_OBJECT
public:
    // Both connections are the caller's and open.
    CUserLoginDlg(CppSQLite3DB& db, CppSQLite3DB& dbWeb, QWidget* parent = nullptr);
    ~CUserLoginDlg() override;

    CString m_strUserName; // out: who logged in
    CString m_strUserID;   // out: that user's User.ID as "%d"
    bool m_bIsAdmin = false;

    // Runs instead of the password retrieval when the link is clicked; none runs the
    // retrieval (RunFindPassword).
    std::function<void()> m_onFindPassword;

    // Runs the dialog modally in a loop of its own (hiding it into the tray does not end
    // it); QDialog::Accepted after a login, else Rejected.
    int DoModal();

    void OnButtonLogin();
    void OnSelchangeUser();
    void MinimizeToTray();
    void ExitFromLogin();

    QComboBox* UserList() const { return m_cmbUser; }
    QLineEdit* PasswordBox() const { return m_editPassword; }
    CGrapChexBox* RememberBox() const { return m_chkRemember; }
    CSkinBitmapButton* LoginButton() const { return m_btnLogin; }
    CSkinBtn* FindPasswordLink() const { return m_btnFindPassword; }
    CSkinBtn* CloseButton() const { return m_btnClose; }
    CSkinBtn* MinimizeButton() const { return m_btnMin; }
    CSkinLabel* InitialPasswordHint() const { return m_lblHint; }
    CPPToolTip* Balloon() const { return m_balloon; }
    int SelectedUser() const { return m_nSelUser; }
    bool CapsHintShown() const { return m_bCapsHint; }

    static constexpr int Width = 380;
    static constexpr int Height = 268;

protected:
    void OnTimer(UINT_PTR id) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct UserEntry {
        CString name;
        int id = 0;
        int remember = 0;
    };

    void OnInitDialog();
    void CreateControls();
    void StyleControls();
    void LoadUsers();
    void PlaceControls();
    void ShowHint(const CString& text, int autoHideMs = 0);
    void ShowDbErrorHint();
    void OnFindPassword();
    // The hint check of timer 2: Caps Lock first, then the empty password.
    void CheckEmptyPasswordHint();
    void OnPasswordChanged(const QString& text);
    void ShowFromTray();
    void RemoveTrayIcon();
    // A right click on the tray icon: its menu, with the mouse hook reporting to this window.
    void OnTrayMenu();
    // The saved password of the user, when that user's credential is the remembered one.
    bool OpenRememberedPassword(int userID, CString& password);
    void StoreRememberedPassword(int userID, const CString& password, bool remember);
    const UserEntry* FindUser(const CString& name) const;

    CppSQLite3DB& m_db;    // Not owned.
    CppSQLite3DB& m_dbWeb; // Not owned.
    std::vector<UserEntry> m_users;
    int m_nSelUser = 0;
    bool m_bLoginResult = false;
    bool m_bCapsHint = false; // the Caps Lock hint has been shown
    CSysBLL m_sysBll;

    QComboBox* m_cmbUser;
    QLineEdit* m_editPassword;
    CGrapChexBox* m_chkRemember;
    CSkinBitmapButton* m_btnLogin;
    CSkinBtn* m_btnFindPassword;
    CSkinLabel* m_lblHint;
    CSkinBtn* m_btnClose;
    CSkinBtn* m_btnMin;
    CPPToolTip* m_balloon;
    QSystemTrayIcon* m_trayIcon = nullptr;
    QMenu* m_trayMenu = nullptr; // a child of the dialog

    CSkinImage* m_imgBack; // Pictures of the cache, not owned.
    CSkinImage* m_imgFrame;
    QFont m_font;

    bool m_bDragging = false;
    QPoint m_dragOffset;
};
