/*
 * Makes a private, self-contained copy of a chosen SQLite file, so that later steps never write to
 * the original. Make opens the source, creates a fresh temporary folder and copies the file there
 * together with its rollback journal or write-ahead log. SQLite then recovers that copy and folds
 * the companions into it. m_path is set only once all of this has worked; each failure after the
 * folder was made removes it again. The folder lives as long as the object or until the next Make,
 * so connections to the copy must be closed before then.
 */
#include "ChosenFileCopy.h"

#include "MigrationTexts.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace lumaro_update {

namespace fs = std::filesystem;

namespace {

const char* const kCopyName = "chosen.lmr";

// Copies the open file to target (created new, readable and writable by us only).
bool CopyDescriptor(int from, const std::string& target) {
    const int to = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (to < 0) {
        return false;
    }
    std::vector<char> buffer(1 << 16);
    bool ok = true;
    for (;;) {
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        // A signal interrupted the read before any data arrived; the same read is simply repeated.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            ok = false;
            break;
        }
        if (got == 0) {
            break;
        }
        // write may take less than asked: if 40000 of 65536 bytes go out, the next round starts at
        // offset 40000 with 25536 left.
        for (ssize_t written = 0; written < got;) {
            const ssize_t put = ::write(to, buffer.data() + written, got - written);
            if (put < 0 && errno == EINTR) {
                continue;
            }
            // Zero counts as failure too, since a write without progress could repeat forever.
            if (put <= 0) {
                ok = false;
                break;
            }
            written += put;
        }
        if (!ok) {
            break;
        }
    }
    // close stands first so that it runs even after a failure, and its result counts because some
    // write errors show up only there.
    return ::close(to) == 0 && ok;
}

// Missing is kept apart from Failed because an absent companion file is normal, while an
// unreadable one must stop the copy.
enum class Opened { Missing, NotRegular, Failed, Ok };

// Opens a regular file for reading without waiting on a FIFO or a device.
Opened OpenRegular(const std::string& path, int& fd) {
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return errno == ENOENT ? Opened::Missing : Opened::Failed;
    }
    struct stat info {};
    // The check is made on the open descriptor, so it concerns the very file that will be read,
    // even if the path changes meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        // Tells the caller that there is nothing left to close.
        fd = -1;
        return Opened::NotRegular;
    }
    return Opened::Ok;
}

// One statement on the copy; false with SQLite's code and text.
bool Exec(sqlite3* db, const char* sql, int& code, CString& detail) {
    char* message = nullptr;
    code = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (code != SQLITE_OK) {
        detail = CString::FromUtf8(message != nullptr ? message : sqlite3_errstr(code));
    }
    // SQLite allocates the message, and freeing a null pointer does nothing.
    sqlite3_free(message);
    return code == SQLITE_OK;
}

} // namespace

CChosenFileCopy::~CChosenFileCopy() {
    RemoveFolder();
}

void CChosenFileCopy::RemoveFolder() {
    if (!m_folder.empty()) {
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
        m_folder.clear();
    }
    m_path.Empty();
}

bool CChosenFileCopy::Make(const CString& chosen, CString& reason, CString& detail) {
    RemoveFolder();
    reason.Empty();
    detail.Empty();
    const std::string source = chosen.ToUtf8();
    int fd = -1;
    switch (OpenRegular(source, fd)) {
    case Opened::Missing:
        reason.Format(u"所选文件%s不存在", chosen);
        return false;
    case Opened::NotRegular:
        reason.Format(u"所选的%s不是数据文件", chosen);
        return false;
    case Opened::Failed:
        reason.Format(u"无法读取所选文件%s", chosen);
        return false;
    case Opened::Ok:
        break;
    }

    std::error_code code;
    // mkdtemp overwrites the X characters in place, so pattern holds the real folder name
    // afterwards.
    std::string pattern = (fs::temp_directory_path(code) / "lumaro-update-XXXXXX").string();
    if (code || ::mkdtemp(pattern.data()) == nullptr) {
        ::close(fd);
        reason = u"无法创建临时文件夹";
        return false;
    }
    m_folder = pattern;
    const std::string copy = m_folder + "/" + kCopyName;
    const bool copied = CopyDescriptor(fd, copy);
    ::close(fd);
    if (!copied) {
        RemoveFolder();
        reason.Format(u"无法复制所选文件%s", chosen);
        return false;
    }
    // The file's journal or log belongs to it: SQLite brings it in on the copy.
    for (const char* companion : {"-journal", "-wal"}) {
        int companionFd = -1;
        const Opened opened = OpenRegular(source + companion, companionFd);
        if (opened == Opened::Missing) {
            continue;
        }
        const bool ok = opened == Opened::Ok && CopyDescriptor(companionFd, copy + companion);
        if (companionFd >= 0) {
            ::close(companionFd);
        }
        if (!ok) {
            RemoveFolder();
            reason.Format(u"无法读取所选文件的日志文件%s%s", chosen, CString::FromUtf8(companion));
            return false;
        }
    }

    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE a vanished copy is an error instead of a new empty database.
    int result = sqlite3_open_v2(copy.c_str(), &db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
                                 nullptr);
    bool ok = result == SQLITE_OK;
    if (!ok) {
        detail = CString::FromUtf8(db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(result));
    } else {
        sqlite3_busy_timeout(db, 0);
        // Nothing of the file's schema may run code of its own while it is recovered.
        sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        // The first read rolls a hot journal back or reads the log; the checkpoint writes
        // the log into the copy, and the journal mode makes the copy stand alone.
        ok = Exec(db, "SELECT COUNT(*) FROM sqlite_master;", result, detail) &&
             Exec(db, "PRAGMA wal_checkpoint(TRUNCATE);", result, detail) &&
             Exec(db, "PRAGMA journal_mode=DELETE;", result, detail);
    }
    // Also runs after a failed open, which can still leave a handle to release; a null handle is
    // accepted.
    const int closed = sqlite3_close(db);
    if (ok && closed != SQLITE_OK) {
        ok = false;
        result = closed;
        detail = CString::FromUtf8(sqlite3_errstr(closed));
    }
    // A companion still present would mean that the copy alone is not the whole database, and
    // later steps take only that one file.
    if (ok && (fs::exists(copy + "-journal", code) || fs::exists(copy + "-wal", code))) {
        ok = false;
        result = SQLITE_ERROR;
        detail = u"journal left after recovery";
    }
    if (!ok) {
        RemoveFolder();
        reason = u"所选文件不能打开：" + DatabaseErrorText(result);
        return false;
    }
    m_path = CString::FromUtf8(copy);
    return true;
}

} // namespace lumaro_update
