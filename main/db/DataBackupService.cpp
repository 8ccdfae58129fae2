/*
 * Backs up and restores the account set behind m_db. Both jobs go through WriteCheckedCopy, which
 * hands back a verified temporary file that the caller must either rename into place or remove. A
 * restore takes two calls: CheckRestoreFile opens the file into m_source, and RestoreChecked
 * consumes it, so the state between them lives in that member. UpgradeRestored is a separate third
 * step for a file from a lower program version. Failures come back as false with a text in
 * strError, and they are logged here or, for update scripts, by the script runner.
 */
#include "DataBackupService.h"

#include "AccountSetDB.h"
#include "BackupTemporaries.h"
#include "CommonTool.h"
#include "LogLine.h"
#include "ProgramFolder.h"
#include "SysBLL.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// The rename of a finished copy on the disk: the folder's entry is synced too.
void SyncFolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    // The slash is kept so that a file in the root gives "/" and not an empty name: "/a/b.bak"
    // gives "/a/", "/b.bak" gives "/". A bare name stands for the current directory.
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    // fsync needs a descriptor, so the folder itself is opened, read-only. If that fails the sync
    // is skipped without an error, because the rename has already taken place and only its
    // durability after a power loss is at stake.
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        fsync(descriptor);
        close(descriptor);
    }
}

} // namespace

// Both connections are held by reference and must outlive the service. The folder is later joined
// to file names without adding a separator, so a given appDir has to end with one.
CDataBackupService::CDataBackupService(CppSQLite3DB& db, CppSQLite3DB& dbWeb, const CString& appDir)
    : m_db(db), m_dbWeb(dbWeb), m_strAppDir(appDir.IsEmpty() ? GetProgramFolder() : appDir) {}

// On success the caller owns the returned file and has to rename or remove it. On failure the
// result is empty, strError is left for the caller to wrap in its own message, and a temporary
// that was already created has been removed. The target itself is not touched here; it only
// decides where the temporary goes.
std::string CDataBackupService::WriteCheckedCopy(const std::string& target, CString& strError) {
    const std::string temporary = backup_temporaries::Create(target, m_strAppDir, strError);
    if (temporary.empty()) {
        return temporary;
    }
    const CString temporaryPath = CString::FromUtf8(temporary);
    // The order matters: the check gets the path of the written file and not m_db, so it judges
    // what is on the disk, and it runs only if the copy succeeded. Either failure leads to the
    // same clean-up.
    if (!CAccountSetBackup::CopyToFile(m_db, temporaryPath, strError) ||
        !CAccountSetBackup::CheckIntegrity(temporaryPath, strError)) {
        backup_temporaries::Remove(temporary);
        return std::string();
    }
    // The copy's own journal is gone once it committed; a kill later leaves none.
    std::remove((temporary + "-journal").c_str());
    return temporary;
}

// Runs in the order copy, check, rename, folder sync. The old file at the target is replaced in
// one step by the rename, so a reader finds either the old backup or the new one, not a
// half-written file.
bool CDataBackupService::BackupTo(const CString& targetPath, CString& strError) {
    strError.Empty();
    const std::string target = ResolveProgramPathUtf8(targetPath);
    const auto slash = target.rfind('/');
    // Refuses a path without a folder part and one that ends in a slash and so names no file:
    // "/data/" has its last slash at 5, and 5 + 1 equals the length 6. This is settled before a
    // temporary is created, so there is nothing to clean up.
    if (target.empty() || slash == std::string::npos || slash + 1 == target.size()) {
        strError = u"备份路径无效：" + targetPath;
        WriteLogLine(strError);
        return false;
    }
    const std::string temporary = WriteCheckedCopy(target, strError);
    // An empty name is the failure signal of WriteCheckedCopy. Its error and that of the rename
    // then share the one message and log line below.
    bool ok = !temporary.empty();
    if (ok && std::rename(temporary.c_str(), target.c_str()) != 0) {
        // errno is read before the temporary is removed, since the removal makes system calls of
        // its own that may overwrite it.
        strError = CAccountSetBackup::SystemError(errno);
        backup_temporaries::Remove(temporary);
        ok = false;
    }
    if (!ok) {
        // The message names the path as the user gave it, not the resolved one, and puts the
        // detailed cause last.
        strError = u"数据备份失败 " + targetPath + u": " + strError;
        WriteLogLine(strError);
        return false;
    }
    // Has to follow the rename, because it is the new directory entry that is being made durable.
    // The backup counts as done whether or not the sync works.
    SyncFolderOf(target);
    return true;
}

