// CStocksBLL: the stock summary per product of a period, in its two forms.

#include "StocksBLL.h"

#include "StocksBLLStockSupport.h"

using stock_reports::BoundQuery;
using stock_reports::SummaryShape;

namespace {

// The report's display filters, each a fixed condition on the summary's columns.
CString RowFilterSql(const CStocksBLL::StockRowFilter& filter) {
    CString sql;
    if (filter.bHideZeroStock) {
        sql += u"((PreCount + ifnull(InCount,0) - ifnull(OutCount,0))<>0 OR (PreAmount + "
               u"ifnull(InAmount,0) - ifnull(OutAmount,0))<>0 )";
    }
    if (filter.bHideZeroMovement) {
        sql += sql.IsEmpty() ? u"" : u" and ";
        sql += u"((ifnull(InCount,0)<>0 OR ifnull(InAmount,0)<>0) OR (ifnull(OutCount,0)<>0 OR "
               u"ifnull(OutAmount,0)<>0))";
    }
    return sql;
}

} // namespace

CppSQLite3Query CStocksBLL::GetStocks(CppSQLite3DB& db, CString strKey, CString strFrom,
                                      CString strTo, long& lCount, CString strTypeName,
                                      StockRowFilter filter) {
    SummaryShape shape;
    shape.leaveOutUnmoved = true;
    const std::vector<CString> typeNames = stock_reports::IsAllTypes(strTypeName)
                                               ? std::vector<CString>()
                                               : stock_reports::TypeNames(db, strTypeName);
    BoundQuery query = stock_reports::StockSummary(shape, strKey, strFrom, strTo, typeNames);
    // The row total comes with the rows (a few per product), so the summary runs once.
    query.sql = u"select *" + CString(CBoundSql::kRowTotal) + u" from (" + query.sql + u")";
    const CString condition = RowFilterSql(filter);
    if (!condition.IsEmpty()) {
        query.sql += u" where " + condition;
    }
    query.sql += u" order by ProductID";
    return query.QueryCounted(db, lCount);
}

CppSQLite3Query CStocksBLL::GetStocksWithChart(CppSQLite3DB& db, CString strKey, CString strFrom,
                                               CString strTo, CString strTypeName,
                                               StockRowFilter filter, bool& bUncalculated) {
    bUncalculated = db.execScalar(u"select exists(select 1 from Stocks where IsCale=0)") != 0;
    if (bUncalculated) {
        return CppSQLite3Query();
    }
    SummaryShape shape;
    shape.chartColumns = true;
    const std::vector<CString> typeNames = stock_reports::IsAllTypes(strTypeName)
                                               ? std::vector<CString>()
                                               : stock_reports::TypeNames(db, strTypeName);
    BoundQuery query = stock_reports::StockSummary(shape, strKey, strFrom, strTo, typeNames);
    const CString condition = RowFilterSql(filter);
    const CString shown = condition.IsEmpty() ? CString(u"Listed") : u"Listed and " + condition;
    query.sql = u"select *, sum(Shown) over () as ShownTotal from (select *, case when " + shown +
                u" then 1 else 0 end as Shown, case when ChartAmount>=0 then 1 else 0 " +
                u"end as ChartRanked from (" + query.sql + u")) order by ProductID";
    return query.Query(db);
}

CppSQLite3Query CStocksBLL::GetStocks(CppSQLite3DB& db, const CppSQLite3Query& /*query*/,
                                      CString strFrom, CString strTo) {
    SummaryShape shape;
    shape.roundPeriodAmounts = false;
    BoundQuery summary = stock_reports::StockSummary(shape, CString(), strFrom, strTo, {});
    summary.sql += u" order by o.ProductID";
    return summary.Query(db);
}
