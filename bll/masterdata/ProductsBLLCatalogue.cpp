// CProductsBLL: catalogue products of the industry library, their adoption as local products
// and their reference prices.

#include "ProductsBLL.h"

#include "BaseBLL.h"
#include "ProductsSupport.h"
#include "SQLiteTransaction.h"
#include "ServiceSupport.h"
#include "StocksBLL.h"
#include "SysBLL.h"

using namespace products_support;

namespace {

// The pointers let each cleaned text replace the caller's own by-value copy, so every later check,
// write and log entry of that call works on the same cleaned text.
void Clean(std::initializer_list<CString*> texts) {
    for (CString* text : texts) {
        CSysBLL::GetSafeString(*text);
    }
}

// Call it after Clean, so that a text which cleaning leaves empty gets the zero too. Only empty
// texts are replaced; any other text passes through as it is.
void ZeroWhenEmpty(std::initializer_list<CString*> numbers) {
    for (CString* number : numbers) {
        if (number->IsEmpty()) {
            *number = u"0.00";
        }
    }
}

// The result goes into SearchCode, and UpdateSysNetProducts uses it as the product code as well.
CString Initials(const CString& name) {
    CString initials;
    CSysBLL().GetFirstPY(name, initials);
    return initials;
}

bool Positive(CppSQLite3DB& db, const char16_t* sql) {
    return db.execScalar(sql) > 0;
}

// The adoption of a catalogue row: the row becomes a local product in place with its
// opening-stock row. The type it ends with (the row's own when none is given).
CString Adopt(CppSQLite3DB& db, int iProductID, const CString& strName, const CString& strCode,
              const CString& strSearchCode, CString strTypeName, const CString& strUnitName,
              const CString& strCount, const CString& strInPrice, const CString& strPrice) {
    // An import without a type keeps the one already on the row. This must happen before the type
    // lookup below, which needs a name to resolve.
    if (strTypeName.IsEmpty()) {
        strTypeName =
            db.execScalarStr(u"select TypeName from Products where ProductID=?", iProductID);
    }
    // Both ids are settled before the update because the row stores them beside the names. A unit
    // or type added here belongs to the caller's open transaction and goes away with it if a later
    // step throws.
    const int iUnitID = EnsureUnit(db, strUnitName);
    const int iTypeID = EnsureType(db, strTypeName);
    if (iTypeID < 1) {
        throw CppSQLite3Exception(CPPSQLITE_ERROR, u"新增类别[" + strTypeName + u"]失败!");
    }
    // Only a catalogue row is adopted: a local product or a missing id would get a second
    // opening-stock row.
    if (db.execDML(u"update Products set IsDisable=0, ProductName=?, ProductCode=?, "
                   u"SearchCode=?, IsLocal=1, InitStock=?, CurStock=?, InPrice=?, Price=?, "
                   u"UnitID=?, UnitName=?, TypeID=?, TypeName=? where ProductID=? and IsLocal=0",
                   strName, strCode, strSearchCode, strCount, strCount, strInPrice, strPrice,
                   iUnitID, strUnitName, iTypeID, strTypeName, iProductID) != 1) {
        // A row count other than 1 means the id is missing or already local. Throwing, rather than
        // returning a code, makes the caller leave before its commit.
        throw CppSQLite3Exception(CPPSQLITE_ERROR, u"货品[" + strName + u"]不是网络货品!");
    }
    CSysBLL sysBLL;
    // The ledger's opening row takes the same quantity and purchase price that the update has just
    // stored. A negative result becomes an exception, so the product cannot turn local without
    // that row.
    if (CStocksBLL().AddStockVirtual(db, sysBLL.GetTimeNowShort(), iProductID, strName, strCode,
                                     strTypeName, strUnitName, strCount, strInPrice) < 0) {
        throw CppSQLite3Exception(CPPSQLITE_ERROR, u"新增货品[" + strName + u"]期初库存失败!");
    }
    // The caller's own copy may still be empty, and the change-log entry needs the type that was
    // really stored.
    return strTypeName;
}

// The entry leaves the catalogue list and joins the local list.
void LogAdoption(CppSQLite3DB& db, const CString& strEntry) {
    // Both rows carry the same entry text, since only the list it belongs to changes. Call this
    // before the commit, so that the log and the product row stand or fall together.
    WriteChangeLog(db, kCatalogueRemoved, strEntry, u"");
    WriteChangeLog(db, kAdded, strEntry, u"");
}

} // namespace

