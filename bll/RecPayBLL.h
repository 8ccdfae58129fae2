#pragma once

#include "CString.h"
#include "CppSQLite3.h"

// Receivables (what customers owe) and payables (what is owed to suppliers), derived from the
// unpaid amounts of the bills and the receipt and payment rows of the journal. Stateless:
// built on the caller's stack; read-only on the caller's connection.
class CRecPayBLL {
public:
    CRecPayBLL() = default;
    virtual ~CRecPayBLL() = default;

    // ---- Partner lists (RecPayBLLLists.cpp) ----

    // One row per customer whose code contains strCodeKey, whose name contains strNameKey or
    // whose pinyin initials contain strNameKey (empty keys match all), with a non-zero figure:
    // CompanyID, CompanyCode, CompanyName, InitAmount (owed before strFrom), AddAmount (the
    // period's increase), GetAmount (received in the period); by code, then name. lCount :=
    // the rows. A database error gives the null query, strError set and logged, lCount
    // untouched.
    CppSQLite3Query GetRecLists(CppSQLite3DB& db, CString strFrom, CString strTo,
                                CString strCodeKey, CString strNameKey, long& lCount,
                                CString& strError);
    // The supplier twin: purchase bills raise, sales bills to the supplier and payments lower.
    CppSQLite3Query GetPayLists(CppSQLite3DB& db, CString strFrom, CString strTo,
                                CString strCodeKey, CString strNameKey, long& lCount,
                                CString& strError);

    // ---- Money bills (RecPayBLLLists.cpp) ----

    // Every journal row (all columns) of the receipt or payment bill with that partner name
    // and code. A database error is logged and gives the null query.
    CppSQLite3Query GetRecPayLists(CppSQLite3DB& db, CString strCompanyName,
                                   CString strAccountCode);
};
