#pragma once

#include "CString.h"
#include "CTime.h"
#include "CppSQLite3.h"

#include <array>
#include <vector>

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
    // ---- Postings: journal entries, monthly totals and their reversal
    //      (AccountBLLPostings.cpp) ----
    // Every multi-step posting runs in one savepoint: a failed step leaves nothing of it and
    // answers -1 (or the failing step's negative result), so the caller rolls back. An
    // amount must be a finite number below 1e12 in size (NumberInput.h): else -1 with the
    // reason and nothing written.

    // One journal row. Rows inserted (1; 0 when the item does not exist); -1 database error;
    // -2 partner creation failed; -3 item name refused.
    int InsertAccount(CppSQLite3DB& db, CString strSettleAcctName, int iSettleAcctID,
                      int iProjectType, CString strAccountCode, CString strAccountType,
                      CString strAccountDate, CString strAccountDesp, CString strCompanyName,
                      CString strProjectName, int iIsSystem, double amount, CString& strError);
    // A manual entry and its monthly total: the month update's result, 0 when no row was
    // written (nothing else is then), the core's negative result, or -1.
    int InsertAccount(CppSQLite3DB& db, CString strSettleAcctName, int iSettleAcctID,
                      CString strAccountType, CString strAccountDate, CString strAccountCode,
                      CString strAccountDesp, CString strCompanyName, CString strProjectName,
                      double amount, CString& strError, int iProjectType);
    // Reverses and removes the entry, then posts the new values under a fresh entry number.
    int UpdateAccount(CppSQLite3DB& db, int iAccountID, CString strAccountType,
                      CString strAccountDate, CString strAccountCode, CString strAccountDesp,
                      CString strCompanyName, CString strProjectName, double amount,
                      CString& strError, CString strSettleAcctName, int iSettleAcctID,
                      int iProjectType);
    // Adds the amount to the account's row of the date's month (made when missing): rows
    // updated, or -1.
    int UpdateAccountMonth(CppSQLite3DB& db, CString strDate, CString strAccountType,
                           CString strSettleAcctName, int iSettleAcctID, double amount,
                           CString& strError);
    // The day's total of sales receipts / purchase payments: 0, or -1.
    int UpdateAccountBySale(CppSQLite3DB& db, CString strSettleAcctName, int iSettleAcctID,
                            CString strBillDate, CString strAmount, CString& strError);
    int UpdateAccountByPur(CppSQLite3DB& db, CString strSettleAcctName, int iSettleAcctID,
                           CString strBillDate, CString strAmount, CString& strError);
    // A receipt / payment: journal row, partner's debt lowered, monthly total. The month
    // update's result, or -1.
    int InsertAccountByRec(CppSQLite3DB& db, CString strSettleAcctName, int iSettleAcctID,
                           CString strCompanyName, CString strDate, CString strAccountCode,
                           CString strAccountDesp, double amount, CString& strError);
    int InsertAccountByPay(CppSQLite3DB& db, CString strSettleAcctName, int iSettleAcctID,
                           CString strCompanyName, CString strDate, CString strAccountCode,
                           CString strAccountDesp, double amount, CString& strError);
    int UpdateAccountByRec(CppSQLite3DB& db, int iAccountID, CString strCompanyName,
                           CString strDate, CString strAccountCode, CString strAccountDesp,
                           double amount, CString& strError, CString strSettleAcctName,
                           int iSettleAcctID);
    int UpdateAccountByPay(CppSQLite3DB& db, int iAccountID, CString strCompanyName,
                           CString strDate, CString strAccountCode, CString strAccountDesp,
                           double amount, CString& strError, CString strSettleAcctName,
                           int iSettleAcctID);
    // Removes every row of the entry; with iReverse non-zero first undoes each row's effect
    // on the monthly totals, the partner's debt and the account balance. 0, or -1 with
    // nothing removed.
    int DeleteAccount(CppSQLite3DB& db, int iAccountID, CString& strError, int iReverse);
    // Deletes the account's opening entry (reversed): that result; -1 when there is none.
    int DeleteAccount(CppSQLite3DB& db, CString strSettleAcctName, CString& strError);
    // Undoes one journal row: 1, or -1. Database errors pass to the caller.
    int UpdateSettleAcctByDelete(CppSQLite3DB& db, int iAccountID, int iCompanyID, int iProjectType,
                                 CString strAccountType, CString strSettleAcctName,
                                 int iSettleAcctID, CString strAccountDate, CString strInAmount,
                                 CString strOutAmount, CString& strError, int iReverse);
    // AccountID and AccountDate of the account's opening entries; null query on an error.
    CppSQLite3Query GetACIDBySetAccName(CppSQLite3DB& db, CString strSettleAcctName,
                                        CString& strError);
    // SettleAcctName of the entry's rows; null query on an error.
    CppSQLite3Query GetSetAccNameByACID(CppSQLite3DB& db, int iAccountID, CString& strError);
    bool IsExist(CppSQLite3DB& db, int iAccountID);
    // A transfer's amount, target (income row) and source (expense row) account: 1, or -1.
    int GetZJZKInfo(CppSQLite3DB& db, int iAccountID, CString& strAmount, CString& strTargetAccount,
                    CString& strSourceAccount, CString& strError);

    // ---- Queries and reports (AccountBLLQuery.cpp) ----
    // Read-only. Dates are "YYYY-MM-DD" texts compared as texts, both ends included; an
    // empty settlement-account or partner name filters nothing. On a failure err holds the
    // message (or the statement text), one log line is written and the null query comes back.

    // One row, column Balance: the account's (or all accounts') balance at the start of the
    // date.
    CppSQLite3Query GetAccountHeader(CppSQLite3DB& db, CString strDate, CString& strError,
                                     CString strSettleAcctName);
    // The journal entries of the period, one line per entry, daily totals included.
    CppSQLite3Query GetAccountList(CppSQLite3DB& db, CString strFrom, CString strTo, long& lCount,
                                   CString& strError);
    // The journal of the period with one line per bill in place of the daily totals.
    CppSQLite3Query GetAccountListDetail(CppSQLite3DB& db, CString strFrom, CString strTo,
                                         CString strSettleAcctName, long& lCount,
                                         CString& strError);
    // Expense per item (OutAmount, ProjectName) for the chart; err only on a failure.
    CppSQLite3Query GetAccChartData(CppSQLite3DB& db, CTime tmFrom, CTime tmTo,
                                    CString strSettleAcctName, int& iCount, CString& strError);
    // Income and expense per kind and item; the filters match what contains them.
    CppSQLite3Query GetAccReportList(CppSQLite3DB& db, CString strAccountType,
                                     CString strProjectName, CString strFrom, CString strTo,
                                     long& lCount, CString& strError);
    // The journal-by-bill rows behind the report. With bExactItem a non-empty item keeps
    // only the rows of exactly that item (a drill-down from "房租" leaves out "房租押金").
    CppSQLite3Query GetAccReportDetailList(CppSQLite3DB& db, CString strAccountType,
                                           CString strProjectName, CString strFrom, CString strTo,
                                           long& lCount, CString& strError,
                                           bool bExactItem = false);
    // Up to iMax rows (label "[name]", amount) of the kind's largest items: the number of
    // items found, also those not written; -1 on a database error.
    int GetAccReportChartData(CppSQLite3DB& db, int iMax, CString strAccountType,
                              CString strProjectName, CString strFrom, CString strTo,
                              std::vector<std::array<CString, 2>>& rows, CString& strError);
    // Statement of account: owed bills with their lines and the receipts (payments) of the
    // period, each bill's head row before its lines.
    CppSQLite3Query GetStatementAccountByCust(CppSQLite3DB& db, CString strFrom, CString strTo,
                                              CString strCompanyName, long& lCount,
                                              CString& strError);
    CppSQLite3Query GetStatementAccountBySupply(CppSQLite3DB& db, CString strFrom, CString strTo,
                                                CString strCompanyName, long& lCount,
                                                CString& strError);

    // ---- Print rows (AccountBLLPrint.cpp) ----
    // Staging rows of the journal and report prints; lCount gets the print's record count.
    // Each job runs in one transaction (a savepoint inside the caller's): a failed one
    // leaves none of its rows.

    // On a database error these two give lCount 0 and the reason in strError.
    // The journal of the period (by bill when iByBill is set) with its opening line.
    void InsertPrintData(CppSQLite3DB& db, CString strFrom, CString strTo, int iByBill,
                         long lUnused, CString strNoteType, long& lCount, CString& strError,
                         CString strSettleAcctName);
    void InsertAccReportPrintData(CppSQLite3DB& db, CString strAccountType, CString strProjectName,
                                  CString strFrom, CString strTo, long lUnused, CString strNoteType,
                                  long& lCount, CString& strError);
    // Database errors reach the caller. bExactItem as for GetAccReportDetailList.
    void InsertAccItemReportPrintData(CppSQLite3DB& db, CString strAccountType,
                                      CString strProjectName, CString strFrom, CString strTo,
                                      long lUnused, CString strNoteType, long& lCount,
                                      CString& strError, bool bExactItem = false);

private:
    // Entry number of a new row: the one of the number's existing row, else the next key.
    int GetAccoutIDByRecPay(CppSQLite3DB& db, CString strCompanyName, CString strAccountCode);
};
