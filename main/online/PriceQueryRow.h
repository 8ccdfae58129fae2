#pragma once

// One result row of the price look-up: the product's fields in the order the one-line
// editor reads them, and the three keys of a keyword search. Kept as a record, so that a
// "~" in a product name shifts no field.

#include "CString.h"

#include <vector>

class CppSQLite3Query;

struct PriceQueryRow {
    enum Field {
        ProductName,
        CurStock,
        UnitName,
        InPrice,
        WholesalePrice,
        Price,
        ProductID,
        IsLocal,
        Unused,
        ProductCode,
        SecUnitName,
        Coefficient,
        HighLimit,
        LowLimit,
        SearchCode,
        FieldCount
    };
    std::vector<CString> fields = std::vector<CString>(FieldCount);
    int nNamePos = -1; // the keyword as typed within ProductName; -1 when absent
    int nCodePos = -1; // the keyword in capitals within SearchCode; -1 when absent
    int nNameLen = 0;  // characters of ProductName

    const CString& operator[](Field field) const { return fields[field]; }
    CString& operator[](Field field) { return fields[field]; }
    int ProductId() const;
};

// The row of the query's current product (the columns of the paged finder, or all columns
// of Products) with quantities and prices at the given decimal places, the stock limits as
// given and the keys of the keyword.
PriceQueryRow MakePriceQueryRow(const CppSQLite3Query& query, int countDecimals, int priceDecimals,
                                const CString& highLimit, const CString& lowLimit,
                                const CString& keyword);
// The keys of a row for the keyword: name match, code match (keyword in capitals), length.
void SetPriceRowKeys(PriceQueryRow& row, const CString& keyword);
// The order of the row-ordering routine on the three keys: name matches first (earlier
// and then shorter first), then search-code matches.
void SortPriceRows(std::vector<PriceQueryRow>& rows);
