// CProductsBLL: stock figures, price memory and the product-list change log.

#include "ProductsBLL.h"
#include "ServiceSupport.h"

#include "BaseBLL.h"
#include "FailWith.h"
#include "NumberInput.h"
#include "SuperLog.h"
#include "SysBLL.h"

#include <initializer_list>

namespace {

constexpr int kUnitBaseType = 2;
constexpr int kDefaultWarehouseType = 1;

// A quantity text as stored: "%.08lf" of its value.
CString StoredAmountText(const CString& value) {
    // Text that does not start with a number counts as 0 here, because _tstof reports no error.
    // WriteStockRow therefore checks its figures with ReadNumberInput before they reach this
    // point. A stored "7.5" comes out as "7.50000000", so the columns written through it share one
    // format.
    return AmountText(_tstof(value));
}

// The two Warehouse columns that a ProductStock row repeats. An id of 0 with an empty code means
// that no default warehouse was found.
struct Warehouse {
    int id = 0;
    CString code;
};

// The default warehouse (the first of WarehouseType 1): the postings keep its stock rows.
Warehouse DefaultWarehouse(CppSQLite3DB& db) {
    // The ordering makes the choice stable: with two warehouses of this type, the lower
    // WarehouseID wins on each call. Add and Dec both rely on that to reach the same stock row.
    CppSQLite3Query query =
        db.execQuery(u"select WarehouseID, WarehouseCode from Warehouse where WarehouseType=? "
                     u"order by WarehouseID limit 1",
                     kDefaultWarehouseType);
    Warehouse warehouse;
    if (!query.eof()) {
        warehouse.id = query.getIntField(0, 0);
        warehouse.code = query.getStringField(1);
    }
    return warehouse;
}

// The default warehouse, read once for the cache's bill.
Warehouse CachedWarehouse(CppSQLite3DB& db, CBillStockCache& cache) {
    // A separate flag marks the warehouse as read, since an ID of 0 is also a valid outcome when
    // no warehouse exists. Testing the ID instead would repeat the query for each line of the
    // bill. A cache must not outlive its bill, because a later change to the warehouse would go
    // unseen.
    if (!cache.warehouseRead) {
        const Warehouse warehouse = DefaultWarehouse(db);
        cache.warehouseID = warehouse.id;
        cache.warehouseCode = warehouse.code;
        cache.warehouseRead = true;
    }
    Warehouse warehouse;
    warehouse.id = cache.warehouseID;
    warehouse.code = cache.warehouseCode;
    return warehouse;
}

// The unit of exactly that name (a partial match could pick another unit); 0 when there is
// none, which is asked again next time.
int CachedUnitID(CppSQLite3DB& db, CBillStockCache& cache, const CString& strUnitName) {
    // A linear search is enough, as the list holds only the distinct unit names that one cache has
    // met so far.
    for (const auto& unit : cache.units) {
        if (unit.first == strUnitName) {
            return unit.second;
        }
    }
    const int iUnitID = CBaseBLL().GetBaseDataID(db, strUnitName, kUnitBaseType);
    if (iUnitID != 0) {
        cache.units.emplace_back(strUnitName, iUnitID);
    }
    return iUnitID;
}

// A missing product and a null CurStock both read as 0, so a caller cannot tell them from a
// product that is out of stock.
double ReadCurStock(CppSQLite3DB& db, int iProductID) {
    CppSQLite3Query query =
        db.execQuery(u"select CurStock from Products where ProductID=?", iProductID);
    return query.eof() ? 0.0 : query.getFloatField(0, 0.0);
}

// Stores an absolute figure, not a difference: the caller has to read the old stock first and do
// the sum itself. An unknown product ID matches no row and passes without an error.
void WriteCurStock(CppSQLite3DB& db, int iProductID, double value) {
    CppSQLite3Statement statement =
        db.compileStatement(u"update Products set CurStock=? where ProductID=?");
    statement.bind(1, AmountText(value));
    statement.bind(2, iProductID);
    statement.execDML();
}

// The statement must take the price as its first placeholder and the product ID as its second.
// UpdateProductPrice passes in one of three such updates, which differ only in the column they
// set.
void WritePrice(CppSQLite3DB& db, const char16_t* sql, int iProductID, double price) {
    CppSQLite3Statement statement = db.compileStatement(sql);
    statement.bind(1, AmountText(price));
    statement.bind(2, iProductID);
    statement.execDML();
}

} // namespace

