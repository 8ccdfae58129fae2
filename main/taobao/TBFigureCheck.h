#pragma once

// The figures the shop sends for order lines and refunds, checked before anything of them is
// stored or posted: a sale of no or a negative quantity, or money with the wrong sign, would
// move stock and cash the wrong way. No Qt.

#include "CString.h"

// Why the order line cannot be sold: a quantity that is no number above 0, a price or
// payment that is no number or below 0 (missing ones read as 0). Empty when it can.
CString TBOrderLineFault(const CString& num, const CString& price, const CString& payment);
// The same for the order's postage (missing reads as 0).
CString TBPostageFault(const CString& postFee);
// Why the refund cannot be listed or returned: a refunded amount, a price or a quantity
// below 0 or no number (missing ones, and the reading's default "false", read as 0).
CString TBRefundFault(const CString& refundFee, const CString& price, const CString& num);
