#pragma once

// Thin object wrapper over SQLite with UTF-16 texts (CString in, const char16_t* out).
// Texts go to SQLite as UTF-8: a lone surrogate becomes U+FFFD, everything else (U+FEFF
// too) is kept. Every failure SQLite reports is thrown as a CppSQLite3Exception carrying
// SQLite's extended result code and message; the wrapper's own failures use CPPSQLITE_ERROR.

#include "CString.h"

#include <sqlite3.h>

#include <cstddef>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Code of the failures the wrapper detects itself (no field of that name, empty scalar
// result, use of a finalized object ...).
constexpr int CPPSQLITE_ERROR = 1000;

// What every page shows for a full disk (SQLITE_FULL), in place of SQLite's English text.
extern const char16_t* const kDatabaseFullText;

// Where the wrapper writes SQLite's own text of a full disk, which the pages do not show.
// Set once by the logger; null writes nothing.
using DatabaseFailureLog = void (*)(const CString& text);
void SetDatabaseFailureLog(DatabaseFailureLog log);

class CppSQLite3Exception : public std::exception {
public:
    CppSQLite3Exception(int errorCode, const CString& errorMessage);

    // SQLite's extended result code, or CPPSQLITE_ERROR.
    int errorCode() const { return m_errorCode; }
    // The text to show: SQLite's own message (sqlite3_errmsg) or the wrapper's text, but
    // kDatabaseFullText for a full disk.
    const CString& errorMessage() const { return m_errorMessage; }
    // SQLite's own message or the wrapper's text, always.
    const CString& databaseMessage() const { return m_databaseMessage; }
    // The message in UTF-8.
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    int m_errorCode;
    CString m_errorMessage;
    CString m_databaseMessage;
    std::string m_what;
};

namespace cppsqlite3_detail {
struct StatementHandle;
struct QueryState;
class StatementCache;
} // namespace cppsqlite3_detail

// A result set walked row by row. Copying or assigning hands the open result set to the
// target and leaves the source empty, so a query returned by value keeps reading its rows;
// the last holder releases it by finalize() or by being destroyed.
class CppSQLite3Query {
public:
    CppSQLite3Query();
    CppSQLite3Query(const CppSQLite3Query& other);
    CppSQLite3Query(CppSQLite3Query&& other) noexcept;
    CppSQLite3Query& operator=(const CppSQLite3Query& other);
    CppSQLite3Query& operator=(CppSQLite3Query&& other) noexcept;
    ~CppSQLite3Query();

    // True when the query holds no result set (default-constructed, handed on, finalized).
    bool isNull() const { return !m_state; }

    // 0 for an empty query.
    int numFields() const;
    // Exact name first, then ASCII case-insensitive; an unknown name throws.
    int fieldIndex(const char16_t* field) const;
    const char16_t* fieldName(int field) const;
    // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL.
    int fieldDataType(int field) const;

    // Text of the field, nullptr for NULL. Valid until nextRow() or finalize().
    const char16_t* fieldValue(int field) const;
    const char16_t* fieldValue(const char16_t* field) const;

    // The NULL value comes back for NULL; other values convert as SQLite converts them
    // ("12.5" gives 12 as an integer, 12.5 as a double).
    int getIntField(int field, int nullValue = 0) const;
    int getIntField(const char16_t* field, int nullValue = 0) const;
    long long getInt64Field(int field, long long nullValue = 0) const;
    long long getInt64Field(const char16_t* field, long long nullValue = 0) const;
    double getFloatField(int field, double nullValue = 0.0) const;
    double getFloatField(const char16_t* field, double nullValue = 0.0) const;
    const char16_t* getStringField(int field, const char16_t* nullValue = u"") const;
    const char16_t* getStringField(const char16_t* field, const char16_t* nullValue = u"") const;

    bool fieldIsNull(int field) const;
    bool fieldIsNull(const char16_t* field) const;

    // True past the last row, and for an empty query.
    bool eof() const;
    void nextRow();
    void finalize();

private:
    friend class CppSQLite3DB;
    friend class CppSQLite3Statement;

