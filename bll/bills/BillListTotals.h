#pragma once

// The totals row of a bill list: how many bills it lists and the sums of their amounts.
struct BillListTotals {
    int bills = 0;
    double billAmount = 0;     // BillAmount
    double discountAmount = 0; // DiscountAmount, the amount after discount
    double paidAmount = 0;     // GetAmount, received or paid
};
