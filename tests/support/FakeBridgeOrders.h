#pragma once

// Replies of the fake bridge for the shop and the orders waiting for delivery, in the
// bridge's wire form (UTF-8 JSON, every value a string). A test builds the trades, changes
// what its case needs (a member dropped, a wrong type) and sends the text.

#include <json/json.h>

#include <string>
#include <vector>

inline std::string FakeBridgeJson(const Json::Value& root) {
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    writer["emitUTF8"] = true;
    return Json::writeString(writer, root);
}

// One order line; status waiting for delivery.
inline Json::Value FakeOrderLine(const std::string& oid, const std::string& title,
                                 const std::string& price, const std::string& num,
                                 const std::string& payment) {
    Json::Value line(Json::objectValue);
    line["oid"] = oid;
    line["num_iid"] = "9" + oid;
    line["title"] = title;
    line["price"] = price;
    line["num"] = num;
    line["payment"] = payment;
    line["total_fee"] = payment;
    line["status"] = "WAIT_SELLER_SEND_GOODS";
    line["sku_id"] = "";
    line["sku_properties_name"] = "";
    line["cid"] = "50012";
    line["outer_id"] = "";
    return line;
}

// One paid trade of the seller with its lines.
inline Json::Value FakeTrade(const std::string& tid, const std::string& buyerNick,
                             const std::vector<Json::Value>& lines,
                             const std::string& postFee = "0.00",
                             const std::string& sellerNick = "小店掌柜") {
    Json::Value trade(Json::objectValue);
    trade["tid"] = tid;
    trade["seller_nick"] = sellerNick;
    trade["buyer_nick"] = buyerNick;
    trade["title"] = "小店";
    trade["status"] = "WAIT_SELLER_SEND_GOODS";
    trade["created"] = "2026-12-20 10:00:00";
    trade["pay_time"] = "2026-12-20 10:05:00";
    trade["consign_time"] = "";
    trade["post_fee"] = postFee;
    trade["payment"] = "0.00";
    trade["total_fee"] = "0.00";
    trade["buyer_memo"] = "";
    trade["buyer_message"] = "请尽快发货";
    trade["buyer_rate"] = "false";
    trade["seller_rate"] = "false";
    trade["alipay_no"] = "2026" + tid;
    trade["receiver_name"] = "收货人" + tid;
    trade["receiver_state"] = "浙江省";
    trade["receiver_city"] = "杭州市";
    trade["receiver_district"] = "西湖区";
    trade["receiver_address"] = "文三路1号";
    trade["receiver_zip"] = "310000";
    trade["receiver_mobile"] = "1390000" + tid.substr(tid.size() > 4 ? tid.size() - 4 : 0);
    trade["receiver_phone"] = "";
    Json::Value orders(Json::arrayValue);
    for (const Json::Value& line : lines) {
        orders.append(line);
    }
    trade["orders"] = orders;
    return trade;
}

// The orders reply around a response member built by the test.
inline std::string FakeTradesReply(const Json::Value& response) {
    Json::Value root(Json::objectValue);
    root["trade_fullinfo_get_response"] = response;
    return FakeBridgeJson(root);
}

// The orders reply with these trades and their count.
inline std::string FakeTradesReply(const std::vector<Json::Value>& trades) {
    Json::Value response(Json::objectValue);
    response["total_results"] = std::to_string(trades.size());
    Json::Value list(Json::arrayValue);
    for (const Json::Value& trade : trades) {
        list.append(trade);
    }
    response["trades"] = list;
    return FakeTradesReply(response);
}

// The shop record.
inline Json::Value FakeShop(const std::string& sid, const std::string& title,
                            const std::string& address, const std::string& nick = "小店掌柜") {
    Json::Value shop(Json::objectValue);
    shop["sid"] = sid;
    shop["cid"] = "14";
    shop["nick"] = nick;
    shop["title"] = title;
    shop["desc"] = "只卖好茶";
    shop["bulletin"] = "元旦不休";
    shop["country"] = "中国";
    shop["state"] = "浙江省";
    shop["city"] = "杭州市";
    shop["district"] = "西湖区";
    shop["address"] = address;
    shop["zip"] = "310012";
    shop["pic_path"] = "/logo.png";
    shop["created"] = "2020-01-01 08:00:00";
    shop["modified"] = "2026-12-01 08:00:00";
    return shop;
}

inline std::string FakeShopReply(const Json::Value& shop) {
    Json::Value root(Json::objectValue);
    root["shop_get_response"] = shop;
    return FakeBridgeJson(root);
}

// The reply of a bridge that no longer knows the login, or of another failure.
inline std::string FakeBridgeError(const std::string& code, const std::string& message) {
    Json::Value root(Json::objectValue);
    root["error-message"]["code"] = code;
    root["error-message"]["message"] = message;
    return FakeBridgeJson(root);
}
