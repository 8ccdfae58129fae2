/*
 * Turns stored Taobao refunds into local sales returns and reports how each one went. The batch
 * function walks its rows from last to first and converts each in a separate call, which checks
 * the input, reads the stored refund, resolves the local product, builds the negative line and
 * amounts, and posts them in one transaction. Expected refusals travel back as values in the
 * result, while a database exception passes through the single conversion and is caught by the
 * batch.
 */
#include "TBRefundBill.h"

#include "NetDataBLL.h"
#include "ProductsBLL.h"
#include "SQLiteTransaction.h"
#include "SuperLog.h"
#include "SysBLL.h"
#include "TBFigureCheck.h"
#include "Util.h"

#include <cmath>
#include <memory>

namespace {

const char16_t* const kCash = u"现金";

// The result is taken by value and returned, so texts gathered before the failure still reach the
// caller.
TBRefundResult Failure(TBRefundResult result, const char16_t* reason) {
    result.outcome = TBRefundResult::Failed;
    result.error = reason;
    return result;
}

} // namespace

void FillTBRefundLine(BillItemRow& line, const CString& productCode, const CString& productName,
                      const CString& price, const CString& quantity, const TBRefundPlaces& places) {
    // Price and count are rounded before they are multiplied, so the amount agrees with the
    // figures on the line. With the default places, price 3.333 and quantity 3 give 3.33 times -3,
    // an amount of -9.99, where the unrounded product would give -10.00.
    const CString priceText = CUtil::FormatDecimal(_tstof(price), places.price);
    const CString countText = CUtil::FormatDecimal(-_tstof(quantity), places.count);
    line[BillItemRow::ProductCode] = productCode;
    line[BillItemRow::ProductName] = productName;
    line[BillItemRow::UnitName].Empty();
    line[BillItemRow::Price] = priceText;
    line[BillItemRow::Count] = countText;
    line[BillItemRow::Amount] =
        CUtil::FormatDecimal(_tstof(priceText) * _tstof(countText), places.money);
    line[BillItemRow::Remark] = u"淘宝退货";
    line[BillItemRow::ProductID].Empty();
    line[BillItemRow::ShowUnitName].Empty();
    line[BillItemRow::Coefficient] = u"1";
    line[BillItemRow::ShowItemCount] = countText;
    line[BillItemRow::ShowPrice] = priceText;
}

CString TBRefundRate(const CString& billAmount, const CString& refundAmount) {
    const double amount = _tstof(billAmount);
    if (billAmount == refundAmount || std::fabs(amount) <= 1e-9) {
        return u"100.00";
    }
    CString rate;
    // Both amounts are negative for a return, so the rate comes out positive: -15 over -20 gives
    // 75.00. The two odd factors cancel, since 100.000001 is 100 times 1.00000001.
    rate.Format(u"%0.2f", _tstof(refundAmount) / (amount * 1.00000001) * 100.000001);
    return rate;
}

CString TBRefundRemark(const CString& buyerNick, const CString& tid) {
    CString remark;
    remark.Format(u"淘宝网退货单，买家ID：%s,淘宝单号：%s", buyerNick, tid);
    return remark;
}

