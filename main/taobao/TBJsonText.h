#pragma once

// Values of a bridge reply, each read as text, with the default a reading names for a
// member that is not there.

#include "CString.h"

#include <json/value.h>

// TBValueText of the member: a string as the bridge sends it (UTF-8), a number or truth
// value in its text form, "" for an object or an array; a member that is missing or null
// gives the fallback.
CString TBJsonText(const Json::Value& object, const char* key, const char16_t* fallback = u"");
// The reply text parsed (UTF-8); the null value when it is no JSON. Shows and logs nothing.
Json::Value TBParseReply(const CString& text);
