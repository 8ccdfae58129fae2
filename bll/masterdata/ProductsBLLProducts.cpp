// CProductsBLL: adding, changing, deleting, enabling and disabling products.

#include "ProductsBLL.h"

#include "BaseBLL.h"
#include "FailWith.h"
#include "NumberInput.h"
#include "ProductsSupport.h"
#include "PurBLL.h"
#include "SQLiteTransaction.h"
#include "SaleBLL.h"
#include "ServiceSupport.h"
#include "StocksBLL.h"
#include "SysBLL.h"

#include <iterator>

using namespace products_support;

namespace {

// The checks by name or code further down share this; value fills the one placeholder in sql.
int Count(CppSQLite3DB& db, const char16_t* sql, const CString& value) {
    return db.execScalar(sql, value);
}

// The figures a product page hands over, as typed (empty is 0): the first that is no number
// gives its reason, else an empty text.
CString RefusedProductFigure(const CString& strCount, const char16_t* countName,
                             const CString& strInPrice, const CString& strPrice,
                             const CString& strWholesalePrice, const CString& strCoefficient) {
    // The order counts: values[0] and values[1] are multiplied below, so the count and the
    // purchase price must stay the first two entries.
    const struct {
        const CString& text;
        const char16_t* what;
    } figures[] = {{strCount, countName},
                   {strInPrice, u"进货价"},
                   {strPrice, u"零售价"},
                   {strWholesalePrice, u"批发价"},
                   {strCoefficient, u"换算系数"}};
    double values[std::size(figures)] = {};
    CString strReason;
    for (std::size_t i = 0; i < std::size(figures); ++i) {
        if (!ReadNumberInput(figures[i].text, figures[i].what, values[i], strReason,
                             EmptyNumber::Zero)) {
            return strReason;
        }
    }
    // The stock's amount is stored too (InitAmount, the opening stock row).
    if (!CheckNumberProduct(values[0], values[1], CString(countName) + u"×进货价", strReason)) {
        return strReason;
    }
    return CString();
}

} // namespace

// For a caller with no cache to share: the units and types looked up are remembered for this one
// call and then dropped.
CppSQLite3Query CProductsBLL::AddProducts(CppSQLite3DB& db, CString strName, CString strCode,
                                          CString strTypeName, CString strUnitName,
                                          CString strInitCount, CString strInPrice,
                                          CString strPrice, CString strWholesalePrice,
                                          CString strSecUnitName, CString strCoefficient,
                                          bool bListByType, CString strRemark, bool& bExists) {
    CBillStockCache cache;
    return AddProducts(db, strName, strCode, strTypeName, strUnitName, strInitCount, strInPrice,
                       strPrice, strWholesalePrice, strSecUnitName, strCoefficient, bListByType,
                       strRemark, bExists, cache);
}

