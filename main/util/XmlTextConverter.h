#pragma once

// One conversion of document text between encodings: UTF-16 (the document text), the
// class's own UTF-32, and the code pages that the encoding names give.

#include "CString.h"

#include <string>

class CXmlTextConverter {
public:
    // fromLength counts units of the from-encoding: UTF-16 units, 4-byte units of UTF-32,
    // or bytes. The data is not copied.
    CXmlTextConverter(const char16_t* fromEncoding, const void* fromData, int fromLength);

    // Converts into wide when the to-encoding is UTF-16, else into bytes (four per code
    // point for UTF-32). Returns the count of units produced, also kept in m_nToLength.
    int Convert(const char16_t* toEncoding, std::u16string* wide, std::string* bytes);

    CString m_strFromEncoding;
    // Not owned.
    const void* m_pFrom;
    int m_nFromLength;
    CString m_strToEncoding;
    int m_nToLength = 0;
    // Set when a character had no form in the target and became a default character.
    bool m_bLost = false;
};
