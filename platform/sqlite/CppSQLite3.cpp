#include "CppSQLite3.h"

#include "StatementCache.h"
#include "Utf.h"

#include <atomic>
#include <iostream>
#include <utility>

namespace cppsqlite3_detail {

// The type of a column not read yet on this row.
constexpr int kTypeUnread = -1;

struct QueryState {
    std::shared_ptr<StatementHandle> statement;
    // False when the statement belongs to a CppSQLite3Statement, which runs it again.
    bool ownStatement = true;
    unsigned long long run = 0;
    bool eof = true;
    bool started = false;
    // Fixed by the first step (a kept statement that SQLite prepared again for a changed
    // schema shows its new columns from there on); the names are read when first asked for.
    int columns = 0;
    std::vector<std::u16string> names;
    // Per row: each column's type, read before any value of it (a conversion makes
    // sqlite3_column_type undefined), and the texts fetched so far, so that every pointer
    // handed out stays valid until the next row.
    std::vector<int> types;
    std::vector<std::u16string> texts;
    std::vector<bool> fetched;
};

} // namespace cppsqlite3_detail

using cppsqlite3_detail::kTypeUnread;
using cppsqlite3_detail::NoteStep;
using cppsqlite3_detail::QueryState;
using cppsqlite3_detail::StatementCache;
using cppsqlite3_detail::StatementHandle;

namespace {

std::atomic<DatabaseFailureLog> g_failureLog{nullptr};

[[noreturn]] void throwWrapperError(const char* text) {
    throw CppSQLite3Exception(CPPSQLITE_ERROR, CString::FromUtf8(text));
}

// The connection's message describes rc only while its error code is rc; otherwise (API
// misuse, no connection) SQLite's generic text for the code is used.
CppSQLite3Exception sqliteError(sqlite3* db, int rc) {
    const bool connectionText =
        db != nullptr && (sqlite3_extended_errcode(db) & 0xff) == (rc & 0xff);
    const int code = connectionText ? sqlite3_extended_errcode(db) : rc;
    const CString text =
        CString::FromUtf8(connectionText ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    if ((code & 0xff) == SQLITE_FULL) {
        // The pages show their own text for it; SQLite's goes to the log.
        if (const DatabaseFailureLog log = g_failureLog.load()) {
            log(CString(u"SQLite: ") + text);
        }
    }
    return CppSQLite3Exception(code, text);
}

[[noreturn]] void throwSqliteError(sqlite3* db, int rc) {
    throw sqliteError(db, rc);
}

// Every text reaches SQLite as UTF-8 made by this one rule: a lone surrogate becomes U+FFFD
// and nothing after it is lost, U+FEFF is kept. SQLite's own UTF-16 reader would take the
// unit after a lone high surrogate into it and drop a leading U+FEFF. Texts come back
// through SQLite's UTF-8 to UTF-16 conversion, which gives valid UTF-8 back unchanged.
std::string sqliteText(std::u16string_view text) {
    return Utf16ToUtf8(text);
}

std::u16string columnText16(sqlite3_stmt* stmt, int column) {
    const void* text = sqlite3_column_text16(stmt, column);
    if (text == nullptr) {
        return std::u16string();
    }
    const int bytes = sqlite3_column_bytes16(stmt, column);
    return std::u16string(static_cast<const char16_t*>(text),
                          static_cast<std::size_t>(bytes) / sizeof(char16_t));
}

bool equalsNoCase(const std::u16string& a, const char16_t* b) {
    std::size_t i = 0;
    for (; i < a.size(); ++i) {
        char16_t x = a[i];
        char16_t y = b[i];
        if (y == 0) {
            return false;
        }
        if (x >= u'A' && x <= u'Z') {
            x = static_cast<char16_t>(x - u'A' + u'a');
        }
        if (y >= u'A' && y <= u'Z') {
            y = static_cast<char16_t>(y - u'A' + u'a');
        }
        if (x != y) {
            return false;
        }
    }
    return b[i] == 0;
}

int findName(const std::vector<std::u16string>& names, const char16_t* field) {
    if (field == nullptr) {
        throwWrapperError("Invalid field name requested: (null)");
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == field) {
            return static_cast<int>(i);
        }
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (equalsNoCase(names[i], field)) {
            return static_cast<int>(i);
        }
    }
    throw CppSQLite3Exception(CPPSQLITE_ERROR,
                              CString(u"Invalid field name requested: ") + CString(field));
}

// Steps the statement to its end, as sqlite3_exec does (rows of a SELECT are skipped), and
// answers the rows it changed. sqlite3_changes keeps the count of the last INSERT, UPDATE
// or DELETE, so a statement that changed nothing (CREATE, SELECT) must answer 0 itself.
int runToEnd(sqlite3* db, const StatementHandle& handle) {
    sqlite3_stmt* stmt = handle.stmt;
    const sqlite3_int64 before = sqlite3_total_changes64(db);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    NoteStep(handle);
    if (rc != SQLITE_DONE) {
        const CppSQLite3Exception error = sqliteError(db, rc);
        sqlite3_reset(stmt);
        throw error;
    }
    return sqlite3_total_changes64(db) == before ? 0 : sqlite3_changes(db);
}

} // namespace

