// CPrintData: the settlement-account list and the stock warnings.

#include "AccInfoBLL.h"
#include "PrintData.h"
#include "ProductsBLL.h"
#include "ServiceSupport.h"

// Stages print rows as name and value pairs: store rows under kHeadEntry, then for each record a
// row number and one row per printed column, tied together by a shared entry number that starts at
// 1. Both methods read their list through a service object, walk it once and write with
// InsertRowNo and InsertRow under the caller's strNoteType. The account list turns a database
// error into a log line and -1, while the stock warnings catch nothing themselves.
int CPrintData::InsertClearanceAccountPrintData(CppSQLite3DB& db, long& lCount, CString strNoteType,
                                                CString& strError) {
    try {
        // The store rows depend on there being an account, so an empty table gets no heading.
        if (db.execScalar(u"select count(*) from SettleAcct") > 0) {
            InsertStoreRows(db, kHeadEntry, strNoteType);
        }
        CAccInfoBLL accounts;
        CppSQLite3Query query = accounts.GetAccDateForList(db, u"", strError);
        long entry = 0;
        // isNull is tested before eof because the finder can hand back a query without a
        // statement; that case ends as an empty list with result 0.
        for (; !query.isNull() && !query.eof(); query.nextRow()) {
            ++entry;
            InsertRowNo(db, entry, strNoteType);
            for (const char16_t* name : {u"SettleAcctName", u"BankName", u"BankNo"}) {
                InsertRow(db, entry, name, query.getStringField(name), strNoteType, kVarchar);
            }
            InsertRow(db, entry, u"CurAmount", query.getStringField(u"CurAmount"), strNoteType,
                      kMoney);
        }
        lCount = entry;
        return 0;
    } catch (const CppSQLite3Exception& e) {
        WriteLogLine(e.errorMessage());
        return -1;
    }
}

int CPrintData::InsertStockWarningPrintData(CppSQLite3DB& db, long& lCount, CString strNoteType,
                                            CString& strError, int iMode) {
    // Unlike in the account list, the store rows are written even when no product follows.
    InsertStoreRows(db, kHeadEntry, strNoteType);
    CProductsBLL products;
    CppSQLite3Query query = products.GetCustProductForWaring(db, strError, iMode);
    long entry = 0;
    for (; !query.isNull() && !query.eof(); query.nextRow()) {
        ++entry;
        InsertRowNo(db, entry, strNoteType);
        for (const char16_t* name : {u"ProductCode", u"ProductName", u"UnitName"}) {
            InsertRow(db, entry, name, query.getStringField(name), strNoteType, kVarchar);
        }
        InsertRow(db, entry, u"HighLimit", query.getStringField(u"HighLimit"), strNoteType, kCount);
        InsertRow(db, entry, u"LowLimit", query.getStringField(u"LowLimit"), strNoteType, kCount);
        // The staged name differs from the column: the print side finds CurStock under CurCount.
        InsertRow(db, entry, u"CurCount", query.getStringField(u"CurStock"), strNoteType, kCount);
        const double stock = query.getFloatField(u"CurStock");
        const double high = query.getFloatField(u"HighLimit");
        const double low = query.getFloatField(u"LowLimit");
        CString status;
        double warning = 0;
        // Both comparisons are strict, so stock equal to a limit gives an empty status and 0.00.
        // With limits 10 and 100, stock 120 gives 20.00 over and stock 4 gives 6.00 short.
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
    lCount = entry + 1;
    return 0;
}
