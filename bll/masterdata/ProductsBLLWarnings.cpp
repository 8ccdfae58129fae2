// CProductsBLL: stock warnings and the product list's print rows.

#include "ProductsBLL.h"

#include "PrintData.h"
#include "ServiceSupport.h"

namespace {

// Equal limits mean no limits; a negative stock warns except for the upper limit alone.
const char16_t* const kAbove = u"CurStock>HighLimit and HighLimit<>LowLimit";
// With limits 5 and 20, a stock of 3 matches; with limits 5 and 5, only a negative stock does. The
// text is an open "or", so it needs brackets around it before another condition is joined with
// "and".
const char16_t* const kBelow = u"(CurStock<LowLimit and HighLimit<>LowLimit) or CurStock<0";
const char16_t* const kEither =
    u"((CurStock>HighLimit or CurStock<LowLimit) and HighLimit<>LowLimit) or CurStock<0";

} // namespace

// Mode 1 lists stock above the upper limit, mode 2 stock below the lower one, and other modes list
// both. After an error the query returned is a default-constructed one and strError holds the
// message; on success strError is not touched.
CppSQLite3Query CProductsBLL::GetCustProductForWaring(CppSQLite3DB& db, CString& strError,
                                                      int iMode) {
    const char16_t* condition = iMode == 1 ? kAbove : iMode == 2 ? kBelow : kEither;
    try {
        return db.execQuery(CString(u"select * from ProductStock where ") + condition);
    } catch (const CppSQLite3Exception& e) {
        strError = e.errorMessage();
        WriteLogLine(strError);
        return CppSQLite3Query();
    }
}

// Uses the same condition as the combined list above, so the count agrees with its number of rows.
// A result of 0 can also mean that the query failed, which only the log shows.
int CProductsBLL::GetCustProductForWaringCount(CppSQLite3DB& db) {
    try {
        return db.execScalar(CString(u"select count(*) from ProductStock where ") + kEither);
    } catch (const CppSQLite3Exception& e) {
        WriteLogLine(CString(e.errorMessage()));
        return 0;
    }
}

// Writes the store's head rows first, then eight fields and a row number for each product found.
// Entries count from 1, and lCount returns the last one: three products give 24 fields, three row
// numbers and an lCount of 3. Without a match it is 0, and the head rows are still written.
void CProductsBLL::InsertPrintProdData(CppSQLite3DB& db, CString strKey, CString strTypeName,
                                       bool bNonZeroStock, CString strBillType, long /*lUnused*/,
                                       long& lCount) {
    CPrintData::InsertStoreRows(db, CPrintData::kHeadEntry, strBillType);
    long lRows = 0;
    CppSQLite3Query query =
        GetProductsByTypeID(db, strTypeName, strKey, bNonZeroStock, lRows, 0, 1);
    struct Field {
        const char16_t* name;
        const char16_t* column;
        const char16_t* type;
    };
    // Maps a print field to its query column and its print type. A further field takes one more
    // line here, provided that GetProductsByTypeID delivers the column.
    static const Field kFields[] = {
        {u"ProdName", u"ProductName", CPrintData::kVarchar},
        {u"ProdCode", u"ProductCode", CPrintData::kVarchar},
        {u"ProdTypeName", u"TypeName", CPrintData::kVarchar},
        {u"ProdUnit", u"UnitName", CPrintData::kVarchar},
        {u"ProdStock", u"CurStock", CPrintData::kCount},
        {u"ProdInprice", u"InPrice", CPrintData::kPrice},
        {u"ProdOutPrice", u"Price", CPrintData::kPrice},
        {u"ProdWholePrice", u"WholesalePrice", CPrintData::kPrice},
    };
    long entry = 0;
    for (; !query.eof(); query.nextRow()) {
        ++entry;
        for (const Field& field : kFields) {
            CPrintData::InsertRow(db, entry, field.name, query.getStringField(field.column),
                                  strBillType, field.type);
        }
        CPrintData::InsertRowNo(db, entry, strBillType);
    }
    lCount = entry;
}
