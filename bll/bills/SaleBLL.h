#pragma once

#include "BillItemRow.h"
#include "BillListTotals.h"
#include "CString.h"
#include "CppSQLite3.h"

#include <memory>

// Sales-bill service: postings, queries, opening-debt bills, renames and print staging of
// SaleBills and SaleBillItems. Stateless: built on the caller's stack; every member takes
// the caller's open connection to the account set and runs inside the caller's transaction.
//
// Members are grouped by subject, one source file per group (SaleBLL<Group>.cpp).
class CSaleBLL {
public:
    CSaleBLL() = default;
    virtual ~CSaleBLL() = default;

    // ---- Posting (SaleBLLPosting.cpp over BillPosting.cpp) ----
    // Run inside the caller's transaction, which is rolled back after a negative result:
    // nothing written before a failure is undone here.

    // Stores the sale or return (kind "1" to "4") with its lines and moves every figure they
    // touch: customer, settlement account, products, stock, journal, stock ledger and debt.
    // The lines are handed over and released on every path. The new SaleID; -2 when a line's
    // code and name belong to different products ("code~name" in strError); -1 on any other
    // failure.
    int InsertBill(CppSQLite3DB& db, CString strBillCode, CString strSettleAcctName,
                   CString strBillDate, CString strCompanyName, CString strBillAmount,
                   CString strDiscountAmount, CString strDiscountRate, CString strGetAmount,
                   CString strRemark, std::unique_ptr<BillItemRow[]> pItems, int iItemCount,
                   CString strUserName, CString& strError, CString strBillType);
    // Deletes the old bill, then posts the new one: -1 when the deletion fails, else the
    // result of InsertBill.
    int UpdateBillByID(CppSQLite3DB& db, int iSaleID, CString strBillCode, CString strBillType,
                       CString strSettleAcctName, CString strBillDate, CString strCompanyName,
                       CString strBillAmount, CString strDiscountAmount, CString strDiscountRate,
                       CString strGetAmount, CString strRemark,
                       std::unique_ptr<BillItemRow[]> pItems, int iItemCount, CString strUserName,
                       CString& strError);
    // Deletes the bill and reverses every figure of its posting: 1; -1 when there is no such
    // bill (nothing written) or a reversal or the deletion fails.
    int DeleteBillByID(CppSQLite3DB& db, int iSaleID, CString& strError);
    // 1 when a sales bill has exactly this code, else 0. Throws.
    int CheckBillCode(CppSQLite3DB& db, CString strBillCode);

    // ---- Queries (SaleBLLQuery.cpp) ----
    // A failed query comes back empty (isNull) with the reason in strError.

    // Bills with lines of a period (empty from: "1970-01-01", empty to: "2999-12-31") whose
    // code, partner, remark or a line contains the keyword; no opening-debt bills; newest
    // first. The texts are cleaned.
    CppSQLite3Query QuryBillList(CppSQLite3DB& db, CString strFrom, CString strTo, CString strKey,
                                 CString& strError);
    // The bill list a page at a time: limit bills of QuryBillList's list from the offset-th
    // (0 the newest), the columns the list shows; ties of date and code newest first.
    CppSQLite3Query QuryBillListRows(CppSQLite3DB& db, CString strFrom, CString strTo,
                                     CString strKey, int offset, int limit, CString& strError);
    // The same from the end of the list: limit bills from the offset-th of the oldest first
    // (0 the oldest), oldest first.
    CppSQLite3Query QuryBillListRowsFromEnd(CppSQLite3DB& db, CString strFrom, CString strTo,
                                            CString strKey, int offset, int limit,
                                            CString& strError);
    // limit bills of the same list next to the anchor bill: after it, or before it, the
    // nearest first, the anchor's skip of them passed over; so a page is read from one read
    // before without counting to it from the top.
    CppSQLite3Query QuryBillListRowsFrom(CppSQLite3DB& db, CString strFrom, CString strTo,
                                         CString strKey, const BillListAnchor& anchor, int limit,
                                         CString& strError);
    // The number of bills QuryBillList lists and the sums of their amounts; false on a failure
    // with its text.
    bool QuryBillListTotals(CppSQLite3DB& db, CString strFrom, CString strTo, CString strKey,
                            BillListTotals& totals, CString& strError);
    // Every line of the bills that match as in QuryBillList, with the rate as a percentage
    // and the line after discount.
    CppSQLite3Query QuryBillItemList(CppSQLite3DB& db, CString strFrom, CString strTo,
                                     CString strKey, CString& strError);
    // The lines of one bill joined with its header, for the bill form. Throws.
    CppSQLite3Query GetBillDataByBillID(CppSQLite3DB& db, int iSaleID);
    CppSQLite3Query QueryBillByID(CppSQLite3DB& db, int iSaleID, CString& strError);
    // The code is cleaned.
    CppSQLite3Query QueryBillByCode(CppSQLite3DB& db, CString strCode, CString& strError);
    CppSQLite3Query QueryBillItemByID(CppSQLite3DB& db, int iSaleID, CString& strError);
    // The code is cleaned.
    CppSQLite3Query QueryBillItemByCode(CppSQLite3DB& db, CString strCode, CString& strError);
    // Number of sales lines of the product; -1 on a failure (logged), never "not used".
    int QueryBillByProductID(CppSQLite3DB& db, int iProductID, CString& strError);
    // The lines of the sales (iKind 1) or purchase (iKind 2) bills of a period (empty from:
    // "2000-01-01", empty to: "2100-12-31") whose partner name contains the cleaned text, by
    // partner, product and shown unit. Another kind runs nothing and gives an empty query.
    // Throws.
    CppSQLite3Query QueryBillRpt(CppSQLite3DB& db, int iKind, CString strCompanyName,
                                 CString strFrom, CString strTo);

    // ---- Print staging (SaleBLLPrint.cpp) ----
    // Rows are appended to SysPrintData; the table is not cleared. 0, or -1 on a failure
    // (the job runs in one transaction: nothing staged).

    // One bill for the note type "销售单"; lLineCount gets the lines written. A database
    // error sets "SalePrintErr:..." with the message and the statement (logged).
    int InsertPrintData(CppSQLite3DB& db, CString strBillCode, long lUnused, long& lLineCount,
                        CString& strError);
    // The bill list of a period for the note type "销售单列表"; lRowCount gets the bills. A
    // failed list read is -1 with QuryBillList's text, nothing staged.
    int InsertSaleListPrintData(CppSQLite3DB& db, CString strUnused, CString strFrom, CString strTo,
                                CString strKey, CString strUnused2, long& lRowCount,
                                CString& strError);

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
