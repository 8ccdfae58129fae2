/*
 * Flattens an item's JSON into the fixed record. CommonRecord fills what an item and its SKUs
 * share; TBItemRecord and TBSkuRecord then add the title, the outer id and the SKU's own texts.
 * Clean must come last, so that joined texts go through it as well.
 */
#include "TBItemRecord.h"

#include "SysBLL.h"

namespace {

// The record's texts that are the item's members of the same name, by position.
constexpr struct {
    // Positions not listed here, such as 1, 3 and 7, are filled one by one in the functions below.
    int position;
    const char* member;
} kItemMembers[] = {
    {0, "num_iid"},   {2, "desc"},         {4, "cid"},         {5, "seller_cids"},
    {6, "props"},     {8, "list_time"},    {9, "delist_time"}, {10, "approve_status"},
    {11, "post_fee"}, {12, "express_fee"}, {13, "ems_fee"},
};

CString TextOr(const Json::Value& item, const char* member, const char16_t* missing) {
    // The default stands in for an absent member only; one that is present but empty goes through
    // TBJsonText.
    if (!item.isObject() || !item.isMember(member)) {
        return missing;
    }
    return TBJsonText(item, member);
}

CStringArray CommonRecord(const Json::Value& item) {
    CStringArray record;
    record.SetSize(kTBItemTexts);
    for (const auto& text : kItemMembers) {
        record[text.position] = TBJsonText(item, text.member);
    }
    record[TBItemPrice] = TextOr(item, "price", u"0");
    record[TBItemHasInvoice] = TextOr(item, "has_invoice", u"false");
    record[TBItemHasWarranty] = TextOr(item, "has_warranty", u"false");
    // The item's outer id without a SKU number; the reader passes it to the product lookup.
    record[TBItemSkuOuterId] = TBJsonText(item, "outer_id");
    return record;
}

void Clean(CStringArray& record) {
    for (int i = 0; i < record.GetSize(); ++i) {
        CSysBLL::GetSafeString(record[i]);
    }
}

} // namespace

CStringArray TBItemRecord(const Json::Value& item) {
    CStringArray record = CommonRecord(item);
    const CString numIid = record[TBItemNumIid];
    record[TBItemTitle] = TBJsonText(item, "title") + u" " + numIid;
    record[TBItemOuterId] = TBJsonText(item, "outer_id");
    Clean(record);
    return record;
}

CStringArray TBSkuRecord(const Json::Value& item, const Json::Value& sku, int k) {
    CStringArray record = CommonRecord(item);
    const CString properties = TBJsonText(sku, "properties");
    record[TBItemTitle] =
        TBJsonText(item, "title") + u" " + properties + u" " + record[TBItemNumIid];
    const CString outerId = TBJsonText(item, "outer_id");
    // Outer id "A12" with k = 0 gives "A12-1". Without an outer id the text stays empty instead of
    // becoming "-1".
    if (!outerId.IsEmpty()) {
        record[TBItemOuterId].Format(u"%s-%d", outerId, k + 1);
    }
    record[TBItemSkuId] = TBJsonText(sku, "sku_id");
    record[TBItemSkuVal] = properties;
    Clean(record);
    return record;
}

bool TBSkuDeleted(const Json::Value& sku) {
    return TBJsonText(sku, "status") == u"delete";
}

std::vector<CStringArray> TBItemRecords(const Json::Value& item) {
    std::vector<CStringArray> records;
    // JsonCpp does not allow a member lookup on a value such as an array or a string, so a
    // non-object is treated as having no SKUs. If every SKU is deleted the result is empty.
    const Json::Value& skus = item.isObject() ? item["skus"] : Json::Value::nullSingleton();
    if (!skus.isArray() || skus.empty()) {
        records.push_back(TBItemRecord(item));
        return records;
    }
    for (Json::ArrayIndex k = 0; k < skus.size(); ++k) {
        if (!TBSkuDeleted(skus[k])) {
            records.push_back(TBSkuRecord(item, skus[k], static_cast<int>(k)));
        }
    }
    return records;
}
