#include "KuaipanAccountDlg.h"

#include "CommonTool.h"
#include "ControlId.h"
#include "LogLine.h"
#include "MessageIds.h"
#include "MsgBoxDlg.h"
#include "NetBackupCloud.h"
#include "NetBackupDlg.h"
#include "NetBackupSettings.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "PortalAccount.h"
#include "PortalRequest.h"
#include "PortalSsoLogin.h"
#include "QtText.h"
#include "SkinBtn.h"
#include "SkinFonts.h"
#include "SkinLabel.h"
#include "SkinPaint.h"
#include "Util.h"
#include "WebSettings.h"
#include "WindowTimer.h"
#include "XliveKit.h"
#include "XmlDoc.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include <exception>

namespace {

constexpr UINT_PTR kRepaintTimer = 1;

// The wait cursor for the length of a scope.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Enables the widget again on every way out of a scope.
class EnableOnExit {
public:
    explicit EnableOnExit(QWidget* widget) : m_widget(widget) { widget->setEnabled(false); }
    ~EnableOnExit() { m_widget->setEnabled(true); }
    EnableOnExit(const EnableOnExit&) = delete;
    EnableOnExit& operator=(const EnableOnExit&) = delete;

private:
    QWidget* m_widget;
};

QLineEdit* MakeEdit(QWidget* parent, int id, bool password = false) {
    auto* edit = new QLineEdit(parent);
    SetDlgCtrlID(edit, id);
    edit->setFont(SkinFontNormal());
    if (password) {
        edit->setEchoMode(QLineEdit::Password);
        edit->setMaxLength(20);
    }
    return edit;
}

CSkinLabel* MakeLabel(QWidget* parent, int id, const char16_t* text) {
    auto* label = new CSkinLabel(QStringOf(text), parent);
    SetDlgCtrlID(label, id);
    return label;
}

CSkinBtn* MakeButton(QWidget* parent, int id, const char16_t* text) {
    auto* button = new CSkinBtn(parent);
    button->setText(QStringOf(text));
    SetDlgCtrlID(button, id);
    return button;
}

} // namespace

