#pragma once

#include "CString.h"
#include "CStringArray.h"
#include "CppSQLite3.h"

// Product service: products, their stock figures and prices, the product-list change log,
// finders and paged lists. Stateless: built on the caller's stack; every member takes the
// caller's open connection to the account set first. Values enter the statements as bound
// parameters; quantities and prices are written as "%.08lf" texts.
//
// A key search matches a product whose ProductName, ProductCode or SearchCode contains the
// key; local products have IsLocal 1, catalogue products IsLocal 0; "全部类别" as a type
// means no type filter.
//
// Members are grouped by subject, one source file per group (ProductsBLL<Group>.cpp).
class CProductsBLL {
public:
    CProductsBLL() = default;
    virtual ~CProductsBLL() = default;

    // ---- Finders and paged lists (ProductsBLLFind.cpp) ----
    // They write nothing. Database errors reach the caller unless a member says otherwise.

    // Local, not deleted, key match (key cleaned), enabled unless iIncludeDisabled; by
    // ProductID.
    CppSQLite3Query GetProductByInfo(CppSQLite3DB& db, CString strKey, int iIncludeDisabled);
    // ProductName equal and, for a non-empty code, ProductCode equal; local or catalogue.
    CppSQLite3Query GetProductByNameCode(CppSQLite3DB& db, CString strName, CString strCode);
    // Both cleaned. Empty code: ProductName equal; else name or code equal, by ProductCode.
    CppSQLite3Query GetProductByNameOrCode(CppSQLite3DB& db, CString strName, CString strCode);
    // An empty query on a database error (logged).
    CppSQLite3Query GetProductByName(CppSQLite3DB& db, CString strName);
    CppSQLite3Query GetProductByCode(CppSQLite3DB& db, CString strCode);
    // An empty query on a database error.
    CppSQLite3Query GetProductsByID(CppSQLite3DB& db, int iProductID);
    // Local, not deleted; TypeName equal for a non-empty type; enabled unless included.
    CppSQLite3Query GetProductsByType(CppSQLite3DB& db, CString strTypeName, bool bIncludeDisabled);
    // Column ProductID of the enabled, local, not deleted products; key match for a
    // non-empty key, TypeName containing a non-empty type.
    CppSQLite3Query GetProductsID(CppSQLite3DB& db, CString strKey, CString strTypeName);
    // An empty query on a database error.
    CppSQLite3Query GetAllProductsID(CppSQLite3DB& db);
    // The distinct TypeName values of all products.
    CppSQLite3Query GetCustProductType(CppSQLite3DB& db);
    // As above; the text is not read (the bill pages pass one).
    CppSQLite3Query GetCustProductType(CppSQLite3DB& db, CString strText);
    // Names of the local products in ProductID order; the array keeps the names read
    // before a database error (logged).
    void GetProductBySch(CppSQLite3DB& db, CString strText, CStringArray& arrNames);
    // Pop-up picker: all columns plus WholeSalePrice as CompPrice; key (cleaned), enabled,
    // not deleted, local unless bIncludeNet; local first; at most 50. The two further texts
    // are not read. An empty query on a database error.
    CppSQLite3Query GetProductByPop(CppSQLite3DB& db, CString strKey, CString strText2,
                                    CString strText3, bool bIncludeNet);
    // Picker by category: local products of that TypeName for a type other than "-1" and
    // "全部类别", else the catalogue (bNet) or local products; key, enabled; by SearchCode;
    // at most 50.
    CppSQLite3Query GetProductForPop(CppSQLite3DB& db, CString strKey, bool bNet,
                                     CString strTypeName);
    // The product page: one page of the key matches (key cleaned), local only when
    // bLocalOnly, enabled unless bIncludeDisabled. lTotal gets the matches, lPageCount the
    // pages (at least 1); lPage is held within 1 .. lPageCount. A page size below 1 counts
    // as 1.
    CppSQLite3Query GetProductByPage(CppSQLite3DB& db, CString strKey, long lPageSize, long& lTotal,
                                     long& lPage, long& lPageCount, bool bLocalOnly,
                                     bool bIncludeDisabled);
    // The bill's product picker: enabled local key matches of the type and its
    // descendants (any type for "全部类别"), non-zero stock only when asked; with
    // iWithLimits the warehouse limits and InPriceEx (InPrice when iShowInPrice is 1, else
    // empty). lCount gets the number of rows.
    CppSQLite3Query GetProductsByTypeID(CppSQLite3DB& db, CString strTypeName, CString strKey,
                                        bool bNonZeroStock, long& lCount, int iWithLimits,
                                        int iShowInPrice);
    // Greatest and least ProductID of the enabled local products whose TypeName contains the
    // type and that match the key; 0 and 0 when there are no products at all.
    void GetMaxMinProductID(CppSQLite3DB& db, int& iMaxID, int& iMinID, CString strTypeName,
                            CString strKey);

