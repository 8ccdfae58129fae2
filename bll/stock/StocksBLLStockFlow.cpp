// CStocksBLL: the list of sales and purchase bill lines of a period.

#include "StocksBLL.h"

#include "StocksBLLStockSupport.h"
#include "SysBLL.h"

namespace {

// The lines of one bill kind, from and where: ?1 and ?2 the period, ?3 the partner pattern,
// ?4 the product pattern. The partner's row (by its key) adds no line: a count leaves it out.
CString LineRows(const char16_t* header, const char16_t* lines, bool partner = true) {
    return CString(u" from ") + header + u" B inner join " + lines +
           u" A on A.BillCode=B.BillCode" +
           (partner ? u" left join Companies C on C.CompanyID=B.CompanyID" : u"") +
           u" where B.BillDate>=?1 and B.BillDate<=?2 and (ifnull(B.CompanyName, '') like ?3 or "
           u"ifnull(B.CompanyCode, '') like ?3) and (ifnull(A.ProductName, '') like ?4 or "
           u"ifnull(A.ProductCode, '') like ?4 or ifnull(A.SearchCode, '') like ?4)";
}

CString BillLines(const char16_t* kindText, const char16_t* header, const char16_t* lines,
                  const char16_t* key, const char16_t* itemKey) {
    return CString(u"select '") + kindText + u"' as BillType, B.BillCode, B." + key +
           u" as BillID, A." + itemKey +
           u" as ItemID, B.BillDate, A.ProductCode, A.ProductID, A.ProductName, A.UnitName, "
           u"A.ItemCount, A.Amount as ItemAmount, A.Price, B.BillAmount, B.CompanyName, "
           u"B.CompanyID, C.CurAmount, B.CreateDate" +
           LineRows(header, lines);
}

CString LineCount(const char16_t* header, const char16_t* lines) {
    return u"(select count(*)" + LineRows(header, lines, false) + u")";
}

} // namespace

CppSQLite3Query CStocksBLL::GetStockList(CppSQLite3DB& db, int iKind, CString strPartnerKey,
                                         CString strProductKey, CString strFrom, CString strTo,
                                         long& lCount) {
    if (strFrom.IsEmpty()) {
        strFrom = u"2010-01-01";
    }
    if (strTo.IsEmpty()) {
        strTo = u"2099-12-30";
    }
    for (CString* text : {&strPartnerKey, &strProductKey, &strFrom, &strTo}) {
        CSysBLL::GetSafeString(*text);
    }
    const CString sales =
        BillLines(u"销售", u"SaleBills", u"SaleBillItems", u"SaleID", u"SaleItemID");
    const CString purchases =
        BillLines(u"进货", u"PurBills", u"PurBillItems", u"PurID", u"PurItemID");
    stock_reports::BoundQuery query;
    query.values = {strFrom, strTo, u"%" + strPartnerKey + u"%", u"%" + strProductKey + u"%"};
    query.sql = iKind == 1 ? sales : iKind == 2 ? purchases : sales + u" union all " + purchases;
    // The line order keeps the lines of one bill together and in their order.
    query.sql += u" order by BillDate desc, BillID, ItemID";
    // Counted over the lines' rows alone: no column read, nothing sorted.
    const CString saleCount = LineCount(u"SaleBills", u"SaleBillItems");
    const CString purchaseCount = LineCount(u"PurBills", u"PurBillItems");
    CppSQLite3Statement count =
        query.Compile(db, u"select " + (iKind == 1   ? saleCount
                                        : iKind == 2 ? purchaseCount
                                                     : saleCount + u" + " + purchaseCount));
    lCount = ScalarInt(count);
    return query.Query(db);
}
