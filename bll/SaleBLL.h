#pragma once

#include "CString.h"
#include "CppSQLite3.h"

// Sales-bill service: postings, queries, opening-debt bills, renames and print staging of
// SaleBills and SaleBillItems. Stateless: built on the caller's stack; every member takes
// the caller's open connection to the account set and runs inside the caller's transaction.
//
// Members are grouped by subject, one source file per group (SaleBLL<Group>.cpp).
class CSaleBLL {
public:
    CSaleBLL() = default;
    virtual ~CSaleBLL() = default;

    // ---- Opening-debt bills and renames (SaleBLLVirtual.cpp) ----

    // The customer's opening-debt bill (IsSystem 1, "虚拟单据", dated "1970-01-01", the
    // amount as bill, discount and owed amount) and, for a non-zero amount, the addition
    // to its debt: 1, or -1 with nothing written (one savepoint).
    int InsertVirtualBill(CppSQLite3DB& db, CString strAmount, int iCompanyID, CString& strError);
    // Sets the amounts of the customer's opening-debt bill (an empty text means 0): 1, or -1.
    // The customer's debt is the partner service's business.
    int UpdateVirtualBill(CppSQLite3DB& db, CString strAmount, int iCompanyID, CString& strError);
    // Copies the cleaned name and code into every sales bill of the partner: the rows
    // changed, or -1 (logged).
    int UpdateBillComName(CppSQLite3DB& db, int iCompanyID, CString strName, CString strCode,
                          CString& strError);
    // Copies the cleaned name and code into the sales lines of the product: the rows changed,
    // or -1 (logged).
    int UpdateBillProName(CppSQLite3DB& db, int iProductID, CString strName, CString strCode,
                          CString& strError);
};
