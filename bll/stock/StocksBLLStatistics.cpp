// CStocksBLL: the sales and purchase statistics, read from the bills themselves.

#include "StocksBLL.h"

#include "ReportSupport.h"
#include "SysBLL.h"

namespace {

struct BillTables {
    const char16_t* bills;
    const char16_t* lines;
};

BillTables Tables(int iKind) {
    return iKind == 1 ? BillTables{u"SaleBills", u"SaleBillItems"}
                      : BillTables{u"PurBills", u"PurBillItems"};
}

void CleanText(CString& text) {
    CSysBLL::GetSafeString(text);
}

// Cleaned, with the open ends of the period closed.
void CleanPeriod(CString& from, CString& to) {
    CleanText(from);
    CleanText(to);
    if (from.IsEmpty()) {
        from = u"2000-01-01";
    }
    if (to.IsEmpty()) {
        to = u"2100-12-31";
    }
}

} // namespace

CppSQLite3Query CStocksBLL::QueryBillRptTotal(CppSQLite3DB& db, int iKind, CString strPartner,
                                              CString strFrom, CString strTo, long& lTotal) {
    CleanText(strPartner);
    CleanPeriod(strFrom, strTo);
    const BillTables tables = Tables(iKind);
    const auto selectBills = [&](CBoundSql& sql, const char16_t* alias) {
        sql.Add(u" where ").Add(alias).Add(u"BillDate>=? and ", strFrom);
        sql.Add(alias).Add(u"BillDate<=?", strTo);
        if (!strPartner.IsEmpty()) {
            sql.Add(u" and ").Add(alias).Add(u"CompanyName like ?", LikeContains(strPartner));
        }
    };

    CBoundSql periodSql(u"select total(DiscountAmount), total(BillAmount)-total(DiscountAmount) "
                        u"from ");
    periodSql.Add(tables.bills);
    selectBills(periodSql, u"");
    if (iKind == 1) {
        WriteLogLine(periodSql.Sql());
    }
    double charged = 0;
    double discount = 0;
    {
        CppSQLite3Query period = periodSql.Query(db);
        if (!period.eof()) {
            charged = period.getFloatField(0, 0.0);
            discount = period.getFloatField(1, 0.0);
        }
    }

    // The period totals are the same on every row, as values of their own.
    CBoundSql sql(u"select I.ProductCode, I.ProductName, I.UnitName, total(I.ItemCount) as "
                  u"ItemCount, total(I.Amount) as ItemAmount, ");
    sql.Add(u"? as BillAmount, ? as DiscountAmount, ", charged, discount);
    sql.Add(u"I.ShowPrice as Price, B.BillCode, B.BillDate, B.CompanyName, B.DiscountRate");
    sql.Add(CBoundSql::kRowTotal).Add(u" from ");
    sql.Add(tables.lines).Add(u" I join ").Add(tables.bills);
    sql.Add(u" B on B.BillCode=I.BillCode");
    selectBills(sql, u"B.");
    sql.Add(u" group by I.ProductName order by I.ProductName");
    return sql.QueryCounted(db, lTotal);
}

CppSQLite3Query CStocksBLL::QueryBillRptDetail(CppSQLite3DB& db, int iKind, CString strPartner,
                                               CString strProductName, CString strUnitName,
                                               CString strFrom, CString strTo, long& lTotal) {
    CleanText(strPartner);
    CleanText(strProductName);
    CleanText(strUnitName);
    CleanPeriod(strFrom, strTo);
    const BillTables tables = Tables(iKind);
    CBoundSql lines(u" from ");
    lines.Add(tables.lines).Add(u" I join ").Add(tables.bills);
    lines.Add(u" B on B.BillCode=I.BillCode where B.BillDate>=? and B.BillDate<=?", strFrom, strTo);
    // The partner as the summary selects it, so that a summary row and its detail hold the
    // same lines.
    if (!strPartner.IsEmpty()) {
        lines.Add(u" and B.CompanyName like ?", LikeContains(strPartner));
    }
    if (!strProductName.IsEmpty()) {
        lines.Add(u" and I.ProductName=?", strProductName);
    }
    CBoundSql sql(u"select B.BillCode, B.BillDate, B.CompanyName, I.ProductCode, I.ProductName, "
                  u"I.ShowUnitName as UnitName, I.ShowItemCount as ItemCount, I.ShowPrice as "
                  u"Price, I.Amount as ItemAmount, B.DiscountRate, "
                  u"I.ShowItemCount*I.ShowPrice*(1.0-B.DiscountRate) as DiscountAmount, "
                  u"I.ShowItemCount*I.ShowPrice*B.DiscountRate as RealAmount");
    const char16_t* const order =
        u" order by I.ProductName, B.BillDate, B.BillCode, B.CompanyName, I.rowid";
    // The lines of one product are few: the window counts them as they are sorted, where a
    // count first would read the bills and lines twice. The lines of all products are many,
    // and the window would hold each of them once more: they are counted first.
    if (!strProductName.IsEmpty()) {
        sql.Add(CBoundSql::kRowTotal).Add(lines).Add(order);
        return sql.QueryCounted(db, lTotal);
    }
    sql.AddCountedRows(db, lines, lTotal);
    sql.Add(order);
    return sql.Query(db);
}