// The first half of a restore. On success m_source holds the open file until RestoreChecked or
// CloseRestoreFile lets go of it; the caller keeps strVersion to pass to UpgradeRestored
// afterwards.
bool CDataBackupService::CheckRestoreFile(const CString& path, CString& strVersion,
                                          CString& strError) {
    if (!m_source.Open(ResolveProgramPath(path), m_db, strVersion, strError)) {
        WriteLogLine(u"无效的备份文件 " + path + u": " + strError);
        return false;
    }
    return true;
}

CString CDataBackupService::SafetyCopyPath() const {
    // Plain joining: a folder of "/opt/app/" gives "/opt/app/data_restore.bak". Without the
    // trailing separator the name would run into the folder's.
    return m_strAppDir + kSafetyCopyName;
}

// The second half of a restore. Once past the check for an open file, each way out has closed
// m_source, so another attempt needs a new CheckRestoreFile, even after a failure.
bool CDataBackupService::RestoreChecked(CString& strError) {
    strError.Empty();
    if (!m_source.IsOpen()) {
        strError = u"数据恢复失败: 恢复文件未检查";
        WriteLogLine(strError);
        return false;
    }
    const std::string safetyCopy = ResolveProgramPathUtf8(SafetyCopyPath());
    // The current data must be on the disk before the restore overwrites it. It stays under a
    // temporary name for now, so that data_restore.bak from an earlier restore survives if this
    // one fails.
    const std::string temporary = WriteCheckedCopy(safetyCopy, strError);
    if (temporary.empty()) {
        // Without a copy of the current data the restore is not attempted at all; the file is
        // released and m_db has not been written to.
        m_source.Close();
        strError = u"数据恢复失败，无法写入安全副本: " + strError;
        WriteLogLine(strError);
        return false;
    }
    // The result is kept in a variable so that the source is closed in one place for both
    // outcomes, before either is handled.
    const bool restored = m_source.RestoreInto(m_db, strError, m_stepCheck);
    m_source.Close();
    if (!restored) {
        // The temporary holds the data that the account set still has after a failed restore, so
        // it is dropped and the earlier data_restore.bak keeps its name.
        backup_temporaries::Remove(temporary);
        strError = u"数据恢复失败: " + strError;
        WriteLogLine(strError);
        return false;
    }
    // From here on the restore has succeeded and the result is true whatever happens to the copy.
    // Returning false would tell the caller that the old data is still in place. A failed rename
    // is therefore only logged and strError is not set.
    if (std::rename(temporary.c_str(), safetyCopy.c_str()) != 0) {
        // The restore stands; only the safety copy's name is missing.
        WriteLogLine(u"安全副本改名失败 " + CString::FromUtf8(temporary) + u": " +
                     CString::FromUtf8(std::strerror(errno)));
        backup_temporaries::Remove(temporary);
    } else {
        SyncFolderOf(safetyCopy);
    }
    return true;
}

// Meant to follow a successful RestoreChecked. The file's version only decides whether there is
// work; the version the scripts start from is read again from the restored data in m_db.
bool CDataBackupService::UpgradeRestored(const CString& strFileVersion, CString& strError) {
    strError.Empty();
    if (CAccountSetDB::CompareVersion(strFileVersion, ProgramVersion()) != -1) {
        return true;
    }
    // A database exception from reading the version or running the scripts becomes an ordinary
    // false with its text in strError. Other exception types pass through to the caller.
    try {
        CSysBLL sysBll;
        const CString strVersion = sysBll.GetAppVersion(m_db);
        CAccountSetDB accountSet(m_db, m_dbWeb, m_strAppDir);
        // RunUpdateScripts logs its own failures.
        return accountSet.RunUpdateScripts(strVersion, strError);
    } catch (const CppSQLite3Exception& e) {
        strError = e.errorMessage();
        WriteLogLine(u"升级恢复的数据失败: " + strError);
        return false;
    }
}

CString CDataBackupService::ProgramVersion() {
    return CCommonTool::GetFileVersion();
}
