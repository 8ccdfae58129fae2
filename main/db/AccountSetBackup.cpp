/*
 * Copies SQLite databases with the online backup API and decides whether a file may replace the
 * live account set. The copy out to a file and the copy back in run through the same step loop,
 * which waits for locks and finishes the backup object. A file to restore passes the path checks
 * first, then the content checks, and only then is its connection kept, so RestoreInto needs a
 * successful Open before it. Reasons travel in strError, where a full disk has one fixed text that
 * can be recognised later.
 */
#include "AccountSetBackup.h"

#include "DebtTotals.h"
#include "LogLine.h"
#include "SchemaTables.h"
#include "StockNames.h"
#include "StockSortBreaks.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

const char16_t* const kBackupDiskFullText = u"磁盘空间不足";

namespace {

// How long a backup step waits for a lock that another connection holds.
constexpr auto kLockWait = std::chrono::seconds(10);
// A held lock is tried again after each pause, so one wait of ten seconds makes at most about 500
// tries.
constexpr auto kLockRetry = std::chrono::milliseconds(20);

CString Message(sqlite3* db, int code) {
    const char* text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    CString message = CString::FromUtf8(text != nullptr ? text : "");
    if (message.IsEmpty()) {
        message = CString::FromUtf8(sqlite3_errstr(code));
    }
    const int full = db != nullptr ? sqlite3_extended_errcode(db) : code;
    // The low byte of an extended code is its primary code: SQLITE_IOERR_READ, 266, masks to 10,
    // SQLITE_IOERR. The connection's last error is looked at too, as it may differ from the code
    // passed in.
    if ((code & 0xff) == SQLITE_FULL || (full & 0xff) == SQLITE_FULL) {
        WriteLogLine(u"SQLite: " + message);
        return kBackupDiskFullText;
    }
    return message;
}

// A connection of its own on the file, read-only unless asked; closed when it goes.
class FileConnection {
public:
    // Only the writable form may create the file, so a read-only open of a missing path fails
    // instead of leaving an empty database behind. SQLITE_OPEN_NOMUTEX leaves out the connection's
    // mutex: one thread at a time may use it.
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
        // A row and the end without a row both count as success; hasRow tells them apart. Without
        // a row, value keeps what the caller had in it, and a NULL column gives empty text.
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
    // Measures one wait, not the whole copy: each step that copies pages sets it anew.
    auto lockedSince = std::chrono::steady_clock::now();
    int code = SQLITE_OK;
    for (;;) {
        code = sqlite3_backup_step(backup, pagesPerStep);
        if (code == SQLITE_DONE) {
            break;
        }
        // Neither result is final for a backup, so the step may be repeated on the same object.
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
            // Finishing before the end rolls back what the steps wrote to the target.
            sqlite3_backup_finish(backup);
            strError = u"备份过程被中止";
            return false;
        }
    }
    const int finish = sqlite3_backup_finish(backup);
    // Both results count. A wait that ran out leaves code at SQLITE_BUSY or SQLITE_LOCKED, which
    // sqlite3_backup_finish does not report, so finish alone would pass an incomplete copy as
    // good.
    if (code != SQLITE_DONE || finish != SQLITE_OK) {
        strError = Message(target, code != SQLITE_DONE ? code : finish);
        return false;
    }
    return true;
}

