// CAccountBLL: staging rows of the cash-journal and income and expense prints.

#include "AccountBLL.h"
#include "PrintData.h"
#include "SQLiteTransaction.h"
#include "ServiceSupport.h"
#include "SysBLL.h"

namespace {

// Short names for the print store's field types; a staged row carries one of them as its last
// argument.
const char16_t* const kVarchar = CPrintData::kVarchar;
const char16_t* const kMoney = CPrintData::kMoney;
// Entry number shared by the head fields and the foot sums; printed lines are numbered from 1
// upwards.
const long kHead = CPrintData::kHeadEntry;

// The text fields of a journal line, read by column name.
void InsertJournalTexts(CppSQLite3DB& db, CppSQLite3Query& query, long lEntryNo,
                        const CString& strNoteType) {
    // Each name serves both as the column read from the query and as the staged field name, so a
    // list passed here must offer all five. That is why the journal queries return AccountCode
    // under the alias BillCode.
    static const char16_t* const kTexts[] = {u"AccountDate", u"BillCode", u"AccountDesp",
                                             u"CompanyName", u"ProjectName"};
    for (const char16_t* name : kTexts) {
        CPrintData::InsertRow(db, lEntryNo, name, query.getStringField(name), strNoteType,
                              kVarchar);
    }
}

// The period and filters of a report print, as head rows.
void InsertReportHead(CppSQLite3DB& db, const CString& strFrom, const CString& strTo,
                      const CString& strAccountType, const CString& strProjectName,
                      const CString& strNoteType) {
    // The filters go in exactly as the caller gave them, so a report run without a filter stages
    // an empty text for it.
    CPrintData::InsertStoreRows(db, kHead, strNoteType);
    CPrintData::InsertRow(db, kHead, u"AccountSdt", strFrom, strNoteType, kVarchar);
    CPrintData::InsertRow(db, kHead, u"AccountEdt", strTo, strNoteType, kVarchar);
    CPrintData::InsertRow(db, kHead, u"AccountType", strAccountType, strNoteType, kVarchar);
    CPrintData::InsertRow(db, kHead, u"AccProType", strProjectName, strNoteType, kVarchar);
}

// Income, expense and running balance of a line, and the three foot sums.
struct Sums {
    // The sums add up the raw doubles, not the formatted texts. A caller with an opening balance
    // puts it in balance before the first line; in and out cover the listed lines only.
    double in = 0;
    double out = 0;
    double balance = 0;

    // Call it once per row, in query order, because each balance builds on the one before. With a
    // balance of 100, a row of 50 in and 30 out prints 120.
    void Line(CppSQLite3DB& db, CppSQLite3Query& query, long lEntryNo, const CString& strNoteType) {
        const double lineIn = query.getFloatField(u"InAmount");
        const double lineOut = query.getFloatField(u"OutAmount");
        // Updated before the rows are written, so the printed balance already includes this line.
        balance += lineIn - lineOut;
        in += lineIn;
        out += lineOut;
        CPrintData::InsertRow(db, lEntryNo, u"InAmount", AmountText(lineIn), strNoteType, kMoney);
        CPrintData::InsertRow(db, lEntryNo, u"OutAmount", AmountText(lineOut), strNoteType, kMoney);
        CPrintData::InsertRow(db, lEntryNo, u"Balance", AmountText(balance), strNoteType, kMoney);
        CPrintData::InsertRowNo(db, lEntryNo, strNoteType);
    }
    // Belongs after the last Line call. With an opening balance of 100 and lines adding up to 50
    // in and 30 out, the foot shows 50, 30 and 120.
    void Foot(CppSQLite3DB& db, const CString& strNoteType) const {
        CPrintData::InsertRow(db, kHead, u"SumInAmount", AmountText(in), strNoteType, kMoney);
        CPrintData::InsertRow(db, kHead, u"SumOutAmount", AmountText(out), strNoteType, kMoney);
        CPrintData::InsertRow(db, kHead, u"SumBalance", AmountText(balance), strNoteType, kMoney);
    }
};

} // namespace

