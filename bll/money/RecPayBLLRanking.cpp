// CRecPayBLL: partners ranked by closing balance and the pairs of the chart view.

#include "RecPayBLL.h"

#include "DebtTotals.h"
#include "ServiceSupport.h"

CppSQLite3Query CRecPayBLL::GetRecListsOrderByAmount(CppSQLite3DB& db, CString strFrom,
                                                     CString strTo, CString strCodeKey,
                                                     CString strNameKey, CString& strError) {
    return Run(db, Side::Receivable, RankingSql(Side::Receivable, debt_totals::Kept(db)), strFrom,
               strTo, strCodeKey, strNameKey, nullptr, strError);
}

CppSQLite3Query CRecPayBLL::GetPayListsOrderByAmount(CppSQLite3DB& db, CString strFrom,
                                                     CString strTo, CString strCodeKey,
                                                     CString strNameKey, CString& strError) {
    return Run(db, Side::Payable, RankingSql(Side::Payable, debt_totals::Kept(db)), strFrom, strTo,
               strCodeKey, strNameKey, nullptr, strError);
}

int CRecPayBLL::FillChart(CppSQLite3Query query, int topCount, CString (*const pairs)[2],
                          CString& error) {
    if (query.isNull()) {
        return -1;
    }
    try {
        for (int i = 0; i < topCount && !query.eof(); ++i, query.nextRow()) {
            CString name = query.getStringField(u"CompanyName");
            if (name.GetLength() > 6) {
                name = name.Left(6) + u"...";
            }
            pairs[i][0].Format(u"[%s]", name);
            pairs[i][1] =
                AmountText(query.getFloatField(u"InitAmount") + query.getFloatField(u"AddAmount") -
                           query.getFloatField(u"GetAmount"));
        }
    } catch (const CppSQLite3Exception& e) {
        error = e.errorMessage();
        WriteLogLine(error);
        return -1;
    }
    return 0;
}

int CRecPayBLL::GetRecChartData(CppSQLite3DB& db, int iTopCount, CString strFrom, CString strTo,
                                CString strCodeKey, CString strNameKey, CString (*const pairs)[2],
                                CString& strError) {
    return FillChart(GetRecListsOrderByAmount(db, strFrom, strTo, strCodeKey, strNameKey, strError),
                     iTopCount, pairs, strError);
}

int CRecPayBLL::GetPayChartData(CppSQLite3DB& db, int iTopCount, CString strFrom, CString strTo,
                                CString strCodeKey, CString strNameKey, CString (*const pairs)[2],
                                CString& strError) {
    return FillChart(GetPayListsOrderByAmount(db, strFrom, strTo, strCodeKey, strNameKey, strError),
                     iTopCount, pairs, strError);
}