// An unknown name is inserted with its opening stock row. A name held by a catalogue row
// (IsLocal=0) is adopted: that row is deleted and the method calls itself to add the product anew.
// Any other known name answers with the stored product, re-enabled first if it was disabled.
// bExists is only ever set to true here, so the caller has to start it at false. Bad figures and
// database errors leave as exceptions.
CppSQLite3Query CProductsBLL::AddProducts(CppSQLite3DB& db, CString strName, CString strCode,
                                          CString strTypeName, CString strUnitName,
                                          CString strInitCount, CString strInPrice,
                                          CString strPrice, CString strWholesalePrice,
                                          CString strSecUnitName, CString strCoefficient,
                                          bool bListByType, CString strRemark, bool& bExists,
                                          CBillStockCache& cache) {
    // A figure that is no number is refused as the database errors are: it reaches the
    // caller, which shows its text.
    const CString strRefused = RefusedProductFigure(strInitCount, u"期初库存", strInPrice, strPrice,
                                                    strWholesalePrice, strCoefficient);
    if (!strRefused.IsEmpty()) {
        throw CppSQLite3Exception(CPPSQLITE_ERROR, strRefused);
    }
    CString* texts[] = {&strName,        &strCode,       &strTypeName, &strUnitName,
                        &strInitCount,   &strInPrice,    &strPrice,    &strWholesalePrice,
                        &strSecUnitName, &strCoefficient};
    // Done after the figures are checked, so the check sees them as typed. The parameters are this
    // method's own copies, so the caller's texts do not change. The remark is not in the list and
    // is stored as given.
    for (CString* text : texts) {
        CSysBLL::GetSafeString(*text);
    }
    // The number columns get a number even when nothing was typed. The coefficient is not in this
    // list and stays empty.
    for (CString* number : {&strInitCount, &strInPrice, &strPrice, &strWholesalePrice}) {
        if (number->IsEmpty()) {
            *number = u"0.00";
        }
    }
    CSysBLL sysBLL;
    // The search code and the change-log entry are made only when something is written (a bill
    // line naming a known product just reads it); the entry names the type as given.
    const CString strGivenType = strTypeName;
    CString strSearchCode;
    CString strEntry;
    bool bEntryMade = false;
    // The first call also fills strSearchCode, so entry() has to run before strSearchCode is read.
    auto entry = [&]() -> const CString& {
        if (!bEntryMade) {
            sysBLL.GetFirstPY(strName, strSearchCode);
            strEntry = CacheEntry(strSearchCode, strName, strGivenType);
            bEntryMade = true;
        }
        return strEntry;
    };

    // Opened before the name is looked up, so that the lookup and the writes that rest on its
    // answer belong to one transaction. An exception further down skips the commit.
    CSQLiteTransaction transaction(db);
    // Whether the name is known at all and whether the catalogue holds it, in one read.
    int iNamed = 0;
    int iCatalogued = 0;
    {
        // The case has no else, so it gives null for a row that is not from the catalogue, and
        // count() passes over nulls. Three rows of the name with one of them from the catalogue
        // give 3 and 1. The block ends the query before anything is written.
        CppSQLite3Query named = db.execQuery(u"select count(*), count(case when IsLocal=0 then "
                                             u"1 end) from Products where ProductName=?",
                                             strName);
        iNamed = named.getIntField(0, 0);
        iCatalogued = named.getIntField(1, 0);
    }
    if (iNamed > 0) {
        if (iCatalogued > 0) {
            int iCatalogueID = 0;
            CString strCatalogueUnit;
            CString strCatalogueType;
            {
                CppSQLite3Query query = db.execQuery(
                    u"select UnitName, TypeName, ProductID, ProductCode from Products where "
                    u"ProductName=? and IsLocal=0",
                    strName);
                if (!query.eof()) {
                    strCatalogueUnit = query.getStringField(0);
                    strCatalogueType = query.getStringField(1);
                    iCatalogueID = query.getIntField(2, 0);
                    // The catalogue's code replaces the one the caller passed, so the adopted
                    // product keeps the code it had there.
                    strCode = query.getStringField(3);
                }
            }
            // A type given by the caller wins; the catalogue's type only fills the gap.
            if (strTypeName.IsEmpty()) {
                strTypeName = strCatalogueType;
            }
            if (iCatalogueID > 0) {
                // Adopting: the catalogue row makes way for a local product of its code.
                db.execDML(u"delete from Products where ProductID=?", iCatalogueID);
                // Called for strSearchCode, which the next statement needs; its returned text is
                // not used here. The removal is logged under the catalogue's own type, which may
                // differ from the type given.
                entry();
                const CString strCatalogueEntry =
                    CacheEntry(strSearchCode, strName, strCatalogueType);
                WriteChangeLog(db, kCatalogueRemoved, strCatalogueEntry, strCatalogueEntry);
                // With the catalogue row gone, this call reaches the insert unless another row
                // still has the name. The caller's count, unit, second unit and coefficient are
                // not passed on: the product starts with stock 0 and the catalogue's unit. The
                // call opens a CSQLiteTransaction while this one is still open, so that class has
                // to allow nesting.
                CppSQLite3Query result = AddProducts(
                    db, strName, strCode, strTypeName, strCatalogueUnit, u"0", strInPrice, strPrice,
                    strWholesalePrice, u"", u"", bListByType, strRemark, bExists, cache);
                transaction.commit();
                return result;
            }
        }
        int iDisable = 0;
        int iProductID = 0;
        bool bFound = false;
        CString strStoredUnit;
        // Kept open: when nothing is changed it is the answer itself, read once.
        CppSQLite3Query found = GetProductByNameCode(db, strName, strCode);
        if (!found.eof()) {
            bFound = true;
            iDisable = found.getIntField(u"IsDisable", 0);
            iProductID = found.getIntField(u"ProductID", 0);
            strTypeName = found.getStringField(u"TypeName");
            strStoredUnit = found.getStringField(u"UnitName");
        }
        // A disabled product is changed below and then read afresh for the answer, so the open
        // query on its row is closed before the updates.
        if (bFound && iDisable != 0) {
            found.finalize();
        }
        // Only the value 1 is re-enabled and logged. Another value that is not 0 skips this step
        // but still goes through the unit step and the return below.
        if (bFound && iDisable == 1) {
            db.execDML(u"update Products set IsDisable=0, IsDelete=0 where ProductID=?",
                       iProductID);
            WriteChangeLog(db, kAdded, entry(), u"");
        }
        if (bFound && iDisable != 0) {
            strStoredUnit.Trim();
            // The unit passed in is used only when the stored one is blank; a stored unit is never
            // overwritten here.
            if (strStoredUnit.IsEmpty()) {
                const int iUnitID = EnsureUnit(db, strUnitName);
                db.execDML(u"update Products set UnitID=?, UnitName=? where ProductID=?", iUnitID,
                           strUnitName, iProductID);
            }
            // bExists is left alone, so a re-enabled product looks to the caller like one just
            // added. strTypeName holds the stored type by now, so a list by type is that of the
            // product's own type, not of the type passed in.
            transaction.commit();
            return bListByType ? GetProductsByType(db, strTypeName, false)
                               : GetProductByNameCode(db, strName, strCode);
        }
        // Reached for an enabled product, and also when the name is known but the lookup by name
        // and code found nothing. In that second case the returned query has no row, though
        // bExists is true.
        bExists = true;
        transaction.commit();
        return found;
    }

    entry(); // the insert stores the search code
    // Taken into the caller's cache only once this product is stored.
    CBillStockCache read = cache;
    // Both lookups share read.units, so a unit met earlier through the same cache can be answered
    // from there.
    const int iUnitID = EnsureUnit(db, strUnitName, read.units);
    const int iSecUnitID = EnsureUnit(db, strSecUnitName, read.units);
    CBaseBLL baseBLL;
    CString strError;
    if (strTypeName.IsEmpty()) {
        strTypeName = baseBLL.GetDefaultTypeName(db);
    }
    // 0 means the type is not cached. It is then looked up in the base data, created under the
    // root node if missing, and its id read back. Only an id above 0 is cached, so a failed lookup
    // is tried again next time.
    int iTypeID = CachedID(read.types, strTypeName);
    if (iTypeID == 0) {
        if (!baseBLL.IsExist(db, strTypeName, kTypeBaseType, strError)) {
            baseBLL.InsertADBaseData(db, strTypeName, kTypeBaseType, kRootTypeNode, strError);
        }
        iTypeID = baseBLL.GetADBaseDataID(db, strTypeName, kTypeBaseType, strError);
        if (iTypeID > 0) {
            read.types.emplace_back(strTypeName, iTypeID);
        }
    }
    const CString strNow = sysBLL.GetTimeNowLong();
    CString strSecUnitID;
    strSecUnitID.Format(u"%d", iSecUnitID);
    // Several values go in twice: the retail price as Price and OutPrice, the opening count as
    // InitStock and CurStock, and the time as created and last updated. InitAmount is the count
    // times the purchase price: 10 at 2.5 gives 25.
    db.execDML(u"insert into Products (ServerID, ProductName, ProductCode, SearchCode, UnitID, "
               u"UnitName, TypeID, TypeName, InPrice, Price, OutPrice, WholesalePrice, InitStock, "
               u"InitAmount, CurStock, SyncState, CreateDate, LastUpdateDate, Remark, SecUnitID, "
               u"SecUnitName, Coefficient) values (0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, "
               u"?, ?, ?, ?, ?, ?)",
               strName, strCode, strSearchCode, iUnitID, strUnitName, iTypeID, strTypeName,
               strInPrice, strPrice, strPrice, strWholesalePrice, strInitCount,
               AmountText(_tstof(strInitCount) * _tstof(strInPrice)), strInitCount, strNow, strNow,
               strRemark, strSecUnitID, strSecUnitName, strCoefficient);
    // No product had the name, so the row just added is the last of its name and code.
    const int iProductID = static_cast<int>(db.lastRowId());
    // This must stay below the reading of lastRowId: a row inserted by the log would become the
    // last one, and the opening stock would then be tied to the wrong id.
    WriteChangeLog(db, kAdded, entry(), u"");
    // A negative result means the opening row could not be written. Throwing here skips the
    // commit, so no product is kept without its opening stock.
    if (InsertOpeningStockRow(db, iProductID, strName, strCode, strSearchCode, iTypeID, strTypeName,
                              strUnitName, strInitCount, strInPrice) < 0) {
        throw CppSQLite3Exception(CPPSQLITE_ERROR, u"新增货品[" + strName + u"]期初库存失败!");
    }
    transaction.commit();
    // Only after the commit: ids of units or types created in a transaction that failed would
    // otherwise stay in the caller's cache with no row behind them.
    cache = read;
    return bListByType ? GetProductsByType(db, strTypeName, false)
                       : GetProductByNameCode(db, strName, strCode);
}