// Adds the count to the stored stock, then may price the opening stock row. With a stock of 10 and
// a count of "3" it writes 13. It returns 1, or -1 after logging a database error. It opens no
// transaction itself, so the stock and the opening price stand or fall together only if the caller
// holds one.
int CProductsBLL::AddProductsStock(CppSQLite3DB& db, int iProductID, CString strCount,
                                   CString strPrice) {
    // Holds the text of the statement about to run, so that the handler below can log the one that
    // failed. The first two texts repeat what ReadCurStock and WriteCurStock execute and have to
    // be changed along with them.
    CString sql = u"select CurStock from Products where ProductID=?";
    try {
        const double stock = ReadCurStock(db, iProductID);
        sql = u"update Products set CurStock=? where ProductID=?";
        WriteCurStock(db, iProductID, stock + _tstof(strCount));

        // The first purchase price prices an opening stock that had none.
        const double price = _tstof(strPrice);
        // A zero, negative or unreadable price leaves the opening row alone; the stock has already
        // been changed by then.
        if (price > 0) {
            sql = u"select StockID, LastCount, LastPrice from Stocks where ProductID=? and "
                  u"IsSystem=1 order by StockID limit 1";
            CppSQLite3Query query = db.execQuery(sql, iProductID);
            // A null LastPrice counts as zero too, so an opening row that was never priced
            // qualifies. Once a price is stored this test fails, and later purchases leave the row
            // as it is.
            if (!query.eof() && query.getFloatField(2, 0.0) == 0.0) {
                const int iStockID = query.getIntField(0, 0);
                const double count = query.getFloatField(1, 0.0);
                // The values needed are already copied out, so the read on Stocks is closed before
                // the same table is updated.
                query.finalize();
                sql = u"update Stocks set LastPrice=?, LastAmount=?, IsCale=0, IsCale2=0 "
                      u"where StockID=?";
                CppSQLite3Statement update = db.compileStatement(sql);
                update.bind(1, AmountText(price));
                // The amount follows from the opening count: 5 pieces at a first price of 2.5
                // store 12.5.
                update.bind(2, AmountText(count * price));
                update.bind(3, iStockID);
                update.execDML();
            }
        }
        return 1;
    } catch (const CppSQLite3Exception& e) {
        CString strLog;
        strLog.Format(u"err:%s;sql=%s", e.errorMessage(), sql);
        WriteLogLine(strLog);
        return -1;
    }
}

// Takes the count off Products.CurStock and nothing else: an opening price set by AddProductsStock
// stays. Unlike that method it catches nothing, so a database error reaches the caller as an
// exception rather than as -1. The stock may go below zero.
int CProductsBLL::DecProductsStock(CppSQLite3DB& db, int iProductID, CString strCount,
                                   CString /*strPrice*/) {
    WriteCurStock(db, iProductID, ReadCurStock(db, iProductID) - _tstof(strCount));
    return 1;
}

// The counterpart for ProductStock, where DecProductsStock works on Products. It returns 1 even if
// there is no row to change, and database errors pass through to the caller.
int CProductsBLL::DecStockProductsFromBill(CppSQLite3DB& db, int iProductID, CString strCount) {
    // Only the row that AddStockProductsFromBill moved: the other warehouses never saw the
    // bill.
    const Warehouse warehouse = DefaultWarehouse(db);
    CppSQLite3Query query =
        db.execQuery(u"select CurStock from ProductStock where ProductID=? and WarehouseID=? "
                     u"order by rowid limit 1",
                     iProductID, warehouse.id);
    // Without a stock row there is nothing to take back, and no row is created with a negative
    // figure.
    if (query.eof()) {
        return 1;
    }
    const double stock = query.getFloatField(0, 0.0);
    query.finalize();
    db.execDML(u"update ProductStock set CurStock=? where ProductID=? and WarehouseID=?",
               AmountText(stock - _tstof(strCount)), iProductID, warehouse.id);
    return 1;
}

