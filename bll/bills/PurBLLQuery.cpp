// CPurBLL: queries of the bill list, the bill form and the product and partner pages.

#include "PurBLL.h"

#include "BillQueries.h"
#include "SysBLL.h"

namespace {

// Supplies the purchase tables and error texts to the shared bill queries, so the methods here
// hold little logic of their own. Lists, pages and totals all pass the same table set and list
// texts, which keeps them in step with each other.
const ListQueryTexts kListTexts = {u"执行查询报错。\r\n%s\r\n%s", false};
// The null database text makes the bare database message the reason. The item texts below also
// lack a text for other failures, which then leave strError unchanged.
const QueryTexts kBillTexts = {nullptr, false, false, u"读取单据数据失败", false};
const QueryTexts kItemTexts = {nullptr, false, false, nullptr, false};

} // namespace

CppSQLite3Query CPurBLL::QueryBillByID(CppSQLite3DB& db, int iPurID, CString& strError) {
    return QueryByValue(db, u"select * from PurBills where PurID=?", iPurID, kBillTexts, strError);
}

CppSQLite3Query CPurBLL::QueryBillByCode(CppSQLite3DB& db, CString strCode, CString& strError) {
    // Cleaned first because the comparison is exact: the code has to match the stored one in full,
    // unlike the keyword of the lists.
    CSysBLL::GetSafeString(strCode);
    return QueryByValue(db, u"select * from PurBills where BillCode=?", strCode, kBillTexts,
                        strError);
}

CppSQLite3Query CPurBLL::QueryBillItemByID(CppSQLite3DB& db, int iPurID, CString& strError) {
    return QueryByValue(db, u"select * from PurBillItems where PurID=?", iPurID, kItemTexts,
                        strError);
}

CppSQLite3Query CPurBLL::QueryBillItemByCode(CppSQLite3DB& db, CString strCode, CString& strError) {
    CSysBLL::GetSafeString(strCode);
    return QueryByValue(db, u"select * from PurBillItems where BillCode=?", strCode, kItemTexts,
                        strError);
}

// Counts purchase lines only; -1 is a failure, not an unused product.
int CPurBLL::QueryBillByProductID(CppSQLite3DB& db, int iProductID, CString& strError) {
    return CountProductLines(db, kPurTables, iProductID, strError);
}

// Has no strError because failures come out as exceptions.
CppSQLite3Query CPurBLL::GetBillDataByBillID(CppSQLite3DB& db, int iPurID) {
    return QueryBillData(db, kPurTables, iPurID);
}

// Also feeds the list printing, so a change to its rows or order changes the printed list too.
CppSQLite3Query CPurBLL::QuryBillList(CppSQLite3DB& db, CString strFrom, CString strTo,
                                      CString strKey, CString& strError) {
    return QueryBillList(db, kPurTables, strFrom, strTo, strKey, kListTexts, strError);
}

CppSQLite3Query CPurBLL::QuryBillListRows(CppSQLite3DB& db, CString strFrom, CString strTo,
                                          CString strKey, int offset, int limit,
                                          CString& strError) {
    return QueryBillListRows(db, kPurTables, strFrom, strTo, strKey, offset, limit, kListTexts,
                             strError);
}

// The offset counts from the oldest bill and rows come oldest first, so a page near the end needs
// no long skip, but has to be turned round to be shown newest first.
CppSQLite3Query CPurBLL::QuryBillListRowsFromEnd(CppSQLite3DB& db, CString strFrom, CString strTo,
                                                 CString strKey, int offset, int limit,
                                                 CString& strError) {
    return QueryBillListRowsFromEnd(db, kPurTables, strFrom, strTo, strKey, offset, limit, kListTexts,
                                    strError);
}

CppSQLite3Query CPurBLL::QuryBillListRowsFrom(CppSQLite3DB& db, CString strFrom, CString strTo,
                                              CString strKey, const BillListAnchor& anchor,
                                              int limit, CString& strError) {
    return QueryBillListRowsFrom(db, kPurTables, strFrom, strTo, strKey, anchor, limit, kListTexts,
                                 strError);
}

// Uses the same conditions as the page queries, so the count fits the pages as long as dates and
// keyword are the same.
bool CPurBLL::QuryBillListTotals(CppSQLite3DB& db, CString strFrom, CString strTo, CString strKey,
                                 BillListTotals& totals, CString& strError) {
    return QueryBillListTotals(db, kPurTables, strFrom, strTo, strKey, totals, kListTexts,
                               strError);
}

CppSQLite3Query CPurBLL::QuryBillItemList(CppSQLite3DB& db, CString strFrom, CString strTo,
                                          CString strKey, CString& strError) {
    return QueryBillItemList(db, kPurTables, strFrom, strTo, strKey, kListTexts, strError);
}
