#include "TBJsonText.h"

#include "CodePage.h"

CString TBJsonText(const Json::Value& object, const char* key, const char16_t* fallback) {
    if (!object.isObject() || !object.isMember(key)) {
        return CString(fallback);
    }
    const Json::Value& value = object[key];
    if (value.isString()) {
        return GbkToCString(value.asString());
    }
    if (value.isBool()) {
        return CString(value.asBool() ? u"true" : u"false");
    }
    if (value.isIntegral()) {
        return CString::FromUtf8(value.isInt64() ? std::to_string(value.asInt64())
                                                 : std::to_string(value.asUInt64()));
    }
    if (value.isDouble()) {
        return CString::FromUtf8(value.asString());
    }
    return CString(fallback);
}