namespace {

// AddStockProducts with the default warehouse and the units taken from the cache.
bool WriteStockRow(CppSQLite3DB& db, CString strProductName, CString strWarehouseName,
                   CString strUnitName, CString strInitStock, CString strCurStock,
                   CString strHighLimit, CString strLowLimit, CBillStockCache& cache) {
    // Pairs each figure with its label for the error message. The members are references to the
    // parameters, so the texts are checked as they were passed in, before the clean-up further
    // down.
    const struct {
        const CString& text;
        const char16_t* what;
    } figures[] = {{strInitStock, u"期初库存"},
                   {strCurStock, u"当前库存"},
                   {strHighLimit, u"库存上限"},
                   {strLowLimit, u"库存下限"}};
    // Only the verdict matters here; the parsed value is dropped. An empty text passes as zero.
    // The first bad figure ends the call before any database access, with a message naming the
    // product and the figure.
    for (const auto& figure : figures) {
        double value = 0;
        CString strReason;
        if (!ReadNumberInput(figure.text, figure.what, value, strReason, EmptyNumber::Zero)) {
            FailWith(u"货品[" + strProductName + u"]的" + strReason);
            return false;
        }
    }
    CString* texts[] = {&strProductName, &strWarehouseName, &strUnitName, &strInitStock,
                        &strCurStock,    &strHighLimit,     &strLowLimit};
    for (CString* text : texts) {
        CSysBLL::GetSafeString(*text);
    }
    for (CString* quantity : {&strInitStock, &strCurStock, &strHighLimit, &strLowLimit}) {
        if (quantity->IsEmpty()) {
            *quantity = u"0.00";
        }
    }
    try {
        // An empty unit name is stored with unit ID 0 and is never looked up.
        const int iUnitID = strUnitName.IsEmpty() ? 0 : CachedUnitID(db, cache, strUnitName);
        const Warehouse warehouse = CachedWarehouse(db, cache);

        // The last product of that name.
        int iProductID = 0;
        CString strSearchCode;
        CString strProductCode;
        {
            CppSQLite3Query query =
                db.execQuery(u"select ProductID, SearchCode, ProductCode, InitStock from Products "
                             u"where ProductName=? order by ProductID desc limit 1",
                             strProductName);
            if (!query.eof()) {
                iProductID = query.getIntField(0, 0);
                strSearchCode = query.getStringField(1);
                strProductCode = query.getStringField(2);
                strInitStock = query.getStringField(3);
            }
        }

        // Decides between update and insert: the product and warehouse IDs identify a stock row,
        // not the names, which are rewritten on each update.
        CppSQLite3Query row =
            db.execQuery(u"select CurStock from ProductStock where ProductID=? and WarehouseID=? "
                         u"order by rowid limit 1",
                         iProductID, warehouse.id);
        if (!row.eof()) {
            strInitStock = row.getStringField(0);
            // Closes the read before the same table is written.
            row.finalize();
            // An opening figure of zero drops the InitStock clause from the update, so the value
            // already stored in that column survives.
            const bool setInitStock = _tstof(strInitStock) != 0.0;
            CString sql = u"update ProductStock set ProductName=?, ProductCode=?, SearchCode=?, "
                          u"WarehouseName=?, WarehouseCode=?, UnitID=?, UnitName=?, ";
            if (setInitStock) {
                sql += u"InitStock=?, ";
            }
            sql += u"CurStock=?, HighLimit=?, LowLimit=? where ProductID=? and WarehouseID=?";
            CppSQLite3Statement update = db.compileStatement(sql);
            // A running index keeps the values in step with the optional clause: CurStock is
            // parameter 9 when InitStock is set and 8 when it is not. New columns must be bound in
            // the order in which they stand in the text.
            int param = 1;
            update.bind(param++, strProductName);
            update.bind(param++, strProductCode);
            update.bind(param++, strSearchCode);
            update.bind(param++, strWarehouseName);
            update.bind(param++, warehouse.code);
            update.bind(param++, iUnitID);
            update.bind(param++, strUnitName);
            if (setInitStock) {
                update.bind(param++, StoredAmountText(strInitStock));
            }
            update.bind(param++, StoredAmountText(strCurStock));
            update.bind(param++, StoredAmountText(strHighLimit));
            update.bind(param++, StoredAmountText(strLowLimit));
            update.bind(param++, iProductID);
            update.bind(param++, warehouse.id);
            update.execDML();
        } else {
            row.finalize();
            db.execDML(
                u"insert into ProductStock (ProductID, ProductName, ProductCode, SearchCode, "
                u"WarehouseID, WarehouseName, WarehouseCode, UnitID, UnitName, InitStock, "
                u"CurStock, HighLimit, LowLimit) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                iProductID, strProductName, strProductCode, strSearchCode, warehouse.id,
                strWarehouseName, warehouse.code, iUnitID, strUnitName,
                StoredAmountText(strInitStock), StoredAmountText(strCurStock),
                StoredAmountText(strHighLimit), StoredAmountText(strLowLimit));
        }
        return true;
    } catch (const CppSQLite3Exception&) {
        // The posting that called it sees false and rolls back.
        return false;
    }
}

} // namespace

