#pragma once

#include "CString.h"
#include "CppSQLite3.h"

// Cash-journal service: the rows of table Account and their monthly totals. Stateless:
// built on the caller's stack; every member takes the caller's open connection to the
// account set and runs inside the caller's transaction.
//
// Members are grouped by subject, one source file per group (AccountBLL<Group>.cpp).
class CAccountBLL {
public:
    CAccountBLL() = default;
    virtual ~CAccountBLL() = default;

    // ---- Partner-name copies (AccountBLL.cpp) ----

    // Copies the partner's new name and code into its journal rows: the rows changed, or -1.
    int UpdateBillComName(CppSQLite3DB& db, int iCompanyID, CString strName, CString strCode,
                          CString& strError);
};
