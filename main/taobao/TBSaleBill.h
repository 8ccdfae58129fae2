#pragma once

// A delivered shop order as a sales bill of "淘宝网客户": its lines linked to local
// products, the sums, the rate and the remark, posted with the order marked converted, and
// the postage the buyer paid as a journal row. No window: the delivery dialog shows the
// outcome.

#include "BillItemRow.h"
#include "CString.h"
#include "CppSQLite3.h"

#include <memory>

struct TBSaleBillResult {
    enum Outcome {
        NoLines, // no line waits for delivery
        Refused, // not converted: header missing, a line without product, posting refused
        Failed,  // a database error; nothing was posted
        Made,    // the bill stands and the order is converted
    };
    Outcome outcome = Failed;
    CString billCode;
    // The header texts handed to the posting.
    CString billAmount; // sum of price × num
    CString payment;    // sum of the payments: after discount and received
    CString rate;
    CString remark;
    // Refused for a figure of the wrong sign: the reason; empty otherwise.
    CString reason;
    // Made only: why the postage row could not be added (empty when it was, or when
    // there was no postage).
    CString postageError;
};

// The bill's line of one order line: product code and name of the local product, price
// and num as stored, their product as the amount, the remark "淘宝发货".
void FillTBBillLine(BillItemRow& row, const CString& productCode, const CString& productName,
                    const CString& price, const CString& num);
// The rate text of the payments over the line amounts; "100.00" for no amount.
CString TBDiscountRate(double payment, double amount);
// "淘宝订单号：<tid> 买家昵称：<nick>  ", then "买家留言：<message>" when there is one.
CString TBBillRemark(const CString& tid, const CString& buyerNick, const CString& buyerMessage);

// Why the stored order tid cannot be posted: the postage or the first line (waiting for
// delivery) whose figure has the wrong sign, as TBCreateSaleBill checks them; empty when
// there is none. Database errors reach
// the caller.
CString TBOrderFiguresFault(CppSQLite3DB& db, const CString& tid);

// Posts the order tid as a sales bill (all or nothing, inside one transaction: products
// made for its lines go again when the bill cannot be posted), then the postage row with
// its "SZD" number. userName is the operator of the bill. Failures are logged.
TBSaleBillResult TBCreateSaleBill(CppSQLite3DB& db, const CString& tid, int moneyDecimals,
                                  const CString& userName);
