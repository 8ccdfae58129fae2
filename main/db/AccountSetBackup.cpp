#include "AccountSetBackup.h"

#include <sqlite3.h>

#include <chrono>
#include <thread>

namespace {

// How long a backup step waits for a lock that another connection holds.
constexpr auto kLockWait = std::chrono::seconds(10);
constexpr auto kLockRetry = std::chrono::milliseconds(20);

CString Message(sqlite3* db, int code) {
    const char* text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    CString message = CString::FromUtf8(text != nullptr ? text : "");
    if (message.IsEmpty()) {
        message = CString::FromUtf8(sqlite3_errstr(code));
    }
    return message;
}

// A connection of its own on the file, read-only unless asked; closed when it goes.
class FileConnection {
public:
    FileConnection(const CString& path, bool writable) {
        const int flags =
            writable ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
        m_code =
            sqlite3_open_v2(path.ToUtf8().c_str(), &m_db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
        if (m_db != nullptr) {
            sqlite3_busy_timeout(m_db, CppSQLite3DB::DefaultBusyTimeoutMs);
        }
    }
    ~FileConnection() { sqlite3_close_v2(m_db); }
    FileConnection(const FileConnection&) = delete;
    FileConnection& operator=(const FileConnection&) = delete;

    bool ok() const { return m_code == SQLITE_OK; }
    int code() const { return m_code; }
    sqlite3* get() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
    int m_code = SQLITE_OK;
};

// The first column of the first row as text; false on any error (message in strError).
bool FirstText(sqlite3* db, const char* sql, CString& value, bool& hasRow, CString& strError) {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    hasRow = false;
    if (code == SQLITE_OK) {
        code = sqlite3_step(statement);
        if (code == SQLITE_ROW) {
            hasRow = true;
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            value = CString::FromUtf8(text != nullptr ? text : "");
            code = SQLITE_OK;
        } else if (code == SQLITE_DONE) {
            code = SQLITE_OK;
        }
    }
    if (code != SQLITE_OK) {
        strError = Message(db, code);
    }
    sqlite3_finalize(statement);
    return code == SQLITE_OK;
}

// Steps the backup to its end; between steps the check may end it. The backup is finished
// here in every case.
bool RunBackup(sqlite3_backup* backup, int pagesPerStep, sqlite3* target,
               const CAccountSetBackup::StepCheck& betweenSteps, CString& strError) {
    auto lockedSince = std::chrono::steady_clock::now();
    int code = SQLITE_OK;
    for (;;) {
        code = sqlite3_backup_step(backup, pagesPerStep);
        if (code == SQLITE_DONE) {
            break;
        }
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
            if (std::chrono::steady_clock::now() - lockedSince > kLockWait) {
                break;
            }
            std::this_thread::sleep_for(kLockRetry);
            continue;
        }
        if (code != SQLITE_OK) {
            break;
        }
        lockedSince = std::chrono::steady_clock::now();
        if (betweenSteps && !betweenSteps()) {
            sqlite3_backup_finish(backup);
            strError = u"备份过程被中止";
            return false;
        }
    }
    const int finish = sqlite3_backup_finish(backup);
    if (code != SQLITE_DONE || finish != SQLITE_OK) {
        strError = Message(target, code != SQLITE_DONE ? code : finish);
        return false;
    }
    return true;
}

} // namespace

bool CAccountSetBackup::CopyToFile(CppSQLite3DB& source, const CString& path, CString& strError) {
    strError.Empty();
    if (!source.isOpen()) {
        strError = u"数据库未打开";
        return false;
    }
    FileConnection target(path, true);
    if (!target.ok()) {
        strError = Message(target.get(), target.code());
        return false;
    }
    sqlite3_backup* backup = sqlite3_backup_init(target.get(), "main", source.handle(), "main");
    if (backup == nullptr) {
        strError = Message(target.get(), sqlite3_errcode(target.get()));
        return false;
    }
    // All pages in one step: one read lock over the whole copy, so writers of other
    // connections wait for it instead of restarting it again and again.
    return RunBackup(backup, -1, target.get(), StepCheck(), strError);
}

bool CAccountSetBackup::CheckIntegrity(const CString& path, CString& strError) {
    strError.Empty();
    FileConnection db(path, false);
    if (!db.ok()) {
        strError = Message(db.get(), db.code());
        return false;
    }
    CString answer;
    bool hasRow = false;
    if (!FirstText(db.get(), "PRAGMA integrity_check;", answer, hasRow, strError)) {
        return false;
    }
    if (!hasRow || answer != u"ok") {
        strError = u"integrity_check: " + answer;
        return false;
    }
    return true;
}

bool CAccountSetBackup::ValidateRestoreFile(const CString& path, CString& strVersion,
                                            CString& strError) {
    strError.Empty();
    strVersion.Empty();
    FileConnection db(path, false);
    if (!db.ok()) {
        strError = Message(db.get(), db.code());
        return false;
    }
    CString value;
    bool hasRow = false;
    if (!FirstText(db.get(),
                   "SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND "
                   "name='SystemInfo' COLLATE NOCASE;",
                   value, hasRow, strError)) {
        return false;
    }
    if (value == u"0") {
        strError = u"SystemInfo 不存在";
        return false;
    }
    if (!FirstText(db.get(), "SELECT COUNT(*) FROM SystemInfo;", value, hasRow, strError)) {
        return false;
    }
    if (!hasRow || value == u"0") {
        strError = u"SystemInfo 没有记录";
        return false;
    }
    if (!FirstText(db.get(), " SELECT Version FROM SystemInfo LIMIT 1;", strVersion, hasRow,
                   strError)) {
        return false;
    }
    return CheckIntegrity(path, strError);
}

bool CAccountSetBackup::RestoreFromFile(CppSQLite3DB& target, const CString& path,
                                        CString& strError, const StepCheck& betweenSteps) {
    strError.Empty();
    if (!target.isOpen()) {
        strError = u"数据库未打开";
        return false;
    }
    FileConnection source(path, false);
    if (!source.ok()) {
        strError = Message(source.get(), source.code());
        return false;
    }
    sqlite3_backup* backup = sqlite3_backup_init(target.handle(), "main", source.get(), "main");
    if (backup == nullptr) {
        strError = Message(target.handle(), sqlite3_errcode(target.handle()));
        return false;
    }
    return RunBackup(backup, kRestoreStepPages, target.handle(), betweenSteps, strError);
}
