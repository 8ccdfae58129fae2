// CPurBLL: posting, deletion and replacement of a purchase bill.

#include "PurBLL.h"

#include "BillPosting.h"

// Binds the purchase side to the shared goods-bill posting: each call passes kPurchasePosting and
// leaves the work to the common functions. Replacing a bill is a deletion followed by a fresh
// insert, with no transaction opened here.
int CPurBLL::CheckBillCode(CppSQLite3DB& db, CString strBillCode) {
    return GoodsBillCodeUsed(db, kPurchasePosting, strBillCode);
}

int CPurBLL::InsertBill(CppSQLite3DB& db, CString strBillCode, CString strBillType,
                        CString strSettleAcctName, CString strBillDate, CString strCompanyName,
                        CString strBillAmount, CString strDiscountAmount, CString strDiscountRate,
                        CString strGetAmount, CString strRemark,
                        std::unique_ptr<BillItemRow[]> pItems, int iItemCount, CString strUserName,
                        CString& strError) {
    // Filled by position, and the values are all texts, so the compiler wouldn't notice two
    // swapped ones; the order must match the struct.
    BillPostingInput in{strBillCode,    strBillType,   strSettleAcctName, strBillDate,
                        strCompanyName, strBillAmount, strDiscountAmount, strDiscountRate,
                        strGetAmount,   strRemark,     strUserName};
    return PostGoodsBill(db, kPurchasePosting, in, std::move(pItems), iItemCount, strError);
}

int CPurBLL::DeleteBillByID(CppSQLite3DB& db, int iPurID, CString& strError) {
    return DeleteGoodsBill(db, kPurchasePosting, iPurID, strError);
}

int CPurBLL::UpdateBillByID(CppSQLite3DB& db, int iPurID, CString strBillCode, CString strBillType,
                            CString strSettleAcctName, CString strBillDate, CString strCompanyName,
                            CString strBillAmount, CString strDiscountAmount,
                            CString strDiscountRate, CString strGetAmount, CString strRemark,
                            std::unique_ptr<BillItemRow[]> pItems, int iItemCount,
                            CString strUserName, CString& strError) {
    // The old bill goes first, and the new one is posted only if that worked. If the insert then
    // fails, nothing here restores the old bill; that takes a rollback by the caller.
    if (DeleteBillByID(db, iPurID, strError) < 0) {
        return -1;
    }
    return InsertBill(db, strBillCode, strBillType, strSettleAcctName, strBillDate, strCompanyName,
                      strBillAmount, strDiscountAmount, strDiscountRate, strGetAmount, strRemark,
                      std::move(pItems), iItemCount, strUserName, strError);
}
