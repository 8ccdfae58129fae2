#pragma once

// The item record of the shop's items: 19 texts per SKU of an item, or one record for an
// item without SKUs, in the column order of the mirror table net_tbprod (last_update is
// added by the store). Every text is cleaned for SQL text.

#include "CString.h"
#include "CStringArray.h"
#include "TBJsonText.h"

#include <json/value.h>

#include <vector>

constexpr int kTBItemTexts = 19;

// Positions of the record.
enum TBItemText {
    TBItemNumIid = 0,
    TBItemTitle = 1,
    TBItemPrice = 3,
    TBItemOuterId = 7,
    TBItemHasInvoice = 14,
    TBItemHasWarranty = 15,
    TBItemSkuId = 16,
    TBItemSkuOuterId = 17,
    TBItemSkuVal = 18,
};

// The record of an item without SKUs.
CStringArray TBItemRecord(const Json::Value& item);
// The record of the SKU with index k (from 0, deleted SKUs counted) of the item.
CStringArray TBSkuRecord(const Json::Value& item, const Json::Value& sku, int k);
bool TBSkuDeleted(const Json::Value& sku);
// Every record of the item, deleted SKUs left out ("skus" must be an array).
std::vector<CStringArray> TBItemRecords(const Json::Value& item);
