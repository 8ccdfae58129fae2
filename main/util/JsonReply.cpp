#include "JsonReply.h"

#include <json/reader.h>

#include <exception>
#include <memory>

namespace {

// The nesting depth of the text, counted over brackets outside strings, so that a reply
// too deep is refused before the parser descends into it.
int NestingDepth(const std::string& bytes) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char ch : bytes) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (ch == '\\') {
                escaped = true;
            } else if (ch == '"') {
                inString = false;
            }
            continue;
        }
        if (ch == '"') {
            inString = true;
        } else if (ch == '[' || ch == '{') {
            if (++depth > deepest) {
                deepest = depth;
                if (deepest > kJsonReplyMaxDepth) {
                    return deepest;
                }
            }
        } else if ((ch == ']' || ch == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

} // namespace

JsonRefusal ReadJsonReply(const std::string& bytes, Json::Value& root, JsonReplyOptions options) {
    root = Json::Value();
    if (bytes.empty()) {
        return JsonRefusal::Empty;
    }
    if (bytes.size() > kJsonReplyMaxBytes) {
        return JsonRefusal::TooLarge;
    }
    if (NestingDepth(bytes) > kJsonReplyMaxDepth) {
        return JsonRefusal::TooDeep;
    }
    try {
        Json::CharReaderBuilder builder;
        builder["allowComments"] = options.allowComments;
        // A second bound inside the parser: comments may hide brackets from the count.
        builder["stackLimit"] = kJsonReplyMaxDepth + 1;
        const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        Json::Value parsed;
        std::string errors;
        if (!reader->parse(bytes.data(), bytes.data() + bytes.size(), &parsed, &errors)) {
            return JsonRefusal::NotJson;
        }
        root.swap(parsed);
        return JsonRefusal::None;
    } catch (const std::exception&) {
        root = Json::Value();
        return JsonRefusal::TooDeep;
    } catch (...) {
        root = Json::Value();
        return JsonRefusal::NotJson;
    }
}

CString JsonRefusalText(JsonRefusal refusal) {
    switch (refusal) {
    case JsonRefusal::None:
        return CString();
    case JsonRefusal::Empty:
        return u"回复为空";
    case JsonRefusal::TooLarge:
        return u"回复过大，已拒绝";
    case JsonRefusal::TooDeep:
        return u"回复嵌套过深，已拒绝";
    case JsonRefusal::NotJson:
        break;
    }
    return u"回复不是有效的JSON数据";
}
