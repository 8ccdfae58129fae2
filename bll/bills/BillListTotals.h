#pragma once

#include "CString.h"

// The totals row of a bill list: how many bills it lists and the sums of their amounts.
struct BillListTotals {
    int bills = 0;
    double billAmount = 0;     // BillAmount
    double discountAmount = 0; // DiscountAmount, the amount after discount
    double paidAmount = 0;     // GetAmount, received or paid
};

// A listed bill a page of the list is read next to: the bills after it in the list (older),
// or those before it (newer), skip of them passed over first.
struct BillListAnchor {
    CString date; // BillDate
    CString code; // BillCode
    int id = 0;   // SaleID or PurID
    bool before = false;
    int skip = 0;
};
