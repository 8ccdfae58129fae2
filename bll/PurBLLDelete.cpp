// CPurBLL: deletion of a purchase bill with the reversal of every figure of its posting, and
// the replacement of a bill by a new posting.

#include "PurBLL.h"

#include "AccInfoBLL.h"
#include "AccountBLL.h"
#include "CustomerBLL.h"
#include "ProductsBLL.h"
#include "ServiceSupport.h"
#include "StocksBLL.h"

#include <vector>

namespace {

// Undoes a posted purchase bill from what its own rows recorded, then removes the rows.
// DeleteBillByID copies header and lines into locals, ReverseFigures sends the opposite amounts
// through the same services that posted them, and only then go the stock ledger entries, the lines
// and the header. UpdateBillByID chains that deletion with a fresh InsertBill. No transaction is
// opened here, so a -1 can follow writes already made, and undoing those is up to the caller's
// transaction.
struct PostedLine {
    int productID;
    double count;
    CString countText;
    CString priceText;
};

// Takes back the stock, journal, account and debt moves of the bill: 1, or -1 with the
// reason in strError.
int ReverseFigures(CppSQLite3DB& db, const std::vector<PostedLine>& lines, double paid, double owe,
                   int iCompanyID, const CString& strCode, const CString& strDate, int iAcctID,
                   const CString& strAcctName, CString& strError) {
    // Each line moves two figures, with opposite sign conventions. For a count of 5,
    // AddProductsStock gets -5 to add, while DecStockProductsFromBill gets the plain 5 to
    // subtract; negating the second as well would raise the warehouse stock.
    CProductsBLL products;
    for (const PostedLine& line : lines) {
        if (products.AddProductsStock(db, line.productID, AmountText(-line.count), line.priceText) <
                0 ||
            products.DecStockProductsFromBill(db, line.productID, line.countText) < 0) {
            strError.Format(u"冲回货品库存失败，单据编号:%s", strCode);
            return -1;
        }
    }
    CString strLocal;
    if (CAccountBLL().UpdateAccountByPur(db, strAcctName, iAcctID, strDate, AmountText(-paid),
                                         strLocal) < 0) {
        strError.Format(u"更新收支帐失败 单据ID=[%s]\r\n%s", strCode, strLocal);
        return -1;
    }
    // A bill with nothing paid moved no balance in the posting, so the account is left alone here
    // too. Result codes differ between the services: the journal fails below 0, this one and the
    // debt below 1.
    if (paid != 0 && CAccInfoBLL().UpdateBaseAccount(db, strAcctName, -paid, strLocal, 1) < 1) {
        strError.Format(u"更新结算账户[%s]余额失败!\r\n%s", strAcctName, strLocal);
        return -1;
    }
    // owe arrives with its sign already set by PartnerOwe, so subtracting it takes back exactly
    // what the posting added, for suppliers and customers alike.
    if (CCustomerBLL().DecCurrentAmount(db, iCompanyID, owe, strLocal) < 1) {
        strError = u"更新供应商应付款失败，单据编号:" + strCode;
        return -1;
    }
    return 1;
}

} // namespace

// Returns 1, or -1 with strError set. The two reads stand before the try block, so a database
// error in them leaves as an exception, while one during the reversal or the deletes becomes -1.
int CPurBLL::DeleteBillByID(CppSQLite3DB& db, int iPurID, CString& strError) {
    double owe = 0;
    double paid = 0;
    CString strCode;
    CString strDate;
    CString strAcctName;
    int iCompanyID = 0;
    int iAcctID = 0;
    {
        // The block ends the query before any write starts. Everything needed later is copied out,
        // since the header row itself is deleted at the end.
        CppSQLite3Query query =
            db.execQuery(u"select OweAmount, GetAmount, BillCode, CompanyID, BillDate, "
                         u"SettleAcctID, SettleAcctName from PurBills where PurID=?",
                         iPurID);
        // Reversing a bill that is not there would move figures that no posting moved.
        if (query.eof()) {
            strError.Format(u"单据不存在，单据ID=[%d]", iPurID);
            return -1;
        }
        owe = query.getFloatField(0);
        paid = query.getFloatField(1);
        strCode = query.getStringField(2);
        iCompanyID = query.getIntField(3, 0);
        strDate = query.getStringField(4);
        iAcctID = query.getIntField(5, 0);
        strAcctName = query.getStringField(6);
    }
    // The lines are collected first so that no select on PurBillItems is still open while stock is
    // moved and those rows are deleted. The count is kept both as a number, to be negated, and as
    // the stored text.
    std::vector<PostedLine> lines;
    for (CppSQLite3Query query = db.execQuery(
             u"select ProductID, ItemCount, Price from PurBillItems where PurID=?", iPurID);
         !query.eof(); query.nextRow()) {
        lines.push_back({query.getIntField(0, 0), query.getFloatField(1), query.getStringField(1),
                         query.getStringField(2)});
    }
    try {
        // A reversal that throws fails the deletion like one that reports its failure.
        if (ReverseFigures(db, lines, paid, PartnerOwe(db, iCompanyID, owe), iCompanyID, strCode,
                           strDate, iAcctID, strAcctName, strError) < 0) {
            WriteLogLine(strError);
            return -1;
        }
        // The ledger entries are found by bill code, not by PurID, which is why strCode was read
        // from the header.
        if (CStocksBLL().DeleteStockIn(db, strCode) < 0) {
            strError = u"删除库存台账失败，单据编号:" + strCode;
            WriteLogLine(strError);
            return -1;
        }
        db.execDML(u"delete from PurBillItems where PurID=?", iPurID);
        db.execDML(u"delete from PurBills where PurID=?", iPurID);
    } catch (const CppSQLite3Exception& e) {
        strError = e.errorMessage();
        return -1;
    }
    return 1;
}

// Returns what InsertBill returns: the new PurID, which need not equal iPurID, or a negative code.
// A failed insert comes after the old bill is already gone, so the caller must roll back on any
// negative result.
int CPurBLL::UpdateBillByID(CppSQLite3DB& db, int iPurID, CString strBillCode, CString strBillType,
                            CString strSettleAcctName, CString strBillDate, CString strCompanyName,
                            CString strBillAmount, CString strDiscountAmount,
                            CString strDiscountRate, CString strGetAmount, CString strRemark,
                            std::unique_ptr<BillItemRow[]> pItems, int iItemCount,
                            CString strUserName, CString& strError) {
    // Deleting first frees the bill's own code. Were the old header still there, CheckBillCode
    // would find the code taken and the bill would be given another one.
    if (DeleteBillByID(db, iPurID, strError) < 0) {
        return -1;
    }
    return InsertBill(db, strBillCode, strBillType, strSettleAcctName, strBillDate, strCompanyName,
                      strBillAmount, strDiscountAmount, strDiscountRate, strGetAmount, strRemark,
                      std::move(pItems), iItemCount, strUserName, strError);
}
