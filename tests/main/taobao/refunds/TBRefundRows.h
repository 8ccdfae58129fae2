#pragma once

// A downloaded refund stored as the reading stores it: the 27 texts in their order.

#include "CString.h"
#include "CppSQLite3.h"
#include "NetDataBLL.h"

struct TBTestRefund {
    CString refundID = u"9001";
    CString refundFee = u"80.00";
    CString modified = u"2026-11-03 14:25:09";
    CString title = u"羊毛围巾";
    CString num = u"2";
    CString numIid = u"701";
    CString skuID = u"";
    CString skuVal = u"灰色";
    CString tid = u"55501";
    CString buyerNick = u"买家乙";
    CString price = u"50.00";
    CString outerID = u"WJ-01";
};

inline int StoreTBTestRefund(CppSQLite3DB& db, const TBTestRefund& r) {
    CStringArray row;
    const CString texts[] = {r.refundID,      u"3001",       r.refundFee, u"不想要了",
                             u"100.00",       u"SUCCESS",    u"颜色不对", u"BUYER_RETURNED_GOODS",
                             u"TRADE_CLOSED", r.modified,    u"true",     r.title,
                             r.num,           u"2026-11-01", u"圆通速递", u"66601",
                             u"100.00",       r.numIid,      r.skuID,     r.skuVal,
                             r.tid,           u"卖家甲",     r.buyerNick, r.price,
                             u"杭州",         u"2088001",    r.outerID};
    for (const CString& text : texts) {
        row.Add(text);
    }
    return CNetDataBLL().UpdateTBRefund(db, row, CString());
}
