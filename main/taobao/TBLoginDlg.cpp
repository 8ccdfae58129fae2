#include "TBLoginDlg.h"

#include "CommonTool.h"
#include "MsgBoxDlg.h"
#include "Profile.h"
#include "QtText.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SkinFonts.h"
#include "SkinLabel.h"
#include "SkinPaint.h"
#include "SuperLog.h"
#include "TBBridge.h"
#include "TBSyncDlg.h"
#include "UserSecrets.h"
#include "Util.h"
#include "WebSettings.h"
#include "WindowTimer.h"

#include <QApplication>
#include <QKeyEvent>

#include <cstring>
#include <vector>

namespace {

constexpr const char16_t* kLoginPath = u"/lmr/generatekey";
constexpr const char16_t* kConnectFailure = u"无法连接到Ardnet，请确认网络是否畅通！";
constexpr int kKindNotice = kTBNoticeIcon;
constexpr int kKindHint = 96;
constexpr int kBodyBuffer = 8192;

CString SettingsPath() {
    return CWebSettings::GetIniPath();
}

CString ReadSetting(const char16_t* key) {
    std::vector<char16_t> buffer(CTBLoginDlg::kSettingBuffer, u'\0');
    GetPrivateProfileString(CTBLoginDlg::kSection, key, u"", buffer.data(),
                            CTBLoginDlg::kSettingBuffer, SettingsPath());
    return CString(buffer.data());
}

CString FormValue(const CString& text) {
    return CCommonTool::UrlEncodeA(text.ToUtf8());
}

void Log(const CString& text) {
    CString line = text;
    CSuperLog::WriteLog(line, enLogLevelInfo, true);
}

} // namespace

CTBLoginDlg::CTBLoginDlg(CTBSyncDlg* hub, int action, QWidget* parent)
    : CMessageWindow<QDialog>(parent), m_pHub(hub), m_nAction(action) {
    setModal(true);
    setFont(SkinFontNormal());
    m_lblNick = new CSkinLabel(QStringLiteral("帐户名:"), this);
    m_lblAppKey = new CSkinLabel(QStringLiteral("AppKey:"), this);
    m_lblAppSecret = new CSkinLabel(QStringLiteral("AppSecret:"), this);
    m_editNick = new CSkinEdit(this);
    m_editAppKey = new CSkinEdit(this);
    m_editAppSecret = new CSkinEdit(this);
    m_editAppSecret->setEchoMode(QLineEdit::Password);
    m_btnConfirm = new CSkinBtn(this);
    m_btnConfirm->setText(QStringLiteral("确定"));
    const CString dialogSkin = CSkinPaint::GetAppPath() + u"\\Skin2\\dialog\\btn_h";
    m_btnConfirm->SetBitmaps(dialogSkin + u"_normal.bmp", dialogSkin + u"_on.bmp",
                             dialogSkin + u"_press.bmp", dialogSkin + u"_disable.bmp");
    m_lblStatus = new CSkinLabel(this);
    m_lblHelpText = new CSkinLabel(QStringLiteral("如果您不知道如何使用，可以点击"), this);
    m_btnHelp = new CSkinBtn(this);
    m_btnHelp->setText(QStringLiteral("此处查看帮助"));
    m_btnHelp->setFocusPolicy(Qt::NoFocus);
    m_lblNick->setObjectName(QStringLiteral("2437"));
    m_lblAppKey->setObjectName(QStringLiteral("2434"));
    m_lblAppSecret->setObjectName(QStringLiteral("2435"));
    m_editNick->setObjectName(QStringLiteral("2439"));
    m_editAppKey->setObjectName(QStringLiteral("2436"));
    m_editAppSecret->setObjectName(QStringLiteral("1293"));
    m_btnConfirm->setObjectName(QStringLiteral("2438"));
    m_lblStatus->setObjectName(QStringLiteral("2383"));
    m_lblHelpText->setObjectName(QStringLiteral("2430"));
    m_btnHelp->setObjectName(QStringLiteral("2431"));
    connect(m_btnConfirm, &QPushButton::clicked, this, &CTBLoginDlg::OnConfirm);
    connect(m_btnHelp, &QPushButton::clicked, this, &CTBLoginDlg::OnHelp);
    OnInitDialog();
}