// Works with a cache of its own that ends with the call, so the warehouse and the unit are looked
// up afresh. For a bill with many lines, the overload that takes a cache saves those lookups.
bool CProductsBLL::AddStockProducts(CppSQLite3DB& db, CString strProductName,
                                    CString strWarehouseName, CString strUnitName,
                                    CString strInitStock, CString strCurStock, CString strHighLimit,
                                    CString strLowLimit) {
    CBillStockCache cache;
    return WriteStockRow(db, strProductName, strWarehouseName, strUnitName, strInitStock,
                         strCurStock, strHighLimit, strLowLimit, cache);
}

// The caller passes the same cache for each line of one bill; the first line fills it and the
// later ones reuse the warehouse and the units already found.
bool CProductsBLL::AddStockProducts(CppSQLite3DB& db, CString strProductName,
                                    CString strWarehouseName, CString strUnitName,
                                    CString strInitStock, CString strCurStock, CString strHighLimit,
                                    CString strLowLimit, CBillStockCache& cache) {
    return WriteStockRow(db, strProductName, strWarehouseName, strUnitName, strInitStock,
                         strCurStock, strHighLimit, strLowLimit, cache);
}

// For a single posting outside a bill loop; the temporary cache is dropped afterwards.
bool CProductsBLL::AddStockProductsFromBill(CppSQLite3DB& db, CString strProductName,
                                            CString strWarehouseName, CString strUnitName,
                                            CString strInitStock, CString strOutCount) {
    CBillStockCache cache;
    return AddStockProductsFromBill(db, strProductName, strWarehouseName, strUnitName, strInitStock,
                                    strOutCount, cache);
}

// Turns an outgoing count into a new absolute stock and hands it to WriteStockRow. A stock of 20
// and a count of "3" store 17; a negative count adds. The first SELECT is outside any handler, so
// its error is thrown, while an error during the write comes back as false.
bool CProductsBLL::AddStockProductsFromBill(CppSQLite3DB& db, CString strProductName,
                                            CString strWarehouseName, CString strUnitName,
                                            CString strInitStock, CString strOutCount,
                                            CBillStockCache& cache) {
    for (CString* text :
         {&strProductName, &strWarehouseName, &strUnitName, &strInitStock, &strOutCount}) {
        CSysBLL::GetSafeString(*text);
    }
    // Limits for a product that has no stock row yet. Both being zero, and so equal, they switch
    // the limit warnings off.
    CString strHighLimit = u"0";
    CString strLowLimit = u"0";
    double stock = 0.0;
    CppSQLite3Query query = db.execQuery(
        u"select HighLimit, LowLimit, CurStock from ProductStock where ProductName=? and "
        u"WarehouseName=? order by rowid limit 1",
        strProductName, strWarehouseName);
    // WriteStockRow rewrites both limits each time, so the stored ones are read here and passed
    // back; otherwise a posting would reset them to 0. With no row found, the stock starts from 0
    // and a count of "3" gives -3.
    if (!query.eof()) {
        strInitStock = u"0";
        strHighLimit = query.getStringField(0);
        strLowLimit = query.getStringField(1);
        stock = query.getFloatField(2, 0.0);
    }
    // The read has to end before WriteStockRow writes to the same table.
    query.finalize();
    return WriteStockRow(db, strProductName, strWarehouseName, strUnitName, strInitStock,
                         AmountText(stock - _tstof(strOutCount)), strHighLimit, strLowLimit, cache);
}