// The short form: no type, opening stock and purchase price 0, and the one price used for both
// retail and wholesale. Unlike the other overloads it does not throw: a failure is logged and a
// default-constructed query comes back, which the caller has to test before reading. Whether the
// product already existed is not reported.
CppSQLite3Query CProductsBLL::AddProducts(CppSQLite3DB& db, CString strName, CString strCode,
                                          CString strUnitName, CString strPrice) {
    bool bExists = false;
    try {
        return AddProducts(db, strName, strCode, u"", strUnitName, u"0.0000", u"0.0000", strPrice,
                           strPrice, u"", u"", false, u"", bExists);
    } catch (const std::exception& e) {
        WriteLogFormat(u"新增货品[%s]失败!%s", strName, CString(e.what()));
        return CppSQLite3Query();
    }
}

// Returns 1 when saved, 2 when another local product has this name and code, and FailWith's result
// for a refused figure; unlike AddProducts, it does not throw for a bad figure. The checks come
// before the transaction, so a refusal writes nothing. CommonUpdate then changes the product and
// the rows that copy its data, and the steps after it bring search codes and the opening row's
// price into line.
int CProductsBLL::UpdateProducts(CppSQLite3DB& db, int iProductID, CString strName, CString strCode,
                                 CString strTypeName, CString strUnitName, CString strCurCount,
                                 CString strInPrice, CString strPrice, CString strWholesalePrice,
                                 CString strRemark, CString strSecUnitName,
                                 CString strCoefficient) {
    const CString strRefused = RefusedProductFigure(strCurCount, u"当前库存", strInPrice, strPrice,
                                                    strWholesalePrice, strCoefficient);
    if (!strRefused.IsEmpty()) {
        return FailWith(u"货品[" + strName + u"]的" + strRefused);
    }
    // The opening stock moves with the current one; its amount is stored too.
    {
        double oldInit = 0.0;
        double oldCur = 0.0;
        CppSQLite3Query query =
            db.execQuery(u"select InitStock, CurStock from Products where ProductID=?", iProductID);
        if (!query.eof()) {
            oldInit = query.getFloatField(0, 0.0);
            oldCur = query.getFloatField(1, 0.0);
        }
        CString strReason;
        // The first argument is the new opening stock, by the same formula as newInit in
        // CommonUpdate; the two must stay alike, or the amount checked is not the amount stored.
        // With opening 5 and current 8 stored, typing 12 gives 12 + 5 - 8 = 9, and 9 times the
        // purchase price is checked.
        if (!CheckNumberProduct(_tstof(strCurCount) + oldInit - oldCur, _tstof(strInPrice),
                                u"期初库存×进货价", strReason)) {
            return FailWith(u"货品[" + strName + u"]的" + strReason);
        }
    }
    CString* texts[] = {&strName,        &strCode,       &strTypeName, &strUnitName,
                        &strCurCount,    &strInPrice,    &strPrice,    &strWholesalePrice,
                        &strSecUnitName, &strCoefficient};
    for (CString* text : texts) {
        CSysBLL::GetSafeString(*text);
    }
    // A second local product of this name and code is refused, whatever the catalogue holds.
    if (IsExists(db, iProductID, strName, strCode)) {
        return 2;
    }
    CString strSearchCode;
    CSysBLL().GetFirstPY(strName, strSearchCode);
    // Covers CommonUpdate as well, which opens no transaction of its own.
    CSQLiteTransaction transaction(db);
    CommonUpdate(db, iProductID, strName, strCode, strTypeName, strUnitName, strCurCount,
                 strInPrice, strPrice, strWholesalePrice, strRemark, strSecUnitName,
                 strCoefficient);
    // Done on every save, whereas CommonUpdate touches the CompPrice rows only when name, code,
    // type or unit changed, and does not write their search codes.
    db.execDML(u"update CompPrice set ProductCode=?, ProductName=?, ProdSearchCode=? where "
               u"ProductID=?",
               strCode, strName, strSearchCode, iProductID);
    for (const char16_t* sql : {u"update SaleBillItems set SearchCode=? where ProductID=?",
                                u"update PurBillItems set SearchCode=? where ProductID=?",
                                u"update Stocks set SearchCode=? where ProductID=?",
                                u"update CompPrice set SearchCode=? where ProductID=?"}) {
        db.execDML(sql, strSearchCode, iProductID);
    }
    // As long as the product has only opening rows in Stocks, the opening row follows the typed
    // purchase price: 3 with a LastCount of 10 gives LastPrice 3 and LastAmount 30. It must run
    // after CommonUpdate, which works with the stored last price when there is one and would
    // otherwise have the final word.
    if (!IsHasBill(db, iProductID)) {
        int iStockID = 0;
        double count = 0.0;
        {
            CppSQLite3Query query = db.execQuery(u"select StockID, LastCount from Stocks where "
                                                 u"ProductID=? and BillType='期初'",
                                                 iProductID);
            if (!query.eof()) {
                iStockID = query.getIntField(0, 0);
                count = query.getFloatField(1, 0.0);
            }
        }
        if (iStockID > 0) {
            const double inPrice = _tstof(strInPrice);
            db.execDML(u"update Stocks set LastPrice=?, LastAmount=? where StockID=?",
                       AmountText(inPrice), AmountText(inPrice * count), iStockID);
        }
    }
    transaction.commit();
    return 1;
}

