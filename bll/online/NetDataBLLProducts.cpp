// CNetDataBLL: the shop's items, their links to local products and the local products made
// for them.

#include "NetDataBLL.h"

#include "BaseBLL.h"
#include "ProductsBLL.h"
#include "SQLiteTransaction.h"
#include "ServiceSupport.h"
#include "StocksBLL.h"
#include "SysBLL.h"

namespace {

// Stores the shop's items and ties each item or SKU to a local product through net_tbprodqtv. Most
// lookups go through CompileForItem, which narrows a statement to one SKU when an id is given and
// otherwise covers the whole item. UpdateTBProdQTV and GetLocalProdID both get their product from
// AddNetProd, whose transaction nests in theirs, so a failed link also takes back a product made
// for it. Products are found by exact name there, which makes the name the key that prevents
// duplicates.
constexpr int kShopItemTexts = 19;
// Counted from 0: row[16] is the 17th text and feeds sku_id, the 17th column of the insert in
// UpdateTBProdData.
constexpr int kSkuPosition = 16;

// The statement sql (ending in "num_iid=?") narrowed to the SKU when one is given, with both
// bound; sql keeps the full text for the error line.
CppSQLite3Statement CompileForItem(CppSQLite3DB& db, CString& sql, const char16_t* skuColumn,
                                   const CString& numIid, const CString& skuID) {
    // For skuColumn sku_id, "... where num_iid=?" becomes "... where num_iid=? and sku_id=?" with
    // the SKU as parameter 2. Without a SKU, the rows of every SKU of the item match. The text is
    // extended in place, so sql must be set afresh before each call.
    if (!skuID.IsEmpty()) {
        sql += CString(u" and ") + skuColumn + u"=?";
    }
    CppSQLite3Statement statement = db.compileStatement(sql);
    statement.bind(1, numIid);
    if (!skuID.IsEmpty()) {
        statement.bind(2, skuID);
    }
    return statement;
}

} // namespace

int CNetDataBLL::UpdateTBProdData(CppSQLite3DB& db, CStringArray& row, CString /*strIgnored*/) {
    if (row.IsEmpty()) {
        return 0;
    }
    // Fewer than 19 texts would leave columns unfilled. Texts beyond the 19th are ignored.
    if (row.GetSize() < kShopItemTexts) {
        WriteLogFormat(u"Err: UpdateTBProdData()\r\n%d texts\r\n", row.GetSize());
        return -1;
    }
    // row[0] is num_iid, the key for the delete below.
    if (row[0].IsEmpty()) {
        return -1;
    }
    CString sql;
    try {
        CSQLiteTransaction transaction(db);
        // Delete and insert together replace the row. A row with a SKU replaces only that SKU's
        // row; a row without one removes all the item's rows first.
        sql = u"delete from net_tbprod where num_iid=?";
        CompileForItem(db, sql, u"sku_id", row[0], row[kSkuPosition]).execDML();
        sql = u"insert into net_tbprod (num_iid, title, [desc], price, cid, seller_cids, props, "
              u"outer_id, list_time, delist_time, approve_status, post_fee, express_fee, "
              u"ems_fee, has_invoice, has_warranty, sku_id, sku_outer_id, sku_val, last_update) "
              u"values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
        CppSQLite3Statement insert = db.compileStatement(sql);
        // Parameters count from 1, texts from 0: row[0] is bound to parameter 1 and row[18] to
        // parameter 19.
        for (int i = 0; i < kShopItemTexts; ++i) {
            insert.bind(i + 1, row[i]);
        }
        // The 20th column, last_update, is the local time of storing and does not come from the
        // shop.
        insert.bind(kShopItemTexts + 1, CSysBLL().GetTimeNowLong());
        insert.execDML();
        transaction.commit();
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"Err: UpdateTBProdData()\r\n%s\r\n%s", e.errorMessage(), sql);
        return -1;
    }
    return 1;
}

CppSQLite3Query CNetDataBLL::GetTPProdToQTV(CppSQLite3DB& db, CString strNumIid, CString strSkuID,
                                            CString strProdCode) {
    CSysBLL::GetSafeString(strNumIid);
    CSysBLL::GetSafeString(strProdCode);
    if (strNumIid.IsEmpty()) {
        return CppSQLite3Query();
    }
    CString sql;
    try {
        sql = u"select count(*) from net_tbprodqtv where num_iid=?";
        // The code is tried only when no link exists. With neither link nor code, the join below
        // runs and gives a query without rows, not a null one.
        if (CompileForItem(db, sql, u"sku_id", strNumIid, strSkuID).execScalar() < 1 &&
            !strProdCode.IsEmpty()) {
            sql = u"select ProductID, ProductName, ProductCode, SearchCode, '' as SkuID, 0 as "
                  u"Status from Products where ProductCode=?";
            return db.execQuery(sql, strProdCode);
        }
        // Status tells the two results apart: 1 for a linked product, 0 for one merely found by
        // its code. Without a SKU, an item with three linked SKUs gives three rows.
        sql = u"select p.ProductID, p.ProductName, p.ProductCode, p.SearchCode, q.sku_id as "
              u"SkuID, 1 as Status from Products p inner join net_tbprodqtv q on "
              u"p.ProductID=q.prodid where q.num_iid=?";
        return CompileForItem(db, sql, u"q.sku_id", strNumIid, strSkuID).execQuery();
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"%s,sql=%s", e.errorMessage(), sql);
        return CppSQLite3Query();
    }
}

