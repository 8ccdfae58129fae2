// The upgrade window: frame, controls and their layout, the window commands, the About
// box and the channel through which the main program raises the window.

#include "UpgradeDlg.h"

#include "AboutDlg.h"
#include "CommonTool.h"
#include "Profile.h"
#include "ProgramFolder.h"
#include "QtText.h"
#include "UpgradeHandOff.h"
#include "WebSettings.h"
#include "WindowTimer.h"
#include "smallui/SkinBtn.h"
#include "smallui/SkinEdit.h"
#include "smallui/SkinLabel.h"
#include "smallui/SkinLink.h"

#include <QContextMenuEvent>
#include <QIcon>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr const char16_t* kUpgradeIni = u"\\upgrade\\upgrade.ini";
constexpr UINT_PTR kCheckTimer = 0;
constexpr UINT kCheckDelayMs = 500;
constexpr COLORREF kTextColor = RGB(42, 60, 100);
// Dialog units of the window's template at its 宋体 9 point: 1.5 pixels each way.
int Du(int units) {
    return units * 3 / 2;
}

QRect DuRect(int x, int y, int width, int height) {
    return QRect(Du(x), Du(y), Du(width), Du(height));
}

CString IniText(const char16_t* key) {
    char16_t buffer[64] = {};
    GetPrivateProfileString(u"MainApp", key, u"", buffer, 64, kUpgradeIni);
    return CString(buffer);
}

} // namespace

CUpgradeDlg::CUpgradeDlg(QWidget* parent)
    : CMessageWindow<QDialog>(parent, Qt::Window | Qt::FramelessWindowHint),
      m_strVersionUrl(DefaultVersionUrl()) {
    setFixedSize(Du(369), Du(224));
    CreateControls();
}

CUpgradeDlg::~CUpgradeDlg() {
    m_stopDownload = true;
    WaitForDownload();
}

CString CUpgradeDlg::DefaultVersionUrl() {
    CString host = CWebSettings::GetString(u"DownloadHost", u"http://download.lumaro.invalid");
    host.TrimRight(u'/');
    return host + u"/lmr/lmoupdate/version2.0.xml";
}

int CUpgradeDlg::CloseWaitMs() {
    return static_cast<int>(GetPrivateProfileInt(u"Options", u"CloseWaitMs", 60000, kUpgradeIni));
}

int CUpgradeDlg::KillWaitMs() {
    return static_cast<int>(GetPrivateProfileInt(u"Options", u"KillWaitMs", 5000, kUpgradeIni));
}

void CUpgradeDlg::CreateControls() {
    using namespace smallui;
    m_btnStart = new CSkinBtn(this);
    m_btnStart->SetWindowText(u"开始升级");
    m_btnCancel = new CSkinBtn(this);
    m_btnCancel->SetWindowText(u"取   消");
    m_btnPicture = new CSkinBtn(this);
    m_lblResult = new CSkinLabel(this);
    m_lblResult->setGeometry(DuRect(111, 62, 232, 10));
    m_editDescription = new CSkinEdit(this);
    m_editDescription->setGeometry(DuRect(111, 90, 232, 65));
    m_editDescription->setReadOnly(true);
    m_editDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_lblProgressCaption = new CSkinLabel(this);
    m_lblProgressCaption->setGeometry(Du(109), Du(174), Du(42), Du(11));
    m_lblProgressCaption->SetWindowText(u"下载进度：");
    m_lblProgressCaption->hide();
    m_lblDescriptionHead = new CSkinLabel(this);
    m_lblDescriptionHead->setGeometry(DuRect(111, 78, 232, 10));
    m_lblDescriptionHead->SetWindowText(u"最新升级功能说明：");
    m_btnClose = new CSkinBtn(this);
    m_btnMin = new CSkinBtn(this);
    m_lnkWelcome = new CSkinLink(this);
    m_lnkWelcome->setGeometry(DuRect(108, 30, 139, 13));
    m_lnkWelcome->SetWindowText(u"欢迎使用在线升级功能！");
    m_lnkWelcome->hide();
    m_lblVersion = new CSkinLabel(this);
    m_lblVersion->setGeometry(DuRect(111, 48, 227, 10));
    m_lblVersion->SetWindowText(u"您的当前版本是");
    m_lnkWeb = new CSkinLink(this);
    m_lnkWeb->setGeometry(DuRect(109, 160, 227, 9));
    m_lblProgress = new CSkinLabel(this);
    m_lblProgress->setGeometry(DuRect(151, 173, 188, 13));
    m_lblProgress->SetWindowText(u"Static");
    m_btnTitle = new CSkinBtn(this);
    m_btnTitle->setGeometry(DuRect(98, 26, 152, 21));
    m_btnTitle->SetWindowText(u"欢迎使用在线升级功能！");

    connect(m_btnStart, &QPushButton::clicked, this, [this] { OnStartUpgrade(); });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_btnClose, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_btnMin, &QPushButton::clicked, this, [this] { showMinimized(); });
    LayOutButtons();
}

