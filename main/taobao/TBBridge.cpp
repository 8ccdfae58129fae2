#include "TBBridge.h"

#include "CommonTool.h"
#include "MsgBoxDlg.h"
#include "SuperLog.h"
#include "Util.h"
#include "WebSettings.h"

namespace {

constexpr const char16_t* kProductTitle = u"Lumaro";
constexpr const char16_t* kLapsedLoginHead = u"淘宝网账户登录信息失效，请重启";
constexpr const char16_t* kLapsedLoginTail = u"后重新登录淘宝网！";
constexpr int kKindNotice = kTBNoticeIcon;

const char16_t* OperationPath(TBOperation op) {
    switch (op) {
    case TBOperation::Shop:
        return u"/lmr/taobao/shop/get?axaccount=%s&format=json&caller=qtv";
    case TBOperation::Orders:
        return u"/lmr/taobao/trades/get?axaccount=%s&format=json&start_created=&end_created="
               u"&status=WAIT_SELLER_SEND_GOODS&buyer_nick=&type=&page_no=&page_size=";
    case TBOperation::Logistics:
        return u"/lmr/taobao/logisticscompany/get?axaccount=%s&format=json&caller=qtv";
    case TBOperation::Delivery:
        return u"/lmr/taobao/trade/delivery?axaccount=%s&format=json&tid=%s&type=%s"
               u"&outer_id=%s&company_code=%s&seller_name=%s&seller_area_id=%s"
               u"&seller_address=%s&seller_zip=%s&seller_phone=%s&seller_mobile=%s&memo=%s";
    case TBOperation::ReceiverAddress:
        return u"/lmr/taobao/trade/develiveraddress/update?axaccount=%s&format=json&tid=%s"
               u"&receiver_name=%s&receiver_phone=%s&receiver_mobile=%s&receiver_state=%s"
               u"&receiver_city=%s&receiver_district=%s&receiver_address=%s&receiver_zip=%s";
    case TBOperation::ItemsOnSale:
        return u"/lmr/taobao/items/onsale/get?axaccount=%s&format=json&page_no=%d"
               u"&page_size=%d&caller=qtv&start_modified=%s&end_modified=%s&needsku=1";
    case TBOperation::ItemsInStock:
        return u"/lmr/taobao/items/inventory/get?axaccount=%s&format=json&page_no=%d"
               u"&page_size=%d&caller=qtv&start_modified=%s&end_modified=%s&needsku=1";
    case TBOperation::Refunds:
        return u"/lmr/taobao/refunds/get?axaccount=%s&format=json&status=SUCCESS"
               u"&start_modified=&end_modified=&page_no=%d&page_size=%d";
    case TBOperation::KeepAlive:
        return u"/lmr/taobao/keepalive?axaccount=%s&format=xml&caller=qtv";
    case TBOperation::EndOfLogin:
        return u"/lmr/remove?axaccount=%s";
    }
    return u"";
}

} // namespace

CString TBBridgeBase() {
    CString host = CWebSettings::GetString(u"BridgeHost", u"http://app.lumaro.invalid");
    host.Trim();
    host.TrimRight(u'/');
    if (host.Find(u"://") < 0) {
        host = CString(u"http://") + host;
    }
    return host;
}

CString TBRequestUrl(TBOperation op, const CString& account, const std::vector<CString>& values) {
    const CString path(OperationPath(op));
    CString url = TBBridgeBase();
    size_t next = 0; // the account fills the first field, values the rest
    for (int i = 0; i < path.GetLength(); ++i) {
        const char16_t ch = path[i];
        if (ch == u'%' && i + 1 < path.GetLength() &&
            (path[i + 1] == u's' || path[i + 1] == u'd')) {
            const CString value = next == 0                  ? account
                                  : next - 1 < values.size() ? values[next - 1]
                                                             : CString();
            url += CCommonTool::UrlEncodeA(value.ToUtf8());
            ++next;
            ++i;
        } else {
            url += ch;
        }
    }
    return url;
}

CString TBLogUrl(TBOperation op, const std::vector<CString>& values) {
    return TBRequestUrl(op, CString(), values);
}

TBReply TBReadReply(const CString& text, const char* responseMember, QWidget* parent) {
    TBReply reply;
    const Json::Value root = CUtil::ParseJsonData(text);
    if (root.isNull()) {
        reply.status = TBReply::NotJson;
        return reply;
    }
    if (root.isObject() && root.isMember("error-message")) {
        const Json::Value& error = root["error-message"];
        reply.status = TBReply::BridgeError;
        reply.code = TBValueText(error, "code");
        reply.message = TBValueText(error, "message");
        CString line = text;
        CSuperLog::WriteLog(line, enLogLevelInfo, true);
        if (reply.code == u"-1") {
            ShowMsgBox(u"Lumaro", CString(kLapsedLoginHead) + kProductTitle + kLapsedLoginTail,
                       kKindNotice, MSGBOX_BUTTONS_OK, parent);
        } else {
            ShowMsgBox(reply.message, reply.message, kKindNotice, MSGBOX_BUTTONS_OK, parent);
        }
        return reply;
    }
    if (responseMember == nullptr || *responseMember == '\0') {
        reply.status = TBReply::Ok;
        reply.data = root;
        return reply;
    }
    if (!root.isObject() || !root.isMember(responseMember)) {
        reply.status = TBReply::NoMember;
        return reply;
    }
    reply.status = TBReply::Ok;
    reply.data = root[responseMember];
    return reply;
}
