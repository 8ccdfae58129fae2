#pragma once

#include "CString.h"
#include "CppSQLite3.h"

#include <utility>
#include <vector>

// CompanyDebts: per partner name the sums of every dated bill and every receipt or payment
// that the receivables and payables add up (see RecPayBLL.h), so that a list's opening
// balances need only the movements from the period's start. The sums are whole numbers of
// 0.00000001 (amounts are stored with eight decimals), so adding and taking off a bill
// leaves no rounding behind. Triggers on SaleBills, PurBills and Account keep them in the
// transaction of every change, whichever code makes it; the table is filled from the rows
// when it is created.
namespace debt_totals {

extern const char16_t* const kTable;

// The SQL of an amount in whole 0.00000001, as the sums add it.
CString Units(const CString& amount);

// The table's CREATE statement.
CString CreateTableSql();
// The statements that follow it: the fill from the existing rows, then the triggers.
std::vector<CString> AfterCreateSql();
// Every trigger's name and its CREATE statement, as sqlite_master keeps them.
const std::vector<std::pair<CString, CString>>& Triggers();

// The table and all its triggers are in the database, so its sums are current; false too
// when sqlite_master cannot be read.
bool Kept(CppSQLite3DB& db);
// Drops the table and the triggers of ours still there when one of the triggers is gone
// (or differs), so that the next schema pass builds the sums again from the rows. Throws
// CppSQLite3Exception.
void DropWhenBroken(CppSQLite3DB& db);

} // namespace debt_totals
