#include "ImportTransaction.h"

CImportTransaction::~CImportTransaction() {
    Rollback();
}

void CImportTransaction::RaisePageCache() {
    m_db.execDML(u"PRAGMA cache_size = 80000;");
}

void CImportTransaction::Begin() {
    m_db.execDML(u"Begin transaction; ");
    m_open = true;
}

void CImportTransaction::Commit() {
    m_db.execDML(u"Commit transaction;");
    m_open = false;
}

bool CImportTransaction::Rollback() {
    if (!m_open) {
        return false;
    }
    m_open = false;
    try {
        m_db.execDML(u"Rollback transaction; ");
        return true;
    } catch (const CppSQLite3Exception&) {
        // A failed statement may have ended the transaction itself.
        return false;
    }
}
