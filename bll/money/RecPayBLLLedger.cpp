// CRecPayBLL: one partner's opening balance and the movements of a period.

#include "RecPayBLL.h"

// The statements are the same on every call: they are put together once.

CppSQLite3Query CRecPayBLL::GetRecItemHeader(CppSQLite3DB& db, CString strDate,
                                             CString strCompanyCode, CString strCompanyName,
                                             CString& strError) {
    static const CString sql = HeaderSql(Side::Receivable);
    return Run(db, Side::Receivable, sql, strDate, strDate, strCompanyCode, strCompanyName, nullptr,
               strError);
}

CppSQLite3Query CRecPayBLL::GetRecItem(CppSQLite3DB& db, CString strFrom, CString strTo,
                                       CString strCompanyCode, CString strCompanyName, long& lCount,
                                       CString& strError) {
    static const CString sql = LedgerSql(Side::Receivable);
    return Run(db, Side::Receivable, sql, strFrom, strTo, strCompanyCode, strCompanyName, &lCount,
               strError, true);
}

CppSQLite3Query CRecPayBLL::GetRecItemLines(CppSQLite3DB& db, CString strFrom, CString strTo,
                                            CString strCompanyCode, CString strCompanyName,
                                            CString& strError) {
    static const CString sql = LedgerSql(Side::Receivable);
    return Run(db, Side::Receivable, sql, strFrom, strTo, strCompanyCode, strCompanyName, nullptr,
               strError, true);
}

CppSQLite3Query CRecPayBLL::GetPayItemHeader(CppSQLite3DB& db, CString strDate,
                                             CString strCompanyCode, CString strCompanyName,
                                             CString& strError) {
    static const CString sql = HeaderSql(Side::Payable);
    return Run(db, Side::Payable, sql, strDate, strDate, strCompanyCode, strCompanyName, nullptr,
               strError);
}

CppSQLite3Query CRecPayBLL::GetPayItem(CppSQLite3DB& db, CString strFrom, CString strTo,
                                       CString strCompanyCode, CString strCompanyName, long& lCount,
                                       CString& strError) {
    static const CString sql = LedgerSql(Side::Payable);
    return Run(db, Side::Payable, sql, strFrom, strTo, strCompanyCode, strCompanyName, &lCount,
               strError, true);
}

CppSQLite3Query CRecPayBLL::GetPayItemLines(CppSQLite3DB& db, CString strFrom, CString strTo,
                                            CString strCompanyCode, CString strCompanyName,
                                            CString& strError) {
    static const CString sql = LedgerSql(Side::Payable);
    return Run(db, Side::Payable, sql, strFrom, strTo, strCompanyCode, strCompanyName, nullptr,
               strError, true);
}