void CUpgradeDlg::ReadSettings() {
    m_strTitle = IniText(u"Title");
    m_strWeb = IniText(u"Web");
    m_strLink = IniText(u"Link");
    m_strProgram = IniText(u"Program");
}

BOOL CUpgradeDlg::OnInitDialog() {
    // The percentage in the window's dark text colour: a light grey cannot be read over
    // the green blocks.
    m_lblProgress->SetProgressMode(kTextColor);
    m_lblProgress->SetShowPercent(TRUE);
    m_lblProgress->hide();

    CCommonTool tool;
    const CString folder = tool.GetAppPath();
    m_icon = CCommonTool::LoadImageAsBitmap(folder + u"\\Skin2\\logo_64.bmp");
    if (!m_icon.isNull()) {
        setWindowIcon(QIcon(QPixmap::fromImage(m_icon)));
    }
    ReadSettings();
    setWindowTitle(QStringOf(m_strTitle.IsEmpty() ? CString(u"Lumaro升级程序") : m_strTitle));
    DressControls();

    m_strMainVersion = CCommonTool::GetMainProgramVersion();
    CString text;
    text.Format(u"您的当前版本是：V%s", m_strMainVersion.Left(3));
    m_lblVersion->SetWindowText(text);
    ListenForRaise();
    SetTimer(this, kCheckTimer, kCheckDelayMs);
    return TRUE;
}

void CUpgradeDlg::DressControls() {
    m_btnClose->SetBitmaps(
        u"\\Skin2\\main\\btn_close_normal.bmp", u"\\Skin2\\main\\btn_close_on.bmp",
        u"\\Skin2\\main\\btn_close_press.bmp", u"\\Skin2\\main\\btn_close_normal.bmp");
    m_btnMin->SetBitmaps(u"\\Skin2\\main\\btn_min_normal.bmp", u"\\Skin2\\main\\btn_min_on.bmp",
                         u"\\Skin2\\main\\btn_min_press.bmp", u"\\Skin2\\main\\btn_min_normal.bmp");
    m_btnPicture->SetBitmaps(u"\\skin2\\upgradeleft.jpg", u"\\skin2\\upgradeleft.jpg",
                             u"\\skin2\\upgradeleft.jpg", u"\\skin2\\upgradeleft.jpg");
    for (smallui::CSkinBtn* button : {m_btnStart, m_btnCancel}) {
        button->SetBitmaps(
            u"\\skin2\\login\\btn_login_normal.bmp", u"\\Skin2\\login\\btn_login_on.bmp",
            u"\\Skin2\\login\\btn_login_press.bmp", u"\\Skin2\\login\\btn_login_normal.bmp");
    }
    m_frame.LoadBackground();

    m_btnTitle->SetFontStyle(800, false);
    m_btnTitle->SetFontHeight(16);
    m_btnTitle->SetTextColors(kTextColor, kTextColor);
    m_btnTitle->SetBtnCursor(false);
    m_btnPicture->SetBtnCursor(false);
    for (smallui::CSkinLabel* label :
         {m_lblVersion, m_lblResult, m_lblProgressCaption, m_lblDescriptionHead}) {
        label->SetTextColor(kTextColor);
    }
    if (!m_strWeb.IsEmpty()) {
        m_lnkWeb->SetWindowText(m_strWeb);
    } else {
        m_lnkWeb->SetWindowText(
            u"欢迎访问Lumaro官方网站：" +
            CWebSettings::GetString(u"MakerWebHost", u"http://www.lumaro.invalid"));
    }
    m_lnkWeb->SetNormalColor(kTextColor);
    m_lnkWeb->SetUrl(m_strLink.IsEmpty()
                         ? CWebSettings::GetString(u"MakerWebHost", u"http://www.lumaro.invalid")
                         : m_strLink);
}

