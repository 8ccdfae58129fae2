#pragma once

// Guard over one transaction of a connection:
//
//     CSQLiteTransaction transaction(db); // begins
//     ... changes ...
//     transaction.commit();               // the destructor rolls back if not reached
//
// On a connection already inside a transaction (the caller ran "begin transaction;" or
// an outer guard is open) it works on a savepoint instead, so a rollback undoes only the
// guarded work and the outer transaction decides about the rest.

#include "CppSQLite3.h"

class CSQLiteTransaction {
public:
    // Throws CppSQLite3Exception when the transaction or savepoint cannot begin.
    explicit CSQLiteTransaction(CppSQLite3DB& db);
    CSQLiteTransaction(const CSQLiteTransaction&) = delete;
    CSQLiteTransaction& operator=(const CSQLiteTransaction&) = delete;
    // Rolls back unless committed. Never throws: a failing rollback is written to std::cerr
    // with SQLite's message.
    ~CSQLiteTransaction();

    // Throws on failure and stays active, so the destructor still rolls back.
    void commit();
    // Undoes the guarded work now; throws on failure.
    void rollback();

    bool isActive() const { return m_active; }
    bool isSavepoint() const { return !m_savepoint.IsEmpty(); }

private:
    CppSQLite3DB& m_db;  // Not owned.
    CString m_savepoint; // Empty for a transaction of its own.
    bool m_active = false;
};
