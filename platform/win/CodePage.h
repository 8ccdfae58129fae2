#pragma once

// Code-page conversion over iconv. The ANSI and OEM code pages are 936 (GBK).

#include "CString.h"
#include "WinTypes.h"

#include <string>

constexpr UINT CP_ACP = 0;
constexpr UINT CP_OEMCP = 1;
constexpr UINT CP_GBK = 936;
constexpr UINT CP_UTF8 = 65001;
constexpr UINT CP_UTF16LE = 1200;

// Wide text to bytes of the code page; characters the code page lacks become "?" and
// set *lost when given.
std::string WideToMultiByte(UINT codePage, std::u16string_view text, bool* lost = nullptr);
// Bytes of the code page to wide text; invalid bytes become U+FFFD and set *lost.
std::u16string MultiByteToWide(UINT codePage, std::string_view bytes, bool* lost = nullptr);

inline std::string CStringToGbk(const CString& text, bool* lost = nullptr) {
    return WideToMultiByte(CP_GBK, text.str(), lost);
}
inline CString GbkToCString(std::string_view bytes, bool* lost = nullptr) {
    return CString(MultiByteToWide(CP_GBK, bytes, lost));
}
