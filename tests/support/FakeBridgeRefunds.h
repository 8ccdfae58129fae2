#pragma once

// Replies of the fake bridge's refunds operation, as the bridge sends them.

#include "FakeTaobaoBridge.h"

#include <string>
#include <vector>

namespace fake_refunds {

inline const std::string kRefundsPath = "/lmr/taobao/refunds/get";

// A completed refund with goods returned; extra members (",\"k\":\"v\"") are appended and a
// member named in `without` is left out.
inline std::string Refund(const std::string& id, const std::string& extra = "",
                          const std::string& without = "") {
    const std::vector<std::pair<std::string, std::string>> members = {
        {"refund_id", id},
        {"sid", "YT" + id},
        {"refund_fee", "80.00"},
        {"desc", "颜色不对"},
        {"payment", "100.00"},
        {"status", "SUCCESS"},
        {"reason", "不喜欢"},
        {"good_status", "BUYER_RETURNED_GOODS"},
        {"order_status", "TRADE_CLOSED"},
        {"modified", "2026-11-03 14:25:09"},
        {"has_good_return", "true"},
        {"title", "羊毛围巾"},
        {"num", "2"},
        {"created", "2026-11-01 09:00:00"},
        {"company_name", "圆通速递"},
        {"oid", "O" + id},
        {"total_fee", "100.00"},
        {"num_iid", "701"},
        {"sku_id", "5001"},
        {"sku_props", "颜色:灰色"},
        {"tid", "T" + id},
        {"seller_nick", "卖家甲"},
        {"buyer_nick", "买家乙"},
        {"price", "50.00"},
        {"address", "杭州西湖区"},
        {"alipay_no", "2088001"},
        {"outer_id", "WJ-01"},
    };
    std::string body = "{";
    bool first = true;
    for (const auto& member : members) {
        if (member.first == without) {
            continue;
        }
        body += (first ? "\"" : ",\"") + member.first + "\":\"" + member.second + "\"";
        first = false;
    }
    return body + extra + "}";
}

inline std::string RefundPage(const std::string& total, const std::vector<std::string>& refunds) {
    std::string list;
    for (const std::string& refund : refunds) {
        list += (list.empty() ? "" : ",") + refund;
    }
    return "{\"refunds_receive_get_response\":{\"total_results\":\"" + total + "\",\"refunds\":[" +
           list + "]}}";
}

inline std::string BridgeError(const std::string& code, const std::string& message) {
    return "{\"error-message\":{\"code\":\"" + code + "\",\"message\":\"" + message + "\"}}";
}

} // namespace fake_refunds