// Every column of every table of data.lmr, as the schema pass creates them.
const std::vector<std::pair<CString, std::vector<CString>>>& SchemaColumns() {
    // Built once, on the first call, by running the create statements in an in-memory database and
    // asking SQLite for the resulting columns. The list thus follows the schema tables without a
    // second copy to keep in step.
    static const auto columns = [] {
        std::vector<std::pair<CString, std::vector<CString>>> tables;
        sqlite3* db = nullptr;
        if (sqlite3_open(":memory:", &db) != SQLITE_OK) {
            sqlite3_close(db);
            return tables;
        }
        for (const SchemaTable& table : AccountSetSchema()) {
            // The debt sums, the ledger's names and its sort breaks are built from the rows
            // when a file without them opens.
            if (table.file != SchemaFile::Account || table.name == debt_totals::kTable ||
                table.name == stock_names::kTable || table.name == stock_sort_breaks::kTable ||
                sqlite3_exec(db, table.createSql.ToUtf8().c_str(), nullptr, nullptr, nullptr) !=
                    SQLITE_OK) {
                continue;
            }
            std::vector<CString> names;
            const std::string sql = "PRAGMA table_info(\"" + table.name.ToUtf8() + "\");";
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
                while (sqlite3_step(statement) == SQLITE_ROW) {
                    const auto* name =
                        reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
                    names.push_back(CString::FromUtf8(name != nullptr ? name : ""));
                }
            }
            sqlite3_finalize(statement);
            tables.emplace_back(table.name, std::move(names));
        }
        sqlite3_close(db);
        return tables;
    }();
    return columns;
}

