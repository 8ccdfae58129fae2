#include "TBJsonText.h"

#include "JsonReply.h"
#include "TBBridge.h"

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