int CNetDataBLL::UpdateTBProdQTV(CppSQLite3DB& db, CString strNumIid, CString strSkuID,
                                 CString strIgnored, CString strProdCode, CString strProdName,
                                 CString& strError) {
    // Pointers to the parameters, so that the loop cleans the method's own copies in place.
    CString* texts[] = {&strNumIid, &strSkuID, &strIgnored, &strProdCode, &strProdName};
    for (CString* text : texts) {
        CSysBLL::GetSafeString(*text);
    }
    if (strNumIid.IsEmpty()) {
        return -1;
    }
    CString sql;
    try {
        CSQLiteTransaction transaction(db);
        CString strProdID;
        {
            // AddNetProd commits only its inner savepoint. Should the link fail afterwards, the
            // product it made is undone with this transaction. The block closes the query before
            // the link is written.
            CppSQLite3Query product = AddNetProd(db, strProdCode, strProdName);
            if (product.isNull()) {
                return -1; // AddNetProd has logged; the guard rolls back.
            }
            if (!product.eof()) {
                strProdID = product.getStringField(u"ProductID");
            }
        }
        // A link without a product would tie the item to nothing.
        if (strProdID.IsEmpty()) {
            strError = u"商品ID为空！";
            WriteLogFormat(u"UpdateTBProdQTV() ERR:\r\n sql=%s\r\n%s", sql, strError);
            return -1;
        }
        // The old link goes first, so the item or SKU ends with exactly one. Without a SKU, the
        // links of all the item's SKUs are replaced by this single one.
        sql = u"delete from net_tbprodqtv where num_iid=?";
        CompileForItem(db, sql, u"sku_id", strNumIid, strSkuID).execDML();
        sql = u"insert into net_tbprodqtv (num_iid, prodid, sku_id) values (?, ?, ?)";
        db.execDML(sql, strNumIid, strProdID, strSkuID);
        transaction.commit();
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"UpdateTBProdQTV() ERR:\r\n sql=%s\r\n%s", sql, e.errorMessage());
        strError = e.errorMessage();
        return -1;
    }
    return 0;
}

CppSQLite3Query CNetDataBLL::AddNetProd(CppSQLite3DB& db, CString strProdCode,
                                        CString strProdName) {
    CString sql;
    try {
        // The product and its opening stock row come together or not at all.
        CSQLiteTransaction transaction(db);
        sql = u"select count(*) from Products where ProductName=?";
        // An exact name match decides between making a product and reusing one. For an existing
        // product, strProdCode is not used and its stored code stays.
        if (db.execScalar(sql, strProdName) < 1) {
            CSysBLL sysBLL;
            const CString strTypeName = CBaseBLL().GetDefaultTypeName(db);
            CString strSearchCode;
            sysBLL.GetFirstPY(strProdName, strSearchCode);
            sql = u"insert into Products (ProductName, ProductCode, SearchCode, TypeID, TypeName) "
                  u"values (?, ?, ?, 2, ?)";
            db.execDML(sql, strProdName, strProdCode, strSearchCode, strTypeName);
            // No product had this name at the count above, so the row found here is the one just
            // inserted.
            sql = u"select ProductID from Products where ProductName=? order by ProductID desc "
                  u"limit 1";
            const int iProductID = db.execScalar(sql, strProdName);
            CString strProductID;
            strProductID.Format(u"%d", iProductID);
            // A product without its opening stock row would break the stock ledger.
            if (CStocksBLL().AddStockVirtual(db, sysBLL.GetTimeNowShort(), iProductID, strProdName,
                                             strProdCode, strTypeName, u"", u"0", u"0") < 0) {
                return CppSQLite3Query(); // logged there; the guard rolls back
            }
            sql = u"select * from Products where ProductID=?";
            // Run before the commit, so that an error in this query also takes back the product
            // and its stock row.
            CppSQLite3Query product = db.execQuery(sql, strProductID);
            transaction.commit();
            return product;
        }
        // When several products share the name, the one with the lowest id is examined.
        sql = u"select ProductID, IsDisable from Products where ProductName=? order by "
              u"ProductID limit 1";
        int iProductID = 0;
        int iDisable = 0;
        {
            CppSQLite3Query first = db.execQuery(sql, strProdName);
            // The second argument is the value for a NULL field, so a product with IsDisable NULL
            // counts as enabled.
            iProductID = first.getIntField(0, 0);
            iDisable = first.getIntField(1, 0);
        }
        if (iDisable == 1) {
            sql = u"update Products set IsDisable=0 where ProductID=?";
            db.execDML(sql, iProductID);
        }
        // Returns every product of the name. Callers in this class take the ProductID of the first
        // row.
        sql = u"select * from Products where ProductName=?";
        CppSQLite3Query products = db.execQuery(sql, strProdName);
        transaction.commit();
        return products;
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"err:%s;%s", e.errorMessage(), sql);
        return CppSQLite3Query();
    }
}

