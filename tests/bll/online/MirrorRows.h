/*
 * Builds rows in which each cell holds a text naming its own position, then overwrites the few
 * cells the tests steer by. A store that writes a cell to the wrong column thus shows up at once,
 * since "shop7" can only come from cell 7. Shops, order headers and order lines are filled in
 * place, while items and refunds are returned as arrays built on MakeTexts().
 */
#pragma once

// Downloaded shop data as the shop windows hand it in: texts filled by position.

#include "NetDataBLL.h"

inline void MakeShop(ShopInfoRow& row, const CString& sid) {
    for (int i = 0; i < 15; ++i) {
        row[i].Format(u"shop%d", i);
    }
    row[0] = sid;
}

inline void MakeHeader(OrderHeaderRow& header, const CString& tid, const CString& buyer) {
    for (int i = 0; i < 24; ++i) {
        header[i].Format(u"h%d", i);
    }
    header[11] = tid;
    header[13] = u"卖家";
    header[15] = u"WAIT_SELLER_SEND_GOODS";
    header[21] = buyer;
}

inline void MakeLine(OrderLineRow& line, const CString& tid, const CString& oid,
                     const CString& title, const CString& status = u"WAIT_SELLER_SEND_GOODS") {
    for (int i = 0; i < 13; ++i) {
        line[i].Format(u"l%d", i);
    }
    line[1] = title;
    line[4] = status;
    line[5] = oid;
    line[11] = tid;
}

// The caller picks the length, so a count below the normal one gives a row that is too short.
inline CStringArray MakeTexts(int count, const char16_t* prefix) {
    CStringArray row;
    for (int i = 0; i < count; ++i) {
        CString text;
        text.Format(u"%s%d", prefix, i);
        row.Add(text);
    }
    return row;
}

inline CStringArray MakeItem(const CString& numIid, const CString& skuID, const CString& title) {
    CStringArray row = MakeTexts(19, u"item");
    row[0] = numIid;
    row[1] = title;
    row[16] = skuID;
    return row;
}

inline CStringArray MakeRefund(const CString& refundID, const CString& fee) {
    CStringArray row = MakeTexts(27, u"refund");
    row[0] = refundID;
    row[2] = fee;
    return row;
}
