#pragma once

#include "CString.h"
#include "CppSQLite3.h"

// Settlement-account service: the cash box and bank accounts of table SettleAcct. Stateless:
// built on the caller's stack; every member takes the caller's open connection. CurAmount is
// money held; every balance move subtracts the amount it is given.
class CAccInfoBLL {
public:
    CAccInfoBLL() = default;
    virtual ~CAccInfoBLL() = default;

    // 1 when an account of exactly this name and type exists, else 0 (also on an error).
    int IsAccExist(CppSQLite3DB& db, CString strName, int iType, CString& strError);
    // 1 when an account of exactly this name exists, 0 when not, -1 on an error.
    int IsExistByAcNAme(CppSQLite3DB& db, CString strName, CString& strError);
    // 0 for a system account (and on any failure), else 1.
    int ISSysItem(CppSQLite3DB& db, int iSettleAcctID);
    // 1 when no bill and no journal row other than its opening entry names the account.
    int CheckAccUse(CppSQLite3DB& db, CString strName);
    // 0 deleted (or nothing to delete), 2 system account, 1 database error.
    int DeleteBaseData(CppSQLite3DB& db, CString strID, CString& strError);
    // A new account with its opening entry: 0; 1 empty name, duplicate, an opening amount
    // that is no number (NumberInput.h; empty is 0) or database error; 2 created row not
    // found again; -1 opening entry not stored (nothing is kept then).
    int InsertLIstData(CppSQLite3DB& db, int iType, CString strName, CString strBankName,
                       CString strBankNo, CString strAmount, CString& strError);
    // CurAmount -= amount when iWrite: the rows changed; 0 when iWrite is 0 or no account has
    // the name; -1 on a database error.
    int UpdateBaseAccount(CppSQLite3DB& db, CString strName, double amount, CString& strError,
                          int iWrite);
    // Edits an account; strAmount is its new balance (NumberInput.h; empty is 0). 0, or 1
    // with the reason when it is no number or on a database error; -1 when the opening entry
    // could not be replaced (the box "SQLERROR 004004004702" is shown, nothing is kept).
    int UpdateBaseData(CppSQLite3DB& db, int iSettleAcctID, CString strType, CString strName,
                       CString strBankName, CString strBankNo, CString strAmount, CString& strError,
                       int iCascade);
    int UpdateBaseData(CppSQLite3DB& db, int iSettleAcctID, CString strName, CString strType,
                       CString& strError);
    // Replaces the opening entry: 1 stored; 2 no account of that name; -1 failure.
    int UpdateAccountData(CppSQLite3DB& db, CString strName, double amount, CString& strError,
                          int iReverse);

    // Accounts, system ones first, then by search code; null query on an error.
    CppSQLite3Query GetBaseData(CppSQLite3DB& db, CString& strError);
    CppSQLite3Query GetAccDateForList(CppSQLite3DB& db, CString strKey, CString& strError);
    CppSQLite3Query GetBaseDataByName(CppSQLite3DB& db, CString strName, CString& strError);
    CppSQLite3Query GetBaseDataByAccID(CppSQLite3DB& db, int iSettleAcctID, CString& strError);
};
