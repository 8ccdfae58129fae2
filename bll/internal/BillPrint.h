#pragma once

// Print staging shared by the sales and purchase bill services: one bill with its lines, and
// the bill list of a period. The rows follow the protocol of CPrintData; each job is staged in
// one transaction (CPrintData::StageInTransaction), so a failed one leaves none of its rows.

#include "BillQueries.h"
#include "CString.h"
#include "CppSQLite3.h"

// The head values after the partner, date, code and remark rows, in the order a note type
// prints them.
enum class BillHeadValue {
    BillAmount,    // "BillAmount"
    SettleAcct,    // "SettleAcct"
    AmountInWords, // "BillAmountRMB"
    DiscountOwe,   // "DiscountAmount", "OweAmount"
    Rate,          // "DisCountRate", when the rate is not NULL
    GetAmount,     // "GetAmount"
};

struct BillPrintKind {
    const BillTables* tables;
    const char16_t* noteType;      // "销售单" or "进货单"
    int partnerType;               // 1 customer, 2 supplier
    const char16_t* partnerRemark; // keyword of the partner's remark
    BillHeadValue order[6];
};

// Stages the bill of that code (used as given) and its lines, then "Count", the sum of the
// shown quantities (also for a code no bill has): the lines staged. lastSql names the
// statement running, for the caller's failure text. Database errors reach the caller.
long StageBillPrint(CppSQLite3DB& db, const BillPrintKind& kind, const CString& strBillCode,
                    CString& lastSql);

// The three sums of a bill list in the order a note type prints them.
enum class BillListSum { Bill, Discount, Get };

// The list print of a bill service: the store rows, one line per bill of the list query and,
// after lRowCount has got the bills, the sums "SumInAmount", "SumDiscountAmount",
// "SumOutAmount" in the order given. -1 with lRowCount 0 when the list could not be read
// (null query) or staging failed (the database's message in strFailure, nothing staged).
int StageBillList(CppSQLite3DB& db, CppSQLite3Query& bills, const CString& strNoteType,
                  const BillListSum (&order)[3], long& lRowCount, CString& strFailure);
