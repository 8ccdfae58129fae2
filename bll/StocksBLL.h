#pragma once

#include "CString.h"
#include "CppSQLite3.h"

// Stock-ledger service: the rows of table Stocks and the moving weighted-average costing
// over them. Stateless: built on the caller's stack; every member takes the caller's open
// connection to the account set and runs inside the caller's transaction.
//
// Members are grouped by subject, one source file per group (StocksBLL<Group>.cpp).
class CStocksBLL {
public:
    CStocksBLL() = default;
    virtual ~CStocksBLL() = default;

    // ---- Postings (StocksBLLPostings.cpp) ----
    // Bill rows are written uncalculated (IsCale 0, IsCale2 0) for the next costing run.

    // The product's opening row ("期初", IsSystem 1, dated "1970-01-01" whatever the date
    // argument says): 1, or -1 when the insert fails (logged).
    int AddStockVirtual(CppSQLite3DB& db, CString strDate, int iProductID, CString strProductName,
                        CString strProductCode, CString strTypeName, CString strUnitName,
                        CString strCount, CString strPrice);
    // Replaces the opening stock on the product's opening row. 1. Database errors reach the
    // caller.
    int UpdateStock(CppSQLite3DB& db, int iProductID, double count, double price);
    // One "进货" row per line of the purchase bill with that code, all or none: 1, or -1
    // when a row cannot be written (logged, nothing written).
    int AddStockIn(CppSQLite3DB& db, CString strBillCode);
    // One "出货" row per line of the sales bill with that code, all or none. 1. Database
    // errors reach the caller.
    int AddStockOut(CppSQLite3DB& db, CString strBillCode);
    int DeleteStockIn(CppSQLite3DB& db, CString strBillCode);
    int DeleteStockOut(CppSQLite3DB& db, CString strBillCode);
    // Removes the rows of one bill and marks the product's costing for a restart shortly
    // before it. 1. Database errors reach the caller.
    int DeleteStock(CppSQLite3DB& db, CString strBillCode, CString strBillType);
    // Copies a partner's (product's) new name and code into its rows, texts as given: the
    // rows changed, or -1.
    int UpdateBillComName(CppSQLite3DB& db, int iCompanyID, CString strCompanyName,
                          CString strCompanyCode, CString& strError);
    int UpdateBillProName(CppSQLite3DB& db, int iProductID, CString strProductName,
                          CString strProductCode, CString& strError);
};