    CppSQLite3Query(std::shared_ptr<cppsqlite3_detail::StatementHandle> statement,
                    bool ownStatement);

    static void step(cppsqlite3_detail::QueryState& state);
    cppsqlite3_detail::QueryState& state() const;
    bool stale() const;
    void checkField(int field) const;
    // The column names, read from the statement on the first call.
    const std::vector<std::u16string>& names() const;
    void release() noexcept;

    // Mutable so that a copy from a const source (a returned temporary) can take it over.
    mutable std::unique_ptr<cppsqlite3_detail::QueryState> m_state;
};

// All rows of a query held in memory.
class CppSQLite3Table {
public:
    CppSQLite3Table() = default;

    int numFields() const { return static_cast<int>(m_names.size()); }
    int numRows() const { return m_rows; }
    const char16_t* fieldName(int field) const;
    int fieldIndex(const char16_t* field) const;

    // Selects the row the field readers read; 0-based.
    void setRow(int row);

    const char16_t* fieldValue(int field) const;
    const char16_t* fieldValue(const char16_t* field) const;
    int getIntField(int field, int nullValue = 0) const;
    int getIntField(const char16_t* field, int nullValue = 0) const;
    double getFloatField(int field, double nullValue = 0.0) const;
    double getFloatField(const char16_t* field, double nullValue = 0.0) const;
    const char16_t* getStringField(int field, const char16_t* nullValue = u"") const;
    const char16_t* getStringField(const char16_t* field, const char16_t* nullValue = u"") const;
    bool fieldIsNull(int field) const;
    bool fieldIsNull(const char16_t* field) const;

    void finalize();

private:
    friend class CppSQLite3DB;

    struct Cell {
        int type = SQLITE_NULL;
        long long integer = 0;
        double real = 0.0;
        std::u16string text;
    };
    const Cell& cell(int field) const;

    std::vector<std::u16string> m_names;
    std::vector<Cell> m_cells; // row-major
    int m_rows = 0;
    int m_currentRow = 0;
};

// A prepared statement with 1-based parameters. Bound values stay bound across runs.
class CppSQLite3Statement {
public:
    CppSQLite3Statement();
    CppSQLite3Statement(const CppSQLite3Statement&) = delete;
    CppSQLite3Statement& operator=(const CppSQLite3Statement&) = delete;
    CppSQLite3Statement(CppSQLite3Statement&& other) noexcept;
    CppSQLite3Statement& operator=(CppSQLite3Statement&& other) noexcept;
    ~CppSQLite3Statement();

    // Runs the statement to its end and resets it for the next run; rows changed.
    int execDML();
    // Runs the statement from its start. The query shares the statement; a later run or
    // reset of the statement ends it (eof, and reading it throws).
    CppSQLite3Query execQuery();
    // First column of the first row; an empty result throws, NULL gives 0 or "".
    int execScalar();
    CString execScalarStr();

    void bind(int param, const CString& value);
    // nullptr binds NULL.
    void bind(int param, const char16_t* value);
    void bind(int param, int value);
    void bind(int param, long value);
    void bind(int param, long long value);
    void bind(int param, double value);
    void bindNull(int param);
    // Binds the values in order from parameter 1: bindAll(name, id, amount).
    template <typename... Values> CppSQLite3Statement& bindAll(const Values&... values) {
        int param = 1;
        (bind(param++, values), ...);
        return *this;
    }

    void reset();
    void finalize();

private:
    friend class CppSQLite3DB;

    explicit CppSQLite3Statement(std::shared_ptr<cppsqlite3_detail::StatementHandle> handle);
    sqlite3_stmt* checked() const;

    std::shared_ptr<cppsqlite3_detail::StatementHandle> m_handle;
};

// The SQL text of a call, viewed where it stands (a literal or a CString), not copied; it
// must outlive the call.
class CppSQLite3Text {
public:
    CppSQLite3Text(const char16_t* text)
        : m_text(text == nullptr ? std::u16string_view() : std::u16string_view(text)) {}
    CppSQLite3Text(const CString& text) : m_text(text.str()) {}
    CppSQLite3Text(const std::u16string& text) : m_text(text) {}

