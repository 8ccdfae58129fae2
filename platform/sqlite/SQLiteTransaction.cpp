#include "SQLiteTransaction.h"

#include <cstdint>
#include <cstdio>
#include <iostream>

namespace {

// Names are ours, never outside input. A guard's address makes its name unique among the
// guards alive at once, and the same for a guard at the same place of a repeated call, so
// that its savepoint statements are prepared once and then come from the statement cache.
CString savepointName(const void* guard) {
    char name[48];
    std::snprintf(name, sizeof name, "lumaro_savepoint_%llx",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(guard)));
    return CString(name);
}

} // namespace

CSQLiteTransaction::CSQLiteTransaction(CppSQLite3DB& db) : m_db(db) {
    if (m_db.isInTransaction()) {
        m_savepoint = savepointName(this);
        m_db.compileStatement(u"savepoint " + m_savepoint + u";").execDML();
    } else {
        m_db.execDML(u"begin transaction;");
    }
    m_active = true;
}

CSQLiteTransaction::~CSQLiteTransaction() {
    if (!m_active) {
        return;
    }
    try {
        rollback();
    } catch (const CppSQLite3Exception& e) {
        std::cerr << "CSQLiteTransaction: rollback failed: " << e.errorMessage() << '\n';
    }
}

void CSQLiteTransaction::commit() {
    if (!m_active) {
        throw CppSQLite3Exception(CPPSQLITE_ERROR, u"Transaction is not active");
    }
    if (isSavepoint()) {
        m_db.compileStatement(u"release " + m_savepoint + u";").execDML();
    } else {
        m_db.execDML(u"commit transaction;");
    }
    m_active = false;
}

void CSQLiteTransaction::rollback() {
    if (!m_active) {
        throw CppSQLite3Exception(CPPSQLITE_ERROR, u"Transaction is not active");
    }
    m_active = false;
    // Someone already ended the whole transaction (a caller's own "rollback transaction;",
    // or SQLite after a fatal error): nothing is left to undo.
    if (!m_db.isInTransaction()) {
        return;
    }
    if (isSavepoint()) {
        m_db.execDML(u"rollback to " + m_savepoint + u"; release " + m_savepoint + u";");
    } else {
        m_db.execDML(u"rollback transaction;");
    }
}
