#pragma once

// Steps shared by the product writes of CProductsBLL: the product-list change log and the
// units and types a product names. Database errors reach the caller.

#include "BaseBLL.h"
#include "CString.h"
#include "CppSQLite3.h"

#include <utility>
#include <vector>

namespace products_support {

constexpr int kTypeBaseType = 1;
constexpr int kUnitBaseType = 2;
constexpr int kRootTypeNode = 1;

// The product's opening row of the stock ledger (CStocksBLL::AddStockVirtual with the search
// code and type id already known): 1, or -1 when the insert fails (logged).
int InsertOpeningStockRow(CppSQLite3DB& db, int iProductID, const CString& strProductName,
                          const CString& strProductCode, const CString& strSearchCode, int iTypeID,
                          const CString& strTypeName, const CString& strUnitName,
                          const CString& strCount, const CString& strPrice);

// Flags of ProdCache: 1 to 3 the local list, 5 the catalogue list.
enum ChangeFlag { kAdded = 1, kChanged = 2, kRemoved = 3, kCatalogueRemoved = 5 };

// "SearchCode|ProductName|TypeName", an entry of the quick-search lists.
inline CString CacheEntry(const CString& searchCode, const CString& name, const CString& typeName) {
    CString entry;
    entry.Format(u"%s|%s|%s", searchCode, name, typeName);
    return entry;
}

inline void WriteChangeLog(CppSQLite3DB& db, int flag, const CString& newValue,
                           const CString& oldValue) {
    db.execDML(u"insert into ProdCache (Flag, UpdateValue, OldValue) values (?, ?, ?)", flag,
               newValue, oldValue);
}

// The ID of the unit of that exact name, added to the units when missing; 0 for no name.
inline int EnsureUnit(CppSQLite3DB& db, const CString& strUnitName) {
    if (strUnitName.IsEmpty()) {
        return 0;
    }
    CBaseBLL baseBLL;
    CString strError;
    if (!baseBLL.IsExist(db, strUnitName, kUnitBaseType, strError)) {
        if (baseBLL.InsertBaseData(db, strUnitName, kUnitBaseType, strError) != 0) {
            throw CppSQLite3Exception(CPPSQLITE_ERROR, strError);
        }
    }
    return baseBLL.GetBaseDataID(db, strUnitName, kUnitBaseType);
}

// The id kept for the name in a cache of names and ids; 0 when none is kept.
inline int CachedID(const std::vector<std::pair<CString, int>>& ids, const CString& name) {
    for (const auto& id : ids) {
        if (id.first == name) {
            return id.second;
        }
    }
    return 0;
}

// EnsureUnit with the units found or added before kept in the cache.
inline int EnsureUnit(CppSQLite3DB& db, const CString& strUnitName,
                      std::vector<std::pair<CString, int>>& units) {
    if (strUnitName.IsEmpty()) {
        return 0;
    }
    int iUnitID = CachedID(units, strUnitName);
    if (iUnitID == 0) {
        iUnitID = EnsureUnit(db, strUnitName);
        if (iUnitID != 0) {
            units.emplace_back(strUnitName, iUnitID);
        }
    }
    return iUnitID;
}

// The ID of the type node, added under the root when missing.
inline int EnsureType(CppSQLite3DB& db, const CString& strTypeName) {
    CBaseBLL baseBLL;
    CString strError;
    int iTypeID = baseBLL.GetADBaseDataID(db, strTypeName, kTypeBaseType, strError);
    if (iTypeID < 1) {
        baseBLL.InsertADBaseData(db, strTypeName, kTypeBaseType, kRootTypeNode, strError);
        iTypeID = baseBLL.GetADBaseDataID(db, strTypeName, kTypeBaseType, strError);
    }
    return iTypeID;
}

} // namespace products_support
