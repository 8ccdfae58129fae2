#pragma once

// One line of a bill as the bill forms hand it to the postings: twelve texts by column.

#include "CString.h"

struct BillItemRow {
    enum Column {
        ProductCode = 0,
        ProductName = 1,
        UnitName = 2, // base unit
        Price = 3,    // per base unit
        Count = 4,    // in base units
        Amount = 5,
        Remark = 6,
        ProductID = 7, // shown in the grid, not read by the postings
        ShowUnitName = 8,
        Coefficient = 9, // base units per shown unit
        ShowItemCount = 10,
        ShowPrice = 11,
        ColumnCount = 12
    };

    CString& operator[](int column) { return fields[column]; }
    const CString& operator[](int column) const { return fields[column]; }

    CString fields[ColumnCount];
};
