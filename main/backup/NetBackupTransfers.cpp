// The transfers of the cloud backup dialog: the upload of a copy of the account set and
// the restore of the newest backup. The workers only call the kit and read the downloaded
// file on a connection of their own; the copy and the restore run on the UI thread through
// the backup service, on the open connection.

#include "NetBackupDlg.h"

#include "AccountSetFileCheck.h"
#include "LogLine.h"
#include "MsgBoxDlg.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "ProgramFolder.h"
#include "QtText.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinLabel.h"
#include "WindowTimer.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <exception>
#include <filesystem>

namespace {

enum DownloadStage { NoBackup = 0, DownloadFailed = 1, BadFile = 2, Downloaded = 3 };

// Attempts of 200 ms to take the main window's busy flag before a restore gives up.
constexpr int kBusyAttempts = 150;

void RemoveFile(const CString& path) {
    std::error_code error;
    std::filesystem::remove(ResolveProgramPathUtf8(path), error);
}

} // namespace

void CNetBackupDlg::EnableTransferButtons(bool enable) {
    m_btnBackup->setEnabled(enable);
    m_btnRestore->setEnabled(enable);
    m_btnSwitch->setEnabled(enable);
}

void CNetBackupDlg::StopProgress() {
    KillTimer(this, kProgressTimer);
    if (m_hProgress != 0 && m_kit.pfnDestroyProgress != nullptr) {
        m_kit.pfnDestroyProgress(m_hProgress);
    }
    m_hProgress = 0;
    m_bUpload = false;
}

void CNetBackupDlg::ShowProgress(const CString& caption) {
    m_progress->SetProgress(0);
    m_progress->show();
    m_progress->SetDisplayMode(2, caption);
    SetTimer(this, kProgressTimer, 100);
}

void CNetBackupDlg::OnBackupButton() {
    m_bTransfer = true;
    m_bUpload = true;
    if (m_strToken.IsEmpty() || m_strAccount.IsEmpty()) {
        OnAccountSwitch();
        m_bTransfer = false;
        return;
    }
    EnableTransferButtons(false);
    auto stop = [this](const CString* balloon) {
        if (balloon != nullptr) {
            ShowBalloonAt(m_btnBackup, *balloon);
        }
        EnableTransferButtons(true);
        m_bUpload = false;
        m_bTransfer = false;
    };
    if (m_kit.pfnCreateProgress == nullptr) {
        WriteLogLine(u"pfnXliveCreateProgress 指针无效 ");
        return stop(nullptr);
    }
    if (m_hProgress == 0) {
        m_kit.pfnCreateProgress(&m_hProgress);
    }
    const CString failed = u"上传文件失败!";
    if (m_hProgress == 0) {
        WriteLogLine(u"pfnXliveCreateProgress 执行失败! ");
        return stop(&failed);
    }
    if (m_kit.pfnUpload == nullptr) {
        WriteLogLine(u"pfnXliveUpload  指针无效 ");
        return stop(nullptr);
    }
    const CString folder = GetProgramFolder();
    const CString temporary = folder + u"data.bak";
    m_strUploadName = net_backup::RemoteBackupName(CTime::GetCurrentTime());
    WriteLogLine(u"快盘上传任务开始,file= " + temporary);
    // The copy is taken on the open connection, checked, and only then uploaded.
    CString error;
    if (!m_service.BackupTo(temporary, error)) {
        WriteLogLine(u"备份上传文件失败" + temporary);
        RemoveFile(temporary);
        return stop(&failed);
    }
    WriteLogLine(u"快盘上传参数: " + m_strParentId + u", " + m_strUploadName + u", " + temporary +
                 u", " + folder);
    ShowProgress(u"数据备份进度");
    const CString token = m_strToken;
    const CString name = m_strUploadName;
    const XLIVE_HANDLE progress = m_hProgress;
    m_transferThread = std::thread([this, token, name, temporary, folder, progress] {
        XLIVE_RESULT result = XLIVE_E_SERVER;
        CString fileId;
        const CString parent = net_backup::GetParentID(m_kit, token);
        if (!parent.IsEmpty()) {
            CBstr tokenText(token.GetString());
            CBstr parentText(parent.GetString());
            CBstr nameText(name.GetString());
            CBstr pathText(temporary.GetString());
            CBstr folderText(folder.GetString());
            CBstr idText;
            result = m_kit.pfnUpload(tokenText.get(), parentText.get(), nameText.get(),
                                     pathText.get(), folderText.get(), idText.out(), progress);
            fileId = CString(idText.str().c_str());
        }
        QMetaObject::invokeMethod(
            this,
            [this, result, fileId, parent] {
                if (!parent.IsEmpty()) {
                    m_strParentId = parent;
                }
                OnBackupDone(result, fileId, parent.IsEmpty());
            },
            Qt::QueuedConnection);
    });
}

