#pragma once

#include "CString.h"
#include "CStringArray.h"
#include "CppSQLite3.h"

#include <utility>
#include <vector>

// What the warehouse-stock moves of one bill's lines share, read once per bill: the default
// warehouse and the units found by name. Only units that exist are kept, since a later line
// may add one; nothing of a posting changes the warehouses. Lives for one posting.
//
// An import keeps one for all its rows, and AddProducts keeps the product types there too
// (ids of types that exist or that it added).
struct CBillStockCache {
    bool warehouseRead = false;
    int warehouseID = 0;
    CString warehouseCode;
    std::vector<std::pair<CString, int>> units;
    std::vector<std::pair<CString, int>> types;
};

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
    // The same rows without counting them first: for a caller that counts as it reads.
    CppSQLite3Query GetProductsByTypeID(CppSQLite3DB& db, CString strTypeName, CString strKey,
                                        bool bNonZeroStock, int iWithLimits, int iShowInPrice);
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
    // empty quantities count as 0. False on a database error or a quantity that is no number
    // (NumberInput.h; logged).
    bool AddStockProducts(CppSQLite3DB& db, CString strProductName, CString strWarehouseName,
                          CString strUnitName, CString strInitStock, CString strCurStock,
                          CString strHighLimit, CString strLowLimit);
    // The same with the default warehouse and the units taken from an import's cache.
    bool AddStockProducts(CppSQLite3DB& db, CString strProductName, CString strWarehouseName,
                          CString strUnitName, CString strInitStock, CString strCurStock,
                          CString strHighLimit, CString strLowLimit, CBillStockCache& cache);
    // A bill line moves the warehouse stock by minus the quantity out, keeping the limits.
    bool AddStockProductsFromBill(CppSQLite3DB& db, CString strProductName,
                                  CString strWarehouseName, CString strUnitName,
                                  CString strInitStock, CString strOutCount);
    // The same, with the default warehouse and the units taken from the bill's cache.
    bool AddStockProductsFromBill(CppSQLite3DB& db, CString strProductName,
                                  CString strWarehouseName, CString strUnitName,
                                  CString strInitStock, CString strOutCount,
                                  CBillStockCache& cache);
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
    // The change log in the order it was written (rowid).
    CppSQLite3Query GetProdListCachUpdate(CppSQLite3DB& db);
    void ClearProdListCache(CppSQLite3DB& db);
    // For a loader on a connection of its own (ProductsBLLQuickSearch.cpp): the lines of
    // GetProdListCache's mode appended to the lists, writing nothing, so that it never
    // holds a write lock beside the main connection; llLogMark gets the last change-log
    // rowid of the same read. Errors reach the caller.
    void ReadProdListCache(CppSQLite3DB& db, CStringArray& arrLocal, CStringArray& arrNet,
                           int iMode, long long& llLogMark);
    // Empties the change-log rows up to the mark that the reload of that mode makes
    // obsolete; later rows stay for the next replay.
    void ClearProdListCacheUpTo(CppSQLite3DB& db, int iMode, long long llLogMark);

    // ---- Products (ProductsBLLProducts.cpp) ----
    // Every product change writes the product-list change log (ProdCache). The writes over
    // several tables run in one savepoint: a failed step leaves nothing and its database
    // error reaches the caller.

    // Find-or-create by name (texts before the remark cleaned; empty quantities and prices
    // "0.00"; a quantity, price or coefficient that is no number (NumberInput.h) throws a
    // CppSQLite3Exception with the reason before anything is written): a name only the catalogue
    // bears adopts the catalogue product with opening quantity 0; a disabled product of the name is
    // enabled; an enabled one of the name sets bExists and comes back unchanged; else a new local
    // product with its opening-stock row. The product list of the type (bListByType) or the product
    // of name and code.
    CppSQLite3Query AddProducts(CppSQLite3DB& db, CString strName, CString strCode,
                                CString strTypeName, CString strUnitName, CString strInitCount,
                                CString strInPrice, CString strPrice, CString strWholesalePrice,
                                CString strSecUnitName, CString strCoefficient, bool bListByType,
                                CString strRemark, bool& bExists);
    // The same for a run of products (an import): the units and types it finds or adds are
    // kept in the cache for the next. Only while nothing else removes units or types.
    CppSQLite3Query AddProducts(CppSQLite3DB& db, CString strName, CString strCode,
                                CString strTypeName, CString strUnitName, CString strInitCount,
                                CString strInPrice, CString strPrice, CString strWholesalePrice,
                                CString strSecUnitName, CString strCoefficient, bool bListByType,
                                CString strRemark, bool& bExists, CBillStockCache& cache);
    // The bill postings' form: no type, no opening quantity, the price as sale and wholesale
    // price. Never throws: an empty query on a failure (logged).
    CppSQLite3Query AddProducts(CppSQLite3DB& db, CString strName, CString strCode,
                                CString strUnitName, CString strPrice);
    // 1 done; 2 another local product has the name and code (nothing written); -1 when a
    // quantity, price or coefficient is no number (NumberInput.h; logged). The new
    // identity reaches the bill lines, the stock ledger and the customer prices; a change of
    // the current quantity is booked to the opening quantity.
    int UpdateProducts(CppSQLite3DB& db, int iProductID, CString strName, CString strCode,
                       CString strTypeName, CString strUnitName, CString strCurCount,
                       CString strInPrice, CString strPrice, CString strWholesalePrice,
                       CString strRemark, CString strSecUnitName, CString strCoefficient);
    // No sales or purchase line names the product.
    bool IsDeletable(CppSQLite3DB& db, int iProductID);
    // 1 deleted; 0 refused while a bill line names the product (nothing changed).
    int DeleteProducts(CppSQLite3DB& db, int iProductID);
    // A stock-ledger row other than the opening row exists.
    bool IsHasBill(CppSQLite3DB& db, int iProductID);
    // 1 done, 0 already disabled or missing.
    int DisableProduct(CppSQLite3DB& db, int iProductID);
    int EnableProduct(CppSQLite3DB& db, int iProductID);
    // Another local product has this name and code.
    bool IsExists(CppSQLite3DB& db, int iProductID, CString strName, CString strCode);
    // Any product, local or catalogue, has the name.
    bool IsExists(CppSQLite3DB& db, CString strName);
    bool IsExistsByCode(CppSQLite3DB& db, CString strCode);
    // A catalogue product has the name; the code is not read.
    bool IsExistsNet(CppSQLite3DB& db, CString strName, CString strCode);
    bool IsExistsNameOrCode(CppSQLite3DB& db, CString strName, CString strCode);
    bool IsExistsCode(CppSQLite3DB& db, CString strCode);
    // Code and name belong to the same product (or both to none); true for an empty code.
    bool CheckProdCodeAndName(CppSQLite3DB& db, CString strCode, CString strName);
    CString GetNewProductCode(CppSQLite3DB& db);
    CString GetProductCode(CppSQLite3DB& db, int iProductID);

    // ---- Customer prices (ProductsBLLPrices.cpp) ----
    // A price row is one partner, product name and unit name. The default partners
    // "零售客户" and "批发客户" count as no partner in the sale-bill lookups.

    // Stores one price (a missing product is created): rows changed; 0 for a price below
    // 1e-8 (or empty) unless bAllowZero; -1 on a failure, for a price that is no number
    // (NumberInput.h) or for a partner that does not exist.
    int UpdateCompPrice(CppSQLite3DB& db, int iPriceID, CString strCompanyName,
                        CString strProductName, CString strUnitName, CString strPrice,
                        CString& strError, bool bAllowZero);
    // The price for every customer, all or nothing: 0, or -1.
    int UpdateAllCompPrice(CppSQLite3DB& db, CString strProductName, CString strUnitName,
                           CString strPrice, CString& strError);
    // Bulk loads, all or nothing: rows of (code, name, unit, -, -, price, -) for one partner,
    // or of (partner code, partner name, price, -) for one product and unit. The rows changed
    // by the last statement, or -1 with iFailedRow the index of the row that stopped it.
    int InsertCustPriceByCust(CppSQLite3DB& db, CString (*rows)[7], int iRowCount,
                              CString strCompanyName, CString& strError, int& iFailedRow);
    int InsertCustPriceByProd(CppSQLite3DB& db, CString (*rows)[4], int iRowCount,
                              CString strProductName, CString strUnitName, CString& strError,
                              int& iFailedRow);
    int DeleteCompPriceByID(CppSQLite3DB& db, int iPriceID);
    // Lookups; database errors reach the caller unless noted.
    CppSQLite3Query GetCustPriceList(CppSQLite3DB& db, CString strCompanyKey,
                                     CString strProductKey);
    CppSQLite3Query GetCompPrice(CppSQLite3DB& db, CString strProductKey, CString strCompanyName);
    CppSQLite3Query GetCompPriceByUnit(CppSQLite3DB& db, CString strProductKey,
                                       CString strCompanyName, CString strUnitName);
    // An empty query on a database error (logged).
    CppSQLite3Query GetCompPriceByID(CppSQLite3DB& db, int iPriceID);
    CppSQLite3Query GetCompPriceByName(CppSQLite3DB& db, CString strProductName,
                                       CString strCompanyName);
    CppSQLite3Query GetCompPriceByCompProd(CppSQLite3DB& db, CString strProductName,
                                           CString strCompanyName);
    CppSQLite3Query GetCustPriceByCustAndProd(CppSQLite3DB& db, CString strCompanyName,
                                              CString strProductName);
    CppSQLite3Query GetCustProductByProdName(CppSQLite3DB& db, CString strProductName,
                                             CString strCompanyName, bool bIncludeNet);
    CppSQLite3Query GetCustProductByProdUnit(CppSQLite3DB& db, CString strProductName,
                                             CString strCompanyName, CString strUnitName);
    CppSQLite3Query GetCustProductByProdCode(CppSQLite3DB& db, CString strProductCode,
                                             CString strCompanyName, bool bIncludeNet);

    // ---- Stock warnings and product print staging (ProductsBLLWarnings.cpp) ----

    // ProductStock rows outside their limits: mode 1 above, mode 2 below (or negative), any
    // other mode either. An empty query on a database error (logged).
    CppSQLite3Query GetCustProductForWaring(CppSQLite3DB& db, CString& strError, int iMode);
    // Rows in warning by either limit. Throws.
    int GetCustProductForWaringCount(CppSQLite3DB& db);
    // The product list as print rows: store rows (EntryNo -1), one line per product. lCount
    // gets the number of products. Throws.
    void InsertPrintProdData(CppSQLite3DB& db, CString strKey, CString strTypeName,
                             bool bNonZeroStock, CString strBillType, long lUnused, long& lCount);

    // ---- Catalogue products and reference prices (ProductsBLLCatalogue.cpp) ----
    // Catalogue products are Products rows with IsLocal 0 from the industry library, each
    // with its reference price in NetPrice; adopting one turns the row into a local product
    // in place. Database errors reach the caller; the writes over several tables run in one
    // savepoint, so a failed step leaves nothing.

    // Stores a downloaded catalogue product (texts cleaned); with bSkipExisting nothing is
    // written when a product already has the name or the code.
    void AddSysNetProducts(CppSQLite3DB& db, CString strName, CString strCode, CString strTypeName,
                           CString strUnitName, CString strInitCount, CString strInPrice,
                           CString strNetPrice, bool bSkipExisting);
    // Refreshes a catalogue row (never a local one); the code is made from the name, a
    // change of the current quantity is booked to the opening quantity. 1.
    int UpdateSysNetProducts(CppSQLite3DB& db, int iProductID, CString strName, CString strCode,
                             CString strTypeName, CString strUnitName, CString strCurCount,
                             CString strInPrice, CString strPrice);
    // Adopts the catalogue row from the import or the picker: 1 adopted (with its
    // opening-stock row); 0 when a local product has the name (or the code): the catalogue
    // row is deleted and bDuplicate set. bWriteLog writes the change log.
    int AddProductsNetFromImport(CppSQLite3DB& db, int iProductID, CString strName, CString strCode,
                                 CString strTypeName, CString strUnitName, CString strCount,
                                 CString strInPrice, CString strPrice, bool& bDuplicate,
                                 bool bWriteLog);
    // Adopts without the import checks: 0 with bExists and nothing written when another
    // local product has this name and code; else 1, change log written.
    int AddProductsNet(CppSQLite3DB& db, int iProductID, CString strName, CString strCode,
                       CString strTypeName, CString strUnitName, CString strCount,
                       CString strInPrice, CString strPrice, bool& bExists);
    // IsLocal := iLocal. The rows changed.
    int SetNetProductsLocal(CppSQLite3DB& db, int iProductID, int iLocal);
    // The reference price of every product of that name.
    void UpdateNetPrice(CppSQLite3DB& db, CString strProductName, CString strNetPrice);
    // Every row of table Products of a downloaded price file (its own connection), for the
    // reference-price import (ProductsBLLQuickSearch.cpp). Errors reach the caller.
    CppSQLite3Query GetNetPriceFileRows(CppSQLite3DB& priceDb);
    // The catalogue products of the catalogue type and its child types; lCount gets their
    // number. The second text is not read.
    CppSQLite3Query GetNetProducts(CppSQLite3DB& db, CString strTypeName, CString strText,
                                   long& lCount);
    bool IsImportedNetProducts(CppSQLite3DB& db);
    // Catalogue types were imported; enabled local products exist.
    bool HaveNetData(CppSQLite3DB& db);
    bool HaveLocalData(CppSQLite3DB& db);

private:
    // Adds the row's line "SearchCode|ProductName|TypeName" to arrLocal (IsLocal 1) or
    // arrNet; the row's columns are those four in that order.
    static void AddProdListLine(const CppSQLite3Query& query, CStringArray& arrLocal,
                                CStringArray& arrNet);
    // The core of UpdateProducts: the product row, the copies of its identity, its opening
    // stock and the change log. 1.
    int CommonUpdate(CppSQLite3DB& db, int iProductID, CString strName, CString strCode,
                     CString strTypeName, CString strUnitName, CString strCurCount,
                     CString strInPrice, CString strPrice, CString strWholesalePrice,
                     CString strRemark, CString strSecUnitName, CString strCoefficient);
};