// Writes the product row first, then the copies of its data in bill lines, stock and price rows,
// then the stock figures, and last the change log. An empty type or unit means keep the stored
// one. It returns 1 whenever it gets to the end; database errors leave as exceptions, so the
// caller has to hold the transaction.
int CProductsBLL::CommonUpdate(CppSQLite3DB& db, int iProductID, CString strName, CString strCode,
                               CString strTypeName, CString strUnitName, CString strCurCount,
                               CString strInPrice, CString strPrice, CString strWholesalePrice,
                               CString strRemark, CString strSecUnitName, CString strCoefficient) {
    CSysBLL sysBLL;
    CString strSearchCode;
    sysBLL.GetFirstPY(strName, strSearchCode);
    int iUnitID = EnsureUnit(db, strUnitName);
    const int iSecUnitID = EnsureUnit(db, strSecUnitName);

    CString strOldName, strOldCode, strOldType, strOldUnit, strOldEntry;
    double oldInit = 0.0;
    double oldCur = 0.0;
    int iOldUnitID = 0;
    {
        // Read before the update, because the old values decide further down what has to be
        // rewritten, and the log needs the old entry. If no row has the id, the old texts stay
        // empty and the old figures 0.
        CppSQLite3Query query = GetProductsByID(db, iProductID);
        if (!query.isNull() && !query.eof()) {
            strOldName = query.getStringField(u"ProductName");
            strOldCode = query.getStringField(u"ProductCode");
            strOldType = query.getStringField(u"TypeName");
            strOldUnit = query.getStringField(u"UnitName");
            iOldUnitID = query.getIntField(u"UnitID", 0);
            oldInit = query.getFloatField(u"InitStock", 0.0);
            oldCur = query.getFloatField(u"CurStock", 0.0);
            strOldEntry = CacheEntry(query.getStringField(u"SearchCode"), strOldName, strOldType);
        }
    }
    if (strTypeName.IsEmpty()) {
        strTypeName = strOldType;
    }
    if (strUnitName.IsEmpty()) {
        // The stored unit stays, with its own id.
        strUnitName = strOldUnit;
        iUnitID = iOldUnitID;
    }
    const double newCur = _tstof(strCurCount);
    // Current minus opening stock stays the same through the edit: 8 - 5 = 3 before and 12 - 9 = 3
    // after typing 12.
    const double newInit = newCur + oldInit - oldCur;
    const double inPrice = _tstof(strInPrice);
    const int iTypeID = EnsureType(db, strTypeName);
    const CString strNow = sysBLL.GetTimeNowLong();
    CString sql = u"update Products set ProductName=?, ProductCode=?, SearchCode=?, ";
    // Without a valid type id the stored type columns are left as they are. The binds below repeat
    // this condition; if the two ever differ, each later value lands in the wrong column.
    if (iTypeID >= 1) {
        sql += u"TypeName=?, TypeID=?, ";
    }
    // Saving also enables a disabled product and turns a catalogue row into a local one.
    sql += u"UnitID=?, UnitName=?, IsDisable=0, InitStock=?, CurStock=?, InPrice=?, Price=?, "
           u"WholesalePrice=?, LastUpdateDate=?, IsLocal=1, Remark=?, SecUnitID=?, "
           u"SecUnitName=?, Coefficient=? where ProductID=?";
    CppSQLite3Statement update = db.compileStatement(sql);
    // Binding is by position, so these calls must keep the order of the placeholders in sql.
    int param = 1;
    update.bind(param++, strName);
    update.bind(param++, strCode);
    update.bind(param++, strSearchCode);
    if (iTypeID >= 1) {
        update.bind(param++, strTypeName);
        update.bind(param++, iTypeID);
    }
    update.bind(param++, iUnitID);
    update.bind(param++, strUnitName);
    update.bind(param++, AmountText(newInit));
    update.bind(param++, AmountText(newCur));
    update.bind(param++, AmountText(inPrice));
    update.bind(param++, AmountText(_tstof(strPrice)));
    update.bind(param++, AmountText(_tstof(strWholesalePrice)));
    update.bind(param++, strNow);
    update.bind(param++, strRemark);
    update.bind(param++, iSecUnitID);
    update.bind(param++, strSecUnitName);
    update.bind(param++, strCoefficient);
    update.bind(param++, iProductID);
    update.execDML();

    const CString strNewType = iTypeID >= 1 ? strTypeName : strOldType;
    // These tables hold their own copies of name, code, type and unit, and they are rewritten only
    // when one of those really changed.
    if (strCode != strOldCode || strName != strOldName || strUnitName != strOldUnit ||
        (iTypeID >= 1 && strTypeName != strOldType)) {
        for (const char16_t* table : {u"SaleBillItems", u"PurBillItems", u"Stocks"}) {
            // A table name cannot be bound as a parameter, so it is joined in; it comes only from
            // the fixed list above.
            db.execDML(CString(u"update ") + table +
                           u" set ProductName=?, ProductCode=?, TypeName=?, UnitID=?, "
                           u"UnitName=?, TypeID=? where ProductID=?",
                       strName, strCode, strNewType, iUnitID, strUnitName, iTypeID, iProductID);
        }
        // A price of the second unit keeps its unit.
        db.execDML(u"update CompPrice set ProductName=?, ProductCode=?, TypeName=?, TypeID=? "
                   u"where ProductID=?",
                   strName, strCode, strNewType, iTypeID, iProductID);
        // These rows still carry the old unit name, which is how those priced in the main unit are
        // found. The name has to come from strOldUnit, as the product row already has the new one.
        db.execDML(u"update CompPrice set UnitID=?, UnitName=? where ProductID=? and UnitName=?",
                   iUnitID, strUnitName, iProductID, strOldUnit);
    }

    const int iStockRows =
        db.execScalar(u"select count(*) from Stocks where ProductID=?", iProductID);
    double lastPrice = 0.0;
    {
        CppSQLite3Query query = db.execQuery(
            u"select LastPrice from Stocks where ProductID=? and IsSystem=1", iProductID);
        if (!query.eof()) {
            lastPrice = query.getFloatField(0, 0.0);
        }
    }
    CStocksBLL stocksBLL;
    // The stock is worked out again when the count changed, or when the product has a single stock
    // row whose price differs from the typed one. A stored last price above 0 is preferred to the
    // typed price: with 4 stored, 5 typed and an opening stock of 9, the price used is 4 and
    // InitAmount becomes 36.
    if (newCur != oldCur || (iStockRows == 1 && inPrice != lastPrice)) {
        const double price = lastPrice > 0 ? lastPrice : inPrice;
        stocksBLL.UpdateStock(db, iProductID, newInit, price);
        db.execDML(u"update Products set InitAmount=? where ProductID=?",
                   AmountText(newInit * price), iProductID);
    }
    // A system row that had no price takes the typed one. lastPrice is the value read before
    // UpdateStock ran, so this is decided by the earlier state.
    if (lastPrice <= 0 && inPrice > 0) {
        db.execDML(u"update Stocks set LastPrice=?, LastAmount=?, IsCale=0, IsCale2=0 where "
                   u"ProductID=? and IsSystem=1",
                   AmountText(inPrice), AmountText(newInit * inPrice), iProductID);
    }
    // The new entry comes first and the old one second; strOldEntry was built before the row was
    // changed.
    WriteChangeLog(db, kChanged, CacheEntry(strSearchCode, strName, strNewType), strOldEntry);
    return 1;
}