void CNetBackupDlg::OnBackupDone(XLIVE_RESULT result, const CString& fileId, bool folderFailed) {
    if (m_transferThread.joinable()) {
        m_transferThread.join();
    }
    const CString temporary = GetProgramFolder() + u"data.bak";
    if (folderFailed) {
        ShowBalloonAt(m_btnBackup, u"上传文件失败!");
    } else {
        CString line;
        line.Format(u"pfnXliveUpload()返回值=%x", static_cast<unsigned>(result));
        WriteLogLine(line);
    }
    if (folderFailed || result != XLIVE_OK) {
        if (!folderFailed && result == XLIVE_E_NO_SPACE) {
            ShowBalloonAt(m_btnDisk, u"上传文件失败,快盘空间不够!请释放不用的文件或升级大容量空间");
        } else if (!folderFailed) {
            ShowBalloonAt(m_btnBackup, u"上传文件失败! 因网络服务器繁忙，请稍候重试！");
        }
        EnableTransferButtons(true);
        RemoveFile(temporary);
        StopProgress();
        m_progress->hide();
    } else {
        ShowBalloonAt(m_btnBackup, u"上传文件完成!");
        StopProgress();
        WriteLogLine(u"快盘上传任务完成!");
        RemoveFile(temporary);
        m_strLastTime = CTime::GetCurrentTime().Format(u"%Y-%m-%d %H:%M:%S");
        m_lblLast->setText(QStringOf(CString(u"您上一次备份的时间是：") + m_strLastTime));
        m_lblReminder->setText(QStringOf(u"您已经及时备份了数据，请保持这种好的习惯！"));
        WriteLogLine(u"更新操作功能信息!");
        EnableTransferButtons(true);
        m_progress->SetProgress(100);
        OnUpdateOperateInfo(0, 0);
        m_strLatestId = fileId;
    }
    m_bTransfer = false;
    emit WorkerFinished();
}

void CNetBackupDlg::OnRestoreButton() {
    m_bTransfer = true;
    m_bUpload = false;
    if (m_strToken.IsEmpty() || m_strAccount.IsEmpty()) {
        OnAccountSwitch();
        m_bTransfer = false;
        return;
    }
    if (m_strLastTime.IsEmpty()) {
        ShowBalloonAt(m_btnRestore, u"您还没有备份过的数据到快盘!");
        m_bTransfer = false;
        return;
    }
    EnableTransferButtons(false);
    const CString question = CString(u"恢复您最近备份的数据到") + u"Lumaro" + u"吗？请确认！";
    if (ShowMsgBox(u"", question, MSGBOX_ICON_QUESTION, MSGBOX_BUTTONS_YESNO, this) !=
        MSGBOX_RESULT_OK) {
        EnableTransferButtons(true);
        m_bTransfer = false;
        return;
    }
    auto stop = [this](const CString* balloon) {
        if (balloon != nullptr) {
            ShowBalloonAt(m_btnRestore, *balloon);
        }
        EnableTransferButtons(true);
        m_bTransfer = false;
    };
    if (m_kit.pfnCreateProgress == nullptr) {
        WriteLogLine(u"pfnXliveCreateProgress 指针无效 ");
        return stop(nullptr);
    }
    if (m_hProgress == 0) {
        m_kit.pfnCreateProgress(&m_hProgress);
    }
    if (m_hProgress == 0) {
        WriteLogLine(u"pfnXliveCreateProgress 执行失败! ");
        const CString failed = u"下载文件失败!";
        return stop(&failed);
    }
    if (m_kit.pfnDownload == nullptr) {
        WriteLogLine(u"pfnXliveDownload  指针无效 ");
        return stop(nullptr);
    }
    WriteLogLine(u"正在下载数据");
    ShowProgress(u"数据下载进度");
    const CString token = m_strToken;
    const CString folder = GetProgramFolder();
    const XLIVE_HANDLE progress = m_hProgress;
    m_transferThread = std::thread([this, token, folder, progress] {
        int stage = NoBackup;
        XLIVE_RESULT result = XLIVE_OK;
        CString path;
        CString version;
        CString latestId;
        CString latestTime;
        try {
            const net_backup::LatestBackup latest =
                net_backup::FindLatestBackup(m_kit, token, CString());
            const CString name = net_backup::LocalFileName(latest.name);
            latestId = latest.id;
            latestTime = latest.time;
            if (!name.IsEmpty() && !latest.id.IsEmpty()) {
                path = folder + name;
                CBstr tokenText(token.GetString());
                CBstr idText(latest.id.GetString());
                CBstr pathText(path.GetString());
                CBstr folderText(folder.GetString());
                result = m_kit.pfnDownload(tokenText.get(), idText.get(), pathText.get(),
                                           folderText.get(), 0, progress);
                stage = result != XLIVE_OK                   ? DownloadFailed
                        : CheckAccountSetFile(path, version) ? Downloaded
                                                             : BadFile;
            }
        } catch (const std::exception&) {
            WriteLogLine(u"快盘下载文件时发生异常!");
            stage = DownloadFailed;
            result = XLIVE_E_SERVER;
        }
        QMetaObject::invokeMethod(
            this,
            [this, result, path, version, stage, latestId, latestTime] {
                if (!latestId.IsEmpty()) {
                    m_strLatestId = latestId;
                    m_strLastTime = latestTime;
                }
                OnDownloadDone(result, path, version, stage);
            },
            Qt::QueuedConnection);
    });
}

