#include "SQLiteTransaction.h"

#include <atomic>
#include <iostream>
#include <string>

namespace {

// Names are ours, never outside input; unique per process so nested guards never meet.
CString nextSavepointName() {
    static std::atomic<unsigned long long> counter{0};
    return CString(std::string("lumaro_savepoint_") + std::to_string(++counter));
}

} // namespace

CSQLiteTransaction::CSQLiteTransaction(CppSQLite3DB& db) : m_db(db) {
    if (m_db.isInTransaction()) {
        m_savepoint = nextSavepointName();
        m_db.execDML(u"savepoint " + m_savepoint + u";");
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
        m_db.execDML(u"release " + m_savepoint + u";");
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
