#pragma once

#include "CString.h"
#include "CppSQLite3.h"
#include "SQLiteTransaction.h"

#include <initializer_list>

// Print staging: every print writer turns its data into rows of SysPrintData, one row per
// field (EntryNo -1 for head and foot fields, 1, 2, 3 ... for the lines of the list, each
// line with a "RowNo" row), which the print dialog reads and empties when it closes.
// Stateless: built on the caller's stack.
class CPrintData {
public:
    // KeyWordType of a row: how the print engine formats the value.
    static constexpr const char16_t* kVarchar = u"varchar";
    static constexpr const char16_t* kMoney = u"varMoneyfloat";
    static constexpr const char16_t* kPrice = u"varPricefloat";
    static constexpr const char16_t* kCount = u"varCountfloat";
    // EntryNo of a head or foot field.
    static constexpr long kHeadEntry = -1;

    CPrintData() = default;
    virtual ~CPrintData() = default;

    // Each print job below runs in one transaction of its own (StageInTransaction): a failed
    // job leaves none of its rows.

    // The store rows ("StoreName", "StoreAddr", "StoreLink") of the SystemInfo row, none
    // when the table is empty. 0. Database errors reach the caller.
    int InsertStoreInfo(CppSQLite3DB& db, CString strNoteType);
    // The partner rows of the enabled partner of that type and exact name, none when there
    // is no such partner. 0. Database errors reach the caller.
    int InsertCompanyInfo(CppSQLite3DB& db, int iCompanyType, CString strCompanyName,
                          CString strNoteType);

    // ---- Settlement-account list and stock warnings (PrintDataService.cpp) ----

    // One line per settlement account (store rows only when there is one); lCount := the
    // accounts. 0; -1 on a database error (err and lCount untouched, nothing staged).
    int InsertClearanceAccountPrintData(CppSQLite3DB& db, long& lCount, CString strNoteType,
                                        CString& strError);
    // One line per product in warning (iMode as the warning list takes it) with its status
    // and excess or shortfall; lCount := the products plus 1. 0; -1 with strError and nothing
    // staged when the list cannot be read. Other database errors reach the caller.
    int InsertStockWarningPrintData(CppSQLite3DB& db, long& lCount, CString strNoteType,
                                    CString& strError, int iMode);

    // ---- Statements of account and money vouchers (PrintDataStatements.cpp) ----
    // They catch nothing: a database error reaches the caller, nothing staged.

    // Store and period head rows, line 1 the opening balance ("期初"), then one line per
    // statement row (bill heads and receipts with the running balance, item lines), and the
    // sums of additions and receipts; lCount := the last line number plus 3. -1, count 0
    // and nothing staged when the opening or the statement query fails (strError).
    int InsertStatementAccountByCust(CppSQLite3DB& db, CString strFrom, CString strTo,
                                     CString strCompanyName, CString strNoteType, long& lCount,
                                     CString& strError);
    // The supplier twin: payables opening balance and the supplier statement.
    int InsertStatementAccountBySupply(CppSQLite3DB& db, CString strFrom, CString strTo,
                                       CString strCompanyName, CString strNoteType, long& lCount,
                                       CString& strError);
    // The receipt voucher: head, store and customer rows, one line per settlement account
    // with its amount, the total also in capital characters; lCount := the lines. Nothing
    // is written when the receipt has no journal rows.
    int InsertRecAccountBillPrintData(CppSQLite3DB& db, long& lCount, CString strCompanyName,
                                      CString strAccountCode, CString strNoteType,
                                      CString& strError);
    // The payment twin ("OutAmount" lines, supplier rows).
    int InsertPayAccountBillPrintData(CppSQLite3DB& db, long& lCount, CString strCompanyName,
                                      CString strAccountCode, CString strNoteType,
                                      CString& strError);

    // Runs job, which stages one print job and returns its result, in one transaction of its
    // own, or in a savepoint when the caller holds one (so the caller's earlier work stays):
    // committed once when job returns 0, rolled back when it returns anything else or
    // throws, so a failed job leaves none of its rows. Job's result; exceptions, also those
    // of the begin and the commit, reach the caller.
    template <typename Job> static int StageInTransaction(CppSQLite3DB& db, Job job) {
        CSQLiteTransaction transaction(db);
        const int result = job();
        if (result == 0) {
            transaction.commit();
        }
        return result;
    }

    // One staging row; RecordNo is left at its default 0 unless given.
    static void InsertRow(CppSQLite3DB& db, long lEntryNo, const CString& strName,
                          const CString& strValue, const CString& strNoteType,
                          const char16_t* strType, int iRecordNo = 0);
    // The "RowNo" row of a list line: its entry number as an integer.
    static void InsertRowNo(CppSQLite3DB& db, long lEntryNo, const CString& strNoteType);
    // The store rows with that entry and record number; false when SystemInfo is empty.
    static bool InsertStoreRows(CppSQLite3DB& db, long lEntryNo, const CString& strNoteType,
                                int iRecordNo = 0);
    // The partner rows of InsertCompanyInfo with the remark under strRemarkName
    // ("ProviderRemark", or "CustomerRemark" on a sales bill).
    static void InsertPartnerRows(CppSQLite3DB& db, int iCompanyType, const CString& strCompanyName,
                                  const CString& strNoteType, const char16_t* strRemarkName);

    // For a user who may not see purchase prices and costs: the values of the named keywords
    // of one print job become the text "***". The rows changed; database errors reach the
    // caller.
    static int HideKeywords(CppSQLite3DB& db, const CString& strNoteType,
                            std::initializer_list<const char16_t*> names);

    // The statement of one staging row, for the failure texts of the writers.
    static constexpr const char16_t* kInsertRowSql =
        u"insert into SysPrintData (RecordNo, EntryNo, KeyWordName, KeyWordValue, BillType, "
        u"KeyWordType) values (?, ?, ?, ?, ?, ?)";
};