CKuaipanAccountDlg::CKuaipanAccountDlg(CNetBackupDlg* parent)
    : CMessageWindow<QWidget>(parent), m_pParent(parent) {
    resize(kWidth, kHeight);
    m_lblArdnet = MakeLabel(this, IDC_KP_ARDNET_CAPTION, u"Ardnet账号：");
    m_editArdnet = MakeEdit(this, IDC_KP_ARDNET);
    m_btnArdnetResult = MakeButton(this, IDC_KP_ARDNET_RESULT, u"请输入4~20字母或数字");
    m_lblEmail = MakeLabel(this, IDC_KP_EMAIL_CAPTION, u"邮箱地址：");
    m_editEmail = MakeEdit(this, IDC_KP_EMAIL);
    m_btnEmailResult = MakeButton(this, IDC_KP_EMAIL_RESULT, u"请使用常用邮箱");
    m_lblPassword = MakeLabel(this, IDC_KP_PASSWORD_CAPTION, u"输入密码：");
    m_editPassword = MakeEdit(this, IDC_KP_PASSWORD, true);
    m_lblConfirm = MakeLabel(this, IDC_KP_CONFIRM_CAPTION, u"确认密码：");
    m_editConfirm = MakeEdit(this, IDC_KP_CONFIRM, true);
    m_chkAgree = MakeButton(this, IDC_KP_AGREE, u"我已阅读并接受");
    m_chkAgree->setCheckable(true);
    m_btnAgreement = MakeButton(this, IDC_KP_AGREEMENT, u"《快盘用户协议》");
    m_btnRegister = MakeButton(this, IDC_KP_REGISTER, u"注册");
    m_lblLoginEmail = MakeLabel(this, IDC_KP_LOGIN_EMAIL_CAPTION, u"邮箱地址：");
    m_editLoginEmail = MakeEdit(this, IDC_KP_LOGIN_EMAIL);
    m_lblLoginPassword = MakeLabel(this, IDC_KP_LOGIN_PASSWORD_CAPTION, u"密    码：");
    m_editLoginPassword = MakeEdit(this, IDC_KP_LOGIN_PASSWORD, true);
    m_btnLogin = MakeButton(this, IDC_KP_LOGIN, u"登录");
    m_btnBanner =
        MakeButton(this, IDC_KP_BANNER,
                   u"网络备份帮您实现多台电脑共享网络数据，第三方、安全保密、让您的数据永不丢失！");
    m_btnToRegister = MakeButton(this, IDC_KP_TO_REGISTER, u"立即注册");
    m_btnLoading = MakeButton(this, IDC_KP_LOADING, u"");
    m_btnLoading->SetTextLeftAlign(TRUE);
    m_balloon = new CPPToolTip(this);

    const CString folder = CSkinPaint::GetAppPath();
    const CString login = folder + u"\\Skin2\\nubivault\\kuaipan_login.bmp";
    const CString reg = folder + u"\\Skin2\\nubivault\\kuaipan_reg.bmp";
    m_btnLogin->SetBitmaps(login, login, login, login);
    m_btnRegister->SetBitmaps(reg, reg, reg, reg);
    m_btnToRegister->SetTextColors(RGB(0x30, 0x9E, 0xFE), RGB(0, 0, 0xFF));
    m_btnToRegister->SetFontStyle(180, TRUE);
    m_btnToRegister->setCursor(Qt::PointingHandCursor);
    m_btnEmailResult->SetTextLeftAlign(TRUE);
    m_btnBanner->SetTextLeftAlign(TRUE);

    // Registration group.
    m_lblArdnet->setGeometry(60, 20, 90, 22);
    m_editArdnet->setGeometry(150, 20, 200, 24);
    m_btnArdnetResult->setGeometry(356, 20, 180, 24);
    m_lblEmail->setGeometry(60, 56, 90, 22);
    m_editEmail->setGeometry(150, 56, 200, 24);
    m_btnEmailResult->setGeometry(356, 56, 180, 24);
    m_lblPassword->setGeometry(60, 92, 90, 22);
    m_editPassword->setGeometry(150, 92, 200, 24);
    m_lblConfirm->setGeometry(60, 128, 90, 22);
    m_editConfirm->setGeometry(150, 128, 200, 24);
    m_chkAgree->setGeometry(150, 164, 110, 22);
    m_btnAgreement->setGeometry(262, 164, 120, 22);
    m_btnRegister->setGeometry(150, 200, 120, 36);
    // Login group.
    m_btnBanner->setGeometry(20, 10, 500, 40);
    m_lblLoginEmail->setGeometry(100, 70, 80, 22);
    m_editLoginEmail->setGeometry(180, 70, 220, 24);
    m_lblLoginPassword->setGeometry(100, 110, 80, 22);
    m_editLoginPassword->setGeometry(180, 110, 220, 24);
    m_btnLogin->setGeometry(180, 150, 120, 36);
    m_btnToRegister->setGeometry(310, 156, 80, 24);
    m_btnLoading->setGeometry(100, 120, 360, 24);

    connect(m_btnRegister, &QPushButton::clicked, this, [this] { OnBtnRegister(); });
    connect(m_btnLogin, &QPushButton::clicked, this, [this] { OnBtnLogin(); });
    connect(m_btnAgreement, &QPushButton::clicked, this,
            [] { CCommonTool::OpenUrl(net_backup_settings::AgreementUrl()); });
    connect(m_btnToRegister, &QPushButton::clicked, this,
            [this] { SendMessage(m_pParent, WM_COMMAND, IDC_NB_SWITCH, 245); });
    connect(m_editArdnet, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_bNameAccepted = false;
        if (text.isEmpty()) {
            SetResultLine(m_btnArdnetResult, u"必须是由4~20个字母,数字组成.");
        }
    });
    connect(m_editEmail, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.isEmpty()) {
            SetResultLine(m_btnEmailResult, u"请使用常用邮箱");
        }
    });
    connect(m_editLoginPassword, &QLineEdit::returnPressed, this, [this] { OnBtnLogin(); });
    for (QLineEdit* edit : {m_editArdnet, m_editEmail, m_editPassword, m_editConfirm}) {
        edit->installEventFilter(this);
    }
    SetMode(0);
}