// ---------------------------------------------------------------------------------------

const char16_t* const kDatabaseFullText = u"磁盘空间不足，单据未保存。";

namespace {

bool IsDiskFull(int errorCode) {
    return errorCode != CPPSQLITE_ERROR && (errorCode & 0xff) == SQLITE_FULL;
}

} // namespace

void SetDatabaseFailureLog(DatabaseFailureLog log) {
    g_failureLog.store(log);
}

CppSQLite3Exception::CppSQLite3Exception(int errorCode, const CString& errorMessage)
    : m_errorCode(errorCode),
      m_errorMessage(IsDiskFull(errorCode) ? CString(kDatabaseFullText) : errorMessage),
      m_databaseMessage(errorMessage), m_what(m_errorMessage.ToUtf8()) {}

// ---------------------------------------------------------------------------------------

CppSQLite3Query::CppSQLite3Query() = default;

CppSQLite3Query::CppSQLite3Query(const CppSQLite3Query& other)
    : m_state(std::move(other.m_state)) {}

CppSQLite3Query::CppSQLite3Query(CppSQLite3Query&& other) noexcept
    : m_state(std::move(other.m_state)) {}

CppSQLite3Query& CppSQLite3Query::operator=(const CppSQLite3Query& other) {
    if (this != &other) {
        release();
        m_state = std::move(other.m_state);
    }
    return *this;
}

CppSQLite3Query& CppSQLite3Query::operator=(CppSQLite3Query&& other) noexcept {
    if (this != &other) {
        release();
        m_state = std::move(other.m_state);
    }
    return *this;
}

CppSQLite3Query::~CppSQLite3Query() {
    release();
}

CppSQLite3Query::CppSQLite3Query(std::shared_ptr<StatementHandle> statement, bool ownStatement)
    : m_state(std::make_unique<QueryState>()) {
    QueryState& s = *m_state;
    s.statement = std::move(statement);
    s.ownStatement = ownStatement;
    s.run = s.statement->run;
    step(s);
}

void CppSQLite3Query::step(QueryState& s) {
    const bool first = !s.started;
    s.started = true;
    sqlite3_stmt* stmt = s.statement->stmt;
    const int rc = sqlite3_step(stmt);
    NoteStep(*s.statement);
    if (first) {
        s.columns = sqlite3_column_count(stmt);
        const auto columns = static_cast<std::size_t>(s.columns);
        s.types.assign(columns, kTypeUnread);
        s.texts.resize(columns);
        s.fetched.assign(columns, false);
    } else {
        s.fetched.assign(s.fetched.size(), false);
    }
    if (rc == SQLITE_ROW) {
        s.eof = false;
        if (!first) {
            s.types.assign(s.types.size(), kTypeUnread);
        }
        return;
    }
    // Past the end every field reads as NULL.
    s.eof = true;
    s.types.assign(s.types.size(), SQLITE_NULL);
    if (rc != SQLITE_DONE) {
        throw sqliteError(sqlite3_db_handle(stmt), rc);
    }
}

