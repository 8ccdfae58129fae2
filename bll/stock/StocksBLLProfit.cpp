// CStocksBLL: the profit reports over the costed sales rows of the stock ledger, and the
// chart data built on them.

#include "StocksBLL.h"

#include "MessageBox.h"
#include "ReportSupport.h"
#include "StocksBLLProfitSupport.h"
#include "SysBLL.h"

namespace {

// Per row: the cost rounded before any sum, so that the groups add up to their lines.
const char16_t* const kSaleRows =
    u" from (select CompanyName, ProductCode, ProductName, UnitName, OutCount, SaleAmount, "
    u"round(OutAmount, 2) as CostAmount from Stocks where BillType='出货'";

const char16_t* const kGroupColumns =
    u"total(OutCount) as OutCount, total(SaleAmount) as SaleAmount, total(CostAmount) as "
    u"CostAmount, total(SaleAmount-CostAmount) as Profit, case when total(SaleAmount)>0 then "
    u"total(SaleAmount-CostAmount)*1.0/total(SaleAmount)*100 else 0 end as ProfitRate";

struct Grouping {
    const char16_t* keys;    // group columns, leading the result
    const char16_t* byName;  // order of the name-ordered summary
    const char16_t* keyword; // keyword condition on a sales row, two placeholders
};

const Grouping kByCustomer{u"CompanyName", u"CompanyName",
                           u" and (CompanyName like ? or CompanyName in (select CompanyName "
                           u"from Companies where SearchCode like ?))"};
const Grouping kByProduct{u"ProductCode, ProductName, UnitName",
                          u"ProductName, ProductCode, UnitName",
                          u" and (ProductName like ? or SearchCode like ?)"};

struct Filters {
    CString keyword;
    CString typeName;
    CString from;
    CString to;
};

Filters Cleaned(Filters filters) {
    for (CString* text : {&filters.keyword, &filters.typeName, &filters.from, &filters.to}) {
        CSysBLL::GetSafeString(*text);
    }
    return filters;
}

void AddPeriod(CBoundSql& sql, const char16_t* dateColumn, const Filters& filters) {
    if (!filters.from.IsEmpty()) {
        sql.Add(u" and ").Add(dateColumn).Add(u">=?", filters.from);
    }
    if (!filters.to.IsEmpty()) {
        sql.Add(u" and ").Add(dateColumn).Add(u"<=?", filters.to);
    }
}

// byProfit: only groups with a profit of 0 or more, the largest first.
CppSQLite3Query ProfitSummary(CppSQLite3DB& db, const Grouping& grouping, Filters filters,
                              bool byProfit, long& lTotal) {
    filters = Cleaned(filters);
    CBoundSql sql(u"select ");
    sql.Add(grouping.keys).Add(u", ").Add(kGroupColumns).Add(CBoundSql::kRowTotal).Add(kSaleRows);
    if (!filters.keyword.IsEmpty()) {
        const CString like = LikeContains(filters.keyword);
        sql.Add(grouping.keyword, like, like);
    }
    if (!filters.typeName.IsEmpty()) {
        sql.Add(u" and TypeName=?", filters.typeName);
    }
    AddPeriod(sql, u"BillDate", filters);
    sql.Add(u") group by ").Add(grouping.keys);
    if (byProfit) {
        sql.Add(u" having Profit>=0.0 order by Profit desc, ").Add(grouping.byName);
    } else {
        sql.Add(u" order by ").Add(grouping.byName);
    }
    return sql.QueryCounted(db, lTotal);
}

// The profit-ordered groups as chart pairs; the label column names the group.
int ProfitChart(CppSQLite3DB& db, const Grouping& grouping, const char16_t* label, int topCount,
                const Filters& filters, CString (*const pairs)[2], CString& strError) {
    try {
        long total = 0;
        CppSQLite3Query query = ProfitSummary(db, grouping, filters, true, total);
        for (int i = 0; !query.eof() && i < topCount; query.nextRow(), ++i) {
            CString name = query.getStringField(label);
            if (name.GetLength() > 6) {
                name = name.Left(6) + u"...";
            }
            pairs[i][0].Format(u"[%s]", name);
            pairs[i][1] = AmountText(_tstof(query.getStringField(u"Profit")));
        }
        query.finalize();
        return static_cast<int>(total);
    } catch (const CppSQLite3Exception& e) {
        strError = e.errorMessage();
        WriteLogLine(strError);
        return -1;
    }
}

} // namespace

