#include "TBJsonText.h"

#include "TBBridge.h"

#include <json/reader.h>

#include <memory>

CString TBJsonText(const Json::Value& object, const char* key, const char16_t* fallback) {
    if (!object.isObject() || !object.isMember(key) || object[key].isNull()) {
        return CString(fallback);
    }
    return TBValueText(object, key);
}

Json::Value TBParseReply(const CString& text) {
    const std::string bytes = text.ToUtf8();
    Json::Value root;
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    if (bytes.empty() ||
        !reader->parse(bytes.data(), bytes.data() + bytes.size(), &root, &errors)) {
        return Json::Value();
    }
    return root;
}