// Remembers a bill's price on the product. Bill kind 1 fills the sale or wholesale price, kind 2
// replaces the purchase price, and another kind writes nothing. It returns 0 when the price is
// empty or too small to use, otherwise 1, even if no column was changed.
int CProductsBLL::UpdateProductPrice(CppSQLite3DB& db, int iProductID, int iPriceKind,
                                     int iBillKind, CString strPrice) {
    if (strPrice.IsEmpty()) {
        return 0;
    }
    const double price = _tstof(strPrice);
    // Stored prices have eight decimals, so 1e-8 is the smallest step they can show. Zero and
    // negative prices stop here as well and can never overwrite a remembered one.
    if (price < 1e-8) {
        return 0;
    }
    double salePrice = 0.0;
    double wholesalePrice = 0.0;
    CppSQLite3Query query = db.execQuery(
        u"select Price, InPrice, WholesalePrice from Products where ProductID=?", iProductID);
    if (!query.eof()) {
        salePrice = query.getFloatField(0, 0.0);
        wholesalePrice = query.getFloatField(2, 0.0);
    }
    query.finalize();

    // Within a sale, price kinds up to 2 belong to Price and the higher ones to WholesalePrice. If
    // Price is 0, a sale at 12 stores 12, and a later sale at 15 leaves it at 12.
    if (iBillKind == 1) {
        // A sale only fills a price that is still zero.
        if (iPriceKind <= 2) {
            // Compares with a tiny bound instead of exact zero, because the stored figure is read
            // back as a floating-point number.
            if (salePrice < 1e-10 && price > 1e-10) {
                WritePrice(db, u"update Products set Price=? where ProductID=?", iProductID, price);
            }
        } else if (wholesalePrice < 1e-10 && price > 1e-10) {
            WritePrice(db, u"update Products set WholesalePrice=? where ProductID=?", iProductID,
                       price);
        }
    } else if (iBillKind == 2 && price > 1e-10) {
        // The last purchase price wins.
        WritePrice(db, u"update Products set InPrice=? where ProductID=?", iProductID, price);
    }
    return 1;
}

// May yield several rows, one for each warehouse that keeps the product. The query is handed over
// open and the caller steps through it.
CppSQLite3Query CProductsBLL::GetStockProducts(CppSQLite3DB& db, int iProductID) {
    return db.execQuery(u"select * from ProductStock where ProductID=?", iProductID);
}

// Comes without an ordering, so the first row need not be the one DefaultWarehouse picks.
CppSQLite3Query CProductsBLL::GetWarehouseInfo(CppSQLite3DB& db, int iWarehouseType) {
    return db.execQuery(u"select * from Warehouse where WarehouseType=?", iWarehouseType);
}

// Gives the stock as text with eight decimals, so 7.5 becomes "7.50000000". An unknown product
// reads as zero in the same format, while an empty stored text gives "0.00"; compare the results
// as numbers, not as strings.
CString CProductsBLL::GetCurStockByID(CppSQLite3DB& db, int iProductID) {
    CppSQLite3Query query =
        db.execQuery(u"select CurStock from Products where ProductID=?", iProductID);
    CString strStock = query.eof() ? CString(u"0") : CString(query.getStringField(0));
    CSysBLL::GetSafeString(strStock);
    return strStock.IsEmpty() ? CString(u"0.00") : StoredAmountText(strStock);
}

// Falls back to 1 when the pair is unknown or its coefficient is zero or null, so a conversion by
// this factor leaves the quantity unchanged and a division by it cannot hit zero. A stored 12 is
// returned as 12. If several products share both names, the lowest ProductID decides.
double CProductsBLL::GetCoffByName(CppSQLite3DB& db, CString strProductName,
                                   CString strSecUnitName) {
    CppSQLite3Query query =
        db.execQuery(u"select Coefficient from Products where ProductName=? and SecUnitName=? "
                     u"order by ProductID limit 1",
                     strProductName, strSecUnitName);
    const double coefficient = query.eof() ? 0.0 : query.getFloatField(0, 0.0);
    return coefficient == 0.0 ? 1.0 : coefficient;
}

// Goes by the unit names, not by their IDs: both must be filled in. An unknown product counts as
// having a single unit.
bool CProductsBLL::GetMultUnit(CppSQLite3DB& db, int iProductID) {
    CppSQLite3Query query =
        db.execQuery(u"select UnitName, SecUnitName from Products where ProductID=?", iProductID);
    return !query.eof() && !CString(query.getStringField(0)).IsEmpty() &&
           !CString(query.getStringField(1)).IsEmpty();
}