void CUpgradeDlg::LayOutButtons() {
    const int right = width();
    const int bottom = height();
    m_btnClose->setGeometry(right - 36, 0, 36, 24);
    m_btnMin->setGeometry(right - 63, 0, 27, 24);
    m_btnPicture->setGeometry(20, 40, 120, 215);
    m_btnCancel->setGeometry(right - 87, bottom - 34, 77, 24);
    m_btnStart->setGeometry(right - 174, bottom - 34, 77, 24);
}

void CUpgradeDlg::ListenForRaise() {
    const std::string name = upgrade_handoff::UpgradeChannelName(GetProgramFolder().ToUtf8());
    m_raiseServer = new QLocalServer(this);
    m_raiseServer->setSocketOptions(QLocalServer::UserAccessOption);
    const QString channel = QString::fromStdString(name);
    if (!m_raiseServer->listen(channel)) {
        QLocalServer::removeServer(channel);
        m_raiseServer->listen(channel);
    }
    connect(m_raiseServer, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_raiseServer->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->readAll().contains(upgrade_handoff::kRaiseRequest)) {
                    if (isMinimized()) {
                        showNormal();
                    }
                    raise();
                    activateWindow();
                }
            });
        }
    });
}

int CUpgradeDlg::DoModal() {
    show();
    return exec();
}

QWidget* CUpgradeDlg::Control(int id) const {
    switch (id) {
    case IDC_BTN_START:
        return m_btnStart;
    case IDC_BTN_CANCEL:
        return m_btnCancel;
    case IDC_BTN_PICTURE:
        return m_btnPicture;
    case IDC_LBL_RESULT:
        return m_lblResult;
    case IDC_EDIT_DESCRIPTION:
        return m_editDescription;
    case IDC_LBL_PROGRESS_CAPTION:
        return m_lblProgressCaption;
    case IDC_LBL_DESCRIPTION_HEAD:
        return m_lblDescriptionHead;
    case IDC_BTN_CLOSE:
        return m_btnClose;
    case IDC_BTN_MIN:
        return m_btnMin;
    case IDC_LNK_WELCOME:
        return m_lnkWelcome;
    case IDC_LBL_VERSION:
        return m_lblVersion;
    case IDC_LNK_WEB:
        return m_lnkWeb;
    case IDC_LBL_PROGRESS:
        return m_lblProgress;
    case IDC_BTN_TITLE:
        return m_btnTitle;
    default:
        return nullptr;
    }
}

LRESULT CUpgradeDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_UPGRADE_DOWNLOADDONE) {
        return OnDownloadDone(wParam, lParam);
    }
    return CMessageWindow<QDialog>::OnMessage(message, wParam, lParam);
}

void CUpgradeDlg::OnTimer(UINT_PTR id) {
    if (id != kCheckTimer) {
        return;
    }
    KillTimer(this, kCheckTimer);
    if (!m_bChecked) {
        m_bChecked = true;
        CheckVersion();
    }
}

void CUpgradeDlg::paintEvent(QPaintEvent*) {
    const QImage image = m_frame.Paint(*this, CStringOf(windowTitle()));
    m_frame.CutShape(*this, image);
    QPainter(this).drawImage(0, 0, image);
    LayOutButtons();
}

void CUpgradeDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_drag.Press(*this, event->globalPosition().toPoint());
    }
}

void CUpgradeDlg::mouseMoveEvent(QMouseEvent* event) {
    m_drag.Move(*this, event->globalPosition().toPoint());
}

void CUpgradeDlg::mouseReleaseEvent(QMouseEvent*) {
    m_drag.Release();
}

void CUpgradeDlg::contextMenuEvent(QContextMenuEvent* event) {
    // Frameless: the system menu's About item lives here.
    QMenu menu(this);
    QAction* about = menu.addAction(QStringLiteral("关于 upgrade(&A)..."));
    if (menu.exec(event->globalPos()) == about) {
        ShowAbout();
    }
}

void CUpgradeDlg::ShowAbout() {
    CAboutDlg about(this);
    about.exec();
}
