#pragma once

#include "CString.h"
#include "CppSQLite3.h"

// Receivables (what customers owe) and payables (what is owed to suppliers), derived from the
// unpaid amounts of the bills and the receipt and payment rows of the journal. Stateless:
// built on the caller's stack; the queries are read-only on the caller's connection.
//
// Every figure comes from one set of movements per side, each put under the partner of its
// CompanyName and the side's partner type (the first one when a name is used twice): own
// bills raise the balance (sales bills of a customer, purchase bills of a supplier), counter
// bills of the other kind made out to the partner lower it, and receipts (payments) lower
// it. A partner's balance at a date is the sum over all movements dated before it; the
// list, the ledger and the statement of account share that definition, so the closing
// balance does not depend on where a period starts. Dates are "YYYY-MM-DD" texts compared
// as texts, both ends of a period included.
//
// Members are grouped by subject, one source file per group (RecPayBLL<Group>.cpp).
class CRecPayBLL {
public:
    CRecPayBLL() = default;
    virtual ~CRecPayBLL() = default;

    // ---- Partner lists (RecPayBLLLists.cpp) ----
    // A partner is listed when its code contains strCodeKey, its name contains strNameKey or
    // its pinyin initials contain strNameKey (case-insensitive; empty keys match all).

    // One row per customer with a non-zero figure: CompanyID, CompanyCode, CompanyName,
    // InitAmount (balance before strFrom), AddAmount (the period's bills: own minus counter
    // bills), GetAmount (received in the period); by code, then name. lCount := the rows, also
    // in the last column RowTotal. A database error gives the null query, strError set and
    // logged, lCount untouched.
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

    // ---- One partner's ledger (RecPayBLLLedger.cpp) ----
    // The partner: the customer (supplier) whose code is strCompanyCode (when not empty) or
    // whose name is strCompanyName.

    // One row, column InitAmount: the balance before strDate (0 without movements). A
    // database error gives the null query, strError set and logged.
    CppSQLite3Query GetRecItemHeader(CppSQLite3DB& db, CString strDate, CString strCompanyCode,
                                     CString strCompanyName, CString& strError);
    // The movements of the period: ID, BillType, ProjectType (1 own bill, 3 counter bill,
    // 2 receipt), BillDate, BillCode, Note, OweAmount (raises), InAmount (received),
    // CreateDate and BillDate again; one line per bill or receipt, by date, code and
    // creation time. lCount := the lines (column RowTotal). Errors as GetRecLists.
    CppSQLite3Query GetRecItem(CppSQLite3DB& db, CString strFrom, CString strTo,
                               CString strCompanyCode, CString strCompanyName, long& lCount,
                               CString& strError);
    // The supplier twins; the payment amount is in column InAmount.
    CppSQLite3Query GetPayItemHeader(CppSQLite3DB& db, CString strDate, CString strCompanyCode,
                                     CString strCompanyName, CString& strError);
    CppSQLite3Query GetPayItem(CppSQLite3DB& db, CString strFrom, CString strTo,
                               CString strCompanyCode, CString strCompanyName, long& lCount,
                               CString& strError);
    // The same lines without their count (no RowTotal column), for a page that counts them
    // as it reads them.
    CppSQLite3Query GetRecItemLines(CppSQLite3DB& db, CString strFrom, CString strTo,
                                    CString strCompanyCode, CString strCompanyName,
                                    CString& strError);
    CppSQLite3Query GetPayItemLines(CppSQLite3DB& db, CString strFrom, CString strTo,
                                    CString strCompanyCode, CString strCompanyName,
                                    CString& strError);

    // ---- Chart data (RecPayBLLRanking.cpp) ----

    // The rows of the list (same period and keys) with a positive closing balance, largest
    // first: for the first iTopCount of them pairs[i][0] := "[name]" (names longer than 6
    // characters cut to 6 and "..."), pairs[i][1] := the closing balance as "%.08lf"; later
    // pairs are not touched. 0; -1 on a database error (strError set and logged; pairs
    // already filled stay).
    int GetRecChartData(CppSQLite3DB& db, int iTopCount, CString strFrom, CString strTo,
                        CString strCodeKey, CString strNameKey, CString (*const pairs)[2],
                        CString& strError);
    int GetPayChartData(CppSQLite3DB& db, int iTopCount, CString strFrom, CString strTo,
                        CString strCodeKey, CString strNameKey, CString (*const pairs)[2],
                        CString& strError);

