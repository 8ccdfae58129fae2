/*
 * Holds the transaction and connection settings of an import run. The caller sets the connection
 * up first, then repeats Begin and Commit for each batch, and the destructor undoes whatever is
 * left open. m_open records whether a batch needs a rollback, and m_tempStore remembers the
 * setting to put back.
 */
#include "ImportTransaction.h"

#include <string>

CImportTransaction::~CImportTransaction() {
    // The rollback comes first because SQLite can refuse to change the temporary storage inside a
    // transaction. When no batch is open it does nothing.
    Rollback();
    if (m_tempStore >= 0) {
        try {
            m_db.execDML(u"PRAGMA temp_store = " + CString(std::to_string(m_tempStore)) + u";");
        } catch (const CppSQLite3Exception&) {
            // A connection that keeps the memory store works the same.
        }
    }
}

void CImportTransaction::RaisePageCache() {
    // A positive cache_size counts pages, not bytes: with pages of 4 KiB, 80000 allows up to
    // 320,000 KiB. The destructor does not undo this, so it holds for the connection until it is
    // closed or set again.
    m_db.execDML(u"PRAGMA cache_size = 80000;");
}

void CImportTransaction::KeepJournalsInMemory() {
    const int stored = m_db.execScalar(u"PRAGMA temp_store;");
    m_db.execDML(u"PRAGMA temp_store = MEMORY;");
    // Only the first call records the setting. If it was 0, a second call reads 2 (MEMORY) but
    // keeps the 0, so the destructor gives back the original and not the value set here.
    if (m_tempStore < 0) {
        m_tempStore = stored;
    }
}

void CImportTransaction::Begin() {
    m_db.execDML(u"Begin transaction; ");
    // Set only once SQLite has accepted the statement; if it throws, no batch counts as open and a
    // later Rollback leaves the connection alone.
    m_open = true;
}

void CImportTransaction::Commit() {
    m_db.execDML(u"Commit transaction;");
    // Reached only when the commit succeeded. If it throws, for instance because the database is
    // busy, the batch still counts as open and Rollback or the destructor can undo it.
    m_open = false;
}

bool CImportTransaction::Rollback() {
    if (!m_open) {
        return false;
    }
    // Cleared before the statement runs, so a rollback that fails is not tried a second time by
    // the destructor.
    m_open = false;
    try {
        m_db.execDML(u"Rollback transaction; ");
        return true;
    } catch (const CppSQLite3Exception&) {
        // A failed statement may have ended the transaction itself.
        return false;
    }
}
