// The download of the new package and its signature in a worker of the upgrade window.

#include "UpgradeDlg.h"

#include "CommonTool.h"
#include "LogLine.h"
#include "ProgramFolder.h"
#include "UpgradeHandOff.h"
#include "UpgradeInstall.h"
#include "smallui/SkinBtn.h"
#include "smallui/SkinLabel.h"

#include <QMetaObject>
#include <QPointer>

void CUpgradeDlg::OnStartUpgrade() {
    m_lblProgressCaption->show();
    m_lblProgress->show();
    m_btnStart->hide(); // one start, one download
    CString name = m_strFileName;
    if (name.IsEmpty()) {
        name = m_strVersionUrl.Mid(m_strVersionUrl.ReverseFind(u'/') + 1);
    }
    // Only a plain name, so that the download stays inside the download folder.
    const CString plain = upgrade_install::PlainFileName(name);
    if (plain.IsEmpty()) {
        WriteLogFormat(u"升级文件名无效: %s", name);
        OnDownloadDone(0, 0);
        return;
    }
    m_strFileName = plain;
    m_strTempFilePath = ResolveProgramPath(u"\\Upgrade\\" + plain + u".tmp");
    CreateDirectoryTree(u"\\Upgrade");
    WaitForDownload();
    m_stopDownload = false;
    m_download =
        std::thread(&CUpgradeDlg::DownloadThreadProc, this, m_strVersionUrl, m_strTempFilePath);
}

void CUpgradeDlg::WaitForDownload() {
    if (m_download.joinable()) {
        m_download.join();
    }
}

BOOL CUpgradeDlg::DownloadFile(const CString& url, const CString& target,
                               smallui::CSkinLabel* progress) {
    QPointer<smallui::CSkinLabel> label(progress);
    const auto report = [label](long long received, long long total) {
        if (label.isNull() || total <= 0) {
            return; // without a length the label keeps what it shows
        }
        const int percent = static_cast<int>(static_cast<double>(received) / total * 100.0);
        QMetaObject::invokeMethod(label.data(), "SetProgress", Qt::QueuedConnection,
                                  Q_ARG(int, percent));
    };
    return CCommonTool::DownloadWithProgress(url, target, report, &m_stopDownload);
}

void CUpgradeDlg::DownloadThreadProc(CString url, CString target) {
    // The package's detached signature comes from beside it and is kept beside it.
    const CString signature = CString::FromUtf8(upgrade_handoff::SignatureFileOf(target.ToUtf8()));
    const BOOL done = DownloadFile(url, target, m_lblProgress) &&
                      DownloadFile(url + upgrade_handoff::kSignatureSuffix, signature, nullptr);
    if (!m_stopDownload) {
        PostMessage(this, WM_UPGRADE_DOWNLOADDONE, done ? 1 : 0, 0);
    }
}
