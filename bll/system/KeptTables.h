#pragma once

#include "CString.h"
#include "CppSQLite3.h"

#include <utility>
#include <vector>

// A table derived from others and kept by its triggers (CompanyDebts, StockNames): the
// checks that it and its triggers are all there with their own texts.
namespace kept_tables {

using Triggers = std::vector<std::pair<CString, CString>>;

struct KeptTable {
    const char16_t* table;
    // The LIKE pattern (escape '^') that every trigger name of the table matches.
    const char16_t* triggerNames;
    const Triggers& triggers;
};

// The statements that follow the table's creation: the one that fills it from the rows, then
// its triggers.
std::vector<CString> CreateSteps(const CString& fill, const Triggers& triggers);
// The table and all its triggers are in the database (by name); false too when sqlite_master
// cannot be read.
bool Kept(CppSQLite3DB& db, const KeptTable& kept);
// Drops the table and the triggers of ours still there when one of the triggers is gone (or
// differs), so that the next schema pass builds the table again from the rows. Throws
// CppSQLite3Exception.
void DropWhenBroken(CppSQLite3DB& db, const KeptTable& kept);

} // namespace kept_tables
