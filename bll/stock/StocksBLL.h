#pragma once

#include "CString.h"
#include "CStringArray.h"
#include "CppSQLite3.h"

#include <vector>

// Stock-ledger service: the rows of table Stocks and the moving weighted-average costing
// over them. Stateless: built on the caller's stack; every member takes the caller's open
// connection to the account set and runs inside the caller's transaction.
//
// Members are grouped by subject, one source file per group (StocksBLL<Group>.cpp).
class CStocksBLL {
public:
    CStocksBLL() = default;
    virtual ~CStocksBLL() = default;

    // ---- Postings (StocksBLLPostings.cpp) ----
    // Bill rows are written uncalculated (IsCale 0, IsCale2 0) for the next costing run.

    // The product's opening row ("期初", IsSystem 1, dated "1970-01-01" whatever the date
    // argument says): 1, or -1 when the insert fails (logged).
    int AddStockVirtual(CppSQLite3DB& db, CString strDate, int iProductID, CString strProductName,
                        CString strProductCode, CString strTypeName, CString strUnitName,
                        CString strCount, CString strPrice);
    // Replaces the opening stock on the product's opening row. 1. Database errors reach the
    // caller.
    int UpdateStock(CppSQLite3DB& db, int iProductID, double count, double price);
    // One "进货" row per line of the purchase bill with that code, all or none: 1, or -1
    // when a row cannot be written (logged, nothing written).
    int AddStockIn(CppSQLite3DB& db, CString strBillCode);
    // One "出货" row per line of the sales bill with that code, all or none: 1, or -1 when a
    // row cannot be written (logged, nothing written).
    int AddStockOut(CppSQLite3DB& db, CString strBillCode);
    int DeleteStockIn(CppSQLite3DB& db, CString strBillCode);
    int DeleteStockOut(CppSQLite3DB& db, CString strBillCode);
    // Removes the rows of one bill and marks the product's costing for a restart shortly
    // before it. 1. Database errors reach the caller.
    int DeleteStock(CppSQLite3DB& db, CString strBillCode, CString strBillType);
    // Copies a partner's (product's) new name and code into its rows, texts as given: the
    // rows changed, or -1.
    int UpdateBillComName(CppSQLite3DB& db, int iCompanyID, CString strCompanyName,
                          CString strCompanyCode, CString& strError);
    int UpdateBillProName(CppSQLite3DB& db, int iProductID, CString strProductName,
                          CString strProductCode, CString& strError);

    // ---- Costing (StocksBLLCosting.cpp) ----
    // Moving weighted average over each product's rows in ledger order (SortID 1, 3, 5 ...);
    // a purchase met at a negative balance is carried back by a virtual row (IsSystem 2)
    // that lives only during its product's run.

    // Every product with an uncalculated row, in one transaction of its own: 1, or -1
    // (logged, rolled back). Refuses with -1 on a connection already inside a transaction.
    int CaculateCost(CppSQLite3DB& db);
    // One product, from its first uncalculated row on (every row with bReset), all or
    // nothing in one savepoint: 1. Throws CppSQLite3Exception, also when the restarts pass
    // the product's purchase count plus one.
    int CaculateCost(CppSQLite3DB& db, int iProductID, bool bReset);
    // 1 while a row has IsCale2 other than 1, else 0; 0 after a database error (logged).
    int IsHaveNewData(CppSQLite3DB& db);

    // Helpers of the two runs; database errors reach the caller unless said otherwise.
    // The products with an uncalculated row, ascending, as decimal texts.
    void GetProductIDs(CppSQLite3DB& db, CStringArray& arrIDs);
    // The opening row's last values; all 0 without one.
    void GetInitStock(CppSQLite3DB& db, double& count, double& price, double& amount,
                      int iProductID);
    // No row of the product has IsCale 0.
    bool IsFinishCal(CppSQLite3DB& db, int iProductID);
    // Renumbers the product's rows 1, 3, 5 ... in ledger order and marks every row from the
    // first uncalculated one on: 1, or -1 after an error (logged, not thrown).
    int UpdateFlagAfterFirst(CppSQLite3DB& db, int iProductID);
    bool IsExistVirtualData(CppSQLite3DB& db, int iProductID);
    // Writes the nine values and IsCale 1: the rows changed.
    int UpdateCaleResult(CppSQLite3DB& db, int iStockID, double inCount, double inPrice,
                         double inAmount, double outCount, double outPrice, double outAmount,
                         double lastCount, double lastPrice, double lastAmount);
    // LastPrice of the row before iSortID, 0 when there is none.
    double GetLastSalePrice(CppSQLite3DB& db, int iProductID, int iSortID);
    // Creates or extends the virtual row after the last row with a stock not below zero
    // before iSortID, and marks the purchase at iSortID as carried (IsVirtual 1).
    void AddVirtualData(CppSQLite3DB& db, double inCount, double inPrice, double inAmount,
                        int iSortID, int iProductID);
    // Marks the first row of a final negative run uncalculated, so later runs start there.
    void UpdateNegtiveCalFlag(CppSQLite3DB& db, int iProductID);

