// The upgrade check's decision on the UI thread and the hand-off to the upgrade program:
// the notice that starts it, or a stored archive whose publisher signature verifies.

#include "AWMainDlg.h"
#include "AccountSetDB.h"
#include "CommonTool.h"
#include "LogLine.h"
#include "MsgBoxDlg.h"
#include "NoticeDlg.h"
#include "Profile.h"
#include "ProgramFolder.h"
#include "QtText.h"
#include "ShowNotice.h"
#include "UpgradeHandOff.h"
#include "XmlDoc.h"

#include <QApplication>
#include <QLocalSocket>
#include <QProcess>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <exception>

namespace {

const char16_t* const kIniFile = u"\\AWMain.ini";
const char16_t* const kUpgradeIni = u"\\upgrade\\upgrade.ini";
const char16_t* const kStoreFolder = u"\\Upgrade\\";
constexpr DWORD kRereadTimeoutMs = 1000;
constexpr int kChannelTimeoutMs = 300;

CString Product(const char16_t* suffix) {
    return CString(u"Lumaro") + suffix;
}

bool TopLevelTitled(const CString& title) {
    const QString wanted = QStringOf(title);
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowTitle() == wanted) {
            return true;
        }
    }
    return false;
}

// Four numbers (three to five taken) of digits only: a version text that can also go
// into a file name.
bool IsDottedVersion(const CString& text) {
    int parts = 1;
    bool digit = false;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char16_t ch = text[i];
        if (ch == u'.') {
            if (!digit) {
                return false;
            }
            ++parts;
            digit = false;
        } else if (ch >= u'0' && ch <= u'9') {
            digit = true;
        } else {
            return false;
        }
    }
    return digit && parts >= 3 && parts <= 5;
}

CString LastPathPiece(const CString& name) {
    const int cut = std::max(name.ReverseFind(u'/'), name.ReverseFind(u'\\'));
    return name.Mid(cut + 1);
}

// new, link and filename of the first ver element below the root; empty where missing.
void ReadVersionFile(const CString& body, CString& version, CString& link, CString& fileName) {
    CXmlDoc xml;
    if (body.IsEmpty() || !xml.SetDocText(body)) {
        return;
    }
    xml.ResetPosition();
    if (!xml.FindElement() || !xml.FindChildElement(u"ver") || !xml.EnterElement()) {
        return;
    }
    const int parent = xml.GetParentPosition();
    const int current = xml.GetCurrentPosition();
    const auto child = [&](const char16_t* name) {
        xml.SetPosition(parent, current, 0);
        return xml.FindChildElement(name) ? xml.GetChildData() : CString();
    };
    version = child(u"new");
    version.Trim();
    link = child(u"link");
    link.Trim();
    fileName = child(u"filename");
    fileName.Trim();
}

void DeleteStored(const std::string& path) {
    std::remove(path.c_str());
    std::remove(upgrade_handoff::SignatureFileOf(path).c_str());
}

} // namespace

CString CAWMainDlg::GetPublisherKey() {
    CString key = GetPrivateProfileString(
        u"UPGRADE", u"PublisherKey", CString(upgrade_handoff::kDefaultPublisherKeyHex), kIniFile);
    key.Trim();
    return key;
}

void CAWMainDlg::SetProcessStarter(ProcessStarter starter) {
    m_startProcess = std::move(starter);
}

bool CAWMainDlg::StartUpgradeProgram(const CString& argument) {
    const CString program = GetExecutableFolder() + u"upgrade";
    const bool started = m_startProcess
                             ? m_startProcess(program, argument)
                             : QProcess::startDetached(QStringOf(program), {QStringOf(argument)});
    if (!started) {
        WriteLogFormat(u"升级程序启动失败: %s", program);
        ShowMsgBox(u"提示", u"升级程序启动失败，请稍后重试。", MSGBOX_ICON_WARNING,
                   MSGBOX_BUTTONS_OK, nullptr);
    }
    return started;
}

bool CAWMainDlg::UpgradeWindowRaised() {
    const std::string name = upgrade_handoff::UpgradeChannelName(GetProgramFolder().ToUtf8());
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(name));
    if (!socket.waitForConnected(kChannelTimeoutMs)) {
        return false;
    }
    socket.write(upgrade_handoff::kRaiseRequest);
    socket.flush();
    socket.waitForBytesWritten(kChannelTimeoutMs);
    socket.disconnectFromServer();
    return true;
}

