#pragma once

// Steps shared by the stock summaries, rankings and their print staging (StocksBLLStock*.cpp).

#include "CString.h"
#include "CppSQLite3.h"
#include "ReportSupport.h"

#include <vector>

class CStocksBLL;

namespace stock_reports {

// A statement text with the values of its numbered parameters ?1, ?2 ... in order.
using BoundQuery = CBoundSql;

// How a summary reads the ledger; the forms differ only in these.
struct SummaryShape {
    bool roundOpeningAmount = false; // PreAmount rounded to 2 decimals
    bool roundPeriodAmounts = true;  // InAmount and OutAmount rounded per row before summing
    bool leaveOutUnmoved = false;    // drop products whose only row is all zero
    // Also ChartPreAmount (PreAmount rounded to 2 decimals), ChartAmount (the closing value
    // from it) and Listed (0 for the products leaveOutUnmoved drops).
    bool chartColumns = false;
};

// "全部类别" and the empty text mean no type filter.
bool IsAllTypes(const CString& strTypeName);

// The type name and its descendants' names, each cleaned, the type name first.
std::vector<CString> TypeNames(CppSQLite3DB& db, CString strTypeName);

// The stock summary per product: the opening part (the product's row with the greatest
// SortID dated before strFrom) left-joined with the sums of the period. An empty key takes
// the rows of enabled products (and, with types, only rows of the product's current type); a
// key takes the matching rows of any product, the products found through StockNames (see
// StockNames.h). typeNames empty: no type filter.
BoundQuery StockSummary(const SummaryShape& shape, const CString& strKey, const CString& strFrom,
                        const CString& strTo, const std::vector<CString>& typeNames);

// Brings the product's costing up to date when the ledger has new data (one-product run; it
// opens no transaction, so inside the caller's it joins it). Database errors reach the caller.
void CostProductIfNew(CppSQLite3DB& db, CStocksBLL& stocks, int iProductID);

// The ledger of one product for the period with its opening line. Database errors reach the
// caller.
BoundQuery ProductLedger(CppSQLite3DB& db, int iProductID, const CString& strFrom,
                         const CString& strTo);

// The rows of a ledger of ProductLedger, counted through the indexes alone: the opening line
// and the period rows, without reading or sorting them.
long ProductLedgerCount(CppSQLite3DB& db, const BoundQuery& ledger);

} // namespace stock_reports
