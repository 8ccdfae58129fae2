#pragma once

// The posting, reversal and replacement of a goods bill, shared by the sales and purchase
// bill services. A kind names the tables, the partner side and the texts; every step that
// differs between a sale and a purchase reads the kind.
//
// Postings run inside the caller's transaction, which is rolled back after a negative
// result or an exception: nothing written before a failure is undone here.

#include "BillItemRow.h"
#include "CString.h"
#include "CppSQLite3.h"

#include <memory>

struct BillPostingKind {
    bool sale;                      // a sale moves stock out, a purchase in
    const char16_t* headerTable;    // SaleBills | PurBills
    const char16_t* lineTable;      // SaleBillItems | PurBillItems
    const char16_t* idColumn;       // SaleID | PurID
    const char16_t* codeKind;       // bill-number kind: XSD | JHD
    int partnerType;                // the bill's own side: 1 customer, 2 supplier
    const char16_t* defaultPartner; // name the default partner must bear; null: any
    const char16_t* oweWithoutPartner;
    const char16_t* defaultUnreadable;
    const char16_t* defaultMissing;
    const char16_t* partnerUnreadable; // the partner row cannot be read back
    const char16_t* partnerNotMade;
    const char16_t* debtFailed; // followed by the bill code
};

extern const BillPostingKind kSalePosting;
extern const BillPostingKind kPurchasePosting;

struct BillPostingInput {
    CString code;
    CString type; // stored in BillType
    CString acctName;
    CString date;
    CString companyName;
    CString billAmount;
    CString discountAmount;
    CString discountRate; // percentage
    CString getAmount;
    CString remark;
    CString userName;
};

// Stores the bill with its lines and moves every figure they touch. The new id; -2 when a
// line's code and name belong to different products ("code~name" in strError); -1 on any
// other failure, with its text.
int PostGoodsBill(CppSQLite3DB& db, const BillPostingKind& kind, BillPostingInput in,
                  std::unique_ptr<BillItemRow[]> items, int iItemCount, CString& strError);

// Deletes the bill and reverses every figure of its posting: 1; -1 when there is no such
// bill (nothing written) or a reversal or the deletion fails.
int DeleteGoodsBill(CppSQLite3DB& db, const BillPostingKind& kind, int iBillID, CString& strError);

// 1 when a bill of the kind has exactly this code, else 0. Throws.
int GoodsBillCodeUsed(CppSQLite3DB& db, const BillPostingKind& kind, const CString& strCode);
