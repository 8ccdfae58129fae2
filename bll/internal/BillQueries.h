#pragma once

// Queries shared by the sales and purchase bill services: the same statements over
// SaleBills/SaleBillItems or PurBills/PurBillItems, each service with its own failure texts.

#include "BillListTotals.h"
#include "CString.h"
#include "CppSQLite3.h"

// The tables and keys of one bill service.
struct BillTables {
    const char16_t* bills;  // SaleBills or PurBills
    const char16_t* items;  // SaleBillItems or PurBillItems
    const char16_t* id;     // SaleID or PurID
    const char16_t* itemID; // SaleItemID or PurItemID
};

extern const BillTables kSaleTables;
extern const BillTables kPurTables;

// How a list query reports a failure.
struct ListQueryTexts {
    const char16_t* databaseError; // "%s\r\n%s" form: the message, then the statement (logged)
    bool logOtherFailure;          // log "读取数据错误！" too
};

// How a query by one value reports a failure.
struct QueryTexts {
    const char16_t* databaseError; // nullptr: the message itself; else a "%s" form of it
    bool logError;                 // log the error text of a database error
    bool logStatement;             // log the statement of a database error
    const char16_t* otherFailure;  // nullptr: the error text is left as it is
    bool logOtherFailure;
};

// Bills with lines and an existing partner of a period (empty from: the system start date,
// empty to: "2999-12-31") whose code, partner, remark or a line contains the keyword; no
// opening-debt or deleted bills; newest first. The texts are cleaned. Empty on a failure.
CppSQLite3Query QueryBillList(CppSQLite3DB& db, const BillTables& tables, CString strFrom,
                              CString strTo, CString strKey, const ListQueryTexts& texts,
                              CString& strError);
// limit bills of the same list from the offset-th (0 the newest), only the columns the list
// shows (the bill id as its key column); ties of date and code newest first. Empty on a
// failure.
CppSQLite3Query QueryBillListRows(CppSQLite3DB& db, const BillTables& tables, CString strFrom,
                                  CString strTo, CString strKey, int offset, int limit,
                                  const ListQueryTexts& texts, CString& strError);
// The same from the end of the list: limit bills from the offset-th of the oldest first (0 the
// oldest), oldest first. Empty on a failure.
CppSQLite3Query QueryBillListRowsFromEnd(CppSQLite3DB& db, const BillTables& tables,
                                         CString strFrom, CString strTo, CString strKey,
                                         int offset, int limit, const ListQueryTexts& texts,
                                         CString& strError);
// limit bills of the same list next to the anchor bill: those after it, or with before set
// those before it, the nearest first (so newest last), the anchor's skip of them passed over.
// Empty on a failure.
CppSQLite3Query QueryBillListRowsFrom(CppSQLite3DB& db, const BillTables& tables, CString strFrom,
                                      CString strTo, CString strKey, const BillListAnchor& anchor,
                                      int limit, const ListQueryTexts& texts, CString& strError);
// The number of bills of the same list and the sums of their amounts, by one aggregate; false
// on a failure.
bool QueryBillListTotals(CppSQLite3DB& db, const BillTables& tables, CString strFrom, CString strTo,
                         CString strKey, BillListTotals& totals, const ListQueryTexts& texts,
                         CString& strError);
// Every line of the bills that match as in QueryBillList (without the partner join), with the
// rate as a percentage and the line after discount; oldest first.
CppSQLite3Query QueryBillItemList(CppSQLite3DB& db, const BillTables& tables, CString strFrom,
                                  CString strTo, CString strKey, const ListQueryTexts& texts,
                                  CString& strError);
// The lines of one bill joined with its header, for the bill form. Throws.
CppSQLite3Query QueryBillData(CppSQLite3DB& db, const BillTables& tables, int iBillID);

// Runs sql with one bound value; an empty query on a failure, reported as the texts say.
CppSQLite3Query QueryByValue(CppSQLite3DB& db, const CString& sql, const CString& value,
                             const QueryTexts& texts, CString& strError);
CppSQLite3Query QueryByValue(CppSQLite3DB& db, const CString& sql, int value,
                             const QueryTexts& texts, CString& strError);

// Number of bill lines of the product; -1 on a failure (the database's message or
// "执行数据查询失败！", logged), so that a failed count never reads as "not used".
int CountProductLines(CppSQLite3DB& db, const BillTables& tables, int iProductID,
                      CString& strError);