bool CProductsBLL::IsDeletable(CppSQLite3DB& db, int iProductID) {
    // A failed count (-1, logged by the bill service) refuses the delete too.
    CString strError;
    const int iPurchaseLines = CPurBLL().QueryBillByProductID(db, iProductID, strError);
    const int iSaleLines = CSaleBLL().QueryBillByProductID(db, iProductID, strError);
    return iPurchaseLines == 0 && iSaleLines == 0;
}

// Returns 0 when bill lines still name the product and 1 once the deletes have run, which does not
// prove that a row had the id.
int CProductsBLL::DeleteProducts(CppSQLite3DB& db, int iProductID) {
    // A product that bill lines name stays: its lines would lose their product.
    if (!IsDeletable(db, iProductID)) {
        return 0;
    }
    CString strName, strSearchCode, strTypeName;
    int iLocal = -1;
    {
        // The texts for the log entry have to be read before the row is deleted.
        CppSQLite3Query query = db.execQuery(
            u"select ProductName, SearchCode, TypeName, IsLocal from Products where ProductID=?",
            iProductID);
        if (!query.eof()) {
            strName = query.getStringField(0);
            strSearchCode = query.getStringField(1);
            strTypeName = query.getStringField(2);
            iLocal = query.getIntField(3, 0);
        }
    }
    CSQLiteTransaction transaction(db);
    WriteChangeLog(db, iLocal == 1 ? kRemoved : kCatalogueRemoved,
                   CacheEntry(strSearchCode, strName, strTypeName), u"");
    db.execDML(u"delete from Products where ProductID=?", iProductID);
    db.execDML(u"delete from ProductStock where ProductID=?", iProductID);
    // For a catalogue product the rows in Stocks and CompPrice are left alone.
    if (iLocal == 1) {
        db.execDML(u"delete from Stocks where ProductID=?", iProductID);
        db.execDML(u"delete from CompPrice where ProductID=?", iProductID);
    }
    // prodid is compared with the id as text, unlike the integer binds above.
    CString strID;
    strID.Format(u"%d", iProductID);
    db.execDML(u"delete from net_tbprodqtv where prodid=?", strID);
    // There is no ProductID here: the flag is reset on the system stock rows of all products.
    db.execDML(u"Update Stocks set IsCale2 = 0 where IsSystem = 1");
    transaction.commit();
    return 1;
}

