#pragma once

#include "BillItemRow.h"
#include "CString.h"
#include "CStringArray.h"
#include "CppSQLite3.h"

#include <memory>

// Local mirror of the online shop: the shop record, the sender address, the pending orders,
// the shop's items and their links to local products, refunds, logistics companies and the
// region tree (tables net_tb...). The shop windows hand the downloaded data in as arrays of
// texts, each position feeding one column. Stateless and without virtual members: built on
// the caller's stack with the caller's open connection to the account set. Every value is a
// bound parameter.
//
// Every store is all or nothing: it runs in its own transaction (a savepoint inside the
// caller's), so a failure leaves the earlier shop record, orders, items, links and companies
// as they were.
//
// Members are grouped by subject, one source file per group (NetDataBLL<Group>.cpp).

// sid, cid, nick, title, desc, bulletin, country, state, city, district, address, zip,
// pic_path, created, modified.
using ShopInfoRow = CString[15];
// buyer_memo, consign_time, receiver_zip, buyer_message, receiver_address, buyer_rate,
// receiver_phone, title, alipay_no, created, total_fee, tid, receiver_state, seller_nick,
// payment, status, receiver_city, pay_time, post_fee, receiver_mobile, receiver_name,
// buyer_nick, receiver_district, seller_rate.
using OrderHeaderRow = CString[24];
// num, title, price, payment, status, oid, total_fee, num_iid, sku_properties_name, sku_id,
// cid, tid, outer_id.
using OrderLineRow = CString[13];
// code, id, name.
using LogisticsCompanyRow = CString[3];

class CNetDataBLL {
public:
    // ---- Shop record, addresses and orders (NetDataBLL.cpp) ----

    // Replaces the one shop row; adds a sender address from the shop's address when there is
    // none. 0, or -1 ("数据内容为空！" for an empty sid).
    int UpdateTBShopInfoData(CppSQLite3DB& db, const ShopInfoRow& row, CString& strError);
    // CompanyName and StoreAddress of SystemInfo, both cleaned. 0, or -1.
    int UpdataTBShopInfoData(CppSQLite3DB& db, CString strShopName, CString strShopAddress);
    CppSQLite3Query GetSenderAddr(CppSQLite3DB& db);
    CppSQLite3Query GetSellerInfo(CppSQLite3DB& db, CString strIgnored, CString& strError);
    void UpdateSenderAddr(CppSQLite3DB& db, CString strName, CString strMobile, CString strZip,
                          CString strState, CString strCity, CString strDistrict,
                          CString strAddress);

    // One order header with its lines, pending (local_status "0"). 1, or -1.
    int SaveOrderBill(CppSQLite3DB& db, const OrderHeaderRow& header, const OrderLineRow* lines,
                      int iLineCount, CString& strError);
    // Lines waiting for delivery of the seller's pending orders, each with its header's
    // columns; the keyword, when given, is matched in the buyer nick or the line title.
    CppSQLite3Query GetOrderBillsData(CppSQLite3DB& db, CString strSellerNick, CString strKey,
                                      CString strIgnored1, CString strIgnored2, long& lTotal,
                                      CString& strError);
    CppSQLite3Query GetOrderBillByID(CppSQLite3DB& db, CString strTid, CString& strError);
    // Whether the order has become a sales bill already (a stored header marked converted),
    // with that bill's number. False also on a database error, which strError then holds.
    bool IsOrderConverted(CppSQLite3DB& db, CString strTid, CString& strBillCode,
                          CString& strError);
    CppSQLite3Query GetOrderBillItemByID(CppSQLite3DB& db, CString strTid, long& lCount,
                                         CString& strError);
    CppSQLite3Query GetLastDT(CppSQLite3DB& db);
    // Rows changed, or -1.
    int UpdateReceiverAddr(CppSQLite3DB& db, CString strName, CString strMobile, CString strZip,
                           CString strState, CString strCity, CString strDistrict,
                           CString strAddress, CString strCompanyCode, CString strCompanyName,
                           CString strOuterID, CString strTid, CString& strError);
    // Removes the orders not yet converted, with their lines. 0, or -1.
    int DeleteOrderBill(CppSQLite3DB& db);

    // ---- Shop items, item links and local products (NetDataBLLProducts.cpp) ----