void CppSQLite3Query::release() noexcept {
    if (!m_state) {
        return;
    }
    // A statement's own query rewinds it so that the statement can run again; sqlite3_reset
    // only repeats the error of the last step, which was already thrown.
    if (!m_state->ownStatement && !stale()) {
        sqlite3_reset(m_state->statement->stmt);
    }
    m_state.reset();
}

bool CppSQLite3Query::stale() const {
    return m_state && m_state->run != m_state->statement->run;
}

QueryState& CppSQLite3Query::state() const {
    if (!m_state) {
        throwWrapperError("Query holds no result set");
    }
    if (stale()) {
        throwWrapperError("Query's statement was run or reset again");
    }
    return *m_state;
}

void CppSQLite3Query::checkField(int field) const {
    if (field < 0 || field >= state().columns) {
        throwWrapperError("Invalid field index requested");
    }
}

const std::vector<std::u16string>& CppSQLite3Query::names() const {
    QueryState& s = state();
    if (s.names.empty() && s.columns > 0) {
        s.names.reserve(static_cast<std::size_t>(s.columns));
        for (int i = 0; i < s.columns; ++i) {
            const void* name = sqlite3_column_name16(s.statement->stmt, i);
            s.names.emplace_back(name ? static_cast<const char16_t*>(name) : u"");
        }
    }
    return s.names;
}

int CppSQLite3Query::numFields() const {
    return m_state ? m_state->columns : 0;
}

int CppSQLite3Query::fieldIndex(const char16_t* field) const {
    return findName(names(), field);
}

const char16_t* CppSQLite3Query::fieldName(int field) const {
    checkField(field);
    return names()[static_cast<std::size_t>(field)].c_str();
}

int CppSQLite3Query::fieldDataType(int field) const {
    checkField(field);
    QueryState& s = *m_state;
    int& type = s.types[static_cast<std::size_t>(field)];
    if (type == kTypeUnread) {
        type = sqlite3_column_type(s.statement->stmt, field);
    }
    return type;
}

const char16_t* CppSQLite3Query::fieldValue(int field) const {
    if (fieldDataType(field) == SQLITE_NULL) {
        return nullptr;
    }
    QueryState& s = *m_state;
    const auto column = static_cast<std::size_t>(field);
    if (!s.fetched[column]) {
        // In place: the column's buffer of the last row is reused.
        sqlite3_stmt* stmt = s.statement->stmt;
        const void* text = sqlite3_column_text16(stmt, field);
        if (text == nullptr) {
            s.texts[column].clear();
        } else {
            s.texts[column].assign(static_cast<const char16_t*>(text),
                                   static_cast<std::size_t>(sqlite3_column_bytes16(stmt, field)) /
                                       sizeof(char16_t));
        }
        s.fetched[column] = true;
    }
    return s.texts[column].c_str();
}

const char16_t* CppSQLite3Query::fieldValue(const char16_t* field) const {
    return fieldValue(fieldIndex(field));
}

int CppSQLite3Query::getIntField(int field, int nullValue) const {
    if (fieldIsNull(field)) {
        return nullValue;
    }
    return sqlite3_column_int(m_state->statement->stmt, field);
}

int CppSQLite3Query::getIntField(const char16_t* field, int nullValue) const {
    return getIntField(fieldIndex(field), nullValue);
}

long long CppSQLite3Query::getInt64Field(int field, long long nullValue) const {
    if (fieldIsNull(field)) {
        return nullValue;
    }
    return sqlite3_column_int64(m_state->statement->stmt, field);
}

long long CppSQLite3Query::getInt64Field(const char16_t* field, long long nullValue) const {
    return getInt64Field(fieldIndex(field), nullValue);
}

double CppSQLite3Query::getFloatField(int field, double nullValue) const {
    if (fieldIsNull(field)) {
        return nullValue;
    }
    return sqlite3_column_double(m_state->statement->stmt, field);
}

double CppSQLite3Query::getFloatField(const char16_t* field, double nullValue) const {
    return getFloatField(fieldIndex(field), nullValue);
}