    std::u16string_view view() const { return m_text; }

private:
    std::u16string_view m_text;
};

// One connection, serialized threading mode. Not copyable; movable.
//
// compileStatement, and the forms with bound values that use it, take their statement from
// a cache of the connection's prepared statements when one of the same SQL text is idle;
// the statement goes back, reset with its values cleared, when its last holder (the
// statement object or the query it ran) lets go. The other forms prepare every time.
class CppSQLite3DB {
public:
    static constexpr int DefaultBusyTimeoutMs = 5000;
    // Idle prepared statements kept per connection; the least recently used goes first.
    static constexpr std::size_t StatementCacheSize = 64;

    CppSQLite3DB() = default;
    CppSQLite3DB(const CppSQLite3DB&) = delete;
    CppSQLite3DB& operator=(const CppSQLite3DB&) = delete;
    CppSQLite3DB(CppSQLite3DB&& other) noexcept;
    CppSQLite3DB& operator=(CppSQLite3DB&& other) noexcept;
    ~CppSQLite3DB();

    // Opens the file, creating it when missing, and reads the schema so that a file that
    // is not a database fails here. Closes a connection already open first.
    void open(const CString& path);
    // Opens an existing file for reading only: a missing file fails, nothing is written.
    void openReadOnly(const CString& path);
    // Finalizes the cached statements. Statements and queries still alive keep the
    // connection's memory until they go.
    void close();
    bool isOpen() const { return m_db != nullptr; }

    // ASCII case-insensitive, as SQLite compares table names.
    bool tableExists(const CString& table);
    // Runs every statement of the text (separated by ";"); the rows changed by the last.
    int execDML(const CString& sql);
    // The first statement of the text, positioned on its first row.
    CppSQLite3Query execQuery(const CString& sql);
    // First column of the first row; an empty result throws, NULL gives 0 or "".
    int execScalar(const CString& sql);
    CString execScalarStr(const CString& sql);
    CppSQLite3Table getTable(const CString& sql);
    // The first statement of the text, with no value bound; cached (see above).
    CppSQLite3Statement compileStatement(CppSQLite3Text sql);

    // The same with the values bound to the statement's parameters in order, so that no
    // outside value is ever spliced into SQL text: execDML(u"... where ID=?", id).
    template <typename First, typename... Rest>
    int execDML(CppSQLite3Text sql, const First& first, const Rest&... rest) {
        return compileStatement(sql).bindAll(first, rest...).execDML();
    }
    template <typename First, typename... Rest>
    CppSQLite3Query execQuery(CppSQLite3Text sql, const First& first, const Rest&... rest) {
        return compileStatement(sql).bindAll(first, rest...).execQuery();
    }
    template <typename First, typename... Rest>
    int execScalar(CppSQLite3Text sql, const First& first, const Rest&... rest) {
        return compileStatement(sql).bindAll(first, rest...).execScalar();
    }
    template <typename First, typename... Rest>
    CString execScalarStr(CppSQLite3Text sql, const First& first, const Rest&... rest) {
        return compileStatement(sql).bindAll(first, rest...).execScalarStr();
    }

    long long lastRowId() const;
    void setBusyTimeout(int milliseconds);
    // Inside an explicit transaction (begin ... commit or rollback, or a savepoint).
    bool isInTransaction() const;

    // The raw connection, for tests and diagnostics. Owned by this object.
    sqlite3* handle() const { return m_db; }

private:
    void openWithFlags(const CString& path, int flags);
    sqlite3* checked() const;
    sqlite3_stmt* prepare(const std::string& text) const;
    std::shared_ptr<cppsqlite3_detail::StatementHandle>
    prepareUncached(const std::string& text) const;
    void closeQuietly() noexcept;

    sqlite3* m_db = nullptr;
    // Shared with the statements handed out, which see through a weak pointer whether the
    // connection is still open.
    std::shared_ptr<cppsqlite3_detail::StatementCache> m_cache;
};
