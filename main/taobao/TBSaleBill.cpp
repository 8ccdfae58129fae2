#include "TBSaleBill.h"

#include "AccInfoBLL.h"
#include "AccountBLL.h"
#include "NetDataBLL.h"
#include "ProductsBLL.h"
#include "SQLiteTransaction.h"
#include "SuperLog.h"
#include "SysBLL.h"
#include "TBFigureCheck.h"
#include "Util.h"

#include <cmath>
#include <vector>

namespace {

const char16_t* const kCash = u"现金";
const char16_t* const kShopCustomer = u"淘宝网客户";
const char16_t* const kEntryPrefix = u"SZD";

void Log(CString text) {
    CSuperLog::WriteLog(text, enLogLevelInfo, true);
}

// The fields of one stored order line that the bill needs.
struct OrderLine {
    CString numIid;
    CString outerID;
    CString skuID;
    CString title;
    CString skuProperties;
    CString price;
    CString num;
    CString payment;
};

std::vector<OrderLine> ReadLines(CppSQLite3Query& query) {
    std::vector<OrderLine> lines;
    for (; !query.eof(); query.nextRow()) {
        OrderLine line;
        line.numIid = query.getStringField(u"num_iid");
        line.outerID = query.getStringField(u"outer_id");
        line.skuID = query.getStringField(u"sku_id");
        line.title = query.getStringField(u"title");
        line.skuProperties = query.getStringField(u"sku_properties_name");
        line.price = query.getStringField(u"price");
        line.num = query.getStringField(u"num");
        line.payment = query.getStringField(u"payment");
        lines.push_back(line);
    }
    query.finalize();
    return lines;
}

// Why the order's figures cannot be posted: the postage first, then the lines in turn.
CString FiguresFault(const std::vector<OrderLine>& lines, const CString& postFee) {
    CString fault = TBPostageFault(postFee);
    for (auto line = lines.begin(); fault.IsEmpty() && line != lines.end(); ++line) {
        fault = TBOrderLineFault(line->num, line->price, line->payment);
    }
    return fault;
}

// The postage journal row, the account's balance and the row's number, together or not at
// all. Empty, or the reason.
CString AddPostageRow(CppSQLite3DB& db, const CString& date, const CString& remark,
                      double postage) {
    CSysBLL sys;
    CString strError;
    try {
        CSQLiteTransaction transaction(db);
        const CString code = sys.GetBillCode(db, kEntryPrefix, date);
        if (code.IsEmpty()) {
            return u"无法取得收支单号！";
        }
        const int added = CAccountBLL().InsertAccount(
            db, kCash, 1, u"支出", date, code, CString(u"买家承担邮费。") + remark, kShopCustomer,
            u"运费", -postage, strError, 3);
        if (added < 1) {
            return strError.IsEmpty() ? CString(u"邮费记入资金流水失败！") : strError;
        }
        // The account's balance moves with its journal, as an entry of the cash page does:
        // an expense of -postage raises it by the postage.
        strError.Empty();
        if (CAccInfoBLL().UpdateBaseAccount(db, kCash, -postage, strError, 1) < 0 ||
            !strError.IsEmpty()) {
            return strError.IsEmpty() ? CString(u"邮费记入账户余额失败！") : strError;
        }
        sys.UpDateBillCode(db, kEntryPrefix, date);
        transaction.commit();
    } catch (const CppSQLite3Exception& e) {
        return e.errorMessage();
    }
    return CString();
}

TBSaleBillResult Failure(const CString& reason) {
    Log(CString(u"订单生成销售单异常！") + reason);
    return TBSaleBillResult();
}

} // namespace

void FillTBBillLine(BillItemRow& row, const CString& productCode, const CString& productName,
                    const CString& price, const CString& num) {
    row[BillItemRow::ProductCode] = productCode;
    row[BillItemRow::ProductName] = productName;
    row[BillItemRow::UnitName].Empty();
    row[BillItemRow::Price] = price;
    row[BillItemRow::Count] = num;
    row[BillItemRow::Amount].Format(u"%.08lf", _tstof(price) * _tstof(num));
    row[BillItemRow::Remark] = u"淘宝发货";
    row[BillItemRow::ProductID].Empty();
    row[BillItemRow::ShowUnitName].Empty();
    row[BillItemRow::Coefficient] = u"1";
    row[BillItemRow::ShowItemCount] = num;
    row[BillItemRow::ShowPrice] = price;
}

CString TBDiscountRate(double payment, double amount) {
    if (std::fabs(amount) < 1e-6) {
        return u"100.00";
    }
    CString rate;
    rate.Format(u"%.02f", payment / amount * 100);
    return rate;
}

CString TBBillRemark(const CString& tid, const CString& buyerNick, const CString& buyerMessage) {
    CString remark;
    remark.Format(u"淘宝订单号：%s 买家昵称：%s  ", tid, buyerNick);
    if (!buyerMessage.IsEmpty()) {
        CString withMessage;
        withMessage.Format(u"%s买家留言：%s", remark, buyerMessage);
        remark = withMessage;
    }
    return remark;
}