const char16_t* CppSQLite3Query::getStringField(int field, const char16_t* nullValue) const {
    const char16_t* value = fieldValue(field);
    return value ? value : nullValue;
}

const char16_t* CppSQLite3Query::getStringField(const char16_t* field,
                                                const char16_t* nullValue) const {
    return getStringField(fieldIndex(field), nullValue);
}

bool CppSQLite3Query::fieldIsNull(int field) const {
    return fieldDataType(field) == SQLITE_NULL;
}

bool CppSQLite3Query::fieldIsNull(const char16_t* field) const {
    return fieldIsNull(fieldIndex(field));
}

bool CppSQLite3Query::eof() const {
    return !m_state || m_state->eof || stale();
}

void CppSQLite3Query::nextRow() {
    QueryState& s = state();
    // Another step of a finished statement would start it over; stay at the end.
    if (s.eof && s.started) {
        return;
    }
    step(s);
}

void CppSQLite3Query::finalize() {
    release();
}

// ---------------------------------------------------------------------------------------

const CppSQLite3Table::Cell& CppSQLite3Table::cell(int field) const {
    if (field < 0 || field >= numFields()) {
        throwWrapperError("Invalid field index requested");
    }
    if (m_currentRow < 0 || m_currentRow >= m_rows) {
        throwWrapperError("Invalid row index requested");
    }
    return m_cells[static_cast<std::size_t>(m_currentRow) * m_names.size() +
                   static_cast<std::size_t>(field)];
}

const char16_t* CppSQLite3Table::fieldName(int field) const {
    if (field < 0 || field >= numFields()) {
        throwWrapperError("Invalid field index requested");
    }
    return m_names[static_cast<std::size_t>(field)].c_str();
}

int CppSQLite3Table::fieldIndex(const char16_t* field) const {
    return findName(m_names, field);
}

void CppSQLite3Table::setRow(int row) {
    if (row < 0 || row >= m_rows) {
        throwWrapperError("Invalid row index requested");
    }
    m_currentRow = row;
}

const char16_t* CppSQLite3Table::fieldValue(int field) const {
    const Cell& c = cell(field);
    return c.type == SQLITE_NULL ? nullptr : c.text.c_str();
}

const char16_t* CppSQLite3Table::fieldValue(const char16_t* field) const {
    return fieldValue(fieldIndex(field));
}

int CppSQLite3Table::getIntField(int field, int nullValue) const {
    const Cell& c = cell(field);
    // As sqlite3_column_int: the low 32 bits of the 64-bit value.
    return c.type == SQLITE_NULL ? nullValue : static_cast<int>(c.integer);
}

int CppSQLite3Table::getIntField(const char16_t* field, int nullValue) const {
    return getIntField(fieldIndex(field), nullValue);
}

double CppSQLite3Table::getFloatField(int field, double nullValue) const {
    const Cell& c = cell(field);
    return c.type == SQLITE_NULL ? nullValue : c.real;
}

double CppSQLite3Table::getFloatField(const char16_t* field, double nullValue) const {
    return getFloatField(fieldIndex(field), nullValue);
}

const char16_t* CppSQLite3Table::getStringField(int field, const char16_t* nullValue) const {
    const char16_t* value = fieldValue(field);
    return value ? value : nullValue;
}

const char16_t* CppSQLite3Table::getStringField(const char16_t* field,
                                                const char16_t* nullValue) const {
    return getStringField(fieldIndex(field), nullValue);
}

bool CppSQLite3Table::fieldIsNull(int field) const {
    return cell(field).type == SQLITE_NULL;
}

bool CppSQLite3Table::fieldIsNull(const char16_t* field) const {
    return fieldIsNull(fieldIndex(field));
}

void CppSQLite3Table::finalize() {
    m_names.clear();
    m_cells.clear();
    m_rows = 0;
    m_currentRow = 0;
}

// ---------------------------------------------------------------------------------------

CppSQLite3Statement::CppSQLite3Statement() = default;

CppSQLite3Statement::CppSQLite3Statement(std::shared_ptr<StatementHandle> handle)
    : m_handle(std::move(handle)) {}