// Goes by the stock rows, not by the bill lines that IsDeletable counts. A row whose BillType is
// null does not count, since comparing null with <> is not true in SQL.
bool CProductsBLL::IsHasBill(CppSQLite3DB& db, int iProductID) {
    return db.execScalar(u"select count(*) from Stocks where ProductID=? and BillType<>'期初'",
                         iProductID) > 0;
}

// Returns 0 when the product is missing or already disabled, and 1 when this call disabled it.
int CProductsBLL::DisableProduct(CppSQLite3DB& db, int iProductID) {
    CppSQLite3Query query =
        db.execQuery(u"select IsDisable from Products where ProductID=?", iProductID);
    if (query.eof() || query.getIntField(0, 0) != 0) {
        return 0;
    }
    // Closes the read on the row before that row is updated.
    query.finalize();
    db.execDML(u"update Products set IsDisable=1 where ProductID=?", iProductID);
    return 1;
}

// Returns 1 even if no row has the id. Unlike the re-enabling in AddProducts, it leaves IsDelete
// as it is and writes no log entry.
int CProductsBLL::EnableProduct(CppSQLite3DB& db, int iProductID) {
    db.execDML(u"update Products set IsDisable=0 where ProductID=?", iProductID);
    return 1;
}

// The product's own id is left out, so saving it under an unchanged name and code is no clash.
// Catalogue rows do not count.
bool CProductsBLL::IsExists(CppSQLite3DB& db, int iProductID, CString strName, CString strCode) {
    return db.execScalar(u"select count(*) from Products where ProductName=? and ProductCode=? "
                         u"and ProductID<>? and IsLocal=1",
                         strName, strCode, iProductID) > 0;
}

