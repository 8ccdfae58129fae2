// The entry behind "网络备份": the dialog when the kit loads, otherwise a background
// download of the kit. The download is a signed archive: it is checked against the
// publisher key of the settings before anything is unpacked, and only the kit's own file
// is taken out of it, under a temporary name that becomes the kit's name at the end.

#include "NetBackupEntry.h"
#include "NetBackupDlg.h"

#include "CommonTool.h"
#include "LogLine.h"
#include "NetBackupSettings.h"
#include "PPToolTip.h"
#include "ProgramFolder.h"
#include "UpgradeHandOff.h"
#include "WindowTimer.h"
#include "XliveKit.h"

#include <archive.h>
#include <archive_entry.h>

#include <QCursor>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

void RemoveQuietly(const std::string& path) {
    std::error_code error;
    fs::remove(path, error);
}

// Writes the one entry named like the kit into target; false when the archive holds none,
// holds it twice or breaks off.
bool UnpackKit(const std::string& archivePath, const std::string& target) {
    std::unique_ptr<archive, decltype(&archive_read_free)> reader(archive_read_new(),
                                                                  &archive_read_free);
    archive_read_support_filter_all(reader.get());
    archive_read_support_format_zip(reader.get());
    archive_read_support_format_tar(reader.get());
    archive_read_support_format_rar(reader.get());
    if (archive_read_open_filename(reader.get(), archivePath.c_str(), 65536) != ARCHIVE_OK) {
        return false;
    }
    const std::string kitName = CString(XLIVE_KIT_LIBRARY).ToUtf8();
    bool written = false;
    archive_entry* entry = nullptr;
    int status = ARCHIVE_OK;
    while ((status = archive_read_next_header(reader.get(), &entry)) == ARCHIVE_OK) {
        const char* name = archive_entry_pathname(entry);
        if (name == nullptr || archive_entry_filetype(entry) != AE_IFREG ||
            fs::path(name).filename().string() != kitName) {
            continue; // nothing else of the archive is taken, wherever it points
        }
        if (written) {
            return false;
        }
        const int out = open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0755);
        if (out < 0) {
            return false;
        }
        const void* block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        int read = ARCHIVE_OK;
        bool ok = true;
        while ((read = archive_read_data_block(reader.get(), &block, &size, &offset)) ==
               ARCHIVE_OK) {
            if (lseek(out, offset, SEEK_SET) != offset ||
                write(out, block, size) != static_cast<ssize_t>(size)) {
                ok = false;
                break;
            }
        }
        ok = ok && read == ARCHIVE_EOF && fsync(out) == 0;
        close(out);
        if (!ok) {
            return false;
        }
        written = true;
    }
    return status == ARCHIVE_EOF && written;
}

QPoint BalloonPointFor(const QPoint& point) {
    return QPoint(point.x(), point.y() - 25);
}

CPPToolTip* EntryBalloon(QWidget* mainWindow) {
    CNetBackupEntryState& state = CNetBackupEntryState::Instance();
    if (state.balloon.isNull()) {
        state.balloon = new CPPToolTip(mainWindow);
    }
    return state.balloon.data();
}

} // namespace

CNetBackupEntryState& CNetBackupEntryState::Instance() {
    static CNetBackupEntryState state;
    return state;
}

void CNetBackupEntryState::Join() {
    if (worker.joinable()) {
        worker.join();
    }
}

void CNetBackupDlg::OpenNetBackup(CPageContext& context, QWidget* mainWindow) {
    CNetBackupEntryState& state = CNetBackupEntryState::Instance();
    state.cloudRequest = true;
    {
        CXliveKit probe;
        if (probe.Load()) {
            probe.Unload();
            CNetBackupDlg dialog(context, mainWindow, mainWindow);
            dialog.exec();
            return;
        }
    }
    state.balloonPoint = QCursor::pos();
    EntryBalloon(mainWindow)
        ->ShowHint(u"首次使用金山快盘需要安装组件，请稍候...", BalloonPointFor(state.balloonPoint),
                   3000);
    StartKitDownload(mainWindow);
}

void CNetBackupDlg::StartKitDownload(QWidget* mainWindow) {
    CNetBackupEntryState& state = CNetBackupEntryState::Instance();
    CXliveKit probe;
    if (probe.Load() || state.pending.exchange(true)) {
        return;
    }
    state.Join(); // the last worker has ended: pending was clear
    const CString folder = GetProgramFolder();
    QPointer<QWidget> window(mainWindow);
    state.worker = std::thread([folder, window] {
        const bool ok = DownloadKit(folder);
        CNetBackupEntryState& entry = CNetBackupEntryState::Instance();
        entry.pending = false;
        if (ok) {
            entry.cloudRequest = false;
        }
        if (window.isNull()) {
            return;
        }
        QMetaObject::invokeMethod(
            window.data(),
            [window, ok] {
                CNetBackupEntryState& s = CNetBackupEntryState::Instance();
                if (ok) {
                    SetTimer(window.data(), kKitInstalledTimer, 1000);
                } else if (!s.balloonPoint.isNull()) {
                    CPPToolTip* balloon = EntryBalloon(window.data());
                    balloon->HideHint();
                    balloon->ShowHint(u"安装金山快盘组件失败，请确认网络正常后再重试",
                                      BalloonPointFor(s.balloonPoint), 3000);
                }
            },
            Qt::QueuedConnection);
    });
}

bool CNetBackupDlg::DownloadKit(const CString& programFolder) {
    const std::string folder = ResolveProgramPathUtf8(programFolder);
    const std::string target = (fs::path(folder) / CString(XLIVE_KIT_LIBRARY).ToUtf8()).string();
    const std::string archivePath = target + ".download";
    const std::string signature = upgrade_handoff::SignatureFileOf(archivePath);
    const std::string unpacked = target + ".part";
    const CString url = net_backup_settings::KitDownloadUrl();
    auto fail = [&](const char16_t* why) {
        RemoveQuietly(archivePath);
        RemoveQuietly(signature);
        RemoveQuietly(unpacked);
        WriteLogLine(CString(u"安装金山快盘组件失败: ") + why);
        return false;
    };
    if (!CCommonTool::DownloadToFile(url, CString::FromUtf8(archivePath)) ||
        !CCommonTool::DownloadToFile(url + u".sig", CString::FromUtf8(signature))) {
        return fail(u"下载失败");
    }
    std::string why;
    if (!upgrade_handoff::VerifyUpgradeArchive(
            archivePath, net_backup_settings::KitPublisherKey().ToUtf8(), why)) {
        return fail(u"签名无效");
    }
    if (!UnpackKit(archivePath, unpacked)) {
        return fail(u"解压失败");
    }
    std::error_code error;
    fs::rename(unpacked, target, error);
    if (error) {
        return fail(u"无法写入组件");
    }
    RemoveQuietly(archivePath);
    RemoveQuietly(signature);
    WriteLogLine(u"安装金山快盘组件成功");
    return true;
}
