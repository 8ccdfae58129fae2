// The one reader of JSON replies: what it reads, what it refuses and why, and that it never
// throws, whatever the nesting or the size.

#include "JsonReply.h"
#include "Util.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Nested(int depth, const std::string& inside = "") {
    return std::string(static_cast<size_t>(depth), '[') + inside +
           std::string(static_cast<size_t>(depth), ']');
}

TEST(JsonReplyTest, RepliesAreReadOrRefusedWithTheirReason) {
    struct Case {
        const char* name;
        std::string text;
        JsonRefusal refusal;
    };
    const Case cases[] = {
        {"an object", R"({"a":{"b":["1","2"]}})", JsonRefusal::None},
        {"a comment", "{\"a\":1 /* note */}", JsonRefusal::None},
        {"64 levels", Nested(64), JsonRefusal::None},
        {"brackets inside a string", "{\"a\":\"" + std::string(5000, '[') + "\"}",
         JsonRefusal::None},
        {"an escaped quote before brackets", "{\"a\":\"\\\"" + std::string(500, '{') + "\"}",
         JsonRefusal::None},
        {"nothing", "", JsonRefusal::Empty},
        {"Offline", "Offline", JsonRefusal::NotJson},
        {"cut off", R"({"a":{"b":)", JsonRefusal::NotJson},
        {"65 levels", Nested(65), JsonRefusal::TooDeep},
        {"1,001 levels", Nested(1001), JsonRefusal::TooDeep},
        {"a million levels", Nested(1000000), JsonRefusal::TooDeep},
        {"a million unclosed", std::string(1000000, '{'), JsonRefusal::TooDeep},
        {"brackets hidden in comments", "/*" + std::string(10, ']') + "*/" + Nested(70),
         JsonRefusal::TooDeep},
        {"above 16 MB", "\"" + std::string(kJsonReplyMaxBytes, 'x') + "\"", JsonRefusal::TooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json::Value root(Json::objectValue);
        JsonRefusal refusal = JsonRefusal::None;
        EXPECT_NO_THROW(refusal = ReadJsonReply(c.text, root));
        EXPECT_EQ(c.refusal, refusal);
        EXPECT_EQ(c.refusal == JsonRefusal::None, !root.isNull());
        EXPECT_EQ(c.refusal == JsonRefusal::None, JsonRefusalText(refusal).IsEmpty());
    }
}

TEST(JsonReplyTest, TheUtilityParserGoesThroughTheSameReader) {
    EXPECT_TRUE(CUtil::ParseJsonData(CString::FromUtf8(Nested(100000))).isNull());
    EXPECT_TRUE(CUtil::ParseJsonData(u"Offline").isNull());
    const Json::Value root = CUtil::ParseJsonData(u"{\"店\":\"小店\"}");
    ASSERT_TRUE(root.isObject());
    EXPECT_EQ("小店", root["店"].asString());
}

} // namespace
