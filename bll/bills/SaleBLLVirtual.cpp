// CSaleBLL: the customer's opening-debt bill and name copies into the sales bills.

#include "SaleBLL.h"

#include "BillSupport.h"

// Keeps sales bills in step with customer and product records: it adds or changes a customer's
// opening-debt bill and copies changed names and codes into stored rows. Each method supplies the
// sales table or statement, and the shared functions do the writing and report failures.
int CSaleBLL::InsertVirtualBill(CppSQLite3DB& db, CString strAmount, int iCompanyID,
                                CString& strError) {
    return InsertOpeningBill(db, kSaleOpeningBill, strAmount, iCompanyID, strError);
}

int CSaleBLL::UpdateVirtualBill(CppSQLite3DB& db, CString strAmount, int iCompanyID,
                                CString& strError) {
    return UpdateOpeningBill(db, u"SaleBills", strAmount, iCompanyID, strError);
}

int CSaleBLL::UpdateBillComName(CppSQLite3DB& db, int iCompanyID, CString strName, CString strCode,
                                CString& strError) {
    // The placeholders must stay in the order name, code, id, as the shared function binds them.
    // The two flags ask for cleaned texts and a logged failure; a result of 0 means that no row
    // matched, not an error.
    return CopyNameIntoRows(
        db, u"update SaleBills set CompanyName=?, CompanyCode=? where CompanyID=?", iCompanyID,
        strName, strCode, u"同步客户资料时出错！", true, true, strError);
}

int CSaleBLL::UpdateBillProName(CppSQLite3DB& db, int iProductID, CString strName, CString strCode,
                                CString& strError) {
    return CopyNameIntoRows(
        db, u"update SaleBillItems set ProductName=?, ProductCode=? where ProductID=?", iProductID,
        strName, strCode, u"同步货品资料时出错！", true, true, strError);
}