// Counts local and catalogue rows alike, disabled ones included.
bool CProductsBLL::IsExists(CppSQLite3DB& db, CString strName) {
    return Count(db, u"select count(*) from Products where ProductName=?", strName) > 0;
}

// Looks at local products only; IsExistsCode also counts catalogue rows.
bool CProductsBLL::IsExistsByCode(CppSQLite3DB& db, CString strCode) {
    return Count(db, u"select count(*) from Products where ProductCode=? and IsLocal=1", strCode) >
           0;
}

// Looks at catalogue rows only, and by name alone.
bool CProductsBLL::IsExistsNet(CppSQLite3DB& db, CString strName, CString /*strCode*/) {
    return Count(db, u"select count(*) from Products where ProductName=? and IsLocal=0", strName) >
           0;
}

bool CProductsBLL::IsExistsNameOrCode(CppSQLite3DB& db, CString strName, CString strCode) {
    CSysBLL::GetSafeString(strName);
    CSysBLL::GetSafeString(strCode);
    int iCount = Count(db, u"select count(*) from Products where ProductName=?", strName);
    // An empty code is not looked up, or a product stored without a code would count as a match.
    if (!strCode.IsEmpty()) {
        iCount += Count(db, u"select count(*) from Products where ProductCode=?", strCode);
    }
    return iCount > 0;
}

