// CSaleBLL: queries of the bill list, the bill form, the cash journal and the product pages,
// and the line report over sales or purchase bills.

#include "SaleBLL.h"

#include "BillQueries.h"
#include "ServiceSupport.h"
#include "SysBLL.h"

namespace {

// Reads sales bills for lists, forms, lookups and a line report. Most methods hand kSaleTables or
// a fixed statement to the shared query functions, together with a set of texts that decides what
// is reported and logged on failure. The list methods share one set of texts and one filter, so
// pages and totals agree for the same period and keyword. QueryBillRpt builds its own statement
// and also covers purchases.
const ListQueryTexts kBillListTexts = {u"执行查询错误。\r\n%s\r\n%s", false};
// Unlike the bill list, the line list also logs failures that are not database errors.
const ListQueryTexts kItemListTexts = {u"执行查询错误。\r\n%s\r\n%s", true};

} // namespace

CppSQLite3Query CSaleBLL::QuryBillList(CppSQLite3DB& db, CString strFrom, CString strTo,
                                       CString strKey, CString& strError) {
    return QueryBillList(db, kSaleTables, strFrom, strTo, strKey, kBillListTexts, strError);
}

CppSQLite3Query CSaleBLL::QuryBillListRows(CppSQLite3DB& db, CString strFrom, CString strTo,
                                           CString strKey, int offset, int limit,
                                           CString& strError) {
    return QueryBillListRows(db, kSaleTables, strFrom, strTo, strKey, offset, limit, kBillListTexts,
                             strError);
}

// Offsets count from the oldest bill and rows come oldest first: offset 0 with limit 20 gives the
// 20 oldest, which a newest-first display has to reverse.
CppSQLite3Query CSaleBLL::QuryBillListRowsFromEnd(CppSQLite3DB& db, CString strFrom, CString strTo,
                                                 CString strKey, int offset, int limit,
                                                 CString& strError) {
    return QueryBillListRowsFromEnd(db, kSaleTables, strFrom, strTo, strKey, offset, limit, kBillListTexts,
                                    strError);
}

CppSQLite3Query CSaleBLL::QuryBillListRowsFrom(CppSQLite3DB& db, CString strFrom, CString strTo,
                                               CString strKey, const BillListAnchor& anchor,
                                               int limit, CString& strError) {
    return QueryBillListRowsFrom(db, kSaleTables, strFrom, strTo, strKey, anchor, limit,
                                 kBillListTexts, strError);
}

bool CSaleBLL::QuryBillListTotals(CppSQLite3DB& db, CString strFrom, CString strTo, CString strKey,
                                  BillListTotals& totals, CString& strError) {
    return QueryBillListTotals(db, kSaleTables, strFrom, strTo, strKey, totals, kBillListTexts,
                               strError);
}

CppSQLite3Query CSaleBLL::QuryBillItemList(CppSQLite3DB& db, CString strFrom, CString strTo,
                                           CString strKey, CString& strError) {
    return QueryBillItemList(db, kSaleTables, strFrom, strTo, strKey, kItemListTexts, strError);
}

// There is no error text here: a database error reaches the caller as an exception.
CppSQLite3Query CSaleBLL::GetBillDataByBillID(CppSQLite3DB& db, int iSaleID) {
    return QueryBillData(db, kSaleTables, iSaleID);
}

CppSQLite3Query CSaleBLL::QueryBillByID(CppSQLite3DB& db, int iSaleID, CString& strError) {
    // A database error puts its own message into strError and logs the statement, not the message;
    // the fixed text serves other failures and is not logged.
    static const QueryTexts texts = {nullptr, false, true, u"读取单据数据失败", false};
    return QueryByValue(db, u"select * from SaleBills where SaleID=?", iSaleID, texts, strError);
}

CppSQLite3Query CSaleBLL::QueryBillByCode(CppSQLite3DB& db, CString strCode, CString& strError) {
    static const QueryTexts texts = {nullptr, true, false, u"读取单据数据失败", true};
    // Cleans the by-value copy in place, so the lookup runs on the cleaned code while the caller's
    // string stays unchanged.
    CSysBLL::GetSafeString(strCode);
    return QueryByValue(db, u"select * from SaleBills where BillCode=?", strCode, texts, strError);
}

CppSQLite3Query CSaleBLL::QueryBillItemByID(CppSQLite3DB& db, int iSaleID, CString& strError) {
    static const QueryTexts texts = {u"查询单据明细错误!\r\n%s", true, false, u"查询单据明细错误!",
                                     true};
    return QueryByValue(db, u"select * from SaleBillItems where SaleID=?", iSaleID, texts,
                        strError);
}

CppSQLite3Query CSaleBLL::QueryBillItemByCode(CppSQLite3DB& db, CString strCode,
                                              CString& strError) {
    // With no text for other failures, strError keeps what it held before the call, so the caller
    // cannot rely on it alone to detect one.
    static const QueryTexts texts = {nullptr, true, false, nullptr, false};
    CSysBLL::GetSafeString(strCode);
    return QueryByValue(db, u"select * from SaleBillItems where BillCode=?", strCode, texts,
                        strError);
}

// A negative result means the count failed, so test for it before treating the product as unused.
int CSaleBLL::QueryBillByProductID(CppSQLite3DB& db, int iProductID, CString& strError) {
    return CountProductLines(db, kSaleTables, iProductID, strError);
}

CppSQLite3Query CSaleBLL::QueryBillRpt(CppSQLite3DB& db, int iKind, CString strCompanyName,
                                       CString strFrom, CString strTo) {
    // Kind 1 reports sales and kind 2 purchases; any other value yields an empty query without
    // touching the database.
    const BillTables* tables = iKind == 1 ? &kSaleTables : iKind == 2 ? &kPurTables : nullptr;
    if (tables == nullptr) {
        return CppSQLite3Query();
    }
    CSysBLL::GetSafeString(strCompanyName);
    CSysBLL::GetSafeString(strFrom);
    CSysBLL::GetSafeString(strTo);
    // Tested after cleaning, so a date that cleaning empties also gets the default. Both bounds
    // are inclusive, and the year-first form keeps text comparison in date order.
    if (strFrom.IsEmpty()) {
        strFrom = u"2000-01-01";
    }
    if (strTo.IsEmpty()) {
        strTo = u"2100-12-31";
    }
    CString sql = u"select B.BillCode, B.BillDate, B.CompanyName, A.ProductCode, A.ProductName, "
                  u"A.ShowUnitName as UnitName, A.ShowItemCount as ItemCount, A.ShowPrice as "
                  u"Price, B.DiscountRate from ";
    // Table names cannot be bound as parameters, so they are concatenated; they come from the
    // fixed table sets, while the dates and the name are bound.
    sql += CString(tables->bills) + u" B inner join " + tables->items +
           u" A on A.BillCode=B.BillCode where B.BillDate>=? and B.BillDate<=?";
    // This condition has to match the one around the third bind below: with no company name the
    // statement has two placeholders, and binding a third would fail.
    if (!strCompanyName.IsEmpty()) {
        sql += u" and B.CompanyName like ?";
    }
    sql += u" order by B.CompanyName, A.ProductName, A.ShowUnitName";
    WriteLogLine(sql);
    CppSQLite3Statement statement = db.compileStatement(sql);
    statement.bind(1, strFrom);
    statement.bind(2, strTo);
    if (!strCompanyName.IsEmpty()) {
        // The wildcards belong to the bound value, because a placeholder inside quotes would be
        // plain text. "ab" becomes "%ab%" and matches anywhere in the name.
        statement.bind(3, u"%" + strCompanyName + u"%");
    }
    return statement.execQuery();
}
