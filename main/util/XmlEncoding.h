#pragma once

// Encoding names, UTF-8 detection and the declared encoding of an XML or HTML text.

#include "CString.h"

// An encoding name that the table does not hold; conversions then use the ANSI code page.
constexpr int kXmlCodePageNotFound = -1;
// Little-endian 32-bit code points, converted by the document class itself (names that
// begin with "UTF-32" in capitals).
constexpr int kXmlCodePageUtf32 = -32;
constexpr int kXmlCodePageUtf16 = 1200;
constexpr int kXmlCodePageUtf16Be = 1201;
constexpr int kXmlCodePageUtf8 = 65001;

// The Windows code page of an encoding name; "" gives 0, the ANSI code page.
int CodePageFromEncodingName(const char16_t* name);

// Whether the bytes (up to a zero byte or length) decode as UTF-8. multiByteCount counts
// the bytes with the top bit set; failedAtEnd tells that a bad sequence ran into the end.
bool CheckUtf8Bytes(const unsigned char* bytes, int length, int* multiByteCount, bool* failedAtEnd);

// The encoding that a text declares in its XML declaration or its HTML meta tag, as
// written; "" when it declares none.
CString FindDeclaredEncoding(const char16_t* text, int length);
