/*
 * Copies the account database into a file named after the day and records that file's path in the
 * registry. The paths build on one another: BackupRoot gives the root, BackupFolder appends to it,
 * and BackupFileName appends to the folder, each relying on the trailing slash of the one before.
 * TakeAndPrune runs TakeBackup and goes on to DeleteOldFiles unless the backup failed. No state is
 * kept between calls; the outcome travels in the Result and the two output strings.
 */
#include "ExitBackup.h"

#include "CppSQLite3.h"
#include "DataBackupService.h"
#include "LogLine.h"
#include "Registry.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// 7 days in nanoseconds: older means strictly more.
constexpr long long kMaxAgeNs = 7LL * 24 * 3600 * 1000000000LL;

// HOME counts only as an absolute path; otherwise the password database is asked for the effective
// user's folder. The entry's strings lie in the local buffer, so the path is returned as a
// std::string copy. Empty means that neither source gave a folder.
std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return home;
    }
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(4096);
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr) {
        return found->pw_dir;
    }
    return std::string();
}

} // namespace

CString CExitBackup::BackupRoot() {
    std::string home = HomeFolder();
    // Callers have to test for the empty root: BackupFolder would turn it into the relative path
    // "LMRBackupData/".
    if (home.empty()) {
        return CString();
    }
    if (home.back() != '/') {
        home += '/';
    }
    return CString::FromUtf8(home);
}

CString CExitBackup::BackupFolder(const CString& root) {
    CString folder;
    folder.Format(u"%sLMRBackupData/", root);
    return folder;
}

CString CExitBackup::BackupFileName(const CString& folder, const CTime& day) {
    CString file;
    // Zero padding keeps the names in date order: month 3 and day 5 give "0305". A second backup
    // on the same day gets the same name.
    file.Format(u"%sdata_%04d%02d%02d.bak", folder, day.GetYear(), day.GetMonth(), day.GetDay());
    return file;
}

CExitBackup::Result CExitBackup::TakeBackup(const CString& dataPath, const CString& folder,
                                            const CTime& now, bool keepExisting, CString& file,
                                            CString& error) {
    error.Empty();
    // Set before anything can fail, so the caller has the intended path even when the result is
    // Failed.
    file = BackupFileName(folder, now);
    const std::string folderPath = folder.ToUtf8();
    struct stat info {};
    // mkdir creates just the last folder of the path, open to its owner alone; a missing parent
    // ends in Failed.
    if (stat(folderPath.c_str(), &info) != 0 && mkdir(folderPath.c_str(), 0700) != 0) {
        error.Format(u"退出备份: 无法创建目录 %s: %s", folder,
                     CString::FromUtf8(std::strerror(errno)));
        WriteLogLine(error);
        return Result::Failed;
    }
    // Only the presence of the day's file is tested, not its content, and this comes before the
    // look at the source, so KeptExisting does not depend on the account set being there.
    if (keepExisting && stat(file.ToUtf8().c_str(), &info) == 0) {
        return Result::KeptExisting;
    }
    // Opening a missing file would make an empty account set and back that up.
    if (stat(dataPath.ToUtf8().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        error = u"退出备份: 账套文件不存在 " + dataPath;
        WriteLogLine(error);
        return Result::Failed;
    }
    try {
        CppSQLite3DB source;
        CppSQLite3DB unused;
        source.open(dataPath);
        // The constructor takes two databases; the second is passed without being opened.
        CDataBackupService service(source, unused);
        const bool copied = service.BackupTo(file, error); // logs its own failure
        source.close();
        if (!copied) {
            return Result::Failed;
        }
    } catch (const CppSQLite3Exception& e) {
        error = CString(u"退出备份: ") + e.errorMessage();
        WriteLogLine(error);
        return Result::Failed;
    }
    CRegKey key;
    // Create is tried only when the key cannot be opened, and status holds the outcome of the last
    // step taken. A registry failure is logged but the result stays Written, because the copy
    // itself is already in place.
    LONG status = key.Open(HKEY_CURRENT_USER, kRegistryKey);
    if (status != ERROR_SUCCESS) {
        status = key.Create(HKEY_CURRENT_USER, kRegistryKey);
    }
    if (status == ERROR_SUCCESS) {
        status = key.SetStringValue(kRegistryValue, file);
    }
    if (status != ERROR_SUCCESS) {
        WriteLogFormat(u"退出备份: 注册表写入失败 %d", static_cast<int>(status));
    }
    return Result::Written;
}

CExitBackup::Result CExitBackup::TakeAndPrune(const CString& dataPath, const CString& folder,
                                              const CTime& now, bool keepExisting, CString& file,
                                              CString& error) {
    const Result result = TakeBackup(dataPath, folder, now, keepExisting, file, error);
    // KeptExisting leads to the clean-up as well. Its count is dropped, so the result speaks for
    // the backup alone.
    if (result != Result::Failed) {
        DeleteOldFiles(folder, static_cast<std::time_t>(now.GetTime()));
    }
    return result;
}

int CExitBackup::DeleteOldFiles(const CString& folder, std::time_t nowUtc) {
    const std::string path = folder.ToUtf8();
    DIR* directory = opendir(path.c_str());
    // An empty folder name fails to open too, so path.back() below has a character to read.
    if (directory == nullptr) {
        return 0;
    }
    // Nanoseconds since 1970 are about 1.7e18 and fit in 64 bits. A file aged exactly 604800
    // seconds is not yet too old, and one with a time in the future has a negative age and stays.
    const long long now = static_cast<long long>(nowUtc) * 1000000000LL;
    int deleted = 0;
    while (dirent* entry = readdir(directory)) {
        const std::string name = entry->d_name;
        if (name.find(".db") == std::string::npos) {
            continue;
        }
        const std::string file = path + (path.back() == '/' ? "" : "/") + name;
        struct stat info {};
        if (lstat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
            continue; // folders and links are never deleted
        }
        // Linux keeps no dependable creation time; a backup file is written once, so the
        // time of its last change is the time it was made.
        const long long made =
            static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
        if (now - made > kMaxAgeNs && unlink(file.c_str()) == 0) {
            ++deleted;
        }
    }
    closedir(directory);
    return deleted;
}