TBRefundResult TBCreateRefundBill(CppSQLite3DB& db, const TBRefundInput& input,
                                  const TBRefundPlaces& places, const CString& userName) {
    TBRefundResult result;
    // Text that is empty or not a number parses as 0 and is refused here too. Negative quantities
    // also stop, so the sign change in FillTBRefundLine can't yield a positive count.
    if (_tstof(input.quantity) < 0.1) {
        result.outcome = TBRefundResult::QuantityRefused;
        return result;
    }
    const CString fault = TBRefundFault(input.refundAmount, input.price, input.quantity);
    if (!fault.IsEmpty()) {
        return Failure(result, fault.GetString());
    }
    CNetDataBLL net;
    CSysBLL sys;
    CString numIid, skuID, skuVal, outerID;
    {
        // The inner block destroys the query before the transaction opens, so this read is
        // finished before the writes start.
        CppSQLite3Query refund = net.GetRefundByID(db, input.refundID);
        if (refund.isNull()) {
            return Failure(result, u"未找到本地货品");
        }
        if (refund.eof()) {
            return Failure(result, u"退货单不存在");
        }
        result.texts.billDate =
            sys.CTime2CString(sys.CString2CTime(refund.getStringField(u"modified")));
        result.texts.remark =
            TBRefundRemark(refund.getStringField(u"buyer_nick"), refund.getStringField(u"tid"));
        // Stops a second return for the same refund. Date and remark are already set in the
        // result, the title is not, and Succeeded() counts the outcome as a success.
        if (CString(refund.getStringField(u"local_status")) == u"1") {
            result.outcome = TBRefundResult::ConvertedBefore;
            return result;
        }
        numIid = refund.getStringField(u"num_iid");
        skuID = refund.getStringField(u"sku_id");
        skuVal = refund.getStringField(u"sku_val");
        result.texts.title = refund.getStringField(u"title");
        outerID = refund.getStringField(u"outer_id");
    }

    // A product made for the refund goes again when the return is not posted.
    CSQLiteTransaction transaction(db);
    const CString prodID =
        net.GetLocalProdID(db, numIid, outerID, skuID, result.texts.title, skuVal);
    if (prodID.IsEmpty()) {
        return Failure(result, u"未找到本地货品");
    }
    CString code, name;
    {
        // A product that can't be read leaves both strings empty. Only the name is checked below,
        // so an empty code is let through.
        CppSQLite3Query product = CProductsBLL().GetProductsByID(db, _ttoi(prodID));
        if (!product.isNull() && !product.eof()) {
            code = product.getStringField(u"ProductCode");
            name = product.getStringField(u"ProductName");
        }
    }
    CSysBLL::GetSafeString(name);
    if (name.IsEmpty()) {
        return Failure(result, u"未找到本地货品");
    }
    CSysBLL::GetSafeString(code);

    TBRefundBillTexts& texts = result.texts;
    FillTBRefundLine(texts.line, code, name, input.price, input.quantity, places);
    texts.billAmount = texts.line[BillItemRow::Amount];
    texts.discountAmount = CUtil::FormatDecimal(-_tstof(input.refundAmount), places.money);
    texts.rate = TBRefundRate(texts.billAmount, texts.discountAmount);

    std::unique_ptr<BillItemRow[]> lines(new BillItemRow[1]);
    lines[0] = texts.line;
    // The posting numbers the bill and moves the "XSD" counter itself.
    if (net.InsertRefundToSaleBill(db, CString(), kCash, texts.billDate, texts.billAmount,
                                   texts.discountAmount, texts.rate, texts.discountAmount,
                                   texts.remark, std::move(lines), 1, userName,
                                   input.refundID) < 0) {
        return Failure(result, u"生成退货单失败");
    }
    // Each return above, and an exception, leaves before this point with the transaction
    // uncommitted.
    transaction.commit();
    result.outcome = TBRefundResult::Converted;
    return result;
}

CString TBRefundCellText(const TBRefundResult& result) {
    return result.Succeeded() ? CString(u"OK") : CString(u"错误:") + result.error;
}

TBRefundBatchResult TBCreateRefundBills(CppSQLite3DB& db, const std::vector<TBRefundBatchRow>& rows,
                                        const TBRefundPlaces& places, const CString& userName) {
    TBRefundBatchResult batch;
    try {
        for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
            if (row->input.refundID.IsEmpty()) {
                continue;
            }
            // Counted before the conversion, so if that throws, attempts includes a row that has
            // no cell.
            ++batch.attempts;
            const TBRefundResult result = TBCreateRefundBill(db, row->input, places, userName);
            if (result.Succeeded()) {
                ++batch.successes;
            }
            batch.cells.push_back({row->row, TBRefundCellText(result), result.Succeeded()});
        }
        // Refunds converted earlier count as successes as well, so a batch of only those still
        // moves the stored time.
        if (batch.successes > 0) {
            CSysBLL sys;
            const CString now = sys.GetTimeNowLong();
            sys.UpdateSysSetting(db, u"TBRefundLastUpdate", now);
            batch.lastUpdate = now;
        }
        // The check for attempts keeps an empty batch from reporting full success; it gets the
        // counting text with 0 and 0.
        if (batch.attempts > 0 && batch.successes == batch.attempts) {
            batch.summary = u"恭喜，淘宝退款单数据同步成功！";
        } else {
            batch.summary.Format(u"淘宝退款单数据同步成功%d条，失败%d！", batch.successes,
                                 batch.attempts - batch.successes);
        }
    } catch (const CppSQLite3Exception& e) {
        CString text;
        text.Format(u"CreateRefundBill 异常:%s", CString(e.errorMessage()));
        CSuperLog::WriteLog(text, enLogLevelInfo, true);
        batch.lastUpdate.Empty();
        batch.summary.Empty();
    }
    return batch;
}