CppSQLite3Query ProfitDetailRows(CppSQLite3DB& db, int iMode, CString strKeyword,
                                 CString strTypeName, CString strFrom, CString strTo,
                                 long& lTotal) {
    const Filters filters = Cleaned({strKeyword, strTypeName, strFrom, strTo});
    // The cheap terms first: SQLite tests them in this order, and the keyword's LIKE is the
    // dearest of them.
    CBoundSql where(u" where S.BillType='出货'");
    AddPeriod(where, u"S.BillDate", filters);
    if (!filters.typeName.IsEmpty()) {
        where.Add(u" and S.TypeName=?", filters.typeName);
    }
    // The keyword always applies: an empty one still asks for a name, and "%%" matches every
    // text, so then the names need only be there.
    const bool keyword = !filters.keyword.IsEmpty();
    const CString like = LikeContains(filters.keyword);
    if (iMode == 1 && keyword) {
        where.Add(u" and (S.CompanyName like ? or S.CompanyName in (select CompanyName from "
                  u"Companies where SearchCode like ?))",
                  like, like);
    } else if (iMode == 1) {
        // A name in the partners' list is a name.
        where.Add(u" and S.CompanyName is not null");
    } else if (keyword) {
        where.Add(u" and (S.ProductName like ? or S.SearchCode like ?)", like, like);
    } else {
        where.Add(u" and (S.ProductName is not null or S.SearchCode is not null)");
    }
    if (!filters.typeName.IsEmpty()) {
        where.Add(u" and I.TypeName=?", filters.typeName);
    }
    // The rounded cost is computed once per line in the inner select, which its offset keeps
    // from being merged into the outer one (that would round four times).
    CBoundSql sql(
        u"select BillDate, BillCode, ProductCode, ProductName, CompanyName, TypeName, OutCount, "
        u"UnitName, LastPrice, SalePrice, OutPrice, CostAmount as OutAmount, SaleAmount, "
        u"CostAmount, SaleAmount-CostAmount as Profit, case when SaleAmount>0 then "
        u"(SaleAmount-CostAmount)*1.0/SaleAmount*100 else 0 end as ProfitRate, RowTotal from "
        u"(select S.StockID, S.BillDate, S.BillCode, S.ProductCode, S.ProductName, "
        u"S.CompanyName, S.TypeName, I.ShowItemCount as OutCount, I.ShowUnitName as UnitName, "
        u"S.LastPrice, I.ShowPrice*B.DiscountRate as SalePrice, S.OutPrice, round(S.OutAmount, "
        u"2) as CostAmount, S.SaleAmount");
    CBoundSql rows(u" from Stocks S left join SaleBillItems I on I.BillCode=S.BillCode and "
                   u"I.SaleItemID=S.BillItemID left join SaleBills B on B.SaleID=I.SaleID");
    rows.Add(where);
    const char16_t* const order = iMode == 1
                                      ? u" order by CompanyName, BillDate, ProductName, StockID"
                                      : u" order by ProductName, BillDate, StockID";
    if (keyword) {
        // A keyword leaves few lines: they count themselves in the one scan of the ledger that
        // the keyword's LIKE needs, which a count first would make twice.
        sql.Add(CBoundSql::kRowTotal).Add(rows).Add(u" limit -1 offset 0)").Add(order);
        return sql.QueryCounted(db, lTotal);
    }
    // Every line of the period: counted first, as the window would hold them all back.
    // The bill line and its bill (each by its key) add no rows; only the type reads them.
    CBoundSql counted(u" from Stocks S left join SaleBillItems I on I.BillCode=S.BillCode and "
                      u"I.SaleItemID=S.BillItemID");
    if (filters.typeName.IsEmpty()) {
        counted = CBoundSql(u" from Stocks S");
    }
    counted.Add(where);
    sql.AddCountedRows(db, counted, rows, lTotal);
    sql.Add(u" limit -1 offset 0)").Add(order);
    return sql.Query(db);
}

CppSQLite3Query CStocksBLL::GetProfitSumByCust(CppSQLite3DB& db, CString strKeyword,
                                               CString strFrom, CString strTo, long& lTotal) {
    return ProfitSummary(db, kByCustomer, {strKeyword, u"", strFrom, strTo}, false, lTotal);
}

CppSQLite3Query CStocksBLL::GetProfitSumByProd(CppSQLite3DB& db, CString strKeyword,
                                               CString strTypeName, CString strFrom, CString strTo,
                                               long& lTotal) {
    return ProfitSummary(db, kByProduct, {strKeyword, strTypeName, strFrom, strTo}, false, lTotal);
}

CppSQLite3Query CStocksBLL::GetProfitSumByCustOrderByProfit(CppSQLite3DB& db, CString strKeyword,
                                                            CString strFrom, CString strTo,
                                                            long& lTotal) {
    return ProfitSummary(db, kByCustomer, {strKeyword, u"", strFrom, strTo}, true, lTotal);
}

CppSQLite3Query CStocksBLL::GetProfitSumByProdOrderByProfit(CppSQLite3DB& db, CString strKeyword,
                                                            CString strFrom, CString strTo,
                                                            long& lTotal) {
    return ProfitSummary(db, kByProduct, {strKeyword, u"", strFrom, strTo}, true, lTotal);
}

CppSQLite3Query CStocksBLL::GetProfitDetailByCustProd(CppSQLite3DB& db, int iMode,
                                                      CString strKeyword, CString strTypeName,
                                                      CString strFrom, CString strTo,
                                                      long& lTotal) {
    try {
        return ProfitDetailRows(db, iMode, strKeyword, strTypeName, strFrom, strTo, lTotal);
    } catch (const CppSQLite3Exception& e) {
        AfxMessageBox(e.errorMessage(), MB_OK);
    }
    lTotal = 0;
    return CppSQLite3Query();
}

int CStocksBLL::GetCustProfitChartData(CppSQLite3DB& db, int iTopCount, CString strFrom,
                                       CString strTo, CString strKeyword, CString (*const pairs)[2],
                                       CString& strError, CString /*strUnused*/) {
    return ProfitChart(db, kByCustomer, u"CompanyName", iTopCount,
                       {strKeyword, u"", strFrom, strTo}, pairs, strError);
}

int CStocksBLL::GetProdProfitChartData(CppSQLite3DB& db, int iTopCount, CString strFrom,
                                       CString strTo, CString strKeyword, CString (*const pairs)[2],
                                       CString& strError, CString strTypeName) {
    return ProfitChart(db, kByProduct, u"ProductName", iTopCount,
                       {strKeyword, strTypeName, strFrom, strTo}, pairs, strError);
}