// A single insert, hence no transaction. UnitID and TypeID stay 0 and only the names are stored;
// Adopt fills in the ids when the product becomes local. No change-log row is written.
void CProductsBLL::AddSysNetProducts(CppSQLite3DB& db, CString strName, CString strCode,
                                     CString strTypeName, CString strUnitName, CString strInitCount,
                                     CString strInPrice, CString strNetPrice, bool bSkipExisting) {
    Clean(
        {&strName, &strCode, &strTypeName, &strUnitName, &strInitCount, &strInPrice, &strNetPrice});
    // The test runs on the cleaned texts, which are the ones that would be stored. Without the
    // flag, the insert goes ahead even if the name is taken.
    if (bSkipExisting && IsExistsNameOrCode(db, strName, strCode)) {
        return;
    }
    const CString strNow = CSysBLL().GetTimeNowLong();
    // The opening count goes into both InitStock and CurStock, and InitAmount is count times
    // purchase price: 10 at 2.5 gives 25.
    db.execDML(u"insert into Products (ServerID, ProductName, ProductCode, SearchCode, UnitID, "
               u"UnitName, TypeID, TypeName, InPrice, Price, NetPrice, InitStock, InitAmount, "
               u"CurStock, SyncState, CreateDate, LastUpdateDate, Remark, IsLocal) values (0, ?, "
               u"?, ?, 0, ?, 0, ?, ?, '0', ?, ?, ?, ?, 0, ?, ?, '', 0)",
               strName, strCode, Initials(strName), strUnitName, strTypeName, strInPrice,
               strNetPrice, strInitCount, AmountText(_tstof(strInitCount) * _tstof(strInPrice)),
               strInitCount, strNow, strNow);
}

int CProductsBLL::UpdateSysNetProducts(CppSQLite3DB& db, int iProductID, CString strName,
                                       CString /*strCode*/, CString strTypeName,
                                       CString strUnitName, CString strCurCount, CString strInPrice,
                                       CString strPrice) {
    Clean({&strName, &strTypeName, &strUnitName, &strCurCount, &strInPrice, &strPrice});
    const CString strCode = Initials(strName);
    CSQLiteTransaction transaction(db);
    double dOldInit = 0;
    double dOldCur = 0;
    {
        // The inner block closes this query before the same row is updated. NULL quantities are
        // read as 0.
        CppSQLite3Query query = db.execQuery(u"select InitStock, CurStock from Products where "
                                             u"ProductID=? and IsLocal=0",
                                             iProductID);
        if (query.eof()) {
            // A local product is the shop's own: not even its unit is touched.
            return 1;
        }
        dOldInit = query.getFloatField(0, 0.0);
        dOldCur = query.getFloatField(1, 0.0);
    }
    EnsureUnit(db, strUnitName);
    const double dCurCount = _tstof(strCurCount);
    // The difference between opening and current stock is kept: with opening 10 and current 7, a
    // new current quantity of 12 gives 12 + 10 - 7 = 15, still 3 apart.
    const CString strInitStock = AmountText(dCurCount + dOldInit - dOldCur);
    CString strError;
    const int iTypeID = CBaseBLL().GetADBaseDataID(db, strTypeName, kTypeBaseType, strError);
    const CString strNow = CSysBLL().GetTimeNowLong();
    // Without a valid type id, the other update leaves both TypeID and TypeName as they were, so
    // the two never disagree through this call. Either way the row is enabled again.
    if (iTypeID >= 1) {
        db.execDML(u"update Products set ProductName=?, ProductCode=?, SearchCode=?, TypeName=?, "
                   u"TypeID=?, UnitName=?, IsDisable=0, InitStock=?, CurStock=?, InPrice=?, "
                   u"Price=?, LastUpdateDate=? where ProductID=? and IsLocal=0",
                   strName, strCode, strCode, strTypeName, iTypeID, strUnitName, strInitStock,
                   AmountText(dCurCount), AmountText(_tstof(strInPrice)),
                   AmountText(_tstof(strPrice)), strNow, iProductID);
    } else {
        db.execDML(u"update Products set ProductName=?, ProductCode=?, SearchCode=?, "
                   u"UnitName=?, IsDisable=0, InitStock=?, CurStock=?, InPrice=?, Price=?, "
                   u"LastUpdateDate=? where ProductID=? and IsLocal=0",
                   strName, strCode, strCode, strUnitName, strInitStock, AmountText(dCurCount),
                   AmountText(_tstof(strInPrice)), AmountText(_tstof(strPrice)), strNow,
                   iProductID);
    }
    transaction.commit();
    return 1;
}

