// CNetDataBLL: downloaded orders and refunds posted as sales bills and marked converted.

#include "NetDataBLL.h"

#include "MessageBox.h"
#include "SQLiteTransaction.h"
#include "SaleBLL.h"
#include "ServiceSupport.h"
#include "SysBLL.h"

namespace {

// Posts a downloaded order or refund as a sales bill and marks the source row as converted. Both
// public methods pass a ConversionSource to Convert, which checks the source, lets CSaleBLL insert
// the bill, reads the bill's number back and writes it into the source row. All of this happens
// under one CSQLiteTransaction, so a return before commit() undoes the bill and the mark together.
// The local_status value '1' written here is what the check at the start of Convert tests to
// refuse a second conversion.
const char16_t* const kShopCustomer = u"淘宝网客户";

// What differs between an order and a refund. The table and key names go into the SQL text because
// SQLite cannot bind identifiers, so they must stay constants and never come from input.
struct ConversionSource {
    const char16_t* table;    // net_tbbillmain | net_tbrefund
    const char16_t* key;      // tid | refund_id
    const char16_t* billKind; // "3" order | "4" refund
    const char16_t* missing;  // "%s": the key
    const char16_t* converted;
};

const ConversionSource kOrder = {u"net_tbbillmain", u"tid", u"3", u"订单[%s]不存在！",
                                 u"订单[%s]已转为销售单，不能重复转换！"};
const ConversionSource kRefund = {u"net_tbrefund", u"refund_id", u"4", u"退款单[%s]不存在！",
                                  u"退款单[%s]已转为销售退货单，不能重复转换！"};

// Posts the source as a sales bill and marks it converted, in one savepoint: 0 with the
// saved bill's number in strBillCode, or -1 with the reason in strError and nothing left.
int Convert(CppSQLite3DB& db, const ConversionSource& source, CString& strBillCode,
            const CString& strAcct, const CString& strDate, const CString& strAmount,
            const CString& strDiscount, const CString& strRate, const CString& strGet,
            const CString& strRemark, std::unique_ptr<BillItemRow[]> items, int iItemCount,
            const CString& strUser, const CString& strKey, CString& strError) {
    // Goes into local_date, which therefore holds the moment of conversion and not the bill date
    // passed in strDate.
    const CString now = CSysBLL().GetTimeNowLong();
    try {
        // Declared before the bill query, so the query is destroyed first and the guard last when
        // the block is left.
        CSQLiteTransaction transaction(db);
        const CString table = source.table;
        const CString key = source.key;
        // A source that is not stored could never be marked, and a marked one has its bill.
        const int iRows =
            db.execScalar(u"select count(*) from " + table + u" where " + key + u"=?", strKey);
        const int iConverted = db.execScalar(u"select count(*) from " + table + u" where " + key +
                                                 u"=? and local_status='1'",
                                             strKey);
        // No stored row gives the "missing" text; one row with one converted gives the "converted"
        // text. Only a stored row with no converted one goes on.
        if (iRows < 1 || iConverted > 0) {
            strError.Format(iRows < 1 ? source.missing : source.converted, strKey);
            return -1;
        }
        CSaleBLL sales;
        // Ownership of the lines passes to the posting here. When Convert has refused earlier,
        // they are freed on return, so the caller has lost them either way.
        const int iSaleID = sales.InsertBill(
            db, strBillCode, strAcct, strDate, kShopCustomer, strAmount, strDiscount, strRate,
            strGet, strRemark, std::move(items), iItemCount, strUser, strError, source.billKind);
        if (iSaleID < 1) {
            return -1;
        }
        CString strLocal;
        CppSQLite3Query bill = sales.QueryBillByID(db, iSaleID, strLocal);
        // The number is read back because an empty strBillCode lets the posting choose one. If the
        // bill cannot be read, strBillCode stays as it is, and the error text in strLocal is
        // dropped.
        if (!bill.isNull() && !bill.eof()) {
            strBillCode = bill.getStringField(u"BillCode");
        }
        db.execDML(u"update " + table +
                       u" set local_status='1', local_billcode=?, local_date=? where " + key +
                       u"=?",
                   strBillCode, now, strKey);
        transaction.commit();
        return 0;
    } catch (const CppSQLite3Exception& e) {
        strError = e.errorMessage();
        return -1;
    }
}

} // namespace

int CNetDataBLL::InsertTBBillToSaleBill(CppSQLite3DB& db, CString& strBillCode,
                                        CString strSettleAcctName, CString strBillDate,
                                        CString strBillAmount, CString strDiscountAmount,
                                        CString strDiscountRate, CString strGetAmount,
                                        CString strRemark, std::unique_ptr<BillItemRow[]> pItems,
                                        int iItemCount, CString strUserName, CString strTid) {
    CString strError;
    // Convert works on a copy, so the caller's number changes only after success.
    CString strCode = strBillCode;
    if (Convert(db, kOrder, strCode, strSettleAcctName, strBillDate, strBillAmount,
                strDiscountAmount, strDiscountRate, strGetAmount, strRemark, std::move(pItems),
                iItemCount, strUserName, strTid, strError) < 0) {
        // The reason ends here in the log; the caller sees only -1.
        WriteLogLine(strError);
        return -1;
    }
    strBillCode = strCode;
    return 0;
}

int CNetDataBLL::InsertRefundToSaleBill(CppSQLite3DB& db, CString strBillCode,
                                        CString strSettleAcctName, CString strBillDate,
                                        CString strBillAmount, CString strDiscountAmount,
                                        CString strDiscountRate, CString strGetAmount,
                                        CString strRemark, std::unique_ptr<BillItemRow[]> pItems,
                                        int iItemCount, CString strUserName, CString strRefundID) {
    CString strError;
    // strBillCode is this method's own copy, so the number of the saved return does not reach the
    // caller.
    if (Convert(db, kRefund, strBillCode, strSettleAcctName, strBillDate, strBillAmount,
                strDiscountAmount, strDiscountRate, strGetAmount, strRemark, std::move(pItems),
                iItemCount, strUserName, strRefundID, strError) < 0) {
        WriteLogLine(strError);
        AfxMessageBox(strError, MB_OK);
        return -1;
    }
    return 0;
}
