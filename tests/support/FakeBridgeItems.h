#pragma once

// Replies of the item operations for the fake Taobao bridge: items with their SKUs, pages
// of items, refusals, and unusable answers for the pages a test makes fail. The bridge plays
// a path's queued replies in the order the pages are asked for.

#include "FakeTaobaoBridge.h"

#include <string>
#include <vector>

namespace fake_items {

inline const std::string kOnSalePath = "/lmr/taobao/items/onsale/get";
inline const std::string kInStockPath = "/lmr/taobao/items/inventory/get";
// An empty body: the client answers "Error", which is no JSON.
inline const std::string kUnusable;
// Text that is no JSON at all.
inline const std::string kBroken = "<html>502 Bad Gateway</html>";

struct Sku {
    std::string id;
    std::string properties;
    std::string status = "normal";
};

// An item with the members given; extra members ("\"price\":\"2\"") go in as they are.
inline std::string Item(const std::string& numIid, const std::string& title,
                        const std::string& outerId, const std::vector<Sku>& skus,
                        const std::string& extra = "") {
    std::string text = "{\"num_iid\":\"" + numIid + "\",\"title\":\"" + title + "\"";
    if (!outerId.empty()) {
        text += ",\"outer_id\":\"" + outerId + "\"";
    }
    if (!extra.empty()) {
        text += "," + extra;
    }
    text += ",\"skus\":[";
    for (std::size_t i = 0; i < skus.size(); ++i) {
        text += std::string(i > 0 ? "," : "") + "{\"sku_id\":\"" + skus[i].id +
                "\",\"properties\":\"" + skus[i].properties + "\",\"status\":\"" + skus[i].status +
                "\"}";
    }
    return text + "]}";
}

// One page of the items of a status whose total is total.
inline std::string Page(int total, const std::vector<std::string>& items) {
    std::string text =
        "{\"item_get_response\":{\"totalResult\":\"" + std::to_string(total) + "\",\"items\":[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        text += (i > 0 ? "," : "") + items[i];
    }
    return text + "]}}";
}

// A status without items.
inline std::string NoItems() {
    return "{\"item_get_response\":{\"totalResult\":\"0\"}}";
}

inline std::string BridgeError(const std::string& code, const std::string& message) {
    return "{\"error-message\":{\"code\":\"" + code + "\",\"message\":\"" + message + "\"}}";
}

// Page p (from 1) of total SKU-less items numbered <prefix><n>, four to a page.
inline std::string NumberedPage(const std::string& prefix, int total, int page) {
    std::vector<std::string> items;
    for (int n = (page - 1) * 4 + 1; n <= page * 4 && n <= total; ++n) {
        items.push_back(Item(prefix + std::to_string(n), "T" + std::to_string(n), "", {}));
    }
    return Page(total, items);
}

// The page numbers the bridge was asked for on the path, in order.
inline std::vector<int> PagesAsked(FakeTaobaoBridge& bridge, const std::string& path) {
    std::vector<int> pages;
    for (const FakeTaobaoBridge::Request& request : bridge.RequestsTo(path)) {
        const std::size_t at = request.query.find("page_no=");
        pages.push_back(at == std::string::npos ? 0 : std::stoi(request.query.substr(at + 8)));
    }
    return pages;
}

} // namespace fake_items
