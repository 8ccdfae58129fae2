#pragma once

// Requests to the Taobao bridge and the reading of its replies, shared by every Taobao
// page. The bridge knows a shop's login by its bridge account, the "axaccount" value.

#include "CString.h"

#include <json/value.h>

#include <vector>

class QWidget;

enum class TBOperation {
    Shop,
    Orders,
    Logistics,
    Delivery,
    ReceiverAddress,
    ItemsOnSale,
    ItemsInStock,
    Refunds,
    KeepAlive,
    EndOfLogin,
};

// "http://" + BridgeHost + the operation's path and query. values fill the fields after
// axaccount in the order of the query; every value, the account too, goes UTF-8
// URL-encoded, so "&" or a blank reaches the bridge inside its value.
CString TBRequestUrl(TBOperation op, const CString& account, const std::vector<CString>& values);
// The same URL with an empty axaccount value, as it may be logged.
CString TBLogUrl(TBOperation op, const std::vector<CString>& values);

// The icon of the bridge pages' notices: the information picture (kind 64 of the box would
// show the warning picture).
constexpr int kTBNoticeIcon = 96;
// The notice of a reply that could not be read (no answer, no JSON or no usable data).
constexpr const char16_t* kTBNoData = u"Lumaro无法读取到有效的淘宝数据，请检查网络是否畅通!";

struct TBReply {
    enum Status { Ok, NotJson, BridgeError, NoMember };
    Status status = NotJson;
    Json::Value data; // the response member when Ok
    CString code;     // "error-message" code and message when BridgeError
    CString message;
};

// Reads a bridge reply. Not JSON ("Offline", "Error", empty): NotJson, nothing shown. An
// "error-message": the reply is logged, the lapsed-login text (code "-1") or the message
// is shown, BridgeError. Without the response member: NoMember. Else Ok with data.
TBReply TBReadReply(const CString& text, const char* responseMember, QWidget* parent);

// ---- Helpers beside the ones above ----

// "http://" + BridgeHost (a host that already names its scheme keeps it), no "/" at the end.
CString TBBridgeBase();
// A member of a reply object as text: strings as they are (UTF-8), numbers and true/false
// in their text form, a missing member, null or a non-object as "".
CString TBValueText(const Json::Value& object, const char* key);
