#pragma once

// Small scanners over the text of an XML document, shared by the document's source files.

#include <string_view>

namespace xmlscan {

inline bool IsSpace(char16_t ch) {
    return ch == u' ' || ch == u'\t' || ch == u'\n' || ch == u'\r';
}

// The characters that end a word, and make a word of their own.
inline bool IsWordStop(char16_t ch) {
    switch (ch) {
    case u'<':
    case u'>':
    case u'=':
    case u'\\':
    case u'/':
    case u'?':
    case u'!':
    case u'"':
    case u'\'':
    case u';':
        return true;
    default:
        return false;
    }
}

struct Range {
    int start = 0;
    int end = 0;
    int Length() const { return end - start; }
};

// The word from the next non-whitespace character at or after pos, before end.
Range ReadWord(const char16_t* text, int pos, int end);

bool EqualsAsciiNoCase(std::u16string_view a, std::u16string_view b);

// Where an attribute is in a start tag (or the inside of a processing instruction).
struct AttributeScan {
    bool found = false;
    // Found with '=' and a value (possibly empty).
    bool hasValue = false;
    Range name;
    // The value without its quotes.
    Range value;
    // The value with its quotes, which an edit replaces.
    Range replace;
    // Right after the last name or value of the tag: where a new attribute goes.
    int insertAt = 0;
    // A quote of the tag is never closed: an edit could not be read back.
    bool unbalanced = false;
};

// Scans the tag text [from, end) for the attribute; the first name token is the tag's
// own name and never matches.
AttributeScan ScanAttribute(const char16_t* text, int from, int end, std::u16string_view name,
                            bool ignoreCase);

} // namespace xmlscan
