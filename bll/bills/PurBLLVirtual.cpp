// CPurBLL: the supplier's opening-debt bill and name copies into the purchase bills.

#include "PurBLL.h"

#include "BillSupport.h"
#include "ServiceSupport.h"

// Applies the shared opening-debt and renaming functions to the purchase tables. Bills and their
// lines keep copies of names and codes, so a rename has to be written into both tables by separate
// calls.
int CPurBLL::InsertVirtualBill(CppSQLite3DB& db, CString strAmount, int iCompanyID,
                               CString& strError) {
    return InsertOpeningBill(db, kPurOpeningBill, strAmount, iCompanyID, strError);
}

int CPurBLL::UpdateVirtualBill(CppSQLite3DB& db, CString strAmount, int iCompanyID,
                               CString& strError) {
    WriteLogLine(u"更新虚拟单据");
    // Changes the bill only; the supplier's debt figure isn't adjusted on this path.
    return UpdateOpeningBill(db, u"PurBills", strAmount, iCompanyID, strError);
}

int CPurBLL::UpdateBillComName(CppSQLite3DB& db, int iCompanyID, CString strName, CString strCode,
                               CString& strError) {
    // The two flags ask for cleaned texts and no log entry, so a failure shows only in strError
    // and the -1.
    return CopyNameIntoRows(
        db, u"update PurBills set CompanyName=?, CompanyCode=? where CompanyID=?", iCompanyID,
        strName, strCode, u"同步客户资料时出错！", true, false, strError);
}

int CPurBLL::UpdateBillProName(CppSQLite3DB& db, int iProductID, CString strName, CString strCode,
                               CString& strError) {
    // Rewrites the lines of every purchase bill with this product, old ones included.
    return CopyNameIntoRows(
        db, u"update PurBillItems set ProductName=?, ProductCode=? where ProductID=?", iProductID,
        strName, strCode, u"同步货品资料时出错！", true, false, strError);
}
