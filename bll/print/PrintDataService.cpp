// CPrintData: the settlement-account list and the stock warnings.

#include "AccInfoBLL.h"
#include "PrintData.h"
#include "ProductsBLL.h"
#include "ReportSupport.h"
#include "ServiceSupport.h"

namespace {

// Each entry gives the printed keyword, then the query column it is read from, then the type.
const StagedField kAccountFields[] = {{u"SettleAcctName", u"SettleAcctName", CPrintData::kVarchar},
                                      {u"BankName", u"BankName", CPrintData::kVarchar},
                                      {u"BankNo", u"BankNo", CPrintData::kVarchar},
                                      {u"CurAmount", u"CurAmount", CPrintData::kMoney}};
// Keyword and column differ in the last entry: the CurStock column is printed as CurCount.
const StagedField kWarningFields[] = {{u"ProductCode", u"ProductCode", CPrintData::kVarchar},
                                      {u"ProductName", u"ProductName", CPrintData::kVarchar},
                                      {u"UnitName", u"UnitName", CPrintData::kVarchar},
                                      {u"HighLimit", u"HighLimit", CPrintData::kCount},
                                      {u"LowLimit", u"LowLimit", CPrintData::kCount},
                                      {u"CurCount", u"CurStock", CPrintData::kCount}};

} // namespace

int CPrintData::InsertClearanceAccountPrintData(CppSQLite3DB& db, long& lCount, CString strNoteType,
                                                CString& strError) {
    // The try encloses the whole transaction, so the rollback is already done when the handler
    // turns the exception into -1.
    try {
        // Counted outside the job and copied to lCount only after the commit, so a failed job
        // leaves the caller's count alone.
        long entry = 0;
        const int result = StageInTransaction(db, [&] {
            if (db.execScalar(u"select count(*) from SettleAcct") > 0) {
                InsertStoreRows(db, kHeadEntry, strNoteType);
            }
            CAccInfoBLL accounts;
            CppSQLite3Query query = accounts.GetAccDateForList(db, u"", strError);
            if (query.isNull()) {
                // The -1 also rolls back the store rows written above.
                return -1; // an unreadable list is no empty one
            }
            for (; !query.eof(); query.nextRow()) {
                ++entry;
                InsertRowNo(db, entry, strNoteType);
                InsertFieldRows(db, query, kAccountFields, entry, strNoteType);
            }
            return 0;
        });
        if (result != 0) {
            return -1;
        }
        lCount = entry;
        return 0;
    } catch (const CppSQLite3Exception& e) {
        strError = e.errorMessage();
        WriteLogLine(strError);
        return -1;
    }
}

int CPrintData::InsertStockWarningPrintData(CppSQLite3DB& db, long& lCount, CString strNoteType,
                                            CString& strError, int iMode) {
    long entry = 0;
    const int result = StageInTransaction(db, [&] {
        InsertStoreRows(db, kHeadEntry, strNoteType);
        CProductsBLL products;
        CppSQLite3Query query = products.GetCustProductForWaring(db, strError, iMode);
        if (query.isNull()) {
            return -1; // an unreadable list is no empty one: nothing staged
        }
        // The line number starts at 1 and ties the rows of one product together.
        for (; !query.eof(); query.nextRow()) {
            ++entry;
            InsertRowNo(db, entry, strNoteType);
            InsertFieldRows(db, query, kWarningFields, entry, strNoteType);
            const double stock = query.getFloatField(u"CurStock");
            const double high = query.getFloatField(u"HighLimit");
            const double low = query.getFloatField(u"LowLimit");
            CString status;
            double warning = 0;
            // Both comparisons are strict, so stock equal to a limit gets an empty status and
            // "0.00". With limits 10 and 100, a stock of 120 gives an excess of 20.00 and a stock
            // of 4 a shortfall of 6.00. The upper limit is tested first, so it decides when the
            // limits are crossed: stock 10 with high 5 and low 20 counts as an excess of 5.00.
            if (stock > high) {
                status = u"超";
                warning = stock - high;
            } else if (stock < low) {
                status = u"短";
                warning = low - stock;
            }
            CString text;
            text.Format(u"%.02lf", warning);
            InsertRow(db, entry, u"Status", status, strNoteType, kVarchar);
            InsertRow(db, entry, u"WarningCount", text, strNoteType, kCount);
        }
        return 0;
    });
    if (result != 0) {
        return -1;
    }
    // Three products give 4 and an empty list gives 1. Reached only after the commit.
    lCount = entry + 1;
    return 0;
}