// An empty code never counts as existing.
bool CProductsBLL::IsExistsCode(CppSQLite3DB& db, CString strCode) {
    CSysBLL::GetSafeString(strCode);
    return !strCode.IsEmpty() &&
           Count(db, u"select count(*) from Products where ProductCode=?", strCode) > 0;
}

// Tells whether code and name belong together: the lowest id with the code must be the lowest id
// with the name. If both are unknown, -1 equals -1 and the pair is accepted as a new product; a
// code found on product 7 with an unknown name compares 7 with -1 and is refused. An empty code is
// accepted without a lookup.
bool CProductsBLL::CheckProdCodeAndName(CppSQLite3DB& db, CString strCode, CString strName) {
    CSysBLL::GetSafeString(strCode);
    CSysBLL::GetSafeString(strName);
    if (strCode.IsEmpty()) {
        return true;
    }
    auto firstID = [&db](const char16_t* sql, const CString& value) {
        CppSQLite3Query query = db.execQuery(sql, value);
        return query.eof() ? -1 : query.getIntField(0, -1);
    };
    return firstID(u"select ProductID from Products where ProductCode=? order by ProductID "
                   u"limit 1",
                   strCode) == firstID(u"select ProductID from Products where ProductName=? "
                                       u"order by ProductID limit 1",
                                       strName);
}

CString CProductsBLL::GetNewProductCode(CppSQLite3DB& db) {
    // In SQLite a plain column beside max() comes from the row that holds the maximum, so this is
    // the code of the product with the highest id, not the highest code. On an empty table the
    // query still gives one row, with both columns null.
    CppSQLite3Query query = db.execQuery(u" select max(productID),ProductCode from products ");
    const CString strLast = query.eof() ? CString() : CString(query.getStringField(1));
    return CSysBLL().GetNewCode(strLast);
}

// An unknown id gives an empty text, so it looks the same as a product whose code is empty.
CString CProductsBLL::GetProductCode(CppSQLite3DB& db, int iProductID) {
    CppSQLite3Query query =
        db.execQuery(u"select ProductCode from Products where ProductID=?", iProductID);
    return query.eof() ? CString() : CString(query.getStringField(0));
}
