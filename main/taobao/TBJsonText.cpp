#include "TBJsonText.h"

#include "JsonReply.h"
#include "TBBridge.h"

// Beside the bridge requests in the header, but without Qt, so that the readers build alone.
CString TBValueText(const Json::Value& object, const char* key) {
    if (!object.isObject() || !object.isMember(key)) {
        return CString();
    }
    const Json::Value& value = object[key];
    if (value.isNull() || value.isArray() || value.isObject()) {
        return CString();
    }
    return CString::FromUtf8(value.asString());
}

CString TBJsonText(const Json::Value& object, const char* key, const char16_t* fallback) {
    if (!object.isObject() || !object.isMember(key) || object[key].isNull()) {
        return CString(fallback);
    }
    return TBValueText(object, key);
}

Json::Value TBParseReply(const CString& text) {
    Json::Value root;
    ReadJsonReply(text.ToUtf8(), root);
    return root;
}
