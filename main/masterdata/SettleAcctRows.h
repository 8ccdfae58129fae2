#pragma once

// The settlement-account page's rows as it reads them from the account query, and the
// order of a keyword search: accounts whose name holds the keyword first (earlier position
// first), then those whose search code holds it in capitals (likewise), shorter names first
// on a tie. Rows that tie keep the order of the query.

#include "CString.h"
#include "CppSQLite3.h"

#include <vector>

struct SettleAcctRow {
    CString id;
    CString name;
    CString bankName;
    CString bankNo;
    CString searchCode;
    CString isSystem;
    double curAmount = 0.0;
};

// Every row of the query, in its order. The query is walked to its end.
std::vector<SettleAcctRow> ReadSettleAcctRows(CppSQLite3Query& query);
// Reorders rows for a cleaned, non-empty keyword; an empty keyword leaves the order.
void SortSettleAcctRowsByKeyword(std::vector<SettleAcctRow>& rows, const CString& keyword);
