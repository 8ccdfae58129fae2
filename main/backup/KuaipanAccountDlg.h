#pragma once

// The account panel of the cloud backup dialog: logs in to a cloud account through the
// kit, or registers one through the maker's relay (with an Ardnet account first for a user
// who has none). Hands the token and the e-mail to the dialog by WM_KUAIPAN_LOGGEDIN and
// stores the account for the automatic login. Long steps run on the UI thread under the
// wait cursor, as the buttons are disabled meanwhile; every request has a time-out.

#include "CString.h"
#include "WindowMessage.h"

#include <QWidget>

class CGrapChexBox;
class CNetBackupDlg;
class CPPToolTip;
class CSkinBtn;
class CSkinLabel;
class QLineEdit;

constexpr int IDC_KP_ARDNET_CAPTION = 1371;
constexpr int IDC_KP_ARDNET = 1400;
constexpr int IDC_KP_ARDNET_RESULT = 1588;
constexpr int IDC_KP_EMAIL_CAPTION = 1370;
constexpr int IDC_KP_EMAIL = 1397;
constexpr int IDC_KP_EMAIL_RESULT = 1587;
constexpr int IDC_KP_PASSWORD_CAPTION = 2448;
constexpr int IDC_KP_PASSWORD = 1293;
constexpr int IDC_KP_CONFIRM_CAPTION = 1369;
constexpr int IDC_KP_CONFIRM = 1396;
constexpr int IDC_KP_AGREE = 2450;
constexpr int IDC_KP_AGREEMENT = 1530;
constexpr int IDC_KP_REGISTER = 2449;
constexpr int IDC_KP_LOGIN_EMAIL_CAPTION = 2451;
constexpr int IDC_KP_LOGIN_EMAIL = 1398;
constexpr int IDC_KP_LOGIN_PASSWORD_CAPTION = 2452;
constexpr int IDC_KP_LOGIN_PASSWORD = 1399;
constexpr int IDC_KP_LOGIN = 1407;
constexpr int IDC_KP_BANNER = 1531;
constexpr int IDC_KP_TO_REGISTER = 1192;
constexpr int IDC_KP_LOADING = 2455;

// The token text after "<token>" up to the next "<"; with an attribute the tag is
// <attribute="name">.
CString GetXmlValue(const CString& text, const CString& attribute, const CString& name);

// The cloud-account relay of the agent host. Values are escaped; the requests carry a
// password and go over HTTPS, plain HTTP only to this machine.
namespace kuaipan_relay {
// The three documents as sent.
CString LoginDocument(const CString& user, const CString& password, const CString& deviceId);
CString RegisterDocument(const CString& token, const CString& email, const CString& password);
CString IsRegisteredDocument(const CString& token, const CString& email);
// The Ardnet account document (portal request "userSync").
CString UserSyncDocument(const CString& name, const CString& password, const CString& email);
// Null-free name checks of the Ardnet field: "" when the name may be asked for.
CString CheckArdnetName(const CString& name);
} // namespace kuaipan_relay

int LoginKuaiPanAccount(const CString& user, const CString& password, CString& token);
int RegKuaiPanAccount(const CString& token, const CString& email, const CString& password);
int IsRegKuaiPanAccount(const CString& token, const CString& email);

class CKuaipanAccountDlg : public CMessageWindow<QWidget> {
    Q_OBJECT
public:
    static constexpr int kWidth = 541;
    static constexpr int kHeight = 299;

    explicit CKuaipanAccountDlg(CNetBackupDlg* parent);
    ~CKuaipanAccountDlg() override;

    void SetMode(int mode);
    void SetLoginEmail(const CString& text);
    void HideBalloon();

    void OnBtnRegister();
    void OnBtnLogin();
    void CheckWebAccountName();
    void CheckEmail();
    void CheckPassword(QLineEdit* field);

    int Mode() const { return m_nMode; }
    QWidget* Control(int id) const;
    CPPToolTip* Balloon() const { return m_balloon; }
    bool NameAccepted() const { return m_bNameAccepted; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void OnTimer(UINT_PTR id) override;

private:
    void ShowBalloonAt(QWidget* control, const CString& text);
    void SetResultLine(CSkinBtn* line, const CString& text);
    CString Text(QLineEdit* field) const;
    void FocusSelect(QLineEdit* field);
    bool EnsureServiceToken();

    CNetBackupDlg* m_pParent; // Not owned.
    int m_nMode = 0;
    CString m_strToken;
    bool m_bHasWebAccount = false;
    bool m_bNameAccepted = false;

    CSkinLabel* m_lblArdnet;
    QLineEdit* m_editArdnet;
    CSkinBtn* m_btnArdnetResult;
    CSkinLabel* m_lblEmail;
    QLineEdit* m_editEmail;
    CSkinBtn* m_btnEmailResult;
    CSkinLabel* m_lblPassword;
    QLineEdit* m_editPassword;
    CSkinLabel* m_lblConfirm;
    QLineEdit* m_editConfirm;
    CSkinBtn* m_chkAgree;
    CSkinBtn* m_btnAgreement;
    CSkinBtn* m_btnRegister;
    CSkinLabel* m_lblLoginEmail;
    QLineEdit* m_editLoginEmail;
    CSkinLabel* m_lblLoginPassword;
    QLineEdit* m_editLoginPassword;
    CSkinBtn* m_btnLogin;
    CSkinBtn* m_btnBanner;
    CSkinBtn* m_btnToRegister;
    CSkinBtn* m_btnLoading;
    CPPToolTip* m_balloon;
};
