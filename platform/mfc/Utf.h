#pragma once

// UTF-8 and UTF-16 conversions used by every layer. Invalid input becomes U+FFFD and
// sets *lost when given.

#include <string>
#include <string_view>

std::string Utf16ToUtf8(std::u16string_view text, bool* lost = nullptr);
// Each maximal invalid subsequence becomes one U+FFFD; overlong forms, encoded surrogates
// and values past U+10FFFF are invalid.
std::u16string Utf8ToUtf16(std::string_view text, bool* lost = nullptr);