    // One item row (or SKU row) of 19 texts. 1 stored, 0 empty array, -1 failure.
    int UpdateTBProdData(CppSQLite3DB& db, CStringArray& row, CString strIgnored);
    // Linked local products (Status 1), else the products with the code (Status 0). num_iid
    // and code cleaned; an empty num_iid gives an empty query.
    CppSQLite3Query GetTPProdToQTV(CppSQLite3DB& db, CString strNumIid, CString strSkuID,
                                   CString strProdCode);
    // Links the item or SKU to the local product of that name, made when missing. All texts
    // cleaned. 0, or -1 (also when no product id comes back).
    int UpdateTBProdQTV(CppSQLite3DB& db, CString strNumIid, CString strSkuID, CString strIgnored,
                        CString strProdCode, CString strProdName, CString& strError);
    // The products of that name, re-enabled, or the new product with its opening stock row;
    // an empty query on failure.
    CppSQLite3Query AddNetProd(CppSQLite3DB& db, CString strProdCode, CString strProdName);
    // The local product of an order or refund line as decimal text, "0" when none: the
    // linked product, else the product with the outer id as code, else the product named
    // "title SKU-properties num_iid", found or made and then linked (product and link
    // together). Database errors reach the caller.
    CString GetLocalProdID(CppSQLite3DB& db, CString strNumIid, CString strProdCode,
                           CString strSkuID, CString strTitle, CString strSkuProperties);
    // The linked local product of the item or SKU: false when there is no link or product
    // (strProdID keeps a link to a missing product); a database error is logged.
    bool GetLocalProdBySkuID(CppSQLite3DB& db, CString strNumIid, CString strSkuID,
                             CString& strProdID, CString& strProdCode, CString& strProdName);
    // Every line of the order has a linked item (true also without lines). Throws.
    bool IsCanDeliver(CppSQLite3DB& db, CString strTid);

    // ---- Orders and refunds into sales bills (NetDataBLLConversion.cpp) ----
    // The bill goes to the customer "淘宝网客户" as kind "3" (order) or "4" (refund) and the
    // source is marked converted, all in one transaction (a savepoint inside the caller's):
    // 0, or -1 with nothing left behind. A source that is not stored or already converted is
    // refused. The lines are handed over to the sales posting.

    // strBillCode: the number to use (empty: the next one), then the saved bill's number.
    // A failure is logged.
    int InsertTBBillToSaleBill(CppSQLite3DB& db, CString& strBillCode, CString strSettleAcctName,
                               CString strBillDate, CString strBillAmount,
                               CString strDiscountAmount, CString strDiscountRate,
                               CString strGetAmount, CString strRemark,
                               std::unique_ptr<BillItemRow[]> pItems, int iItemCount,
                               CString strUserName, CString strTid);
    // A failure is shown in the message box (and logged).
    int InsertRefundToSaleBill(CppSQLite3DB& db, CString strBillCode, CString strSettleAcctName,
                               CString strBillDate, CString strBillAmount,
                               CString strDiscountAmount, CString strDiscountRate,
                               CString strGetAmount, CString strRemark,
                               std::unique_ptr<BillItemRow[]> pItems, int iItemCount,
                               CString strUserName, CString strRefundID);

    // ---- Refunds, logistics companies and regions (NetDataBLLRefunds.cpp) ----

    // One refund of 27 texts unless it has become a sales return. 1 stored, 0 kept, -1.
    int UpdateTBRefund(CppSQLite3DB& db, CStringArray& row, CString strIgnored);
    // Database errors reach the caller.
    CppSQLite3Query GetRefundByID(CppSQLite3DB& db, CString strRefundID);
    // Adds the companies whose id is not known yet. 0, or -1.
    int InsertCompany(CppSQLite3DB& db, const LogisticsCompanyRow* rows, int iRowCount,
                      CString& strError);
    // Replaces the whole list. 0, or -1.
    int UpdateCompany(CppSQLite3DB& db, const LogisticsCompanyRow* rows, int iRowCount,
                      CString& strError);
    CppSQLite3Query GetCompanyInfo(CppSQLite3DB& db, CString& strError);
    CppSQLite3Query GetDeliveryComInfo(CppSQLite3DB& db, CString strName, CString& strError);
    // The regions below the named one (below region "1" when the name is unknown).
    CppSQLite3Query GetCityInfo(CppSQLite3DB& db, CString strName, CString& strError);
    // The regions whose parent is the region with that id ("1": the provinces), in table
    // order.
    CppSQLite3Query GetRegionsBelow(CppSQLite3DB& db, CString strParentID, CString& strError);
    // The id of the district found through the province and city names, each level looked
    // up among the children of the level above.
    CppSQLite3Query GetCityInfoByName(CppSQLite3DB& db, CString strProvince, CString strCity,
                                      CString strDistrict, CString& strError);
    // Copies the region tree of the area file (table net_tbcity) into the account set's
    // net_tbcity once: only while that table is empty. The file is read through a second,
    // read-only connection, closed on every path. The number of regions copied; 0 when the
    // file is missing or the regions are there already; -1 with the database message after
    // a failure, nothing copied.
    int ImportCityInfo(CppSQLite3DB& db, CString strAreaFile, CString& strError);
};