// Builds one "code|name|unit|search code" line per product and unit. A product whose UnitID and
// SecUnitID both exist in BaseData appears twice, once for each unit; one with UnitID 0 is listed
// under the unit name stored in the product itself. The final ordering applies to the whole union,
// which brings the lines of one search code together. On a database error the list keeps what was
// added so far.
void CProductsBLL::GetProdListWithUnit(CppSQLite3DB& db, CStringArray& arrList, int /*iMode*/) {
    arrList.RemoveAll();
    const CString sql =
        u"select p.ProductCode, p.ProductName, b.BaseName as UnitName, p.SearchCode "
        u"from Products p join BaseData b on b.ID=p.UnitID "
        u"union all select p.ProductCode, p.ProductName, b.BaseName, p.SearchCode "
        u"from Products p join BaseData b on b.ID=p.SecUnitID "
        u"union all select ProductCode, ProductName, UnitName, SearchCode from Products "
        u"where UnitID=0 order by SearchCode";
    try {
        for (CppSQLite3Query query = db.execQuery(sql); !query.eof(); query.nextRow()) {
            CString strEntry;
            strEntry.Format(u"%s|%s|%s|%s", query.getStringField(0), query.getStringField(1),
                            query.getStringField(2), query.getStringField(3));
            arrList.Add(strEntry);
        }
    } catch (const CppSQLite3Exception& e) {
        WriteLogLine(u"Err:" + e.errorMessage() + u"\r\n" + u"sql=" + sql);
    }
}

// Reloads the lists from Products and then drops the logged changes that the fresh lists already
// contain. Mode 0 covers both lists, 1 the local one, 2 the net one, and 9 the first 50 local
// products. Another mode returns without touching anything.
void CProductsBLL::GetProdListCache(CppSQLite3DB& db, CStringArray& arrLocal, CStringArray& arrNet,
                                    int iMode) {
    // Each list has its own flags; a reload makes only its own pending changes obsolete.
    const CString strSelect =
        u"select SearchCode, ProductName, TypeName, IsLocal from Products where IsDisable=0";
    CString sql;
    CString strFlags;
    switch (iMode) {
    case 0:
        arrLocal.RemoveAll();
        arrNet.RemoveAll();
        sql = strSelect + u" order by SearchCode";
        // No filter means that the whole log goes, which fits because both lists are rebuilt.
        strFlags.Empty();
        break;
    case 1:
        arrLocal.RemoveAll();
        sql = strSelect + u" and IsLocal=1 order by SearchCode";
        strFlags = u" WHERE Flag IN (1,2,3)";
        break;
    case 2:
        arrNet.RemoveAll();
        sql = strSelect + u" and IsLocal=0 order by SearchCode";
        strFlags = u" WHERE Flag IN (4,5)";
        break;
    case 9:
        arrLocal.RemoveAll();
        sql = strSelect + u" and IsLocal=1 order by SearchCode limit 50";
        strFlags = u" WHERE Flag IN (1,2,3)";
        break;
    default:
        return;
    }
    try {
        // The lists are filled before the log is cleared. If the query fails, the handler is
        // reached first and the pending changes remain in ProdCache. The sql variable is reused
        // for each step so that the log names the failing one.
        for (CppSQLite3Query query = db.execQuery(sql); !query.eof(); query.nextRow()) {
            AddProdListLine(query, arrLocal, arrNet);
        }
        // An empty log is left alone: deleting nothing would still write and sync the file.
        sql = u" SELECT EXISTS (SELECT 1 FROM ProdCache" + strFlags + u") ;";
        if (db.execScalar(sql) != 0) {
            sql = u" DELETE FROM ProdCache" + strFlags + u" ;";
            db.execDML(sql);
        }
    } catch (const CppSQLite3Exception& e) {
        WriteLogLine(u"Err:" + e.errorMessage() + u"\r\n" + u"sql=" + sql);
    }
}

// Reads the change log in rowid order, which is normally the order of insertion in SQLite, so a
// later change to a product is applied after an earlier one.
CppSQLite3Query CProductsBLL::GetProdListCachUpdate(CppSQLite3DB& db) {
    return db.execQuery(u" SELECT * FROM ProdCache ORDER BY rowid;");
}

// Empties the log for both lists whatever the flags, and without the check for an empty table that
// GetProdListCache makes. Errors go to the caller.
void CProductsBLL::ClearProdListCache(CppSQLite3DB& db) {
    db.execDML(u" DELETE FROM ProdCache;");
}
