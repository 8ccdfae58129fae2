#pragma once

// UTF-8 and UTF-16 conversions used by every layer. Invalid input becomes U+FFFD and
// sets *lost when given.

#include <cstdint>
#include <string>
#include <string_view>

// Pieces the code-page conversions share with these.
namespace utf {

constexpr char16_t kReplacement = u'\xFFFD';

inline bool IsHighSurrogate(std::uint32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
inline bool IsLowSurrogate(std::uint32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

inline void SetLost(bool* lost) {
    if (lost) {
        *lost = true;
    }
}

// Appends a code point as one unit or a surrogate pair.
void AppendUtf16(std::u16string& out, std::uint32_t cp);
// Writes a code point as one to four bytes at out; returns the end of them.
char* PutUtf8(char* out, std::uint32_t cp);
// Appends a code point as one to four bytes.
void AppendUtf8(std::string& out, std::uint32_t cp);

} // namespace utf

std::string Utf16ToUtf8(std::u16string_view text, bool* lost = nullptr);
// The same into out, whose memory is kept for the next text.
void Utf16ToUtf8(std::u16string_view text, std::string& out, bool* lost = nullptr);
// Each maximal invalid subsequence becomes one U+FFFD; overlong forms, encoded surrogates
// and values past U+10FFFF are invalid.
std::u16string Utf8ToUtf16(std::string_view text, bool* lost = nullptr);