// The columns of a table of the file, in lower case; empty when it has no such table.
bool FileColumns(sqlite3* db, const CString& table, std::vector<CString>& names,
                 CString& strError) {
    names.clear();
    const std::string sql = "PRAGMA table_info(\"" + table.ToUtf8() + "\");";
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    // Each row sets code back to SQLITE_OK to keep the loop going, so a full read ends with
    // SQLITE_DONE, and whatever else remains is an error of the prepare or of a step. A missing
    // table gives no rows and no error, hence empty names and true.
    while (code == SQLITE_OK && (code = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        names.push_back(CString::FromUtf8(name != nullptr ? name : "").MakeLower());
        code = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    if (code != SQLITE_DONE) {
        strError = Message(db, code);
        return false;
    }
    return true;
}

// Expects names in lower case, as FileColumns leaves them; only the column asked for is lowered
// here. SQLite ignores case in column names, so a file with version matches a schema with Version.
bool HasColumn(const std::vector<CString>& names, const CString& column) {
    const CString lower = CString(column).MakeLower();
    for (const CString& name : names) {
        if (name == lower) {
            return true;
        }
    }
    return false;
}

// An inode number is unique only within its device, so both must match. Two spellings of a path, a
// symbolic link or a hard link then count as one file.
bool SameFile(const struct stat& first, const struct stat& second) {
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// Looked at without opening it for reading: opening a FIFO or a device would wait, or read
// what is no file.
bool CheckRegularFile(const CString& path, struct stat& info, CString& strError) {
    if (stat(path.ToUtf8().c_str(), &info) != 0) {
        strError = u"文件不存在";
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        strError = S_ISDIR(info.st_mode) ? u"所选的是文件夹，不是备份文件" : u"所选的不是普通文件";
        return false;
    }
    return true;
}

// The first trigger of the file that the schema pass does not make with that very text:
// hasRow and its name in name. False on an error (message in strError).
bool ForeignTrigger(sqlite3* db, CString& name, bool& hasRow, CString& strError) {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db, "SELECT name, sql FROM sqlite_master WHERE type='trigger';",
                                  -1, &statement, nullptr);
    hasRow = false;
    while (code == SQLITE_OK && (code = sqlite3_step(statement)) == SQLITE_ROW) {
        // Keeps the two good ends apart from errors: leaving at a foreign trigger keeps SQLITE_OK,
        // running out of rows gives SQLITE_DONE.
        code = SQLITE_OK;
        const auto* found = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        const auto* sql = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        const std::pair<CString, CString> trigger(CString::FromUtf8(found != nullptr ? found : ""),
                                                  CString::FromUtf8(sql != nullptr ? sql : ""));
        // Name and text are compared together: a trigger that bears a known name but has another
        // body is foreign too.
        bool own = false;
        for (const auto& known : debt_totals::Triggers()) {
            own = own || known == trigger;
        }
        for (const auto& known : stock_names::Triggers()) {
            own = own || known == trigger;
        }
        for (const auto& known : stock_sort_breaks::Triggers()) {
            own = own || known == trigger;
        }
        if (!own) {
            name = trigger.first;
            hasRow = true;
            break;
        }
    }
    sqlite3_finalize(statement);
    if (code != SQLITE_DONE && code != SQLITE_OK) {
        strError = Message(db, code);
        return false;
    }
    return true;
}

// The checks of an account set on an open connection of the file.
bool ValidateAccountSet(sqlite3* db, CString& strVersion, CString& strError) {
    CString value;
    bool hasRow = false;
    // Opening reads nothing from the file yet, so this first query is where a file that is no
    // database shows itself as SQLITE_NOTADB.
    if (!FirstText(db, "SELECT COUNT(*) FROM sqlite_master;", value, hasRow, strError)) {
        const int code = sqlite3_errcode(db);
        strError = (code == SQLITE_CORRUPT  ? CString(u"数据库文件已损坏(")
                    : code == SQLITE_NOTADB ? CString(u"文件不是有效的数据库(")
                                            : CString(u"无法读取文件(")) +
                   strError + u")";
        return false;
    }
    if (!FirstText(db, "PRAGMA integrity_check;", value, hasRow, strError)) {
        strError = u"数据库文件已损坏(" + strError + u")";
        return false;
    }
    if (!hasRow || value != u"ok") {
        strError = u"数据库文件已损坏(integrity_check: " + value + u")";
        return false;
    }
    // The account set has no triggers but those that keep its debt sums, word for word:
    // another one in a file would run its own statements on every later change of the
    // shop's data.
    if (!ForeignTrigger(db, value, hasRow, strError)) {
        return false;
    }
    if (hasRow) {
        strError = u"不是本程序的账套，含有触发器 " + value;
        return false;
    }
    std::vector<CString> names;
    for (const auto& table : SchemaColumns()) {
        if (!FileColumns(db, table.first, names, strError)) {
            strError = u"无法读取数据表 " + table.first + u"(" + strError + u")";
            return false;
        }
        if (names.empty()) {
            strError = u"不是完整的账套，缺少数据表 " + table.first;
            return false;
        }
        for (const CString& column : table.second) {
            if (!HasColumn(names, column)) {
                strError = u"不是完整的账套，数据表 " + table.first + u" 缺少字段 " + column;
                return false;
            }
        }
    }
    if (!FirstText(db, "SELECT COUNT(*) FROM SystemInfo;", value, hasRow, strError)) {
        return false;
    }
    if (!hasRow || value == u"0") {
        strError = u"不是完整的账套，SystemInfo 没有记录";
        return false;
    }
    // Here a row is the bad case, the opposite of integrity_check: it stands for a broken
    // reference, and its first column names the table that holds it.
    if (!FirstText(db, "PRAGMA foreign_key_check;", value, hasRow, strError)) {
        strError = u"外键检查失败(" + strError + u")";
        return false;
    }
    if (hasRow) {
        strError = u"数据不完整，数据表 " + value + u" 的外键引用了不存在的记录";
        return false;
    }
    return FirstText(db, " SELECT Version FROM SystemInfo LIMIT 1;", strVersion, hasRow, strError);
}

} // namespace

// Looks for the text anywhere, since other words may stand in front of it: Open can put 无法打开文件：
// before it, and the reason still counts as a full disk.
bool CAccountSetBackup::IsDiskFull(const CString& strError) {
    return strError.Find(kBackupDiskFullText) >= 0;
}

CString CAccountSetBackup::SystemError(int error) {
    const CString text = CString::FromUtf8(std::strerror(error));
    if (error == ENOSPC || error == EDQUOT) {
        WriteLogLine(u"系统: " + text);
        return kBackupDiskFullText;
    }
    return text;
}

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

// Runs the full Open and drops the source on return, so the answer holds for the moment of the
// check only; RestoreInto needs a source that stays open.
bool CAccountSetBackup::CheckRestorableFile(const CString& path, CString& strVersion,
                                            CString& strError) {
    // No live account set to tell the file apart from; the source closes it again.
    CppSQLite3DB none;
    CRestoreSource source;
    return source.Open(path, none, strVersion, strError);
}

struct CRestoreSource::Connection {
    explicit Connection(const CString& path) : file(path, false) {}
    FileConnection file;
};

// Defined here because unique_ptr needs the complete Connection to delete it.
CRestoreSource::CRestoreSource() = default;
CRestoreSource::~CRestoreSource() = default;

bool CRestoreSource::IsOpen() const {
    return m_connection != nullptr;
}

void CRestoreSource::Close() {
    m_connection.reset();
}

bool CRestoreSource::Open(const CString& path, CppSQLite3DB& live, CString& strVersion,
                          CString& strError) {
    // An earlier source is let go first, so after a failed Open nothing is open and RestoreInto
    // refuses.
    Close();
    strError.Empty();
    strVersion.Empty();
    struct stat info {};
    if (!CheckRegularFile(path, info, strError)) {
        return false;
    }
    // This has to come before the open below. POSIX drops a process's record locks on a file as
    // soon as it closes one of its descriptors for it, so opening and closing the live file here
    // would take away locks SQLite holds on it. An in-memory database has an empty name and is
    // passed over.
    if (live.isOpen()) {
        const char* livePath = sqlite3_db_filename(live.handle(), "main");
        struct stat liveInfo {};
        if (livePath != nullptr && *livePath != 0 && stat(livePath, &liveInfo) == 0 &&
            SameFile(info, liveInfo)) {
            strError = u"所选文件就是正在使用的账套，不能用它恢复";
            return false;
        }
    }
    // Held open while SQLite opens the name: it must still be the regular file looked at.
    const int descriptor =
        open(path.ToUtf8().c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    // O_NONBLOCK keeps the open from waiting if the name has become a FIFO since the first look.
    // fstat asks about what was really opened, and the comparison with info shows whether the name
    // was exchanged in between.
    struct stat opened {};
    if (descriptor < 0 || fstat(descriptor, &opened) != 0 || !S_ISREG(opened.st_mode) ||
        !SameFile(info, opened)) {
        if (descriptor >= 0) {
            close(descriptor);
        }
        strError = u"所选的不是普通文件";
        return false;
    }
    auto connection = std::make_unique<Connection>(path);
    // Closed before the first query, because closing it later would drop the locks SQLite takes on
    // the same file.
    close(descriptor);
    if (!connection->file.ok()) {
        strError = u"无法打开文件：" + Message(connection->file.get(), connection->file.code());
        return false;
    }
    // A lock held elsewhere fails at once instead of keeping the page waiting.
    sqlite3_busy_timeout(connection->file.get(), 0);
    if (!ValidateAccountSet(connection->file.get(), strVersion, strError)) {
        return false;
    }
    m_connection = std::move(connection);
    return true;
}

bool CRestoreSource::RestoreInto(CppSQLite3DB& target, CString& strError,
                                 const CAccountSetBackup::StepCheck& betweenSteps) const {
    strError.Empty();
    if (m_connection == nullptr) {
        strError = u"恢复文件未打开";
        return false;
    }
    if (!target.isOpen()) {
        strError = u"数据库未打开";
        return false;
    }
    // SQLite refuses to start, with null, while the target has a transaction open, and records the
    // error on the target, the destination of the copy.
    sqlite3_backup* backup =
        sqlite3_backup_init(target.handle(), "main", m_connection->file.get(), "main");
    if (backup == nullptr) {
        strError = Message(target.handle(), sqlite3_errcode(target.handle()));
        return false;
    }
    // A file of 2,500 pages takes three steps of 1,024, 1,024 and 452 pages; betweenSteps is asked
    // after the first two, and the third ends the copy. It runs while the target is being written,
    // so it must not use that connection.
    return RunBackup(backup, CAccountSetBackup::kRestoreStepPages, target.handle(), betweenSteps,
                     strError);
}