CString CNetDataBLL::GetLocalProdID(CppSQLite3DB& db, CString strNumIid, CString strProdCode,
                                    CString strSkuID, CString strTitle, CString strSkuProperties) {
    CString* cleaned[] = {&strNumIid, &strProdCode, &strSkuID, &strTitle};
    for (CString* text : cleaned) {
        CSysBLL::GetSafeString(*text);
    }
    CString sql = u"select prodid from net_tbprodqtv where num_iid=?";
    {
        // An existing link wins over the code and the name. With a SKU given, only a link for that
        // very SKU counts.
        CppSQLite3Query link = CompileForItem(db, sql, u"sku_id", strNumIid, strSkuID).execQuery();
        if (!link.eof()) {
            return link.getStringField(0);
        }
    }
    if (!strProdCode.IsEmpty()) {
        CppSQLite3Query byCode =
            db.execQuery(u"select ProductID from Products where ProductCode=?", strProdCode);
        // A match by code returns without writing a link, so the next line of the same item is
        // looked up by code again.
        if (!byCode.eof()) {
            return byCode.getStringField(0);
        }
    }
    CString strName;
    // For example, title "Cup", properties "Red" and item 1001 give "Cup Red 1001". The item
    // number keeps items with equal titles apart.
    strName.Format(u"%s %s %s", strTitle, strSkuProperties, strNumIid);
    // The product and its link come together: a product without the link would be made
    // again under the same name by the next line.
    CSQLiteTransaction transaction(db);
    CString strProdID;
    {
        CppSQLite3Query product = AddNetProd(db, strProdCode, strName);
        // A null query means that AddNetProd failed and logged it. Returning before commit()
        // leaves neither product nor link.
        if (product.isNull() || product.eof()) {
            return u"0";
        }
        strProdID = product.getStringField(u"ProductID");
    }
    // No delete is needed before this insert: the lookup at the top found no link for the item or
    // SKU.
    db.execDML(u"insert into net_tbprodqtv (num_iid, prodid, sku_id) values (?, ?, ?)", strNumIid,
               strProdID, strSkuID);
    transaction.commit();
    return strProdID;
}

bool CNetDataBLL::GetLocalProdBySkuID(CppSQLite3DB& db, CString strNumIid, CString strSkuID,
                                      CString& strProdID, CString& strProdCode,
                                      CString& strProdName) {
    // Emptied at once, so a false result never leaves an id from an earlier call. The code and
    // name are written only on success.
    strProdID.Empty();
    CString sql = u"select prodid from net_tbprodqtv where num_iid=?";
    try {
        {
            CppSQLite3Query link =
                CompileForItem(db, sql, u"sku_id", strNumIid, strSkuID).execQuery();
            if (link.eof()) {
                return false;
            }
            strProdID = link.getStringField(0);
        }
        // A link with an empty prodid counts as no link.
        if (strProdID.IsEmpty()) {
            return false;
        }
        // Only the text for the log line; the query itself is made by GetProductsByID.
        sql = u"select * from Products where ProductID=?";
        CppSQLite3Query product = CProductsBLL().GetProductsByID(db, _ttoi(strProdID));
        // The link points to a product that is gone. strProdID keeps its id, which lets the caller
        // tell this from a missing link.
        if (product.isNull() || product.eof()) {
            return false;
        }
        strProdCode = product.getStringField(u"ProductCode");
        strProdName = product.getStringField(u"ProductName");
        return true;
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"err:%s,sql:%s", e.errorMessage(), sql);
        return false;
    }
}

bool CNetDataBLL::IsCanDeliver(CppSQLite3DB& db, CString strTid) {
    // Compiled once and bound again for each line of the order.
    CppSQLite3Statement links =
        db.compileStatement(u"select count(*) from net_tbprodqtv where num_iid=?");
    for (CppSQLite3Query line =
             db.execQuery(u"select num_iid from net_tbbillitem where tid=?", strTid);
         !line.eof(); line.nextRow()) {
        // SQLite accepts new bindings only on a statement that has been reset after its last run.
        links.reset();
        links.bindAll(CString(line.getStringField(0)));
        // Only num_iid is compared, so a link for one SKU of the item is enough. The first line
        // without a link settles the answer.
        if (links.execScalar() < 1) {
            return false;
        }
    }
    return true;
}
