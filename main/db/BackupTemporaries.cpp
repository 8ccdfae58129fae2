#include "BackupTemporaries.h"

#include "AccountSetBackup.h"
#include "LogLine.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>

namespace backup_temporaries {

namespace {

constexpr const char* kRecordName = ".backup-pending";
constexpr const char* kMarker = ".tmp-";
constexpr std::size_t kRandomLength = 6;

std::string RandomPart() {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    std::string part;
    for (std::size_t i = 0; i < kRandomLength; ++i) {
        part += alphabet[device() % (sizeof(alphabet) - 1)];
    }
    return part;
}

// One line at the end of the record, on the disk before the file it names exists.
bool Note(const std::string& record, const std::string& temporary) {
    const int descriptor = open(record.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        return false;
    }
    const std::string line = temporary + "\n";
    const bool ok =
        write(descriptor, line.data(), line.size()) == static_cast<ssize_t>(line.size()) &&
        fsync(descriptor) == 0;
    close(descriptor);
    return ok;
}

std::string FileName(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

std::string RecordPath(const CString& appDir) {
    return appDir.ToUtf8() + kRecordName;
}

bool IsTemporaryName(const std::string& name) {
    const auto marker = name.rfind(kMarker);
    return name.size() > 1 && name[0] == '.' && marker != std::string::npos && marker > 1 &&
           name.size() == marker + std::strlen(kMarker) + kRandomLength;
}

std::string Create(const std::string& target, const CString& appDir, CString& strError) {
    const auto slash = target.rfind('/');
    if (slash == std::string::npos || slash + 1 == target.size()) {
        strError = u"路径无效";
        return std::string();
    }
    const std::string record = RecordPath(appDir);
    for (int attempt = 0; attempt < 16; ++attempt) {
        // Beside the target, so that the rename stays on one file system.
        const std::string temporary =
            target.substr(0, slash + 1) + "." + target.substr(slash + 1) + kMarker + RandomPart();
        // A name in use is never noted: the next start would remove a file not ours.
        struct stat info {};
        if (lstat(temporary.c_str(), &info) == 0) {
            continue;
        }
        if (!Note(record, temporary)) {
            strError = u"无法写入临时文件记录: " + CAccountSetBackup::SystemError(errno);
            return std::string();
        }
        const int descriptor =
            open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (descriptor >= 0) {
            close(descriptor);
            return temporary;
        }
        if (errno != EEXIST) {
            strError = CAccountSetBackup::SystemError(errno);
            return std::string();
        }
    }
    strError = u"无法创建临时文件";
    return std::string();
}

void Remove(const std::string& temporary) {
    std::remove(temporary.c_str());
    std::remove((temporary + "-journal").c_str());
}

int RemoveLeftovers(const CString& appDir) {
    const std::string record = RecordPath(appDir);
    std::ifstream in(record);
    if (!in) {
        return 0;
    }
    int removed = 0;
    // Files in a folder that is not there now (a removable disk) wait for a later start.
    std::string kept;
    std::string line;
    while (std::getline(in, line)) {
        // Only names of our own form: a damaged record removes nothing else.
        if (line.empty() || line[0] != '/' || !IsTemporaryName(FileName(line))) {
            continue;
        }
        struct stat info {};
        if (stat(line.substr(0, line.rfind('/') + 1).c_str(), &info) != 0) {
            kept += line + "\n";
            continue;
        }
        for (const std::string& path : {line, line + "-journal"}) {
            if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
                continue;
            }
            if (std::remove(path.c_str()) == 0) {
                ++removed;
                WriteLogLine(u"删除未完成的备份临时文件: " + CString::FromUtf8(path));
            } else {
                kept += line + "\n";
                break;
            }
        }
    }
    in.close();
    if (kept.empty()) {
        std::remove(record.c_str());
        return removed;
    }
    const std::string rewritten = record + ".new";
    {
        std::ofstream out(rewritten, std::ios::binary | std::ios::trunc);
        out << kept;
    }
    std::rename(rewritten.c_str(), record.c_str());
    return removed;
}

} // namespace backup_temporaries
