#include "AWMainApp.h"

#include "AWMainDlg.h"
#include "AllPages.h"
#include "LogLine.h"
#include "MsgBoxDlg.h"
#include "Profile.h"
#include "ProgramFolder.h"
#include "SkinFonts.h"
#include "SkinImageCache.h"
#include "UpgradeHandOff.h"
#include "WebFuncPages.h"

#include <QApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

namespace {

constexpr const char16_t* INI_FILE = u"\\AWMain.ini";
constexpr const char* RAISE_REQUEST = "raise\n";
constexpr int CONNECT_TIMEOUT_MS = 1000;

// The look of the standard widgets that the skinned controls do not draw themselves.
const char* const STYLE_SHEET = "QWidget { color: #3C3C3C; }"
                                "QWidget:disabled { color: #BEBEBE; }"
                                // The grid's selection colours: dark text on light blue.
                                "QLineEdit, QComboBox, QPlainTextEdit, QTextEdit"
                                " { selection-background-color: #B9D1F5;"
                                " selection-color: #1E1E1E; }"
                                "QToolTip { color: #3C3C3C; background: #FFFFFF;"
                                " border: 1px solid #B2B2B2; }";

} // namespace

CAWMainApp::CAWMainApp() = default;

CAWMainApp::~CAWMainApp() = default;

QString CAWMainApp::InstanceName(const CString& programFolder) {
    return QString::fromStdString(upgrade_handoff::MainInstanceName(programFolder.ToUtf8()));
}

bool CAWMainApp::AskRunningInstance(const QString& name) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(CONNECT_TIMEOUT_MS)) {
        return false;
    }
    socket.write(RAISE_REQUEST);
    socket.flush();
    socket.waitForBytesWritten(CONNECT_TIMEOUT_MS);
    socket.disconnectFromServer();
    return true;
}

bool CAWMainApp::ListenForInstances(const QString& name) {
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(name)) {
        // A channel left behind by an instance that did not end cleanly.
        QLocalServer::removeServer(name);
        if (!m_server->listen(name)) {
            WriteLogFormat(u"CAWMainApp: 单实例通道无法建立 %s",
                           CString(m_server->errorString().toStdU16String()));
            return false;
        }
    }
    connect(m_server, &QLocalServer::newConnection, this, &CAWMainApp::OnInstanceConnection);
    return true;
}

void CAWMainApp::OnInstanceConnection() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [socket]() {
            const QByteArray request = socket->readAll();
            if (g_pMainDlg == nullptr) {
                return;
            }
            if (request.contains(upgrade_handoff::kCloseRequest)) {
                // The upgrade program installs over the folder: the user's exit without
                // the question, after this handler has returned.
                WriteLogLine(u"升级程序请求退出");
                QTimer::singleShot(0, g_pMainDlg, [] {
                    if (g_pMainDlg != nullptr) {
                        g_pMainDlg->CloseForUpgrade();
                    }
                });
            } else if (request.contains(upgrade_handoff::kRaiseRequest)) {
                g_pMainDlg->RaiseMainWindow();
            }
        });
    }
}

BOOL CAWMainApp::InitInstance() {
    // The installer's registry values and COM have no counterpart here.
    const QString name = InstanceName(GetProgramFolder());
    const int restart =
        static_cast<int>(GetPrivateProfileInt(u"SYSCONFIG", u"RESTART", 0, INI_FILE));
    if (restart != 1 && AskRunningInstance(name)) {
        WriteLogLine(u"程序已运行");
        TraceStartup("already running");
        return FALSE;
    }
    ListenForInstances(name);
    WritePrivateProfileString(u"SYSCONFIG", u"RESTART", u"0", INI_FILE);

    qApp->setStyleSheet(QString::fromLatin1(STYLE_SHEET));
    QApplication::setFont(SkinFontNormal());
    InstallMsgBoxAsPlatformMessageBox();
    RegisterAllPages();

    CAWMainDlg dialog;
    InstallWebFuncPages(dialog);
    // The new instance of a restart listens on the same channel: this one lets go first.
    connect(&dialog, &CAWMainDlg::restartStarting, this, [this]() {
        if (m_server != nullptr) {
            m_server->close();
        }
    });
    if (dialog.OnInitDialog()) {
        dialog.DoModal();
    }
    m_nExitCode = dialog.ExitCode();
    return FALSE;
}

int CAWMainApp::ExitInstance() {
    if (m_server != nullptr) {
        m_server->close();
    }
    CSkinImageCache::ReleaseInstance();
    return m_nExitCode;
}
