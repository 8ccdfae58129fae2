#pragma once

// A downloaded order stored as the orders page stores it: the header and its lines, by
// column position.

#include "NetDataBLL.h"

#include <memory>
#include <vector>

struct TBTestLine {
    CString numIid;
    CString price;
    CString num;
    CString payment;
    CString title;
    CString outerID;
    CString skuID;
    CString skuProperties;
    CString status;
};

inline TBTestLine MakeTBTestLine(const CString& numIid, const CString& price, const CString& num,
                                 const CString& payment, const CString& title = u"商品",
                                 const CString& outerID = u"") {
    TBTestLine line;
    line.numIid = numIid;
    line.price = price;
    line.num = num;
    line.payment = payment;
    line.title = title;
    line.outerID = outerID;
    line.status = u"WAIT_SELLER_SEND_GOODS";
    return line;
}

struct TBTestOrder {
    CString tid = u"1001";
    CString sellerNick = u"好运小店";
    CString buyerNick = u"买家甲";
    CString buyerMessage;
    CString postFee = u"0";
    CString payment;
    CString receiverName = u"张三";
    CString receiverMobile = u"13900000001";
    CString receiverPhone = u"020-1234567";
    CString receiverZip = u"510000";
    CString receiverState = u"广东省";
    CString receiverCity = u"广州市";
    CString receiverDistrict = u"天河区";
    CString receiverAddress = u"体育西路1号";
    std::vector<TBTestLine> lines;
};

// 1 stored, else -1 with the reason in strError.
inline int StoreTBTestOrder(CppSQLite3DB& db, const TBTestOrder& order, CString& strError) {
    OrderHeaderRow header;
    header[2] = order.receiverZip;
    header[3] = order.buyerMessage;
    header[4] = order.receiverAddress;
    header[6] = order.receiverPhone;
    header[7] = u"订单";
    header[11] = order.tid;
    header[12] = order.receiverState;
    header[13] = order.sellerNick;
    header[14] = order.payment;
    header[15] = u"WAIT_SELLER_SEND_GOODS";
    header[16] = order.receiverCity;
    header[18] = order.postFee;
    header[19] = order.receiverMobile;
    header[20] = order.receiverName;
    header[21] = order.buyerNick;
    header[22] = order.receiverDistrict;
    std::unique_ptr<OrderLineRow[]> lines(new OrderLineRow[order.lines.size() + 1]);
    for (size_t i = 0; i < order.lines.size(); ++i) {
        const TBTestLine& line = order.lines[i];
        OrderLineRow& row = lines[i];
        row[0] = line.num;
        row[1] = line.title;
        row[2] = line.price;
        row[3] = line.payment;
        row[4] = line.status;
        row[5].Format(u"%s-%d", order.tid, static_cast<int>(i) + 1);
        row[6] = line.payment;
        row[7] = line.numIid;
        row[8] = line.skuProperties;
        row[9] = line.skuID;
        row[11] = order.tid;
        row[12] = line.outerID;
    }
    return CNetDataBLL().SaveOrderBill(db, header, lines.get(),
                                       static_cast<int>(order.lines.size()), strError);
}

// Lines 2 × 10 and 1 × 30 paid 18 and 27, postage 12.5.
inline TBTestOrder TwoLineTBOrder() {
    TBTestOrder order;
    order.postFee = u"12.5";
    order.payment = u"57.5";
    order.lines = {MakeTBTestLine(u"501", u"10", u"2", u"18", u"连衣裙"),
                   MakeTBTestLine(u"502", u"30", u"1", u"27", u"帽子")};
    return order;
}
