/*
 * Expands the span conversions in one pass over the format and copies all other text unchanged; a
 * null format gives an empty text.
 */
#include "CTimeSpan.h"

CString CTimeSpan::Format(const char16_t* format) const {
    CString out;
    if (!format) {
        return out;
    }
    for (const char16_t* p = format; *p; ++p) {
        if (*p != u'%') {
            out += *p;
            continue;
        }
        switch (p[1]) {
        case u'%':
            out += u'%';
            break;
        case u'D':
            // The day count is 64-bit, so a plain %d would cut it to 32 bits.
            out.AppendFormat(u"%I64d", GetDays());
            break;
        case u'H':
            out.AppendFormat(u"%02d", GetHours());
            break;
        case u'M':
            out.AppendFormat(u"%02d", GetMinutes());
            break;
        case u'S':
            out.AppendFormat(u"%02d", GetSeconds());
            break;
        case u'\0':
            // A lone "%" at the end.
            out += u'%';
            // Returning here keeps the two steps of p below from running past the terminator.
            return out;
        default:
            // Not a span conversion: kept as written.
            out += u'%';
            out += p[1];
            break;
        }
        ++p;
    }
    return out;
}
