#pragma once

// The text argument of the XML document's operations: it points at the caller's
// characters (a CString or a wide string) and never copies them. Null means no text,
// for example any element in a search.

#include "CString.h"

#include <cstddef>
#include <string>

class CXmlTextArg {
public:
    CXmlTextArg(std::nullptr_t) {}
    CXmlTextArg(const char16_t* text) : m_text(text) {}
    CXmlTextArg(const CString& text) : m_text(text.GetString()) {}
    CXmlTextArg(const std::u16string& text) : m_text(text.c_str()) {}

    const char16_t* Get() const { return m_text; }
    bool IsNull() const { return m_text == nullptr; }
    bool IsEmpty() const { return m_text == nullptr || *m_text == 0; }
    int Length() const {
        return m_text ? static_cast<int>(std::char_traits<char16_t>::length(m_text)) : 0;
    }

private:
    const char16_t* m_text = nullptr;
};
