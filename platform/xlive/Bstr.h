#pragma once

// BSTR, the kit's text type: UTF-16 units from malloc, with the length in bytes in the four
// bytes before the first unit and a terminating zero after the last. The kit and the
// program build the same functions into each side, so either may free what the other made.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using OLECHAR = char16_t;
using BSTR = OLECHAR*;

// Null for a null text or when no memory could be had.
BSTR SysAllocString(const OLECHAR* text);
BSTR SysAllocStringLen(const OLECHAR* text, std::uint32_t length);
// Nothing for null.
void SysFreeString(BSTR text);
// Units without the terminator; 0 for null.
std::uint32_t SysStringLen(BSTR text);

// UTF-8 to a new BSTR and back; invalid sequences become U+FFFD.
BSTR SysAllocStringUtf8(std::string_view utf8);
std::string Utf8FromBstr(const OLECHAR* text);
std::u16string Utf16FromUtf8(std::string_view utf8);
std::string Utf8FromUtf16(std::u16string_view text);

// Owns one BSTR: frees it when it goes. out() for a function's BSTR* parameter.
class CBstr {
public:
    CBstr() = default;
    explicit CBstr(const char16_t* text) : m_text(SysAllocString(text)) {}
    explicit CBstr(std::u16string_view text)
        : m_text(SysAllocStringLen(text.data(), static_cast<std::uint32_t>(text.size()))) {}
    ~CBstr() { SysFreeString(m_text); }
    CBstr(const CBstr&) = delete;
    CBstr& operator=(const CBstr&) = delete;

    BSTR get() const { return m_text; }
    // Frees the text held and hands out the slot for a new one.
    BSTR* out() {
        SysFreeString(m_text);
        m_text = nullptr;
        return &m_text;
    }
    std::u16string str() const {
        return m_text == nullptr ? std::u16string() : std::u16string(m_text, SysStringLen(m_text));
    }

private:
    BSTR m_text = nullptr;
};