int CProductsBLL::AddProductsNetFromImport(CppSQLite3DB& db, int iProductID, CString strName,
                                           CString strCode, CString strTypeName,
                                           CString strUnitName, CString strCount,
                                           CString strInPrice, CString strPrice, bool& bDuplicate,
                                           bool bWriteLog) {
    Clean({&strName, &strCode, &strTypeName, &strUnitName, &strCount, &strInPrice, &strPrice});
    ZeroWhenEmpty({&strCount, &strInPrice, &strPrice});
    const CString strSearchCode = Initials(strName);
    CSQLiteTransaction transaction(db);
    // With an empty code only the name counts, otherwise every local product without a code would
    // match. The union yields a product that matches by both name and code once.
    const int iDuplicates =
        strCode.IsEmpty()
            ? db.execScalar(u"select count(*) from Products where IsLocal=1 and ProductName=?",
                            strName)
            : db.execScalar(u"select count(*) from (select ProductID from Products where "
                            u"IsLocal=1 and ProductName=? union select ProductID from "
                            u"Products where IsLocal=1 and ProductCode=?)",
                            strName, strCode);
    if (iDuplicates >= 1) {
        // The local product stands for it; only a catalogue row may go.
        db.execDML(u"delete from Products where ProductID=? and IsLocal=0", iProductID);
        if (bWriteLog) {
            WriteChangeLog(db, kCatalogueRemoved, CacheEntry(strSearchCode, strName, strTypeName),
                           u"");
        }
        // The refusal is committed too, because the removal of the catalogue row has to last.
        transaction.commit();
        bDuplicate = true;
        return 0;
    }
    strTypeName = Adopt(db, iProductID, strName, strCode, strSearchCode, strTypeName, strUnitName,
                        strCount, strInPrice, strPrice);
    // Without the flag, readers of the change log do not learn of the adoption and need a list
    // reload to see it.
    if (bWriteLog) {
        LogAdoption(db, CacheEntry(strSearchCode, strName, strTypeName));
    }
    transaction.commit();
    bDuplicate = false;
    return 1;
}

int CProductsBLL::AddProductsNet(CppSQLite3DB& db, int iProductID, CString strName, CString strCode,
                                 CString strTypeName, CString strUnitName, CString strCount,
                                 CString strInPrice, CString strPrice, bool& bExists) {
    Clean({&strName, &strCode, &strTypeName, &strUnitName, &strCount, &strInPrice, &strPrice});
    ZeroWhenEmpty({&strCount, &strInPrice, &strPrice});
    // The row's own code stands in for an empty one before the duplicate check, and Adopt then
    // writes it back instead of blanking the column.
    if (strCode.IsEmpty()) {
        strCode = GetProductCode(db, iProductID);
    }
    // Unlike the import, this needs name and code to match together, and a refusal leaves the
    // catalogue row in place. It returns before the transaction opens.
    if (IsExists(db, iProductID, strName, strCode)) {
        bExists = true;
        return 0;
    }
    const CString strSearchCode = Initials(strName);
    CSQLiteTransaction transaction(db);
    strTypeName = Adopt(db, iProductID, strName, strCode, strSearchCode, strTypeName, strUnitName,
                        strCount, strInPrice, strPrice);
    LogAdoption(db, CacheEntry(strSearchCode, strName, strTypeName));
    transaction.commit();
    bExists = false;
    return 1;
}

// Changes the flag alone: no unit or type ids, no opening-stock row and no change log, unlike
// Adopt. A missing id gives 0.
int CProductsBLL::SetNetProductsLocal(CppSQLite3DB& db, int iProductID, int iLocal) {
    return db.execDML(u"update Products set IsLocal=? where ProductID=?", iLocal, iProductID);
}

// Local and catalogue products alike are updated, and a name nobody bears changes nothing without
// an error.
void CProductsBLL::UpdateNetPrice(CppSQLite3DB& db, CString strProductName, CString strNetPrice) {
    db.execDML(u"update Products set NetPrice=? where ProductName=?", strNetPrice, strProductName);
}

CppSQLite3Query CProductsBLL::GetNetProducts(CppSQLite3DB& db, CString strTypeName, CString strText,
                                             long& lCount) {
    CSysBLL::GetSafeString(strText);
    // A type the catalogue lacks has no products (the parent stays NULL and matches nothing).
    constexpr const char16_t* kWhere =
        u" from Products where IsLocal=0 and TypeName in (select TypeName from SystemProdType "
        u"where ParentID=(select ID from SystemProdType where TypeName=? order by ID limit 1) "
        u"or ID=(select ID from SystemProdType where TypeName=? order by ID limit 1))";
    // The count and the rows share one condition, so they select alike. The type is bound twice,
    // once for its children and once for itself. Only one level is followed: for type 5, a child 8
    // is included, but a type whose parent is 8 is not.
    lCount = db.execScalar(CString(u"select count(*)") + kWhere, strTypeName, strTypeName);
    return db.execQuery(CString(u"select *") + kWhere + u" order by ProductID", strTypeName,
                        strTypeName);
}

bool CProductsBLL::IsImportedNetProducts(CppSQLite3DB& db) {
    if (Positive(db, u"select count(1) from SystemInfo where Field1 = '0'")) {
        return true;
    }
    // True when no selected type is still waiting, which includes an empty table.
    return !Positive(db, u"select count(1) from UserSelProdType where IsImport=0 ");
}

bool CProductsBLL::HaveNetData(CppSQLite3DB& db) {
    // One imported type is enough here, even while others still wait.
    return Positive(db, u"select count(1) from UserSelProdType where IsImport=1 ");
}

bool CProductsBLL::HaveLocalData(CppSQLite3DB& db) {
    // A NULL in IsDisable or IsDelete fails the comparison, so such a row does not count as local
    // data.
    return Positive(db, u"select count(1) from Products where IsLocal=1 AND IsDisable <> 1 AND "
                        u"IsDelete <> 1");
}
