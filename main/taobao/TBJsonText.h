#pragma once

// Values of a bridge reply, each read as text (the reply's strings hold code-page bytes,
// as CUtil::ParseJsonData leaves them).

#include "CString.h"

#include <json/value.h>

// A string as sent, a number or true/false in its text form; a member that is missing,
// null, an object or an array gives the fallback.
CString TBJsonText(const Json::Value& object, const char* key, const char16_t* fallback = u"");