CppSQLite3Statement::CppSQLite3Statement(CppSQLite3Statement&& other) noexcept = default;

CppSQLite3Statement& CppSQLite3Statement::operator=(CppSQLite3Statement&& other) noexcept = default;

CppSQLite3Statement::~CppSQLite3Statement() = default;

sqlite3_stmt* CppSQLite3Statement::checked() const {
    if (!m_handle) {
        throwWrapperError("Statement is not compiled or was finalized");
    }
    return m_handle->stmt;
}

int CppSQLite3Statement::execDML() {
    sqlite3_stmt* stmt = checked();
    sqlite3_reset(stmt);
    ++m_handle->run;
    const int changed = runToEnd(sqlite3_db_handle(stmt), *m_handle);
    sqlite3_reset(stmt);
    return changed;
}

CppSQLite3Query CppSQLite3Statement::execQuery() {
    sqlite3_stmt* stmt = checked();
    sqlite3_reset(stmt);
    ++m_handle->run;
    return CppSQLite3Query(m_handle, false);
}

int CppSQLite3Statement::execScalar() {
    CppSQLite3Query query = execQuery();
    if (query.eof() || query.numFields() < 1) {
        throwWrapperError("Invalid scalar query");
    }
    return query.getIntField(0);
}

CString CppSQLite3Statement::execScalarStr() {
    CppSQLite3Query query = execQuery();
    if (query.eof() || query.numFields() < 1) {
        throwWrapperError("Invalid scalar query");
    }
    return CString(query.getStringField(0));
}

namespace {
void checkBind(sqlite3_stmt* stmt, int rc) {
    if (rc != SQLITE_OK) {
        throwSqliteError(sqlite3_db_handle(stmt), rc);
    }
}

void bindText(sqlite3_stmt* stmt, int param, std::u16string_view value) {
    // SQLite copies the value: one buffer per thread serves every bind, and is let go after
    // a long text.
    constexpr std::size_t kKeptBytes = 64 * 1024;
    thread_local std::string text;
    Utf16ToUtf8(value, text);
    const int rc = sqlite3_bind_text(stmt, param, text.data(), static_cast<int>(text.size()),
                                     SQLITE_TRANSIENT);
    if (text.capacity() > kKeptBytes) {
        std::string().swap(text);
    }
    checkBind(stmt, rc);
}
} // namespace

void CppSQLite3Statement::bind(int param, const CString& value) {
    bindText(checked(), param, value.str());
}

void CppSQLite3Statement::bind(int param, const char16_t* value) {
    if (value == nullptr) {
        bindNull(param);
        return;
    }
    bindText(checked(), param, value);
}

void CppSQLite3Statement::bind(int param, int value) {
    sqlite3_stmt* stmt = checked();
    checkBind(stmt, sqlite3_bind_int(stmt, param, value));
}

void CppSQLite3Statement::bind(int param, long value) {
    sqlite3_stmt* stmt = checked();
    checkBind(stmt, sqlite3_bind_int64(stmt, param, static_cast<sqlite3_int64>(value)));
}

void CppSQLite3Statement::bind(int param, long long value) {
    sqlite3_stmt* stmt = checked();
    checkBind(stmt, sqlite3_bind_int64(stmt, param, static_cast<sqlite3_int64>(value)));
}

void CppSQLite3Statement::bind(int param, double value) {
    sqlite3_stmt* stmt = checked();
    checkBind(stmt, sqlite3_bind_double(stmt, param, value));
}

void CppSQLite3Statement::bindNull(int param) {
    sqlite3_stmt* stmt = checked();
    checkBind(stmt, sqlite3_bind_null(stmt, param));
}

void CppSQLite3Statement::reset() {
    // The result repeats the error of the last step, which was already thrown.
    sqlite3_reset(checked());
    ++m_handle->run;
}

void CppSQLite3Statement::finalize() {
    m_handle.reset();
}

// ---------------------------------------------------------------------------------------

CppSQLite3DB::CppSQLite3DB(CppSQLite3DB&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)), m_cache(std::move(other.m_cache)) {}