CTBLoginDlg::~CTBLoginDlg() {
    UserSecrets::WipeText(m_strAppSecret);
}

void CTBLoginDlg::OnInitDialog() {
    setWindowTitle(QStringLiteral("Lumaro-淘宝账号登录"));
    for (QWidget* control :
         {static_cast<QWidget*>(m_lblNick), static_cast<QWidget*>(m_lblAppKey),
          static_cast<QWidget*>(m_lblAppSecret), static_cast<QWidget*>(m_editNick),
          static_cast<QWidget*>(m_editAppKey), static_cast<QWidget*>(m_editAppSecret),
          static_cast<QWidget*>(m_lblStatus), static_cast<QWidget*>(m_lblHelpText)}) {
        control->setFont(SkinFontNormal());
    }
    m_btnHelp->SetTextColors(0xC80000, 0xC80000);
    m_btnHelp->SetFontStyle(800, FALSE);
    m_btnHelp->SetBtnCursor(nullptr);
    m_btnHelp->setCursor(Qt::PointingHandCursor);
    LoadSettings();

    setFixedSize(Width, Height);
    m_lblNick->setGeometry(20, 40, 60, 20);
    m_lblAppKey->setGeometry(20, 70, 60, 20);
    m_lblAppSecret->setGeometry(20, 100, 60, 20);
    m_editNick->setGeometry(100, 40, 120, 20);
    m_editAppKey->setGeometry(100, 70, 120, 20);
    m_editAppSecret->setGeometry(100, 100, 120, 20);
    m_btnConfirm->setGeometry(230, 98, 75, 22);
    // Above the first row, where it covers no field.
    m_lblStatus->setGeometry(0, 12, Width, 13);
    m_lblStatus->setAlignment(Qt::AlignCenter);
    m_lblHelpText->setGeometry(20, Height - 32, 200, 20);
    m_btnHelp->setGeometry(218, Height - 32, 90, 20);
    m_editNick->setFocus();
}

void CTBLoginDlg::LoadSettings() {
    m_strNick = ReadSetting(u"Nick");
    m_strAppKey = ReadSetting(u"AppKey");
    // The sealed text is read whole; only a plain value is cut as the buffer cuts it.
    const CString stored =
        GetPrivateProfileString(kSection, u"Appsecret", u"", SettingsPath().GetString());
    CString opened;
    CString reason;
    if (UserSecrets::OpenSecret(stored, opened, reason)) {
        m_strAppSecret = opened.Left(kSettingBuffer - 1);
    } else {
        // Written in plain text earlier: used as it is, sealed at the next confirmation.
        m_strAppSecret = stored.Left(kSettingBuffer - 1);
    }
    UserSecrets::WipeText(opened);
    m_editNick->setText(QStringOf(m_strNick));
    m_editAppKey->setText(QStringOf(m_strAppKey));
    m_editAppSecret->setText(QStringOf(m_strAppSecret));
}

void CTBLoginDlg::SaveSettings() {
    const CString path = SettingsPath();
    WritePrivateProfileString(kSection, u"Nick", m_strNick, path);
    WritePrivateProfileString(kSection, u"AppKey", m_strAppKey, path);
    CString sealed;
    CString reason;
    if (UserSecrets::SealSecret(m_strAppSecret, sealed, reason)) {
        WritePrivateProfileString(kSection, u"Appsecret", sealed, path);
    } else {
        // Never stored in the clear: the old value stays.
        Log(u"CTBLoginDlg: AppSecret 未保存：" + reason);
    }
}

