// CAccountBLL: partner-name copies in the journal.

#include "AccountBLL.h"

#include "BillSupport.h"

// CopyNameIntoRows rewrites the journal's copied partner name and code, selecting rows by
// CompanyID, so rows stored under the old name are found.
int CAccountBLL::UpdateBillComName(CppSQLite3DB& db, int iCompanyID, CString strName,
                                   CString strCode, CString& strError) {
    return CopyNameIntoRows(
        db, u"update Account set CompanyName=?, CompanyCode=? where CompanyID=?", iCompanyID,
        strName, strCode, u"同步客户资料时出错！", false, false, strError);
}