CppSQLite3DB& CppSQLite3DB::operator=(CppSQLite3DB&& other) noexcept {
    if (this != &other) {
        closeQuietly();
        m_db = std::exchange(other.m_db, nullptr);
        m_cache = std::move(other.m_cache);
    }
    return *this;
}

CppSQLite3DB::~CppSQLite3DB() {
    closeQuietly();
}

void CppSQLite3DB::closeQuietly() noexcept {
    if (m_cache) {
        m_cache->close();
        m_cache.reset();
    }
    if (m_db != nullptr && sqlite3_close_v2(m_db) != SQLITE_OK) {
        std::cerr << "CppSQLite3DB: closing the connection failed: " << sqlite3_errmsg(m_db)
                  << '\n';
    }
    m_db = nullptr;
}

sqlite3* CppSQLite3DB::checked() const {
    if (m_db == nullptr) {
        throwWrapperError("Database not open");
    }
    return m_db;
}

void CppSQLite3DB::open(const CString& path) {
    openWithFlags(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

void CppSQLite3DB::openReadOnly(const CString& path) {
    openWithFlags(path, SQLITE_OPEN_READONLY);
}

void CppSQLite3DB::openWithFlags(const CString& path, int flags) {
    close();
    sqlite3* db = nullptr;
    const int rc =
        sqlite3_open_v2(path.ToUtf8().c_str(), &db, flags | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // Even a failed open usually leaves a handle that holds the message.
        const CppSQLite3Exception error = sqliteError(db, rc);
        sqlite3_close_v2(db);
        throw error;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, DefaultBusyTimeoutMs);
    // Plans that do not look at bound values: otherwise a statement with "column like ?"
    // is prepared again whenever a new value is bound, and the cache spares it nothing. No
    // index here serves a LIKE, and there is no sqlite_stat4, so no plan loses by it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_QPSG, 1, nullptr);
    m_db = db;
    try {
        m_cache = std::make_shared<StatementCache>(StatementCacheSize);
        // SQLite reads the file only when first needed; make a file that is not a
        // database fail now.
        execScalar(u"select count(*) from sqlite_master;");
    } catch (...) {
        closeQuietly();
        throw;
    }
}

void CppSQLite3DB::close() {
    if (m_db == nullptr) {
        return;
    }
    // The idle statements go first; sqlite3_close_v2 lets statements still held by callers
    // finish the connection's life.
    m_cache->close();
    const int rc = sqlite3_close_v2(m_db);
    if (rc != SQLITE_OK) {
        // Still open: it needs a cache of its own again.
        m_cache = std::make_shared<StatementCache>(StatementCacheSize);
        throwSqliteError(m_db, rc);
    }
    m_cache.reset();
    m_db = nullptr;
}

sqlite3_stmt* CppSQLite3DB::prepare(const std::string& text) const {
    sqlite3* db = checked();
    sqlite3_stmt* stmt = nullptr;
    const int rc =
        sqlite3_prepare_v2(db, text.c_str(), static_cast<int>(text.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) {
        throwSqliteError(db, rc);
    }
    if (stmt == nullptr) {
        throwWrapperError("No SQL statement in the text");
    }
    return stmt;
}

std::shared_ptr<StatementHandle> CppSQLite3DB::prepareUncached(const std::string& text) const {
    checked();
    // The handle first, so that nothing can leak the statement once prepared.
    auto handle = std::make_shared<StatementHandle>(nullptr);
    handle->cache = m_cache;
    handle->changesSchema = cppsqlite3_detail::ChangesSchema(text);
    handle->stmt = prepare(text);
    return handle;
}

bool CppSQLite3DB::tableExists(const CString& table) {
    CppSQLite3Statement statement = compileStatement(
        u"select count(*) from sqlite_master where type='table' and name=? collate nocase;");
    statement.bind(1, table);
    return statement.execScalar() > 0;
}

int CppSQLite3DB::execDML(const CString& sql) {
    sqlite3* db = checked();
    const std::string text = sqliteText(sql.str());
    const char* rest = text.c_str();
    const char* end = rest + text.size();
    int changed = 0;
    while (rest < end) {
        sqlite3_stmt* stmt = nullptr;
        const char* tail = nullptr;
        const int rc = sqlite3_prepare_v2(db, rest, static_cast<int>(end - rest), &stmt, &tail);
        if (rc != SQLITE_OK) {
            throwSqliteError(db, rc);
        }
        const std::string_view statementText(rest, static_cast<std::size_t>(tail - rest));
        rest = tail;
        if (stmt == nullptr) {
            // Only white space or a comment was left.
            continue;
        }
        StatementHandle owner(stmt);
        owner.cache = m_cache;
        owner.changesSchema = cppsqlite3_detail::ChangesSchema(statementText);
        changed = runToEnd(db, owner);
    }
    return changed;
}

CppSQLite3Query CppSQLite3DB::execQuery(const CString& sql) {
    return CppSQLite3Query(prepareUncached(sqliteText(sql.str())), true);
}

int CppSQLite3DB::execScalar(const CString& sql) {
    CppSQLite3Query query = execQuery(sql);
    if (query.eof() || query.numFields() < 1) {
        throwWrapperError("Invalid scalar query");
    }
    return query.getIntField(0);
}

CString CppSQLite3DB::execScalarStr(const CString& sql) {
    CppSQLite3Query query = execQuery(sql);
    if (query.eof() || query.numFields() < 1) {
        throwWrapperError("Invalid scalar query");
    }
    return CString(query.getStringField(0));
}

CppSQLite3Table CppSQLite3DB::getTable(const CString& sql) {
    const std::shared_ptr<StatementHandle> owner = prepareUncached(sqliteText(sql.str()));
    sqlite3_stmt* stmt = owner->stmt;
    CppSQLite3Table table;
    int rc = sqlite3_step(stmt);
    NoteStep(*owner);
    // The names after the first step, as a query reads them.
    const int columns = sqlite3_column_count(stmt);
    for (int i = 0; i < columns; ++i) {
        const void* name = sqlite3_column_name16(stmt, i);
        table.m_names.emplace_back(name ? static_cast<const char16_t*>(name) : u"");
    }
    for (; rc == SQLITE_ROW; rc = sqlite3_step(stmt)) {
        for (int i = 0; i < columns; ++i) {
            CppSQLite3Table::Cell cell;
            // The type first: a conversion makes it undefined.
            cell.type = sqlite3_column_type(stmt, i);
            if (cell.type != SQLITE_NULL) {
                cell.integer = sqlite3_column_int64(stmt, i);
                cell.real = sqlite3_column_double(stmt, i);
                cell.text = columnText16(stmt, i);
            }
            table.m_cells.push_back(std::move(cell));
        }
        ++table.m_rows;
    }
    if (rc != SQLITE_DONE) {
        throwSqliteError(m_db, rc);
    }
    return table;
}

CppSQLite3Statement CppSQLite3DB::compileStatement(CppSQLite3Text sql) {
    checked();
    auto handle = std::make_shared<StatementHandle>(nullptr);
    handle->cache = m_cache;
    handle->stmt = m_cache->take(sql.view(), &handle->generation, &handle->slot);
    if (handle->stmt == nullptr) {
        const std::string text = sqliteText(sql.view());
        handle->stmt = prepare(text);
        handle->changesSchema = cppsqlite3_detail::ChangesSchema(text);
    }
    // DDL is not kept: running it again is rare, and it must drop the cache each time.
    if (handle->changesSchema) {
        handle->slot = 0;
    } else if (handle->slot == 0) {
        handle->sql = sql.view();
    }
    return CppSQLite3Statement(std::move(handle));
}

long long CppSQLite3DB::lastRowId() const {
    return sqlite3_last_insert_rowid(checked());
}

void CppSQLite3DB::setBusyTimeout(int milliseconds) {
    sqlite3* db = checked();
    const int rc = sqlite3_busy_timeout(db, milliseconds);
    if (rc != SQLITE_OK) {
        throwSqliteError(db, rc);
    }
}

bool CppSQLite3DB::isInTransaction() const {
    return m_db != nullptr && sqlite3_get_autocommit(m_db) == 0;
}