    // A product's run makes its passes in memory and writes the end state only; these
    // events show the steps between, for tests and diagnosis, with the row's values at
    // that step (a costed row's before they are rounded to eight decimals).
    struct CostingEvent {
        enum Kind { VirtualAdded, VirtualExtended, PurchaseCarried, RowCosted } kind;
        int stockID; // 0 for a virtual row
        int sortID;
        double inCount, inAmount, outPrice, lastCount, lastPrice, lastAmount;
    };
    using CostingObserver = void (*)(const CostingEvent& event, void* context);
    // One observer for the process, none by default (nullptr clears it); set it only
    // while no run is going on another thread.
    static void SetCostingObserver(CostingObserver observer, void* context);

    // ---- Stock summary, ledger, rankings and charts (StocksBLLStock*.cpp) ----
    // Read the costed ledger. Periods are date texts, both ends included; a key matches
    // ProductName, ProductCode or SearchCode anywhere; "全部类别" or an empty type means all
    // types, any other type covers itself and its descendant types. Queries that cost first
    // (GetStocksByProduct, the rankings) do so before they read.

    // The stock report's display filters on the summary rows.
    struct StockRowFilter {
        bool bHideZeroStock = false;    // leave out rows whose closing count and value are 0
        bool bHideZeroMovement = false; // leave out rows without receipts or issues
    };

    // Per product: ProductID, ProductName, ProductCode, UnitName, PreCount, PreAmount (the
    // product's last row before strFrom), InCount, InAmount, OutCount, OutAmount (sums of the
    // period, amounts rounded to 2 decimals per row; null without rows), LastCount,
    // LastAmount; by ProductID. An empty key takes the enabled products, a key any matching
    // product; a product never moved is left out. lCount := the rows, also in the last column
    // RowTotal. Database errors reach the caller.
    CppSQLite3Query GetStocks(CppSQLite3DB& db, CString strKey, CString strFrom, CString strTo,
                              long& lCount, CString strTypeName, StockRowFilter filter);
    // The stock report's grid and chart from one read: the products of GetStocks without its
    // never-moved exclusion and row filter, by ProductID, with its columns and Listed (1 when
    // GetStocks lists the product), Shown (1 when it lists it under the filter), ShownTotal
    // (the rows Shown), ChartPreAmount, ChartAmount (PreAmount rounded to 2 decimals and the
    // closing value from it, as the rankings read them) and ChartRanked (1 when ChartAmount
    // is not negative). bUncalculated and the null query when ledger rows wait for their
    // costing, which the rankings run first: the caller reads the two then. Database errors
    // reach the caller.
    CppSQLite3Query GetStocksWithChart(CppSQLite3DB& db, CString strKey, CString strFrom,
                                       CString strTo, CString strTypeName, StockRowFilter filter,
                                       bool& bUncalculated);
    // The older summary: enabled products, the same opening row, unrounded period sums,
    // never-moved products kept. The query argument is not read.
    CppSQLite3Query GetStocks(CppSQLite3DB& db, const CppSQLite3Query& query, CString strFrom,
                              CString strTo);
    // The product's ledger rows of the period in SortID order (InAmount, OutAmount, LastAmount
    // rounded to 2 decimals), after the opening line "期初结存" (SortID, ProductName and the
    // last figures of its last row before strFrom; none when there is no such row). The
    // product is costed first when there is new data; a costing error reaches the caller.
    // lCount := the rows with the opening line. A database error of the ledger query is shown
    // in a message box and gives the null query and lCount 0.
    CppSQLite3Query GetStocksByProduct(CppSQLite3DB& db, int iProductID, CString strFrom,
                                       CString strTo, long& lCount);
    // All ledger rows dated before strBeforeDate, of that product name, code and type where
    // given; by BillDate, BillType. strExtra is not read. Database errors reach the caller.
    CppSQLite3Query GetStocksByProduct(CppSQLite3DB& db, CString strProductCode,
                                       CString strProductName, CString strTypeName,
                                       CString strBeforeDate, CString strExtra);
    // The next greater (bNext) or smaller ProductID among the enabled local products whose
    // TypeName contains the type and that match the key (both as given); iProductID itself
    // when there is none.
    int GetPreNextProductID(CppSQLite3DB& db, int iProductID, CString strTypeName, CString strKey,
                            bool bNext);
    // Sales lines (iKind 1, BillType "销售"), purchase lines (2, "进货") or both of the
    // period (empty dates: "2010-01-01" to "2099-12-30") whose bill's partner name or code
    // contains the partner key and whose product matches the product key (all texts cleaned):
    // BillType, BillCode, BillID, ItemID, BillDate, ProductCode, ProductID, ProductName,
    // UnitName, ItemCount, ItemAmount, Price, BillAmount, CompanyName, CompanyID, CurAmount,
    // CreateDate; newest date first, then by bill and line. lCount := the rows.
    CppSQLite3Query GetStockList(CppSQLite3DB& db, int iKind, CString strPartnerKey,
                                 CString strProductKey, CString strFrom, CString strTo,
                                 long& lCount);

