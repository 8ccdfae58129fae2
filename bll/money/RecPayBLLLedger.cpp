// CRecPayBLL: one partner's opening balance and the movements of a period.

#include "RecPayBLL.h"

#include "DebtTotals.h"

CppSQLite3Query CRecPayBLL::GetRecItemHeader(CppSQLite3DB& db, CString strDate,
                                             CString strCompanyCode, CString strCompanyName,
                                             CString& strError) {
    // The header statements read just the first date, so strDate also fills the unused end of the
    // period. With the kept sums, a balance of 100 and movements of 30 from strDate on give 70.
    return Run(db, Side::Receivable, HeaderSql(Side::Receivable, debt_totals::Kept(db)), strDate, strDate, strCompanyCode,
               strCompanyName, nullptr, strError);
}

CppSQLite3Query CRecPayBLL::GetRecItem(CppSQLite3DB& db, CString strFrom, CString strTo,
                                       CString strCompanyCode, CString strCompanyName, long& lCount,
                                       CString& strError) {
    // Passing &lCount makes Run add the RowTotal column, so the count is known before the caller
    // reads a line. The final true binds the notes that stand in for an empty remark; without it
    // they would be NULL.
    return Run(db, Side::Receivable, LedgerSql(Side::Receivable), strFrom, strTo, strCompanyCode,
               strCompanyName, &lCount, strError, true);
}

CppSQLite3Query CRecPayBLL::GetRecItemLines(CppSQLite3DB& db, CString strFrom, CString strTo,
                                            CString strCompanyCode, CString strCompanyName,
                                            CString& strError) {
    return Run(db, Side::Receivable, LedgerSql(Side::Receivable), strFrom, strTo, strCompanyCode,
               strCompanyName, nullptr, strError, true);
}

CppSQLite3Query CRecPayBLL::GetPayItemHeader(CppSQLite3DB& db, CString strDate,
                                             CString strCompanyCode, CString strCompanyName,
                                             CString& strError) {
    // Run takes the partner type and journal kind from its own side argument, so it must be the
    // side the statement was built for.
    return Run(db, Side::Payable, HeaderSql(Side::Payable, debt_totals::Kept(db)), strDate, strDate, strCompanyCode,
               strCompanyName, nullptr, strError);
}

CppSQLite3Query CRecPayBLL::GetPayItem(CppSQLite3DB& db, CString strFrom, CString strTo,
                                       CString strCompanyCode, CString strCompanyName, long& lCount,
                                       CString& strError) {
    // The union takes its column names from its first SELECT, which is why payments read from
    // OutAmount arrive as InAmount.
    return Run(db, Side::Payable, LedgerSql(Side::Payable), strFrom, strTo, strCompanyCode,
               strCompanyName, &lCount, strError, true);
}

CppSQLite3Query CRecPayBLL::GetPayItemLines(CppSQLite3DB& db, CString strFrom, CString strTo,
                                            CString strCompanyCode, CString strCompanyName,
                                            CString& strError) {
    return Run(db, Side::Payable, LedgerSql(Side::Payable), strFrom, strTo, strCompanyCode,
               strCompanyName, nullptr, strError, true);
}
