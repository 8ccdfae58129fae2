// CSaleBLL: posting, deletion and replacement of a sales bill or return.

#include "SaleBLL.h"

#include "BillPosting.h"

// Binds the shared goods-bill functions to the sales side: every method passes kSalePosting, which
// selects the tables, the partner side and the texts. Replacement is a deletion followed by a new
// posting, so it runs through both of the other writes. None of them undoes a partial write; that
// is left to the caller's transaction.
int CSaleBLL::CheckBillCode(CppSQLite3DB& db, CString strBillCode) {
    return GoodsBillCodeUsed(db, kSalePosting, strBillCode);
}

int CSaleBLL::InsertBill(CppSQLite3DB& db, CString strBillCode, CString strSettleAcctName,
                         CString strBillDate, CString strCompanyName, CString strBillAmount,
                         CString strDiscountAmount, CString strDiscountRate, CString strGetAmount,
                         CString strRemark, std::unique_ptr<BillItemRow[]> pItems, int iItemCount,
                         CString strUserName, CString& strError, CString strBillType) {
    // The fields are filled by position and all are CString, so a swapped pair would still compile
    // and store wrong values. The bill type goes second here although it is the last parameter.
    BillPostingInput in{strBillCode,    strBillType,   strSettleAcctName, strBillDate,
                        strCompanyName, strBillAmount, strDiscountAmount, strDiscountRate,
                        strGetAmount,   strRemark,     strUserName};
    return PostGoodsBill(db, kSalePosting, in, std::move(pItems), iItemCount, strError);
}

int CSaleBLL::DeleteBillByID(CppSQLite3DB& db, int iSaleID, CString& strError) {
    return DeleteGoodsBill(db, kSalePosting, iSaleID, strError);
}

int CSaleBLL::UpdateBillByID(CppSQLite3DB& db, int iSaleID, CString strBillCode,
                             CString strBillType, CString strSettleAcctName, CString strBillDate,
                             CString strCompanyName, CString strBillAmount,
                             CString strDiscountAmount, CString strDiscountRate,
                             CString strGetAmount, CString strRemark,
                             std::unique_ptr<BillItemRow[]> pItems, int iItemCount,
                             CString strUserName, CString& strError) {
    // The old figures are reversed before the new ones are posted, so they never count twice. If
    // the posting then fails, the deletion is already written and the caller has to roll back. On
    // success the result is the new bill's id.
    if (DeleteBillByID(db, iSaleID, strError) < 0) {
        return -1;
    }
    return InsertBill(db, strBillCode, strSettleAcctName, strBillDate, strCompanyName,
                      strBillAmount, strDiscountAmount, strDiscountRate, strGetAmount, strRemark,
                      std::move(pItems), iItemCount, strUserName, strError, strBillType);
}