LRESULT CAWMainDlg::OnUpGradeCheckDone(WPARAM, LPARAM) {
    try {
        // A prompt or an upgrade notice on the screen: nothing more now.
        if (TopLevelTitled(Product(u"提示")) || TopLevelTitled(Product(u"升级提醒"))) {
            return 0;
        }
        const CString programVersion = CCommonTool::GetFileVersion();
        CCommonTool tool;
        const CString body = tool.HttpPostAndResponeAsync(m_strVersionUrl, FALSE, kRereadTimeoutMs);
        CString newVersion;
        CString link;
        CString fileName;
        ReadVersionFile(body, newVersion, link, fileName);
        if (newVersion.IsEmpty()) {
            WriteLogLine(u"OnUpGradeCheckDone() 版本文件无法读取.");
            return 0;
        }
        const int order = CAccountSetDB::CompareVersion(programVersion, newVersion);
        if (order == -99 || !IsDottedVersion(newVersion)) {
            WriteLogFormat(u"OnUpGradeCheckDone() 版本号无效: %s / %s", programVersion, newVersion);
            return 0;
        }
        if (order >= 0) {
            return 0; // as new or newer
        }
        if (fileName.IsEmpty()) {
            fileName = link;
        }
        // Only the last piece, so that the name never leaves the store folder.
        fileName = LastPathPiece(fileName);
        if (fileName.IsEmpty() || fileName == u"." || fileName == u"..") {
            WriteLogFormat(u"OnUpGradeCheckDone() 升级文件名无效: %s", fileName);
            return 0;
        }
        fileName.Insert(std::max(0, fileName.GetLength() - 4), newVersion);
        if (IsInstallerDownloaded(fileName) == 1) {
            OfferStoredArchive(fileName);
            return 0;
        }
        m_strUpgradeArg = m_strVersionUrl;
        CString text;
        text.Format(
            u"%s最新版本:V%s  \r\n升级不会影响当前数据,并让您享受更优越性能.您是否现在升级？",
            u"Lumaro", newVersion);
        CStringArray lines;
        lines.Add(text);
        ShowNotice(Product(u"升级提醒"), &lines, nullptr, 0, 0);
    } catch (const std::exception& error) {
        WriteLogFormat(u"OnUpGradeCheckDone() 发生异常. %s", CString(error.what()));
    }
    return 0;
}

void CAWMainDlg::OfferStoredArchive(const CString& fileName) {
    CString text;
    text.Format(u"您的%s软件需要更新！执行更新过程会关闭%s。请确认是否立即更新？", u"Lumaro",
                u"Lumaro");
    if (ShowMsgBox(u"更新软件提示", text, MSGBOX_ICON_HINT, MSGBOX_BUTTONS_YESNO, nullptr) !=
        MSGBOX_RESULT_OK) {
        return;
    }
    if (UpgradeWindowRaised()) {
        return;
    }
    const CString archive = ResolveProgramPath(CString(kStoreFolder) + fileName);
    // The file may have changed while the question was open: checked once more.
    std::string why;
    if (!upgrade_handoff::VerifyUpgradeArchive(archive.ToUtf8(), GetPublisherKey().ToUtf8(), why)) {
        WriteLogFormat(u"升级文件签名无效: %s %s", fileName, CString(why));
        DeleteStored(archive.ToUtf8());
        return;
    }
    // The whole close path without the exit question; the upgrade program unpacks the
    // archive once this process has ended.
    m_bAskOnExit = 0;
    close();
    Shutdown();
    StartUpgradeProgram(archive);
}

int CAWMainDlg::IsInstallerDownloaded(CString fileName) {
    const std::string path = ResolveProgramPathUtf8(CString(kStoreFolder) + fileName);
    // Missing, or still being written by the upgrade program.
    std::FILE* file = std::fopen(path.c_str(), "r+b");
    if (file == nullptr) {
        return 0;
    }
    std::fclose(file);
    if (GetPrivateProfileInt(u"Options", u"install", 0, kUpgradeIni) == 1) {
        DeleteStored(path); // installed already
        return 0;
    }
    std::string why;
    if (!upgrade_handoff::VerifyUpgradeArchive(path, GetPublisherKey().ToUtf8(), why)) {
        WriteLogFormat(u"升级文件签名无效: %s %s", fileName, CString(why));
        DeleteStored(path);
        return 0;
    }
    return 1;
}

LRESULT CAWMainDlg::OnUpgradePrompt(WPARAM wParam, LPARAM) {
    if (wParam == 0 || MessageText(wParam) != u"升级提示") {
        return 1;
    }
    if (UpgradeWindowRaised()) {
        return 0;
    }
    StartUpgradeProgram(m_strUpgradeArg);
    return 1;
}
