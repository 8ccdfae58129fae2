#pragma once

// Static helpers of the main program. The grid, number and Excel helpers join later.

#include "CString.h"
#include "CStringArray.h"

#include <json/value.h>

class CUtil {
public:
    // Empties pieces and cuts text at every separator; the rest after the last separator
    // is always added, so "" gives one empty piece. Returns the number of pieces.
    static int SplitString(const CString& text, char16_t separator, CStringArray& pieces);
    // Parses a JSON reply from its OEM bytes; the null value for an empty text or one that
    // is not JSON (logged, without the text). Strings hold OEM bytes.
    static Json::Value ParseJsonData(const CString& text);
};