    // ---- Stock figures, price memory and the product-list change log
    //      (ProductsBLLStock.cpp) ----
    // Database errors reach the caller unless a member says otherwise.

    // CurStock += quantity; a price above 0 prices an opening-stock row that has none. 1, or
    // -1 after a database error (logged).
    int AddProductsStock(CppSQLite3DB& db, int iProductID, CString strCount, CString strPrice);
    // CurStock -= quantity; the price is not read. 1.
    int DecProductsStock(CppSQLite3DB& db, int iProductID, CString strCount, CString strPrice);
    // Reverses a bill posting on the warehouse stock: CurStock -= quantity on the product's
    // row of the default warehouse, the row the postings write. 1.
    int DecStockProductsFromBill(CppSQLite3DB& db, int iProductID, CString strCount);
    // Inserts or updates the product's row of the default warehouse; all texts cleaned,
    // empty quantities count as 0. False on a database error.
    bool AddStockProducts(CppSQLite3DB& db, CString strProductName, CString strWarehouseName,
                          CString strUnitName, CString strInitStock, CString strCurStock,
                          CString strHighLimit, CString strLowLimit);
    // A bill line moves the warehouse stock by minus the quantity out, keeping the limits.
    bool AddStockProductsFromBill(CppSQLite3DB& db, CString strProductName,
                                  CString strWarehouseName, CString strUnitName,
                                  CString strInitStock, CString strOutCount);
    // Price memory of a posted line: 0 for an empty price or one below 1e-8, else 1. A sale
    // (bill kind 1) fills a retail (price kind 2 or less) or wholesale price that is still
    // zero; a purchase (bill kind 2) always sets InPrice.
    int UpdateProductPrice(CppSQLite3DB& db, int iProductID, int iPriceKind, int iBillKind,
                           CString strPrice);
    CppSQLite3Query GetStockProducts(CppSQLite3DB& db, int iProductID);
    CppSQLite3Query GetWarehouseInfo(CppSQLite3DB& db, int iWarehouseType);
    // CurStock as "%.08lf"; "0.00" when it is empty.
    CString GetCurStockByID(CppSQLite3DB& db, int iProductID);
    // Coefficient of the first product of that name and second unit; 1.0 when none or 0.
    double GetCoffByName(CppSQLite3DB& db, CString strProductName, CString strSecUnitName);
    // Whether the product has a base unit and a second unit.
    bool GetMultUnit(CppSQLite3DB& db, int iProductID);
    // "ProductCode|name|unit|SearchCode" per product and unit, by SearchCode; the array
    // keeps what was read before a database error (logged).
    void GetProdListWithUnit(CppSQLite3DB& db, CStringArray& arrList, int iMode);
    // Reloads the quick-search lists ("SearchCode|ProductName|TypeName" of the enabled
    // products, by SearchCode): mode 0 both lists, 1 the local list, 2 the catalogue list,
    // 9 the first 50 local products; other modes do nothing. Afterwards only the change-log
    // rows of the reloaded lists are cleared (flags 1 to 3 local, 4 and 5 catalogue), so
    // the other list's pending changes stay. After a database error (logged) the arrays
    // keep what was read and the log stays.
    void GetProdListCache(CppSQLite3DB& db, CStringArray& arrLocal, CStringArray& arrNet,
                          int iMode);
    // The change log, removals first.
    CppSQLite3Query GetProdListCachUpdate(CppSQLite3DB& db);
    void ClearProdListCache(CppSQLite3DB& db);
};