// Stages the cash journal as entry 1 for the opening balance, entries from 2 for the journal
// lines, and the sums under the head entry. lCount leaves as the number of printed lines, the
// opening one included.
void CAccountBLL::InsertPrintData(CppSQLite3DB& db, CString strFrom, CString strTo, int iByBill,
                                  long /*lUnused*/, CString strNoteType, long& lCount,
                                  CString& strError, CString strSettleAcctName) {
    try {
        // Covers all the staging below; leaving the block by an exception skips commit() and drops
        // the rows written so far.
        CSQLiteTransaction transaction(db);
        CSysBLL::GetSafeString(strSettleAcctName);
        Sums sums;
        {
            // The inner scope ends the header query before the list query starts. The balance is
            // the one before strFrom, since the header query leaves that day out.
            CppSQLite3Query header = GetAccountHeader(db, strFrom, strError, strSettleAcctName);
            const CString opening = header.isNull() || header.eof()
                                        ? CString()
                                        : CString(header.getStringField(u"Balance"));
            // A failed header query or one without a row leaves the text empty, and the journal
            // then opens at zero.
            sums.balance = opening.IsEmpty() ? 0.0 : _tstof(opening);
        }
        // A non-zero iByBill lists sale and purchase bills from their own tables next to the
        // entries; zero reads the Account table alone.
        CppSQLite3Query list =
            iByBill ? GetAccountListDetail(db, strFrom, strTo, strSettleAcctName, lCount, strError)
                    : GetAccountList(db, strFrom, strTo, lCount, strError);
        if (!list.isNull()) {
            CPrintData::InsertStoreRows(db, kHead, strNoteType);
            // Entry 1 is the opening line. It carries the start date and the balance but no
            // amounts, so it does not change the foot's income and expense.
            CPrintData::InsertRow(db, 1, u"AccountSdt", strFrom, strNoteType, kVarchar);
            CPrintData::InsertRow(db, 1, u"AccountEdt", strTo, strNoteType, kVarchar);
            CPrintData::InsertRow(db, 1, u"AccountDate", strFrom, strNoteType, kVarchar);
            CPrintData::InsertRow(db, 1, u"AccountDesp", u"期初结存", strNoteType, kVarchar);
            CPrintData::InsertRow(db, 1, u"Balance", AmountText(sums.balance), strNoteType, kMoney);
            CPrintData::InsertRowNo(db, 1, strNoteType);
            // Starts at 2 because the opening line holds entry 1.
            for (long entry = 2; !list.eof(); list.nextRow(), ++entry) {
                InsertJournalTexts(db, list, entry, strNoteType);
                sums.Line(db, list, entry, strNoteType);
            }
            // Closes the reading statement before the transaction is committed.
            list.finalize();
        }
        // Adds the opening line: ten journal rows give 11, and a period without entries still
        // gives 1.
        lCount = lCount + 1;
        sums.Foot(db, strNoteType);
        transaction.commit();
    } catch (const CppSQLite3Exception& e) {
        // Rolled back: nothing is staged, and the caller must not print.
        WriteLogFormat(u"打印 %d,%s", e.errorCode(), e.errorMessage());
        strError = e.errorMessage();
        lCount = 0;
    }
}

// Stages one line per account type and project. There is no opening balance, so the running
// balance starts at zero: an income line of 300 and then an expense line of 120 print 300 and 180.
void CAccountBLL::InsertAccReportPrintData(CppSQLite3DB& db, CString strAccountType,
                                           CString strProjectName, CString strFrom, CString strTo,
                                           long /*lUnused*/, CString strNoteType, long& lCount,
                                           CString& strError) {
    try {
        CSQLiteTransaction transaction(db);
        Sums sums;
        CppSQLite3Query list =
            GetAccReportList(db, strAccountType, strProjectName, strFrom, strTo, lCount, strError);
        // A failed list comes back as the null query, so isNull() is tested before eof().
        for (long entry = 1; !list.isNull() && !list.eof(); list.nextRow(), ++entry) {
            CPrintData::InsertRow(db, entry, u"ProjectName", list.getStringField(u"ProjectName"),
                                  strNoteType, kVarchar);
            sums.Line(db, list, entry, strNoteType);
        }
        list.finalize();
        // Head and foot are written only when there are lines, so an empty report stages nothing
        // at all.
        if (lCount >= 1) {
            InsertReportHead(db, strFrom, strTo, strAccountType, strProjectName, strNoteType);
            sums.Foot(db, strNoteType);
        }
        transaction.commit();
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"打印%d, %s", e.errorCode(), e.errorMessage());
        strError = e.errorMessage();
        lCount = 0;
    }
}

// Stages the single entries behind the report, with one Amount per line in place of separate
// income and expense columns. The lambda captures by reference, so the count and error set by the
// list query reach the caller.
void CAccountBLL::InsertAccItemReportPrintData(CppSQLite3DB& db, CString strAccountType,
                                               CString strProjectName, CString strFrom,
                                               CString strTo, long /*lUnused*/, CString strNoteType,
                                               long& lCount, CString& strError, bool bExactItem) {
    CPrintData::StageInTransaction(db, [&] {
        CppSQLite3Query list = GetAccReportDetailList(db, strAccountType, strProjectName, strFrom,
                                                      strTo, lCount, strError, bExactItem);
        double sum = 0;
        for (long entry = 1; !list.isNull() && !list.eof(); list.nextRow(), ++entry) {
            InsertJournalTexts(db, list, entry, strNoteType);
            // The type picks the column: a 收入 row with InAmount 200 prints 200, and a row of
            // another type prints its OutAmount.
            const bool income = CString(list.getStringField(u"AccountType")) == u"收入";
            const double amount = list.getFloatField(income ? u"InAmount" : u"OutAmount");
            sum += amount;
            CPrintData::InsertRow(db, entry, u"Amount", AmountText(amount), strNoteType, kMoney);
            CPrintData::InsertRowNo(db, entry, strNoteType);
        }
        list.finalize();
        // Same rule as in the summary report: no lines, no head and no sum.
        if (lCount >= 1) {
            InsertReportHead(db, strFrom, strTo, strAccountType, strProjectName, strNoteType);
            CPrintData::InsertRow(db, kHead, u"SumAmount", AmountText(sum), strNoteType, kMoney);
        }
        return 0;
    });
}
