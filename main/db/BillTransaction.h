#pragma once

// The transaction of one bill posting or bill deletion on the account-set connection, in
// the statements the bill pages have always sent (the form's carry their blanks). Never
// left open: what is not committed is rolled back when the object goes.

#include "CppSQLite3.h"

class CBillTransaction {
public:
    struct Statements {
        const char16_t* begin;
        const char16_t* commit;
        const char16_t* rollback;
    };
    // The bill form's and the bill list's statements.
    static const Statements kForm;
    static const Statements kList;

    // Not owned.
    CBillTransaction(CppSQLite3DB& db, const Statements& statements)
        : m_db(db), m_statements(statements) {}
    // Rolls back an open transaction; never throws.
    ~CBillTransaction();
    CBillTransaction(const CBillTransaction&) = delete;
    CBillTransaction& operator=(const CBillTransaction&) = delete;

    // Each throws CppSQLite3Exception.
    void Begin();
    void Commit();
    // Undoes what the connection still holds open; false when SQLite had already ended the
    // transaction itself (a full disk) or refused (logged). Never throws.
    bool Rollback();

private:
    CppSQLite3DB& m_db;
    const Statements& m_statements;
    bool m_open = false;
};
