#pragma once

// A listed refund as a sales return of "淘宝网客户": its one line with minus the quantity
// taken back, the refunded money as the amount after discount and paid, posted with the
// refund marked converted. No window: the refund dialog shows the outcome.

#include "BillItemRow.h"
#include "CString.h"
#include "CppSQLite3.h"

#include <vector>

// What the refund's item row of the grid holds.
struct TBRefundInput {
    CString refundID;
    CString price;        // unit price
    CString quantity;     // taken back, as edited
    CString refundAmount; // 实退金额
};

// Decimal places of price, quantity and money.
struct TBRefundPlaces {
    int price = 2;
    int count = 0;
    int money = 2;
};

// The texts handed to the posting.
struct TBRefundBillTexts {
    BillItemRow line;
    CString billDate;
    CString billAmount;
    CString discountAmount; // minus the refunded money; also the amount paid
    CString rate;
    CString remark;
    CString title; // the item's title, for the page's hint
};

struct TBRefundResult {
    enum Outcome {
        QuantityRefused, // below 0.1: nothing read, nothing written
        Failed,          // not converted; error holds the reason
        Converted,       // the return stands
        ConvertedBefore, // stored as converted already; nothing written
    };
    Outcome outcome = Failed;
    CString error;
    TBRefundBillTexts texts;
    bool Succeeded() const { return outcome == Converted || outcome == ConvertedBefore; }
};

// The return's line: price and minus the quantity in their places, their product as the
// amount in money places, the remark "淘宝退货".
void FillTBRefundLine(BillItemRow& line, const CString& productCode, const CString& productName,
                      const CString& price, const CString& quantity, const TBRefundPlaces& places);
// "100.00" when the texts agree or the bill amount is nil, else refund over amount in percent.
CString TBRefundRate(const CString& billAmount, const CString& refundAmount);
// "淘宝网退货单，买家ID：<nick>,淘宝单号：<tid>".
CString TBRefundRemark(const CString& buyerNick, const CString& tid);

// Converts one listed refund; the product of a never-linked item is made and linked. A
// refused posting has shown its own text in the message box. Database errors outside the
// posting reach the caller as CppSQLite3Exception.
TBRefundResult TBCreateRefundBill(CppSQLite3DB& db, const TBRefundInput& input,
                                  const TBRefundPlaces& places, const CString& userName);

// "OK", or "错误:" and the reason: the text of the block's first row in the operation column.
CString TBRefundCellText(const TBRefundResult& result);

// An item row of the grid that still holds its refund id.
struct TBRefundBatchRow {
    int row = 0;
    TBRefundInput input;
};

struct TBRefundBatchResult {
    struct Cell {
        int row; // the item row
        CString text;
        bool converted;
    };
    int attempts = 0;
    int successes = 0;
    std::vector<Cell> cells; // in the order done: from the bottom of the grid up
    CString lastUpdate;      // the time stored as "TBRefundLastUpdate"; empty when none
    CString summary;         // empty when a database error ended the batch
};

// Every listed refund, the last row first, each in its own transaction; the time of a
// batch that converted at least one is stored. A database error ends the batch (logged);
// rows converted before it stay converted.
TBRefundBatchResult TBCreateRefundBills(CppSQLite3DB& db, const std::vector<TBRefundBatchRow>& rows,
                                        const TBRefundPlaces& places, const CString& userName);
