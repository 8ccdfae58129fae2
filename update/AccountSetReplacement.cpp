#include "AccountSetReplacement.h"

#include "BackupTemporaries.h"
#include "LogLine.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace lumaro_update {

namespace fs = std::filesystem;

namespace {

constexpr const char* kJournal = "-journal";

// The system's reason in Chinese; its own English text goes to the log.
CString ErrorText(int error) {
    WriteLogLine(CString::FromUtf8(std::strerror(error)));
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return u"磁盘空间不足";
    case EACCES:
    case EPERM:
        return u"没有访问权限";
    case EROFS:
        return u"磁盘只读";
    case ENOENT:
        return u"文件不存在";
    case EIO:
        return u"读写磁盘时出错";
    default: {
        CString text;
        text.Format(u"系统错误%d", error);
        return text;
    }
    }
}

CString Reason(const std::error_code& code) {
    return ErrorText(code.value());
}

CString ErrnoReason() {
    return ErrorText(errno);
}

// Writes the file's data to the disk, so that a rename never publishes a partial copy.
bool SyncFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) {
        return false;
    }
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

// Keeps the old bytes under the safety name: a second name of the same file when the
// disk allows it (nothing writes to it any more), else a copy.
bool KeepSafety(const std::string& target, const std::string& safety, std::error_code& code) {
    fs::remove(safety, code);
    code.clear();
    fs::create_hard_link(target, safety, code);
    if (!code) {
        return true;
    }
    code.clear();
    fs::copy_file(target, safety, fs::copy_options::overwrite_existing, code);
    return !code && SyncFile(safety);
}

} // namespace

CAccountSetReplacement::CAccountSetReplacement(const CString& appDir) : m_strAppDir(appDir) {}

CAccountSetReplacement::~CAccountSetReplacement() {
    if (m_bPending) {
        CString error;
        Restore(error);
    }
}

std::string CAccountSetReplacement::SafetyPathOf(const std::string& target) {
    return target + ".update-safe";
}

bool CAccountSetReplacement::Replace(const CString& chosen, const CString& target, CString& error) {
    error.Empty();
    m_target = target.ToUtf8();
    m_safety = SafetyPathOf(m_target);
    const std::string source = chosen.ToUtf8();
    std::error_code code;
    if (!fs::is_regular_file(source, code)) {
        error.Format(u"无法读取所选文件%s", chosen);
        return false;
    }

    const std::string temporary = backup_temporaries::Create(m_target, m_strAppDir, error);
    if (temporary.empty()) {
        return false;
    }
    fs::copy_file(source, temporary, fs::copy_options::overwrite_existing, code);
    if (code || !SyncFile(temporary)) {
        error.Format(u"复制%s失败：%s", chosen, code ? Reason(code) : ErrnoReason());
        backup_temporaries::Remove(temporary);
        return false;
    }

    m_bHadTarget = fs::exists(m_target, code);
    m_bHadJournal = fs::exists(m_target + kJournal, code);
    if (m_bHadTarget && !KeepSafety(m_target, m_safety, code)) {
        error.Format(u"无法保留原账套的安全副本：%s", code ? Reason(code) : ErrnoReason());
        backup_temporaries::Remove(temporary);
        return false;
    }
    // A journal left by a crash belongs to the old file, never to the new one.
    if (m_bHadJournal) {
        fs::rename(m_target + kJournal, m_safety + kJournal, code);
        if (code) {
            error.Format(u"无法移开原账套的日志文件：%s", Reason(code));
            fs::remove(m_safety, code);
            backup_temporaries::Remove(temporary);
            return false;
        }
    }
    if (std::rename(temporary.c_str(), m_target.c_str()) != 0) {
        error.Format(u"无法替换账套：%s", ErrnoReason());
        backup_temporaries::Remove(temporary);
        m_bPending = true;
        CString restoreError;
        Restore(restoreError);
        return false;
    }
    m_bPending = true;
    return true;
}

bool CAccountSetReplacement::Restore(CString& error) {
    error.Empty();
    if (!m_bPending) {
        return true;
    }
    std::error_code code;
    // The new file's own journal, if any, would be applied to the old file.
    fs::remove(m_target + kJournal, code);
    bool restored = true;
    if (m_bHadTarget) {
        if (std::rename(m_safety.c_str(), m_target.c_str()) != 0) {
            error.Format(u"无法恢复原账套（安全副本%s）：%s", CString::FromUtf8(m_safety),
                         ErrnoReason());
            restored = false;
        }
    } else {
        fs::remove(m_target, code);
    }
    if (restored && m_bHadJournal) {
        fs::rename(m_safety + kJournal, m_target + kJournal, code);
    }
    if (!restored) {
        WriteLogLine(error);
        return false;
    }
    m_bPending = false;
    return true;
}

void CAccountSetReplacement::Commit() {
    if (!m_bPending) {
        return;
    }
    std::error_code code;
    fs::remove(m_safety, code);
    fs::remove(m_safety + kJournal, code);
    m_bPending = false;
}

} // namespace lumaro_update