void CNetBackupDlg::OnDownloadDone(XLIVE_RESULT result, const CString& path,
                                   const CString& fileVersion, int stage) {
    if (m_transferThread.joinable()) {
        m_transferThread.join();
    }
    auto finish = [this] {
        m_bTransfer = false;
        emit WorkerFinished();
    };
    if (stage == NoBackup) {
        ShowBalloonAt(m_btnRestore, CString(u"您还没有在快盘备份过") + u"Lumaro" + u"数据!");
        m_progress->hide();
        EnableTransferButtons(true);
        StopProgress();
        return finish();
    }
    CString line;
    line.Format(u"pfnXliveDownload()返回值=%x", static_cast<unsigned>(result));
    WriteLogLine(line);
    if (stage == DownloadFailed) {
        ShowBalloonAt(m_btnBackup, u"下载文件失败!");
        EnableTransferButtons(true);
        StopProgress();
        m_progress->hide();
        return finish();
    }
    ShowBalloonAt(m_btnRestore, u"下载文件完成，现在开始恢复数据!");
    StopProgress();
    EnableTransferButtons(true);
    m_progress->SetProgress(100);
    WriteLogLine(u"快盘下载任务完成，开始恢复数据!");
    if (stage == BadFile) {
        ShowMsgBox(u"恢复数据", u"快盘的数据可能被损损坏，请重试恢复数据！", 64, MSGBOX_BUTTONS_OK,
                   this);
        return finish();
    }
    (void)fileVersion;
    RestoreDownloaded(path, 0);
}

void CNetBackupDlg::RestoreDownloaded(const CString& path, int attempt) {
    // The busy flag keeps the main window's timer work off the account set meanwhile.
    if (m_context.m_bBusy.exchange(true)) {
        if (attempt < kBusyAttempts) {
            QTimer::singleShot(200, this,
                               [this, path, attempt] { RestoreDownloaded(path, attempt + 1); });
            return;
        }
        ShowBalloonAt(m_btnBackup, u"恢复数据发生错误!");
        WriteLogLine(u"快盘下载文件时发生异常!");
        m_bTransfer = false;
        emit WorkerFinished();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CString version;
    CString error;
    bool restored = m_service.CheckRestoreFile(path, version, error);
    if (restored) {
        // The service writes data_restore.bak first; a failure leaves data.lmr as it was.
        restored = m_service.RestoreChecked(error);
    }
    if (restored) {
        WriteLogLine(u"拷贝数据库成功!" + path);
        CString upgradeError;
        if (!m_service.UpgradeRestored(version, upgradeError)) {
            WriteLogLine(u"升级数据库失败!继续...");
        }
    }
    m_context.m_bBusy = false;
    QApplication::restoreOverrideCursor();
    if (!restored) {
        ShowBalloonAt(m_btnBackup, u"恢复数据发生错误!");
        WriteLogLine(u"快盘下载文件时发生异常!");
        m_bTransfer = false;
        emit WorkerFinished();
        return;
    }
    OnUpdateOperateInfo(1, 0);
    StopProgress();
    m_bTransfer = false;
    ShowMsgBox(u"提示信息", CString(u"数据恢复成功！") + u"Lumaro" + u"软件稍后会重新启动！",
               MSGBOX_ICON_SUCCESS, MSGBOX_BUTTONS_OK, this);
    SetTimer(this, kRestartTimer, 3000);
    emit WorkerFinished();
}