    // Stock rankings: the summary of GetStocks with PreAmount rounded to 2 decimals, no
    // never-moved exclusion. The whole ledger is costed first when a row is uncalculated;
    // that costing refuses to run inside the caller's transaction, and a costing that did not
    // run throws, as do database errors.
    // By closing value, largest first, products with a negative closing value left out.
    CppSQLite3Query GetStocksOrderByAmount(CppSQLite3DB& db, CString strKeyword, CString strFrom,
                                           CString strTo, CString strTypeName);
    // By closing count, largest first, every product; no type filter.
    CppSQLite3Query GetStocksOrderByCount(CppSQLite3DB& db, CString strKeyword, CString strFrom,
                                          CString strTo);
    // The first iTopCount products of GetStocksOrderByAmount as chart pairs: "[name]" (names
    // over 6 characters cut to 6 and "..."), closing value "%.08lf". 0; -1 when there is no
    // product or on a failure (strError set and logged; pairs written before stay).
    int GetCostChartData(CppSQLite3DB& db, int iTopCount, CString strFrom, CString strTo,
                         CString strKeyword, CString (*const pairs)[2], CString& strError,
                         CString strTypeName);
    // A row of GetStocksWithChart with ChartRanked 1: the name, ChartPreAmount, InAmount,
    // OutAmount and ChartAmount (nulls as 0).
    struct CostChartRow {
        CString name;
        double pre = 0;
        double in = 0;
        double out = 0;
        double closing = 0;
    };
    // The pairs of GetCostChartData from those rows, read in ProductID order: ranked by
    // closing value, largest first, equal values in the order read. 0; -1 without rows.
    static int GetCostChartData(std::vector<CostChartRow> rows, int iTopCount,
                                CString (*const pairs)[2]);
    // The same over GetStocksOrderByCount: the whole name, the closing count. 0 also without
    // products; -1 on a failure.
    int GetWareChartData(CppSQLite3DB& db, int iTopCount, CString strFrom, CString strTo,
                         CString strKeyword, CString (*const pairs)[2], CString& strError);
    // The type name and the names of all its descendant types, each cleaned, joined by "','"
    // (to fit an in ('...') list). Database errors reach the caller.
    CString GetTypeNamelst(CppSQLite3DB& db, CString strTypeName);

    // Print staging of the stock reports into SysPrintData, each in one transaction of its
    // own (a savepoint inside the caller's). They do not empty the table first. 0; -1 after
    // a failure: nothing staged, lCount 0, the first database error logged.
    // The summary of GetStocks: head rows (RecordNo r, EntryNo 0), one entry per product,
    // the sums (RecordNo r, EntryNo entries + 1) for every record r; lCount := entries + 1.
    int InsertPrintDataByInfo(CppSQLite3DB& db, CString strKey, CString strFrom, CString strTo,
                              CString strPrintType, long lRecordCount, long& lCount,
                              CString strTypeName, StockRowFilter filter);
    // The ledger of GetStocksByProduct (costed before the staging begins), the stock value
    // run from the opening line with the amounts rounded to the decimal settings; lCount :=
    // the ledger rows.
    int InsertPrintDataByID(CppSQLite3DB& db, int iProductID, CString strFrom, CString strTo,
                            CString strPrintType, long lRecordCount, long& lCount);
    // The list of GetStockList; lCount := the lines.
    int InsertStockFlowPrintData(CppSQLite3DB& db, int iKind, CString strPartnerKey,
                                 CString strProductKey, CString strFrom, CString strTo,
                                 long& lCount, CString strPrintType);

    // ---- Profit (StocksBLLProfit*.cpp) ----
    // Read from the "出货" rows as the last costing left them (the page runs the costing
    // first): cost = OutAmount rounded to 2 decimals per row, profit = SaleAmount - cost,
    // ProfitRate = profit / SaleAmount * 100, 0 when the sale amount is not positive.
    // Keyword and dates are cleaned first; an empty filter selects everything. lTotal := the
    // rows of the result, which also ends with that number as column RowTotal. The summaries
    // let database errors reach the caller.

