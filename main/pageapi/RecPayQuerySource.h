#pragma once

// What a page offers the receipt and payment page when it hands a partner or a stored entry
// over (WM_RECPAY_LOAD): the customer and supplier pages give a partner and an amount, the
// cash journal the row the user chose to open. A page implements the one it has; the other
// leaves the outputs as they are.

#include "CString.h"

class CRecPayQuerySource {
public:
    virtual ~CRecPayQuerySource() = default;

    // The partner whose receipt (payment) the user asked for, and its amount.
    virtual void GetQueryState(CString& partnerName, CString& amount) {
        (void)partnerName;
        (void)amount;
    }
    // The journal row of a stored receipt or payment: its entry number, bill number,
    // partner, amount and settlement account.
    virtual void GetQueryState(int& accountID, CString& billCode, CString& partnerName,
                               CString& amount, CString& accountName) {
        (void)accountID;
        (void)billCode;
        (void)partnerName;
        (void)amount;
        (void)accountName;
    }
};
