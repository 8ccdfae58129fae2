// CStocksBLL: one product's stock ledger, the rows before a date and the step between
// products.

#include "StocksBLL.h"

#include "MessageBox.h"
#include "StocksBLLStockSupport.h"

#include <utility>

using stock_reports::BoundQuery;

// Costs the product first, since the ledger read below depends on that result. The costing stands
// outside the try: its exceptions reach the caller, while those of the read are shown in a message
// box.
CppSQLite3Query CStocksBLL::GetStocksByProduct(CppSQLite3DB& db, int iProductID, CString strFrom,
                                               CString strTo, long& lCount) {
    stock_reports::CostProductIfNew(db, *this, iProductID);
    try {
        const BoundQuery ledger = stock_reports::ProductLedger(db, iProductID, strFrom, strTo);
        // Count and rows come from the same bound query, so they share one filter.
        lCount = stock_reports::ProductLedgerCount(db, ledger);
        return ledger.Query(db);
    } catch (const CppSQLite3Exception& e) {
        lCount = 0;
        AfxMessageBox(e.errorMessage());
        // The caller gets a default query without a result and lCount 0.
        return CppSQLite3Query();
    }
}

// Rows before strBeforeDate, the date itself excluded. An empty name, code or type adds no
// condition.
CppSQLite3Query CStocksBLL::GetStocksByProduct(CppSQLite3DB& db, CString strProductCode,
                                               CString strProductName, CString strTypeName,
                                               CString strBeforeDate, CString /*strExtra*/) {
    BoundQuery query;
    query.sql = u"select * from Stocks where BillDate<?";
    query.values.push_back(strBeforeDate);
    const std::pair<const char16_t*, CString> equal[] = {{u" and ProductName=?", strProductName},
                                                         {u" and ProductCode=?", strProductCode},
                                                         {u" and TypeName=?", strTypeName}};
    // Placeholders are filled by position, so each condition and its value are appended together.
    for (const auto& [sql, value] : equal) {
        if (!value.IsEmpty()) {
            query.sql += sql;
            query.values.push_back(value);
        }
    }
    query.sql += u" order by BillDate, BillType";
    return query.Query(db);
}

// Steps to the nearest higher or lower ID among local, enabled products: with 3, 7 and 9, next
// from 7 is 9 and previous is 3.
int CStocksBLL::GetPreNextProductID(CppSQLite3DB& db, int iProductID, CString strTypeName,
                                    CString strKey, bool bNext) {
    if (stock_reports::IsAllTypes(strTypeName)) {
        strTypeName.Empty();
    }
    BoundQuery query;
    query.sql = bNext ? u"select min(ProductID) from Products where ProductID>?"
                      : u"select max(ProductID) from Products where ProductID<?";
    query.sql += u" and IsLocal=1 and IsDisable=0";
    CString strID;
    strID.Format(u"%d", iProductID);
    query.values.push_back(strID);
    if (!strTypeName.IsEmpty()) {
        query.sql += u" and TypeName like ?";
        query.values.push_back(u"%" + strTypeName + u"%");
    }
    if (!strKey.IsEmpty()) {
        query.sql += u" and (ProductName like ? or ProductCode like ? or SearchCode like ?)";
        const CString pattern = u"%" + strKey + u"%";
        // The condition has three placeholders, so the pattern is bound three times.
        query.values.insert(query.values.end(), {pattern, pattern, pattern});
    }
    CppSQLite3Query result = query.Query(db);
    // An aggregate returns a row even without a match, holding NULL. The default then keeps the
    // current product, so stepping past either end stays put.
    return result.eof() ? iProductID : result.getIntField(0, iProductID);
}
