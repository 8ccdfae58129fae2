// The install step of the upgrade window: the package's signature checked, the main
// program closed, the package unpacked over the program folder; or the package kept for
// a later install.

#include "UpgradeDlg.h"

#include "CommonTool.h"
#include "LogLine.h"
#include "Profile.h"
#include "ProgramFolder.h"
#include "QtText.h"
#include "SafeUnpack.h"
#include "UpgradeHandOff.h"
#include "UpgradeInstall.h"
#include "smallui/MsgBoxDlg.h"
#include "smallui/SkinLabel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QProcess>
#include <QThread>

#include <csignal>

namespace {

constexpr const char16_t* kUpgradeIni = u"\\upgrade\\upgrade.ini";
constexpr const char16_t* kMainIni = u"\\AWMain.ini";
constexpr int kChannelTimeoutMs = 1000;

CString PublisherKey() {
    CString key = GetPrivateProfileString(
        u"UPGRADE", u"PublisherKey", CString(upgrade_handoff::kDefaultPublisherKeyHex), kMainIni);
    key.Trim();
    return key;
}

// Waits for the process to end, keeping the window's events going; true when it did.
bool WaitForEnd(pid_t pid, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!upgrade_install::ProcessEnded(pid)) {
        if (clock.elapsed() >= timeoutMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
        QThread::msleep(50);
    }
    return true;
}

void SendCloseRequest() {
    QLocalSocket socket;
    socket.connectToServer(
        QString::fromStdString(upgrade_handoff::MainInstanceName(GetProgramFolder().ToUtf8())));
    if (!socket.waitForConnected(kChannelTimeoutMs)) {
        WriteLogLine(u"主程序未应答退出请求");
        return;
    }
    socket.write(upgrade_handoff::kCloseRequest);
    socket.flush();
    socket.waitForBytesWritten(kChannelTimeoutMs);
    socket.disconnectFromServer();
}

// The settings file's folder may not exist yet.
void WriteOption(const char16_t* key, const CString& value) {
    CreateDirectoryTree(u"\\upgrade");
    WritePrivateProfileString(u"Options", key, value, kUpgradeIni);
}

} // namespace

LRESULT CUpgradeDlg::OnDownloadDone(WPARAM wParam, LPARAM) {
    WaitForDownload();
    if (wParam == 0) {
        ShowInstallFailed();
        return 0;
    }
    // The question comes over the upgrade window, which comes to the front first.
    raise();
    activateWindow();
    const int answer = smallui::ShowMsgBox(
        u"", u"升级程序下载完成！\r\n安装前需要关闭Lumaro软件。\r\n是否立即安装？", 0x60, 1);
    if (answer == 1) {
        InstallNow();
    } else {
        InstallLater();
    }
    return 0;
}

void CUpgradeDlg::ShowInstallFailed() {
    m_lblProgressCaption->hide();
    m_lblProgress->hide();
    smallui::ShowMsgBox(u"", u"Lumaro软件升级失败!", 0x30, 0);
}

CString CUpgradeDlg::MainProgramName() const {
    const CString path = CCommonTool::GetMainProgramFile();
    return path.Mid(path.ReverseFind(u'/') + 1);
}

void CUpgradeDlg::CloseMainProgram() {
    // The main program of this installation: in its folder, or in the program folder.
    const pid_t pid = upgrade_install::FindProcessByName(
        MainProgramName().ToUtf8(), {GetInstallFolder().ToUtf8(), GetProgramFolder().ToUtf8()});
    if (pid == 0) {
        return;
    }
    // The main program's own exit first (its backup, its databases closed).
    SendCloseRequest();
    if (WaitForEnd(pid, CloseWaitMs())) {
        return;
    }
    WriteLogFormat(u"主程序未按请求退出，结束进程 %d", static_cast<int>(pid));
    kill(pid, SIGTERM);
    if (WaitForEnd(pid, KillWaitMs())) {
        return;
    }
    kill(pid, SIGKILL);
    WaitForEnd(pid, KillWaitMs());
}

void CUpgradeDlg::InstallNow() {
    const bool given = !m_strInstallerPath.IsEmpty();
    CString archive = given ? m_strInstallerPath : m_strTempFilePath;
    std::string why;
    if (!upgrade_handoff::VerifyUpgradeArchive(archive.ToUtf8(), PublisherKey().ToUtf8(), why)) {
        WriteLogFormat(u"升级文件签名无效: %s", CString(why));
        ShowInstallFailed(); // nothing is closed or written
        return;
    }
    // The whole package is unpacked and checked beside the installation while the main
    // program still runs; a refused package closes nothing.
    safe_unpack::Staged staged;
    if (!safe_unpack::StageArchive(archive.ToUtf8(), GetInstallFolder().ToUtf8(),
                                   safe_unpack::Limits(), staged, why)) {
        WriteLogFormat(u"升级文件无法安装: %s", CString(why));
        ShowInstallFailed();
        return;
    }
    CloseMainProgram();
    if (!given) {
        const CString target = ResolveProgramPath(u"\\Upgrade\\" + m_strFileName);
        if (!upgrade_install::MoveWithSignature(archive.ToUtf8(), target.ToUtf8(), why)) {
            safe_unpack::DiscardStaged(staged);
            WriteLogFormat(u"升级文件无法移动: %s", CString(why));
            StartMainProgram(); // the old program is as it was
            ShowInstallFailed();
            return;
        }
    }
    if (!safe_unpack::CommitStaged(staged, nullptr, why)) {
        WriteLogFormat(u"升级文件无法解开: %s", CString(why));
        StartMainProgram();
        ShowInstallFailed();
        return;
    }
    WriteLogLine(u"升级完成");
    if (!given) {
        WriteOption(u"DownLoadOK", u"1");
    }
    smallui::ShowMsgBox(u"", u"Lumaro软件升级成功！\r\n现在启动新版本的Lumaro。", 0x10, 0);
    StartMainProgram();
    reject();
}

void CUpgradeDlg::StartMainProgram() {
    const CString program = CCommonTool::GetMainProgramFile();
    // The environment goes with it, so the new program finds the same program folder.
    if (!QProcess::startDetached(QStringOf(program), {})) {
        WriteLogFormat(u"主程序启动失败: %s", program);
        smallui::ShowMsgBox(u"", u"Lumaro启动失败，请手动打开Lumaro。", 0x30, 0);
    }
}

void CUpgradeDlg::InstallLater() {
    if (!m_strInstallerPath.IsEmpty()) {
        WriteOption(u"DownLoadOK", u"1");
        WriteOption(u"install", u"0");
        WriteOption(u"filePath", m_strInstallerPath);
        reject();
        return;
    }
    const CString kept = upgrade_install::KeptFileName(m_strFileName, m_strNewVersion);
    std::string why = "kept name invalid";
    const CString keptPath = kept.IsEmpty() ? CString() : ResolveProgramPath(u"\\Upgrade\\" + kept);
    if (kept.IsEmpty() ||
        !upgrade_install::MoveWithSignature(m_strTempFilePath.ToUtf8(), keptPath.ToUtf8(), why)) {
        WriteLogFormat(u"升级文件无法保留: %s", CString(why));
        ShowInstallFailed();
        return;
    }
    WriteOption(u"DownLoadOK", u"1");
    WriteOption(u"install", u"0");
    WriteOption(u"filePath", keptPath);
    reject();
}