CKuaipanAccountDlg::~CKuaipanAccountDlg() {
    m_balloon->HideHint();
}

QWidget* CKuaipanAccountDlg::Control(int id) const {
    return FindDlgItem(this, id);
}

bool CKuaipanAccountDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        if (watched == m_editArdnet) {
            CheckWebAccountName();
        } else if (watched == m_editEmail) {
            CheckEmail();
        } else if (watched == m_editPassword || watched == m_editConfirm) {
            CheckPassword(static_cast<QLineEdit*>(watched));
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CKuaipanAccountDlg::SetMode(int mode) {
    m_nMode = mode;
    QWidget* registration[] = {m_btnRegister, m_btnAgreement,   m_chkAgree,    m_lblEmail,
                               m_editEmail,   m_btnEmailResult, m_lblPassword, m_editPassword,
                               m_lblConfirm,  m_editConfirm};
    QWidget* ardnet[] = {m_lblArdnet, m_editArdnet, m_btnArdnetResult};
    QWidget* login[] = {m_lblLoginEmail, m_editLoginEmail, m_lblLoginPassword, m_editLoginPassword,
                        m_btnLogin};
    auto setAll = [](auto& widgets, bool visible) {
        for (QWidget* w : widgets) {
            w->setVisible(visible);
        }
    };
    if (mode == 3) {
        setAll(registration, false);
        setAll(ardnet, false);
        setAll(login, false);
        m_btnLoading->setText(QStringOf(u"正在加载快盘页面，请稍候..."));
        m_btnLoading->show();
        m_btnBanner->hide();
        m_btnToRegister->hide();
        show();
        return;
    }
    m_btnLoading->hide();
    if (mode != 0) {
        setAll(login, false);
        setAll(registration, true);
        m_btnBanner->hide();
        m_btnToRegister->hide();
        CPageContext& context = m_pParent->Context();
        try {
            if (context.m_sysBll.isRegisterBondLocal(context.m_db, context.m_strUserName) != 0) {
                CppSQLite3Query query =
                    context.m_sysBll.GetOnlineLocUser(context.m_db, context.m_strUserName);
                if (!query.eof() && !CString(query.getStringField(u"UserName")).IsEmpty()) {
                    m_bHasWebAccount = true;
                }
            }
        } catch (const CppSQLite3Exception& e) {
            WriteLogFormat(u"CKuaipanAccountDlg::SetMode() %s", e.errorMessage());
        }
        setAll(ardnet, !m_bHasWebAccount);
        show();
        FocusSelect(m_bHasWebAccount ? m_editEmail : m_editArdnet);
        m_strToken.Empty();
        return;
    }
    setAll(registration, false);
    setAll(ardnet, false);
    setAll(login, true);
    m_btnBanner->show();
    m_btnToRegister->show();
    show();
    SetTimer(this, kRepaintTimer, 2000);
    FocusSelect(m_editLoginPassword);
}

void CKuaipanAccountDlg::SetLoginEmail(const CString& text) {
    m_editLoginEmail->setText(QStringOf(text));
}

void CKuaipanAccountDlg::HideBalloon() {
    m_balloon->HideHint();
}

void CKuaipanAccountDlg::OnTimer(UINT_PTR id) {
    if (id == kRepaintTimer) {
        KillTimer(this, kRepaintTimer);
        m_btnLoading->update();
        m_editLoginEmail->update();
        m_editLoginPassword->update();
    }
}

void CKuaipanAccountDlg::ShowBalloonAt(QWidget* control, const CString& text) {
    m_balloon->ShowHelpTooltip(text, control->mapToGlobal(QPoint(10, 5)));
}

void CKuaipanAccountDlg::SetResultLine(CSkinBtn* line, const CString& text) {
    line->setText(QStringOf(text));
    if (parentWidget() != nullptr) {
        parentWidget()->update();
    }
}

CString CKuaipanAccountDlg::Text(QLineEdit* field) const {
    return CString(field->text().toStdU16String());
}

void CKuaipanAccountDlg::FocusSelect(QLineEdit* field) {
    field->setFocus();
    field->selectAll();
}

void CKuaipanAccountDlg::CheckWebAccountName() {
    if (m_bNameAccepted) {
        return;
    }
    WaitCursor wait;
    const CString name = Text(m_editArdnet);
    const CString refusal = kuaipan_relay::CheckArdnetName(name);
    if (!refusal.IsEmpty()) {
        SetResultLine(m_btnArdnetResult, refusal);
        return;
    }
    CString url;
    url.Format(u"%s/federation/commonservice/ajaxCheck.do?action=checkUserName&partnerId=%s"
               u"&loginName=%s",
               CWebSettings::GetPortalHost(), net_backup_settings::PortalPartnerId(),
               CCommonTool::UrlEncodeW(name));
    const CString reply = CCommonTool::HttpPostAndRespone(url, FALSE);
    const CString status =
        reply == u"Error" || reply.Find(u"<status>") < 0 ? CString() : ParseResponseStatus(reply);
    if (status == u"0") {
        SetResultLine(m_btnArdnetResult, u"恭喜您！该账号您可以使用.");
        m_bNameAccepted = true;
    } else if (status == u"1") {
        SetResultLine(m_btnArdnetResult, u"该账号不合法！");
    } else if (status == u"2") {
        SetResultLine(m_btnArdnetResult, u"该账号已存在");
    } else {
        ShowMsgBox(u"提示信息", u"网络出现故障,请稍候重试!", MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK,
                   this);
    }
}

bool CKuaipanAccountDlg::EnsureServiceToken() {
    if (!m_strToken.IsEmpty()) {
        return true;
    }
    CString token;
    if (LoginKuaiPanAccount(net_backup_settings::ServiceAccount(),
                            net_backup_settings::ServicePassword(), token) != 1 ||
        token.IsEmpty()) {
        WriteLogLine(u"获取快盘受权失败");
        return false;
    }
    m_strToken = token;
    return true;
}

void CKuaipanAccountDlg::CheckEmail() {
    const CString email = Text(m_editEmail);
    if (email.IsEmpty()) {
        return;
    }
    if (!CUtil::IsValidEmail(email)) {
        ShowBalloonAt(m_editEmail, u"请输入正确的邮箱地址!");
        SetResultLine(m_btnEmailResult, u"请使用常用邮箱");
        return;
    }
    WaitCursor wait;
    if (!EnsureServiceToken()) {
        return;
    }
    if (IsRegKuaiPanAccount(m_strToken, email) == 2) {
        ShowBalloonAt(m_editEmail, u"该邮箱地址已经存在!");
        SetResultLine(m_btnEmailResult, u"该邮箱已被注册！");
    } else {
        SetResultLine(m_btnEmailResult, u"该邮箱地址有效！");
    }
}

void CKuaipanAccountDlg::CheckPassword(QLineEdit* field) {
    const int length = field->text().length();
    if ((length >= 1 && length <= 5) || length > 20) {
        ShowBalloonAt(field, u"密码长度应为6~20个字符!");
        return;
    }
    if (!m_editPassword->text().isEmpty() && !m_editConfirm->text().isEmpty() &&
        m_editPassword->text() != m_editConfirm->text()) {
        ShowBalloonAt(field, u"两次密码不一样，请重新输入密码!");
    }
}

void CKuaipanAccountDlg::OnBtnRegister() {
    const CString email = Text(m_editEmail);
    const CString password = Text(m_editPassword);
    const CString confirm = Text(m_editConfirm);
    if (email.IsEmpty() || !CUtil::IsValidEmail(email)) {
        ShowBalloonAt(m_editEmail, u"请输入您的电子邮箱!");
        m_editEmail->setFocus();
        return;
    }
    if (password.GetLength() < 6 || password.GetLength() > 20) {
        ShowBalloonAt(m_editPassword, u"请输入密码! 6~20个字符");
        m_editPassword->setFocus();
        return;
    }
    if (confirm.GetLength() < 6 || confirm.GetLength() > 20) {
        ShowBalloonAt(m_editConfirm, u"请输入确认密码!6~20个字符");
        m_editConfirm->setFocus();
        return;
    }
    if (password != confirm) {
        ShowBalloonAt(m_editPassword, u"两次密码不一样，请重新输入密码!");
        FocusSelect(m_editPassword);
        return;
    }
    if (!m_chkAgree->isChecked()) {
        ShowBalloonAt(m_chkAgree, u"首次注册并使用快盘，需认真阅读《快盘用户协议》!");
        FocusSelect(m_editPassword);
        return;
    }
    WaitCursor wait;
    EnableOnExit enable(m_btnRegister);
    if (!m_strToken.IsEmpty() && IsRegKuaiPanAccount(m_strToken, email) == 2) {
        ShowBalloonAt(m_editEmail, u"该邮箱地址已经存在!");
        return;
    }
    CPageContext& context = m_pParent->Context();
    if (!m_bHasWebAccount && m_bNameAccepted) {
        const CString name = Text(m_editArdnet);
        const CString document = kuaipan_relay::UserSyncDocument(name, password, email);
        CString address;
        address.Format(u"%s/federation/commonservice/servicePortal.do?shortName=lmrlmo&alg=0"
                       u"&cipherCode=%s&iv=%s",
                       CWebSettings::GetPortalHost(),
                       CCommonTool::EncryptToBase64(document, CWebSettings::GetPortalCipherKey(),
                                                    CWebSettings::GetPortalCipherIV(), TRUE),
                       CCommonTool::UrlEncodeW(CWebSettings::GetPortalCipherIV()));
        const CString reply = CCommonTool::HttpPostAndRespone(address, FALSE);
        if (ParseResponseStatus(reply) == u"0") {
            const CString userNum = ParseResponseAttr(reply, u"userNum");
            CString error;
            if (context.m_sysBll.SaveOnlineUser(context.m_db, name, password, email, userNum,
                                                context.m_strUserID, context.m_strUserName,
                                                error) < 0) {
                WriteLogLine(u"保存Ardnet账号失败: " + error);
            }
            // The main window takes the new account at once.
            context.RefreshOnlineAccount();
            PortalSsoLogin(name, password, CString());
            m_bHasWebAccount = true;
        } else {
            WriteLogLine(u"注册Ardnet账号失败");
            ShowBalloonAt(m_editArdnet, u"注册Ardnet账号失败，继续为您注册快盘账号.");
            m_editEmail->setFocus();
        }
    }
    if (m_strToken.IsEmpty()) {
        CString token;
        if (LoginKuaiPanAccount(net_backup_settings::ServiceAccount(),
                                net_backup_settings::ServicePassword(), token) != 1) {
            ShowBalloonAt(m_editEmail, u"获取受权失败!");
            m_editEmail->setFocus();
            WriteLogLine(u"获取快盘受权失败");
            return;
        }
        m_strToken = token;
    }
    if (m_strToken.IsEmpty()) {
        ShowBalloonAt(m_btnRegister, u"注册快盘账号失败!网络繁忙，请稍候重试.");
        m_btnRegister->setFocus();
        return;
    }
    if (RegKuaiPanAccount(m_strToken, email, password) != 1) {
        ShowBalloonAt(m_editEmail, u"注册快盘账号失败!");
        m_editEmail->setFocus();
        return;
    }
    CString token;
    if (LoginKuaiPanAccount(email, password, token) != 1 || token.IsEmpty()) {
        WriteLogLine(u"注册后登录快盘失败");
        ShowBalloonAt(m_editEmail, u"快盘账号已注册，但登录失败，请直接登录！");
        return;
    }
    m_strToken = token;
    m_pParent->SetCredentials(email, password);
    SendMessage(m_pParent, WM_KUAIPAN_LOGGEDIN, reinterpret_cast<WPARAM>(&token),
                reinterpret_cast<LPARAM>(&email));
    const CString record = net_backup::MakeAccountRecord(email, password, u"1");
    if (!record.IsEmpty()) {
        context.m_sysBll.SaveKuaipanAccount(context.m_db, record);
    }
    context.m_sysBll.AddOperateInfo(context.m_dbWeb, u"424");
}

void CKuaipanAccountDlg::OnBtnLogin() {
    EnableOnExit enable(m_btnLogin);
    const CString email = Text(m_editLoginEmail);
    const CString password = Text(m_editLoginPassword);
    if (email.IsEmpty() || !CUtil::IsValidEmail(email)) {
        ShowBalloonAt(m_editLoginEmail, u"请输入正确的邮箱地址!");
        FocusSelect(m_editLoginEmail);
        return;
    }
    if (password.IsEmpty()) {
        ShowBalloonAt(m_editLoginPassword, u"请输入正确的密码!");
        FocusSelect(m_editLoginPassword);
        return;
    }
    WaitCursor wait;
    CXliveKit kit;
    if (!kit.Load()) {
        ShowBalloonAt(m_editLoginEmail, u"加载快盘组件失败!");
        m_editLoginEmail->setFocus();
        WriteLogLine(u"加载快盘组件失败!");
        return;
    }
    try {
        XLIVE_RESULT result = XLIVE_E_INVALID_ARG;
        CString token;
        if (kit.pfnLogin != nullptr) {
            CBstr user(email.GetString());
            CBstr secret(password.GetString());
            CBstr device(net_backup_settings::DeviceId().GetString());
            CBstr client(u"XliveSDK");
            CBstr version(u"1.0.0.0");
            CBstr userId;
            CBstr tokenText;
            CBstr name;
            result = kit.pfnLogin(user.get(), secret.get(), device.get(), client.get(),
                                  version.get(), userId.out(), tokenText.out(), name.out());
            token = CString(tokenText.str().c_str());
        }
        if (result != XLIVE_OK || token.IsEmpty()) {
            CString line;
            line.Format(u"pfnXliveLogin code = 0x%x", static_cast<unsigned>(result));
            WriteLogLine(line);
            WriteLogLine(u"登录快盘失败！无效token");
            ShowBalloonAt(m_editLoginEmail, result == XLIVE_E_WRONG_PASSWORD
                                                ? u"密码错误，登录失败!"
                                                : u"因网络服务器繁忙，登录失败。请稍候重试!");
            m_editLoginEmail->setFocus();
            return;
        }
        m_strToken = token;
        m_pParent->SetCredentials(email, password);
        SendMessage(m_pParent, WM_KUAIPAN_LOGGEDIN, reinterpret_cast<WPARAM>(&token),
                    reinterpret_cast<LPARAM>(&email));
        CPageContext& context = m_pParent->Context();
        const CString record = net_backup::MakeAccountRecord(email, password, u"1");
        if (!record.IsEmpty()) {
            context.m_sysBll.SaveKuaipanAccount(context.m_db, record);
        }
        WriteLogLine(u"开始建立快盘目录");
        if (kit.pfnNewFolder != nullptr) {
            const CString id = net_backup::GetParentID(kit, token);
            if (id.IsEmpty()) {
                WriteLogLine(u"创建快盘工作目录失败！");
                return;
            }
            WriteLogLine(u"创建快盘工作目录成功 ID=" + id);
        }
        m_editLoginPassword->clear();
    } catch (const std::exception&) {
        WriteLogLine(u"登陆快盘异常！");
        ShowBalloonAt(m_editLoginEmail, u"登录快盘异常!");
        m_editLoginEmail->setFocus();
    }
}

void CKuaipanAccountDlg::paintEvent(QPaintEvent* /*event*/) {
    QPainter dc(this);
    dc.fillRect(rect(), Qt::white);
}

void CKuaipanAccountDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (m_btnRegister->hasFocus()) {
            OnBtnRegister();
        } else if (m_btnLogin->hasFocus() || m_editLoginPassword->hasFocus()) {
            OnBtnLogin();
        }
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
