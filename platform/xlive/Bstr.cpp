#include "Bstr.h"

#include "Utf.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr std::uint32_t kMaxUnits = 0x3FFFFFF0u;

} // namespace

BSTR SysAllocStringLen(const OLECHAR* text, std::uint32_t length) {
    if (length > kMaxUnits) {
        return nullptr;
    }
    const std::size_t bytes = std::size_t(length) * sizeof(OLECHAR);
    auto* block = static_cast<unsigned char*>(std::malloc(sizeof(std::uint32_t) + bytes + 2));
    if (block == nullptr) {
        return nullptr;
    }
    const std::uint32_t prefix = static_cast<std::uint32_t>(bytes);
    std::memcpy(block, &prefix, sizeof prefix);
    BSTR result = reinterpret_cast<BSTR>(block + sizeof prefix);
    if (text != nullptr && length > 0) {
        std::memcpy(result, text, bytes);
    } else {
        std::memset(result, 0, bytes);
    }
    result[length] = 0;
    return result;
}

BSTR SysAllocString(const OLECHAR* text) {
    if (text == nullptr) {
        return nullptr;
    }
    std::uint32_t length = 0;
    while (text[length] != 0 && length <= kMaxUnits) {
        ++length;
    }
    return SysAllocStringLen(text, length);
}

void SysFreeString(BSTR text) {
    if (text != nullptr) {
        std::free(reinterpret_cast<unsigned char*>(text) - sizeof(std::uint32_t));
    }
}

std::uint32_t SysStringLen(BSTR text) {
    if (text == nullptr) {
        return 0;
    }
    std::uint32_t bytes = 0;
    std::memcpy(&bytes, reinterpret_cast<unsigned char*>(text) - sizeof bytes, sizeof bytes);
    return bytes / sizeof(OLECHAR);
}

// The kit speaks UTF-8 with the server and UTF-16 with the program; invalid input
// becomes U+FFFD by the platform's one rule.
std::u16string Utf16FromUtf8(std::string_view utf8) {
    return Utf8ToUtf16(utf8);
}

std::string Utf8FromUtf16(std::u16string_view text) {
    return Utf16ToUtf8(text);
}

BSTR SysAllocStringUtf8(std::string_view utf8) {
    const std::u16string text = Utf16FromUtf8(utf8);
    return SysAllocStringLen(text.data(), static_cast<std::uint32_t>(text.size()));
}

std::string Utf8FromBstr(const OLECHAR* text) {
    if (text == nullptr) {
        return std::string();
    }
    return Utf8FromUtf16(std::u16string_view(text));
}
