// The item records made from the bridge's items: one per SKU left, or one for an item
// without SKUs, with the defaults of missing members and every text cleaned.

#include "TBItemRecord.h"

#include <gtest/gtest.h>
#include <json/reader.h>

#include <string>
#include <vector>

namespace {

Json::Value Parse(const std::string& text) {
    Json::Value value;
    Json::Reader().parse(text, value, false);
    return value;
}

// title|outer_id|sku_id|sku_outer_id|sku_val|price|has_invoice|has_warranty of a record.
std::string Summary(const CStringArray& record) {
    std::string out;
    for (int index : {TBItemTitle, TBItemOuterId, TBItemSkuId, TBItemSkuOuterId, TBItemSkuVal,
                      TBItemPrice, TBItemHasInvoice, TBItemHasWarranty}) {
        // The separator depends on text already being there, so the title, which comes first, has
        // to be filled for the fields to line up; in the cases below it always is.
        if (!out.empty()) {
            out += "|";
        }
        out += record[index].ToUtf8();
    }
    return out;
}

// An item as JSON and the Summary of each record expected from it, in order; an empty list means
// that the item gives no record.
struct RecordCase {
    const char* name;
    const char* item;
    std::vector<std::string> records;
};

// In the first case a SKU's title is built from title, properties and num_iid, so s1 gives "T 1:1
// N", and its outer id is the item's code with the SKU's place in the list. The deleted s2 still
// uses up place 2, which is why s3 becomes X-3 and not X-2. s3 has no status and is kept. In the
// cleaning case the leading space goes, ' becomes *, and % and | become their full-width forms, so
// the cleaned | cannot be mistaken for a Summary separator.
const RecordCase kCases[] = {
    {"three SKUs, the second deleted",
     R"({"num_iid":"N","title":"T","outer_id":"X","price":"9.50","has_invoice":"true",
         "has_warranty":"true","skus":[
         {"sku_id":"s1","properties":"1:1","status":"normal"},
         {"sku_id":"s2","properties":"1:2","status":"delete"},
         {"sku_id":"s3","properties":"1:3"}]})",
     {"T 1:1 N|X-1|s1|X|1:1|9.50|true|true", "T 1:3 N|X-3|s3|X|1:3|9.50|true|true"}},
    {"no SKUs",
     R"({"num_iid":"N","title":"T","outer_id":"X","price":"1","skus":[]})",
     {"T N|X||X||1|false|false"}},
    {"no SKUs member at all", R"({"num_iid":"N","title":"T"})", {"T N|||||0|false|false"}},
    {"missing price and flags",
     R"({"num_iid":"N","title":"T","outer_id":"X","skus":[{"sku_id":"s1","properties":"p"}]})",
     {"T p N|X-1|s1|X|p|0|false|false"}},
    {"SKUs without a seller code keep an empty code",
     R"({"num_iid":"N","title":"T","skus":[{"sku_id":"s1","properties":"p"}]})",
     {"T p N||s1||p|0|false|false"}},
    {"numbers and truth values in their text form",
     R"({"num_iid":12,"title":"T","outer_id":"X","price":3.5,"has_invoice":true,"skus":[]})",
     {"T 12|X||X||3.5|true|false"}},
    {"texts cleaned for SQL",
     R"({"num_iid":"N","title":" It's 50% off","outer_id":"a|b","skus":[]})",
     {"It*s 50％ off N|a｜b||a｜b||0|false|false"}},
    {"every SKU deleted gives no record",
     R"({"num_iid":"N","title":"T","skus":[{"sku_id":"s1","status":"delete"}]})",
     {}},
};

TEST(TBItemRecordTest, RecordsOfAnItem) {
    for (const RecordCase& row : kCases) {
        SCOPED_TRACE(row.name);
        const std::vector<CStringArray> records = TBItemRecords(Parse(row.item));
        std::vector<std::string> got;
        for (const CStringArray& record : records) {
            // Asserted, because Summary and the check below read fixed positions that a shorter
            // record would not have.
            ASSERT_EQ(record.GetSize(), kTBItemTexts);
            EXPECT_EQ(record[TBItemNumIid].IsEmpty(), false);
            got.push_back(Summary(record));
        }
        EXPECT_EQ(got, row.records);
    }
}

TEST(TBItemRecordTest, ItemMembersGoToTheirPositions) {
    const Json::Value item = Parse(R"({"num_iid":"N","title":"T","desc":"D","price":"2",
        "cid":"C","seller_cids":"S","props":"P","outer_id":"X","list_time":"L",
        "delist_time":"DL","approve_status":"onsale","post_fee":"1","express_fee":"2",
        "ems_fee":"3","has_invoice":"true","has_warranty":"false","skus":[]})");
    const CStringArray record = TBItemRecord(item);
    // The title carries the num_iid, and the last three entries are the SKU fields: without SKUs
    // the id and the value stay empty while the seller code falls back to the item's X. The list
    // follows the order of the positions, so a new position needs its text at the same place here.
    const char* expected[kTBItemTexts] = {"N",    "T N",   "D",  "2",      "C", "S", "P",
                                          "X",    "L",     "DL", "onsale", "1", "2", "3",
                                          "true", "false", "",   "X",      ""};
    for (int i = 0; i < kTBItemTexts; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(record[i].ToUtf8(), expected[i]);
    }
}

TEST(TBItemRecordTest, UnexpectedTypesReadAsEmpty) {
    const Json::Value item = Parse(R"({"num_iid":"N","title":{"a":1},"outer_id":[1],"skus":[]})");
    EXPECT_EQ(TBJsonText(item, "title").ToUtf8(), "");
    EXPECT_EQ(TBJsonText(item, "outer_id").ToUtf8(), "");
    EXPECT_EQ(TBJsonText(Json::Value(), "title").ToUtf8(), "");
    // Even a plain string in place of an item gives one record, the same number as an item without
    // SKUs.
    EXPECT_EQ(TBItemRecords(Json::Value("text")).size(), 1u);
}

} // namespace
