// CStocksBLL: stock rankings by closing value and count, their chart pairs and the type list.

#include "StocksBLL.h"

#include "ServiceSupport.h"
#include "StocksBLLStockSupport.h"

#include <algorithm>
#include <functional>

using stock_reports::BoundQuery;
using stock_reports::SummaryShape;

namespace {

constexpr int kChartLabelLength = 6;

// A ranking read from rows still waiting for their costing would show stale closing values,
// so the ledger is costed first; the all-products run is its own transaction and must not
// start inside the caller's, where it could neither begin nor roll back on its own.
void CostAllIfUncalculated(CppSQLite3DB& db, CStocksBLL& stocks) {
    if (db.execScalar(u"select exists(select 1 from Stocks where IsCale=0)") == 0) {
        return;
    }
    if (db.isInTransaction()) {
        throw CppSQLite3Exception(CPPSQLITE_ERROR, u"库存成本核算不能在未完成的事务中进行！");
    }
    if (stocks.CaculateCost(db) < 0) {
        throw CppSQLite3Exception(CPPSQLITE_ERROR, u"库存成本核算失败！");
    }
}

CppSQLite3Query RankedSummary(CppSQLite3DB& db, CStocksBLL& stocks, const CString& strKeyword,
                              const CString& strFrom, const CString& strTo,
                              const std::vector<CString>& typeNames, const char16_t* order) {
    CostAllIfUncalculated(db, stocks);
    SummaryShape shape;
    shape.roundOpeningAmount = true;
    BoundQuery query = stock_reports::StockSummary(shape, strKeyword, strFrom, strTo, typeNames);
    query.sql = u"select * from (" + query.sql + u")" + order;
    return query.Query(db);
}

void ChartPair(CString strName, double value, bool bCutLabel, CString* pair) {
    if (bCutLabel && strName.GetLength() > kChartLabelLength) {
        strName = strName.Left(kChartLabelLength) + u"...";
    }
    pair[0].Format(u"[%s]", strName);
    pair[1] = AmountText(value);
}

// Writes the first iTopCount rows of the ranking into the pairs: the rows read, or -1 after a
// database error (strError set and logged).
int FillChartPairs(const std::function<CppSQLite3Query()>& rank, int iTopCount,
                   CString (*const pairs)[2], bool bCutLabel, const char16_t* pre,
                   const char16_t* in, const char16_t* out, CString& strError) {
    try {
        int rows = 0;
        for (CppSQLite3Query query = rank(); !query.eof(); query.nextRow(), ++rows) {
            if (rows >= iTopCount) {
                continue;
            }
            ChartPair(query.getStringField(u"ProductName"),
                      query.getFloatField(pre, 0.0) + query.getFloatField(in, 0.0) -
                          query.getFloatField(out, 0.0),
                      bCutLabel, pairs[rows]);
        }
        return rows;
    } catch (const CppSQLite3Exception& e) {
        strError = e.errorMessage();
        WriteLogLine(strError);
        return -1;
    }
}

} // namespace

CppSQLite3Query CStocksBLL::GetStocksOrderByAmount(CppSQLite3DB& db, CString strKeyword,
                                                   CString strFrom, CString strTo,
                                                   CString strTypeName) {
    const std::vector<CString> typeNames = stock_reports::IsAllTypes(strTypeName)
                                               ? std::vector<CString>()
                                               : stock_reports::TypeNames(db, strTypeName);
    return RankedSummary(db, *this, strKeyword, strFrom, strTo, typeNames,
                         u" where LastAmount>=0 order by LastAmount desc");
}

CppSQLite3Query CStocksBLL::GetStocksOrderByCount(CppSQLite3DB& db, CString strKeyword,
                                                  CString strFrom, CString strTo) {
    return RankedSummary(db, *this, strKeyword, strFrom, strTo, {}, u" order by LastCount desc");
}

int CStocksBLL::GetCostChartData(CppSQLite3DB& db, int iTopCount, CString strFrom, CString strTo,
                                 CString strKeyword, CString (*const pairs)[2], CString& strError,
                                 CString strTypeName) {
    const int rows = FillChartPairs(
        [&] { return GetStocksOrderByAmount(db, strKeyword, strFrom, strTo, strTypeName); },
        iTopCount, pairs, true, u"PreAmount", u"InAmount", u"OutAmount", strError);
    return rows > 0 ? 0 : -1;
}

int CStocksBLL::GetCostChartData(std::vector<CostChartRow> rows, int iTopCount,
                                 CString (*const pairs)[2]) {
    std::stable_sort(rows.begin(), rows.end(), [](const CostChartRow& a, const CostChartRow& b) {
        return a.closing > b.closing;
    });
    const int n = std::min(iTopCount, static_cast<int>(rows.size()));
    for (int i = 0; i < n; ++i) {
        const CostChartRow& row = rows[static_cast<std::size_t>(i)];
        ChartPair(row.name, row.pre + row.in - row.out, true, pairs[i]);
    }
    return rows.empty() ? -1 : 0;
}

int CStocksBLL::GetWareChartData(CppSQLite3DB& db, int iTopCount, CString strFrom, CString strTo,
                                 CString strKeyword, CString (*const pairs)[2], CString& strError) {
    const int rows =
        FillChartPairs([&] { return GetStocksOrderByCount(db, strKeyword, strFrom, strTo); },
                       iTopCount, pairs, false, u"PreCount", u"InCount", u"OutCount", strError);
    return rows < 0 ? -1 : 0;
}

CString CStocksBLL::GetTypeNamelst(CppSQLite3DB& db, CString strTypeName) {
    CString strList;
    for (const CString& name : stock_reports::TypeNames(db, strTypeName)) {
        strList += (strList.IsEmpty() ? u"" : u"','") + name;
    }
    return strList;
}
