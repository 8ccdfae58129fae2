#pragma once

#include "CString.h"
#include "CppSQLite3.h"

#include <utility>
#include <vector>

// StockSortBreaks: the products whose numbered ledger rows may not follow their dates. Of a
// product not listed, every row with a SortID has a text BillDate, and a row of a greater
// SortID never has an earlier date; so the rows in the order of (SortID, BillDate) are the
// rows in the order of (BillDate, SortID), and its greatest SortID before a date is the one
// of its last row before that date: one seek instead of a walk over the later rows. Triggers
// on Stocks list a product when a written row breaks that order (checked against the rows
// next to it by number); the costing takes a product off again once its rows follow their
// dates. Rows without a ProductID are never in the table's care. The table is filled from the
// rows when it is created.
namespace stock_sort_breaks {

extern const char16_t* const kTable;

// The table's CREATE statement.
CString CreateTableSql();
// The statements that follow it: the fill from the existing rows, then the triggers.
std::vector<CString> AfterCreateSql();
// Every trigger's name and its CREATE statement, as sqlite_master keeps them.
const std::vector<std::pair<CString, CString>>& Triggers();

// The table and all its triggers are in the database; false too when sqlite_master cannot
// be read.
bool Kept(CppSQLite3DB& db);
// Drops the table and the triggers of ours still there when one of the triggers is gone
// (or differs), so that the next schema pass builds the table again. Throws
// CppSQLite3Exception.
void DropWhenBroken(CppSQLite3DB& db);

// Takes the product off the list when its rows follow their dates. Throws
// CppSQLite3Exception.
void Recheck(CppSQLite3DB& db, int iProductID);

// An SQL condition: the product (an expression) is in the table's care and not listed.
CString InOrder(const CString& productID);

} // namespace stock_sort_breaks
