/*
 * Copies the open account set to a file and brings one back, over the two connections it is given.
 * A backup becomes visible under its own name only after it has been written and checked. For a
 * restore, CheckRestoreFile reports the file's version, and UpgradeRestored, called after the data
 * is replaced, uses it to decide whether update scripts must run. Failures return false with the
 * reason in strError.
 */
#include "DataBackupService.h"

#include "AccountSetDB.h"
#include "CommonTool.h"
#include "LogLine.h"
#include "ProgramFolder.h"
#include "SysBLL.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// SQLite may leave a rollback journal beside an unfinished file. Results are ignored, since either
// file may not exist.
void RemoveFile(const std::string& path) {
    std::remove(path.c_str());
    std::remove((path + "-journal").c_str());
}

} // namespace

CDataBackupService::CDataBackupService(CppSQLite3DB& db, CppSQLite3DB& dbWeb, const CString& appDir)
    : m_db(db), m_dbWeb(dbWeb), m_strAppDir(appDir.IsEmpty() ? GetProgramFolder() : appDir) {}

bool CDataBackupService::BackupTo(const CString& targetPath, CString& strError) {
    strError.Empty();
    const std::string target = ResolveProgramPathUtf8(targetPath);
    const auto slash = target.rfind('/');
    // A path ending in "/" names no file: in "/b/" the slash is at 2, and 2 + 1 equals the size.
    if (target.empty() || slash == std::string::npos || slash + 1 == target.size()) {
        strError = u"备份路径无效：" + targetPath;
        WriteLogLine(strError);
        return false;
    }
    // Beside the target, so that the rename stays on one file system.
    std::string temporary =
        target.substr(0, slash + 1) + "." + target.substr(slash + 1) + ".tmp-XXXXXX";
    // Replaces the six X in the string itself and creates the file. "/b/x.bak" becomes
    // "/b/.x.bak.tmp-" and six characters.
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) {
        strError.Format(u"数据备份失败 %s: %s", targetPath,
                        CString::FromUtf8(std::strerror(errno)));
        WriteLogLine(strError);
        return false;
    }
    // Only the unique name is needed; the copy is made by path.
    close(descriptor);
    const CString temporaryPath = CString::FromUtf8(temporary);
    bool ok = CAccountSetBackup::CopyToFile(m_db, temporaryPath, strError) &&
              CAccountSetBackup::CheckIntegrity(temporaryPath, strError);
    // rename replaces an existing target in one step, so an older backup survives until the new
    // one has passed its check.
    if (ok && std::rename(temporary.c_str(), target.c_str()) != 0) {
        strError = CString::FromUtf8(std::strerror(errno));
        ok = false;
    }
    if (!ok) {
        RemoveFile(temporary);
        strError = u"数据备份失败 " + targetPath + u": " + strError;
        WriteLogLine(strError);
    }
    return ok;
}

bool CDataBackupService::CheckRestoreFile(const CString& path, CString& strVersion,
                                          CString& strError) {
    // The resolved path is for file access; messages show the path as given.
    const CString resolved = ResolveProgramPath(path);
    if (!PathFileExists(resolved)) {
        strError = u"恢复文件不存在：" + path;
        WriteLogLine(strError);
        return false;
    }
    if (!CAccountSetBackup::ValidateRestoreFile(resolved, strVersion, strError)) {
        strError = u"无效的备份文件 " + path + u": " + strError;
        WriteLogLine(strError);
        return false;
    }
    return true;
}

CString CDataBackupService::SafetyCopyPath() const {
    return m_strAppDir + kSafetyCopyName;
}

bool CDataBackupService::WriteSafetyCopy(CString& strError) {
    return BackupTo(SafetyCopyPath(), strError);
}

bool CDataBackupService::RestoreFrom(const CString& path, CString& strError) {
    if (!CAccountSetBackup::RestoreFromFile(m_db, ResolveProgramPath(path), strError,
                                            m_stepCheck)) {
        strError = u"数据恢复失败 " + path + u": " + strError;
        WriteLogLine(strError);
        return false;
    }
    return true;
}

bool CDataBackupService::UpgradeRestored(const CString& strFileVersion, CString& strError) {
    strError.Empty();
    // Anything but -1 means that the file is as new as the program or newer, so there is nothing
    // to upgrade.
    if (CAccountSetDB::CompareVersion(strFileVersion, ProgramVersion()) != -1) {
        return true;
    }
    try {
        CSysBLL sysBll;
        // Read from the restored database itself; the scripts start from this version, not from
        // strFileVersion.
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