CString TBOrderFiguresFault(CppSQLite3DB& db, const CString& tid) {
    CNetDataBLL net;
    CString strError;
    long count = 0;
    std::vector<OrderLine> lines;
    {
        CppSQLite3Query query = net.GetOrderBillItemByID(db, tid, count, strError);
        if (query.isNull()) {
            return CString();
        }
        lines = ReadLines(query);
    }
    CString postFee;
    CppSQLite3Query header = net.GetOrderBillByID(db, tid, strError);
    if (!header.isNull() && !header.eof()) {
        postFee = header.getStringField(u"post_fee");
    }
    return FiguresFault(lines, postFee);
}

TBSaleBillResult TBCreateSaleBill(CppSQLite3DB& db, const CString& tid, int moneyDecimals,
                                  const CString& userName) {
    TBSaleBillResult result;
    CNetDataBLL net;
    CString strError;
    try {
        long count = 0;
        std::vector<OrderLine> lines;
        {
            CppSQLite3Query query = net.GetOrderBillItemByID(db, tid, count, strError);
            if (!strError.IsEmpty()) {
                return Failure(strError);
            }
            if (count <= 0 || query.isNull()) {
                result.outcome = TBSaleBillResult::NoLines;
                return result;
            }
            lines = ReadLines(query);
        }
        CString remark;
        CString postageText;
        double postage = 0.0;
        double payments = 0.0;
        {
            CppSQLite3Query header = net.GetOrderBillByID(db, tid, strError);
            if (!strError.IsEmpty()) {
                return Failure(strError);
            }
            // Without its unconverted header the order is a bill already.
            if (header.isNull() || header.eof()) {
                Log(CString(u"订单生成销售单失败！订单已转为销售单：") + tid);
                result.outcome = TBSaleBillResult::Refused;
                return result;
            }
            postageText = header.getStringField(u"post_fee");
            postage = _tstof(postageText);
            remark = TBBillRemark(tid, header.getStringField(u"buyer_nick"),
                                  header.getStringField(u"buyer_message"));
        }
        if (lines.empty()) {
            result.outcome = TBSaleBillResult::NoLines;
            return result;
        }
        // Figures of the wrong sign are not posted: nothing of the order is.
        const CString fault = FiguresFault(lines, postageText);
        if (!fault.IsEmpty()) {
            Log(CString(u"订单生成销售单失败！订单") + tid + u"：" + fault);
            result.outcome = TBSaleBillResult::Refused;
            result.reason = fault;
            return result;
        }

        // Products made for the lines go again when the bill is not posted.
        CSQLiteTransaction transaction(db);
        const int lineCount = static_cast<int>(lines.size());
        std::unique_ptr<BillItemRow[]> rows(new BillItemRow[lineCount]);
        double amount = 0.0;
        CProductsBLL products;
        for (int i = 0; i < lineCount; ++i) {
            const OrderLine& line = lines[i];
            const CString prodID = net.GetLocalProdID(db, line.numIid, line.outerID, line.skuID,
                                                      line.title, line.skuProperties);
            CppSQLite3Query product = products.GetProductsByID(db, _ttoi(prodID));
            if (product.isNull() || product.eof()) {
                CString text;
                text.Format(u"订单生成销售单失败！订单%s的商品%s没有对应的货品", tid, line.numIid);
                Log(text);
                result.outcome = TBSaleBillResult::Refused;
                return result;
            }
            FillTBBillLine(rows[i], product.getStringField(u"ProductCode"),
                           product.getStringField(u"ProductName"), line.price, line.num);
            amount += _tstof(line.price) * _tstof(line.num);
            payments += _tstof(line.payment);
        }
        result.billAmount = CUtil::FormatDecimal(amount, moneyDecimals);
        result.payment = CUtil::FormatDecimal(payments, moneyDecimals);
        result.rate = TBDiscountRate(payments, amount);
        result.remark = remark;
        const CString date = CSysBLL().CTime2CString(CTime::GetCurrentTime());
        CString billCode;
        if (net.InsertTBBillToSaleBill(db, billCode, kCash, date, result.billAmount, result.payment,
                                       result.rate, result.payment, remark, std::move(rows),
                                       lineCount, userName, tid) < 0) {
            result.outcome = TBSaleBillResult::Refused;
            return result;
        }
        transaction.commit();
        result.outcome = TBSaleBillResult::Made;
        result.billCode = billCode;

        if (std::fabs(postage) > 1e-6) {
            result.postageError = AddPostageRow(db, date, remark, postage);
            if (!result.postageError.IsEmpty()) {
                Log(CString(u"订单生成销售单：邮费记账失败！") + result.postageError);
            }
        }
        return result;
    } catch (const CppSQLite3Exception& e) {
        return Failure(e.errorMessage());
    }
}