    // ---- Print staging (RecPayBLLPrint.cpp) ----
    // Each empties SysPrintData, then writes one job of type strPrintType: the data is read
    // once and staged under every record number 1..lRecordCount, entry numbers running on
    // across the records. lCount := the entries written. 0; -1 when a query or a staging
    // statement fails: lCount := 0 and strError holds the first failure (logged). The job,
    // the emptying included, runs in one transaction (a savepoint inside the caller's): a
    // failed one leaves SysPrintData as it was.

    // The list (strCompanyCode, strCompanyName as the keys): per partner CompanyName,
    // InitAmount, AddAmount, GetAmount, Balance; the store, period and the four sums.
    int InsertRecPrintData(CppSQLite3DB& db, CString strCompanyCode, CString strCompanyName,
                           CString strFrom, CString strTo, long lRecordCount, CString strPrintType,
                           long& lCount, CString& strError);
    int InsertPayPrintData(CppSQLite3DB& db, CString strCompanyCode, CString strCompanyName,
                           CString strFrom, CString strTo, long lRecordCount, CString strPrintType,
                           long& lCount, CString& strError);
    // The ledger: the opening line "期初结存", then per movement BillDate, BillCode, Note,
    // OweAmount, InAmount and the running balance Amount; the store, partner, period, the
    // sums and the closing balance.
    int InsertRecItemPrintData(CppSQLite3DB& db, CString strCompanyCode, CString strCompanyName,
                               CString strFrom, CString strTo, long lRecordCount,
                               CString strPrintType, long& lCount, CString& strError);
    int InsertPayItemPrintData(CppSQLite3DB& db, CString strCompanyCode, CString strCompanyName,
                               CString strFrom, CString strTo, long lRecordCount,
                               CString strPrintType, long& lCount, CString& strError);

private:
    enum class Side { Receivable, Payable };

    // RecPayBLLMovements.cpp: the statements of a side, all over the same movements. Run
    // binds ?1 from (or the date), ?2 to, ?3 code (key), ?4 name (key), the side's partner
    // type and journal kind, and with notes the ledger's notes; with count it first counts
    // the rows. A database error gives the null query, error set and logged, count
    // untouched.
    // fromSums: the openings from CompanyDebts (when debt_totals::Kept), else from every
    // movement; the same figures.
    static CString ListSql(Side side, bool fromSums);
    static CString RankingSql(Side side, bool fromSums);
    static const CString& HeaderSql(Side side, bool fromSums);
    static const CString& LedgerSql(Side side);
    static CppSQLite3Query Run(CppSQLite3DB& db, Side side, const CString& sql, const CString& from,
                               const CString& to, const CString& code, const CString& name,
                               long* count, CString& error, bool notes = false);

    // RecPayBLLRanking.cpp: the list rows with a positive closing balance, largest first.
    CppSQLite3Query GetRecListsOrderByAmount(CppSQLite3DB& db, CString strFrom, CString strTo,
                                             CString strCodeKey, CString strNameKey,
                                             CString& strError);
    CppSQLite3Query GetPayListsOrderByAmount(CppSQLite3DB& db, CString strFrom, CString strTo,
                                             CString strCodeKey, CString strNameKey,
                                             CString& strError);
    static int FillChart(CppSQLite3Query query, int topCount, CString (*const pairs)[2],
                         CString& error);

    // RecPayBLLPrint.cpp.
    static int StageList(CppSQLite3DB& db, Side side, const CString& codeKey,
                         const CString& nameKey, const CString& from, const CString& to,
                         long recordCount, const CString& printType, long& count, CString& error);
    static int StageLedger(CppSQLite3DB& db, Side side, const CString& code, const CString& name,
                           const CString& from, const CString& to, long recordCount,
                           const CString& printType, long& count, CString& error);
};