    CppSQLite3Query GetProfitSumByCust(CppSQLite3DB& db, CString strKeyword, CString strFrom,
                                       CString strTo, long& lTotal);
    CppSQLite3Query GetProfitSumByProd(CppSQLite3DB& db, CString strKeyword, CString strTypeName,
                                       CString strFrom, CString strTo, long& lTotal);
    // Only the groups with a profit of 0 or more, the largest first.
    CppSQLite3Query GetProfitSumByCustOrderByProfit(CppSQLite3DB& db, CString strKeyword,
                                                    CString strFrom, CString strTo, long& lTotal);
    CppSQLite3Query GetProfitSumByProdOrderByProfit(CppSQLite3DB& db, CString strKeyword,
                                                    CString strFrom, CString strTo, long& lTotal);
    // One row per sale line, quantity and unit as shown on the bill; iMode 1 by customer,
    // else by product. A failing query is shown in a message box and gives an empty query
    // with lTotal 0.
    CppSQLite3Query GetProfitDetailByCustProd(CppSQLite3DB& db, int iMode, CString strKeyword,
                                              CString strTypeName, CString strFrom, CString strTo,
                                              long& lTotal);
    // Chart pairs ("[name]", profit "%.08lf") of the first iTopCount profit-ordered groups:
    // the number of groups, or -1 with the database's message in strError (logged).
    int GetCustProfitChartData(CppSQLite3DB& db, int iTopCount, CString strFrom, CString strTo,
                               CString strKeyword, CString (*const pairs)[2], CString& strError,
                               CString strUnused);
    // The product chart takes the category (empty: all) as its last argument.
    int GetProdProfitChartData(CppSQLite3DB& db, int iTopCount, CString strFrom, CString strTo,
                               CString strKeyword, CString (*const pairs)[2], CString& strError,
                               CString strTypeName);
    // Print staging, one job replacing the previous one, in a transaction of its own (never
    // inside the caller's): 0 with lCount := the entries of one record, each of the
    // lRecordCount records holding all of them; or -1 when rolled back, with lCount 0 and the
    // first failure in strError (logged). The product and ledger jobs take the category
    // (empty: all) as the page shows it.
    int InsertCustProfitPrintData(CppSQLite3DB& db, CString strKeyword, CString strFrom,
                                  CString strTo, long lRecordCount, CString strPrintType,
                                  long& lCount, CString& strError);
    int InsertProdProfitPrintData(CppSQLite3DB& db, CString strKeyword, CString strFrom,
                                  CString strTo, long lRecordCount, CString strPrintType,
                                  long& lCount, CString& strError);
    int InsertProdProfitPrintData(CppSQLite3DB& db, CString strKeyword, CString strFrom,
                                  CString strTo, long lRecordCount, CString strPrintType,
                                  long& lCount, CString& strError, CString strTypeName);
    int InsertItemProfitPrintData(CppSQLite3DB& db, CString strKeyword, CString strFrom,
                                  CString strTo, int iMode, long lRecordCount, long& lCount,
                                  CString& strError);
    int InsertItemProfitPrintData(CppSQLite3DB& db, CString strKeyword, CString strFrom,
                                  CString strTo, int iMode, long lRecordCount, long& lCount,
                                  CString& strError, CString strTypeName);

    // ---- Sales and purchase statistics (StocksBLLStatistics*.cpp) ----
    // Read from the bills themselves: iKind 1 sales (SaleBills), any other value purchases
    // (PurBills); returns lower every sum. A bill belongs to the period when its BillDate lies
    // between from ("2000-01-01" when empty) and to ("2100-12-31"). lTotal := the rows of the
    // result, which also ends with that number as column RowTotal. Database errors reach the
    // caller.

    // One row per product name: ItemCount and ItemAmount summed over the lines, and on every
    // row the period totals of the bills: BillAmount (charged) and DiscountAmount (granted).
    // A partner text selects the bills whose partner name contains it.
    CppSQLite3Query QueryBillRptTotal(CppSQLite3DB& db, int iKind, CString strPartner,
                                      CString strFrom, CString strTo, long& lTotal);
    // One row per bill line in the units shown on the bill, with the line's DiscountAmount
    // and RealAmount. Partner and product, when given, must equal the bill's partner and the
    // line's product; strUnitName selects nothing.
    CppSQLite3Query QueryBillRptDetail(CppSQLite3DB& db, int iKind, CString strPartner,
                                       CString strProductName, CString strUnitName, CString strFrom,
                                       CString strTo, long& lTotal);
    // Print staging, one job replacing the previous one (never inside the caller's
    // transaction): 0 with lCount := the entries plus 1, or -1 with lCount 0 (logged).
    int InsertPrintBillRptTotal(CppSQLite3DB& db, int iKind, CString strPartner, CString strFrom,
                                CString strTo, long& lCount);
    int InsertPrintBillRptDetail(CppSQLite3DB& db, int iKind, CString strPartner,
                                 CString strProductName, CString strUnitName, CString strFrom,
                                 CString strTo, long& lCount);
};
