// CTBOrderDlg: the orders reply read and stored trade by trade.

#include "TBOrderDlg.h"

#include "LogLine.h"
#include "MsgBoxDlg.h"
#include "PageContext.h"
#include "SkinBitmapButton.h"
#include "TBBridge.h"
#include "TBFigureCheck.h"
#include "TBJsonText.h"

#include <exception>
#include <memory>

namespace {

// Turns one orders reply into stored bills. ParseTBData first narrows the reply down to a
// non-empty trades array and returns early at each step that fails. Then each trade is flattened
// into a header row and line rows of plain text, in the order of the key tables, checked for
// faulty figures and handed to SaveOrderBill. A trade with a fault is reported and skipped while
// the others go on.
constexpr const char16_t* kNoOrders = u"当前没有待发货订单!";
// The position of a key is its index in OrderHeaderRow. kTradeTid, kTradePostFee and the case in
// TradeDefault rely on it, so a key moved or inserted here must be followed there.
constexpr const char* kTradeKeys[24] = {
    "buyer_memo",       "consign_time", "receiver_zip",      "buyer_message",
    "receiver_address", "buyer_rate",   "receiver_phone",    "title",
    "alipay_no",        "created",      "total_fee",         "tid",
    "receiver_state",   "seller_nick",  "payment",           "status",
    "receiver_city",    "pay_time",     "post_fee",          "receiver_mobile",
    "receiver_name",    "buyer_nick",   "receiver_district", "seller_rate"};
// Same rule for OrderLineRow: the kLine constants and the default for index 3, the payment, depend
// on this order.
constexpr const char* kLineKeys[13] = {"num",       "title",   "price",
                                       "payment",   "status",  "oid",
                                       "total_fee", "num_iid", "sku_properties_name",
                                       "sku_id",    "cid",     "tid",
                                       "outer_id"};
constexpr int kTradeTid = 11;
constexpr int kTradePostFee = 18;
constexpr int kLineNum = 0;
constexpr int kLinePrice = 2;
constexpr int kLinePayment = 3;
constexpr int kLineTid = 11;

// A missing buyer message stays empty: it is neither listed nor put into the bill's remark.
const char16_t* TradeDefault(int index) {
    switch (index) {
    case 15: // status
        return u"false";
    default:
        return u"";
    }
}

} // namespace

int CTBOrderDlg::ParseTBData(const CString& strData) {
    const TBReply reply = TBReadReply(strData, "trade_fullinfo_get_response", this);
    // Handed back without a message from here, so that the caller can tell it from the -1 of a
    // reply that was understood but holds nothing.
    if (reply.status == TBReply::NotJson) {
        return kUnreadableReply;
    }
    if (reply.status == TBReply::BridgeError) {
        return -1;
    }
    if (reply.status == TBReply::NoMember) {
        Refuse(kNoOrders, strData);
        return -1;
    }
    const Json::Value& response = reply.data;
    if (!response.isObject() || !response.isMember("total_results")) {
        Refuse(kNoOrders, strData);
        return -1;
    }
    const CString strTotal = TBJsonText(response, "total_results");
    if (strTotal.IsEmpty()) {
        WriteLogLine(strData);
        ShowBalloon(ReadButton(), u"当前没有待发货订单！");
        return -1;
    }
    // _wtoi gives 0 for text that is no number, so such a total is refused along with a real 0.
    const int nTotal = _wtoi(strTotal);
    if (nTotal < 1) {
        Refuse(kNoOrders, strData);
        return -1;
    }
    const CString strWhere = u"ParseTBData(CString strData):\r\n";
    if (!response.isMember("trades")) {
        Refuse(kNoOrders, strWhere + strData);
        return -1;
    }
    const Json::Value& trades = response["trades"];
    if (!trades.isArray()) {
        Refuse(kNoOrders, u"无法读取到淘宝网上有效的商品数据！" + strWhere + strData);
        return -1;
    }
    if (trades.empty()) {
        Refuse(kNoOrders, u"当前没有待发货订单！" + strWhere + strData);
        return -1;
    }

    try {
        for (const Json::Value& trade : trades) {
            // Unlike a faulty order further down, a trade without tid ends the whole run; trades
            // stored before it stay stored.
            if (!trade.isObject() || !trade.isMember("tid")) {
                Refuse(kTBNoData, u"无法读取到淘宝网上有效的商品数据！" + strWhere + strData);
                return -1;
            }
            OrderHeaderRow header;
            for (int i = 0; i < 24; ++i) {
                header[i] = TBJsonText(trade, kTradeKeys[i], TradeDefault(i));
                CSysBLL::GetSafeString(header[i]);
            }
            const Json::Value& orders = trade["orders"];
            // A missing "orders" member reads as a null value, which is no array, so it ends up
            // here too.
            if (!orders.isArray()) {
                CString text;
                text.Format(u"订单号%s,没有明细数据", header[kTradeTid]);
                Refuse(text, text);
                continue;
            }
            const int nLines = static_cast<int>(orders.size());
            // One element more than needed, so that an empty orders array still gives a valid
            // pointer.
            std::unique_ptr<OrderLineRow[]> lines(new OrderLineRow[nLines + 1]);
            for (int n = 0; n < nLines; ++n) {
                const Json::Value& line = orders[n];
                for (int i = 0; i < 13; ++i) {
                    // The tid comes from the trade, not from the line's own data, so each line
                    // carries the number of the order it is stored with.
                    lines[n][i] = i == kLineTid
                                      ? header[kTradeTid]
                                      : TBJsonText(line, kLineKeys[i], i == 3 ? u"0" : u"");
                    CSysBLL::GetSafeString(lines[n][i]);
                }
            }
            // A line that would sell no or a negative quantity, or money of the wrong sign:
            // nothing of the order is stored.
            CString fault = TBPostageFault(header[kTradePostFee]);
            // Stops at the first fault; with faulty postage no line is looked at.
            for (int n = 0; n < nLines && fault.IsEmpty(); ++n) {
                fault = TBOrderLineFault(lines[n][kLineNum], lines[n][kLinePrice],
                                         lines[n][kLinePayment]);
            }
            if (!fault.IsEmpty()) {
                CString text;
                text.Format(u"订单号%s的数据有误：%s该订单没有读取。", header[kTradeTid], fault);
                Refuse(text, text);
                continue;
            }
            CString error;
            // A failed save is shown and the loop goes on with the next trade.
            if (m_netBll.SaveOrderBill(m_context.m_db, header, lines.get(), nLines, error) < 0) {
                ShowMsgBox(error, error, 96, 0, this);
            }
        }
    } catch (const std::exception&) {
        WriteLogLine(strData);
    }
    // The total the reply states, not the number of bills stored: trades skipped above are still
    // counted.
    return nTotal;
}
