// CRecPayBLL: the receivables and payables lists per partner and the rows of a money bill.

#include "RecPayBLL.h"

#include "DebtTotals.h"
#include "ServiceSupport.h"

CppSQLite3Query CRecPayBLL::GetRecLists(CppSQLite3DB& db, CString strFrom, CString strTo,
                                        CString strCodeKey, CString strNameKey, long& lCount,
                                        CString& strError) {
    // Kept is asked on every call, so the list falls back to adding up all movements whenever the
    // sums are not usable. strError is written on failure only and is not cleared on success.
    return Run(db, Side::Receivable, ListSql(Side::Receivable, debt_totals::Kept(db)), strFrom,
               strTo, strCodeKey, strNameKey, &lCount, strError);
}

CppSQLite3Query CRecPayBLL::GetPayLists(CppSQLite3DB& db, CString strFrom, CString strTo,
                                        CString strCodeKey, CString strNameKey, long& lCount,
                                        CString& strError) {
    return Run(db, Side::Payable, ListSql(Side::Payable, debt_totals::Kept(db)), strFrom, strTo,
               strCodeKey, strNameKey, &lCount, strError);
}

CppSQLite3Query CRecPayBLL::GetRecPayLists(CppSQLite3DB& db, CString strCompanyName,
                                           CString strAccountCode) {
    try {
        // Several journal rows can share one code, and no order is set for them.
        return db.execQuery(u"select * from Account where CompanyName=? and AccountCode=?",
                            strCompanyName, strAccountCode);
    } catch (const CppSQLite3Exception& e) {
        WriteLogLine(e.errorMessage());
    }
    // Reached only after an exception, which is logged but not reported to the caller; a bill
    // without rows returns a normal query already at its end.
    return CppSQLite3Query();
}