void CTBLoginDlg::OnConfirm() {
    // Trimmed only: the three never reach SQL, and cleaning would change a secret.
    m_strNick = CStringOf(m_editNick->text()).Trim();
    m_strAppKey = CStringOf(m_editAppKey->text()).Trim();
    UserSecrets::WipeText(m_strAppSecret);
    m_strAppSecret = CStringOf(m_editAppSecret->text()).Trim();
    struct Field {
        const CString& value;
        CSkinEdit* edit;
        const char16_t* text;
    };
    const Field fields[] = {{m_strNick, m_editNick, u"请输入帐户名"},
                            {m_strAppKey, m_editAppKey, u"请输入AppKey"},
                            {m_strAppSecret, m_editAppSecret, u"请输入Appsecret"}};
    for (const Field& field : fields) {
        if (field.value.IsEmpty()) {
            ShowMsgBox(u"提示...", field.text, kKindHint, MSGBOX_BUTTONS_OK, this);
            field.edit->setFocus();
            return;
        }
    }
    SaveSettings();
    // The request runs when the timer fires, so that the dialog repaints first.
    SetTimer(this, kLoginTimer, 100);
}

void CTBLoginDlg::OnTimer(UINT_PTR id) {
    if (id != kLoginTimer) {
        return;
    }
    KillTimer(this, kLoginTimer);
    GenerateKey();
}

void CTBLoginDlg::ShowConnectFailure() {
    m_lblStatus->setText(QStringOf(kConnectFailure));
    ShowMsgBox(u"错误信息", kConnectFailure, kKindNotice, MSGBOX_BUTTONS_OK, this);
}

void CTBLoginDlg::GenerateKey() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CString body;
    body.Format(u"appkey=%s&appsecret=%s&nick=%s", FormValue(m_strAppKey),
                FormValue(m_strAppSecret), FormValue(m_strNick));
    // The encoded form is plain ASCII; it goes as its characters, within the buffer.
    std::vector<char> buffer(kBodyBuffer, '\0');
    CCommonTool::WideToOem(body.GetString(), buffer.data(), kBodyBuffer - 1);
    const int length = static_cast<int>(std::strlen(buffer.data()));
    UserSecrets::WipeText(body);

    // The secret goes over the scheme the setting names ("https://" stays https).
    const CString loginUrl = TBBridgeBase() + kLoginPath;
    CString reply;
    if (!CCommonTool::HttpPostUrl(loginUrl, buffer.data(), length, reply)) {
        reply.Empty();
    }
    std::fill(buffer.begin(), buffer.end(), '\0');
    QApplication::restoreOverrideCursor();

    const Json::Value root = CUtil::ParseJsonData(reply);
    if (root.isNull() || !root.isObject()) {
        Log(loginUrl);
        Log(u"ERR_001:" + reply);
        ShowConnectFailure();
        update();
        return;
    }
    if (root.isMember("error-message")) {
        Log(loginUrl);
        Log(u"ERR_002:" + reply);
        const CString message = TBValueText(root["error-message"], "message");
        ShowMsgBox(message, message, kKindNotice, MSGBOX_BUTTONS_OK, this);
        update();
        return;
    }
    m_pHub->SetLoggedIn(false);
    if (!root.isMember("GenerateKeyResult")) {
        ShowConnectFailure();
        Log(loginUrl);
        Log(u"ERR_004:" + reply);
        update();
        return;
    }
    m_strAccount = TBValueText(root["GenerateKeyResult"], "axaccount");
    hide();
    m_pHub->SetSession(m_strAccount);
    m_pHub->SetLoggedIn(true);
    m_pHub->RunAction(m_nAction);
    reject();
}

void CTBLoginDlg::OnHelp() {
    CCommonTool::OpenUrl(
        CWebSettings::GetString(u"TBLoginHelpUrl", u"http://www.lumaro.invalid/help/tblogin.html"));
}

void CTBLoginDlg::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        OnConfirm();
        return;
    case Qt::Key_Escape:
        event->accept();
        reject();
        return;
    default:
        CMessageWindow<QDialog>::keyPressEvent(event);
    }
}
