#pragma once

#include "CString.h"
#include "CppSQLite3.h"

#include <utility>
#include <vector>

// StockNames: every distinct tuple of names the ledger rows carry (ProductID, ProductName,
// ProductCode, SearchCode, TypeName; a missing name as ''), so that a search of the stock
// summary by a row's own names finds its products without reading the ledger. Triggers on
// Stocks add the tuple of every written or renamed row; a tuple whose rows are gone stays
// (it only costs a look at that product's rows). Rows without a ProductID are left out. The
// table is filled from the rows when it is created.
namespace stock_names {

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

} // namespace stock_names
