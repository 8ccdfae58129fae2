#pragma once

// Replies of the bridge's logistics, receiver-address and delivery operations, in its wire
// format (UTF-8 JSON), for the fake bridge of the tests.

#include <string>
#include <vector>

namespace FakeBridgeDelivery {

constexpr const char* kLogisticsPath = "/lmr/taobao/logisticscompany/get";
constexpr const char* kReceiverPath = "/lmr/taobao/trade/develiveraddress/update";
constexpr const char* kDeliveryPath = "/lmr/taobao/trade/delivery";

struct Company {
    std::string code;
    int id;
    std::string name;
};

// Escapes the few characters of a JSON string that test texts may hold.
inline std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    for (char ch : text) {
        if (ch == '"' || ch == '\\') {
            quoted += '\\';
        }
        quoted += ch;
    }
    return quoted + "\"";
}

inline std::string Companies(const std::vector<Company>& companies) {
    std::string list;
    for (const Company& company : companies) {
        if (!list.empty()) {
            list += ",";
        }
        list += "{\"code\":" + Quoted(company.code) + ",\"id\":" + std::to_string(company.id) +
                ",\"name\":" + Quoted(company.name) + "}";
    }
    return "{\"logistics_companies_get_response\":{\"logistics_companies\":"
           "{\"logistics_company\":[" +
           list + "]}}}";
}

inline std::string ReceiverUpdated(const std::string& tid) {
    return "{\"trade_shippingaddress_update_response\":{\"trade\":{\"tid\":" + Quoted(tid) +
           ",\"modified\":\"2026-12-28 08:00:00\"}}}";
}

// The delivery answer of one type ("virtual" or "delivery_needed"); isSuccess as the
// bridge writes it (true, false, or a text such as "true").
inline std::string Delivered(bool virtualGoods, const std::string& isSuccess = "true") {
    const char* member =
        virtualGoods ? "logistics_dummy_send_response" : "logistics_online_send_response";
    return std::string("{\"") + member + "\":{\"shipping\":{\"is_success\":" + isSuccess + "}}}";
}

inline std::string Error(const std::string& code, const std::string& message,
                         const std::string& subMsg) {
    std::string body =
        "{\"error-message\":{\"code\":" + Quoted(code) + ",\"message\":" + Quoted(message);
    if (!subMsg.empty()) {
        body += ",\"subMsg\":" + Quoted(subMsg);
    }
    return body + "}}";
}

} // namespace FakeBridgeDelivery
