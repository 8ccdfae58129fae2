#pragma once

// The transaction of one import run on the account-set connection: the import commits in
// batches, so earlier batches stay stored when a later one fails. Statements as the import
// has always written them.

#include "CppSQLite3.h"

class CImportTransaction {
public:
    // Not owned.
    explicit CImportTransaction(CppSQLite3DB& db) : m_db(db) {}
    // Rolls back an open batch and gives back the connection's temporary store; never throws.
    ~CImportTransaction();
    CImportTransaction(const CImportTransaction&) = delete;
    CImportTransaction& operator=(const CImportTransaction&) = delete;

    // The larger page cache of big imports. Throws CppSQLite3Exception.
    void RaisePageCache();
    // Until the end of the run the savepoints of the row writes journal in memory, not in a
    // temporary file written page by page. Outside a batch only. Throws CppSQLite3Exception.
    void KeepJournalsInMemory();
    // Each throws CppSQLite3Exception.
    void Begin();
    void Commit();
    // Undoes the open batch; false when there was none or SQLite refused (the connection
    // then rolled back by itself or holds no transaction).
    bool Rollback();
    bool IsOpen() const { return m_open; }

private:
    CppSQLite3DB& m_db;
    bool m_open = false;
    // The temporary store to give back, -1 when unchanged.
    int m_tempStore = -1;
};
