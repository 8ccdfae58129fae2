#pragma once

// UTF-16 text with the MFC CString interface. One code unit per TCHAR, so lengths,
// Mid and Left count Chinese characters as the business code expects.

#include "FormatArg.h"
#include "Utf.h"
#include "WinTypes.h"

#include <string>
#include <string_view>

class CString {
public:
    CString() = default;
    CString(const char16_t* text);
    CString(const char16_t* text, int length);
    CString(const std::u16string& text) : m_text(text) {}
    CString(std::u16string&& text) : m_text(std::move(text)) {}
    CString(std::u16string_view text) : m_text(text) {}
    // Narrow text is UTF-8.
    CString(const char* utf8);
    CString(const std::string& utf8);
    CString(char16_t ch, int repeat = 1);

    // Length in UTF-16 code units.
    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }

    char16_t GetAt(int index) const;
    void SetAt(int index, char16_t ch);
    char16_t operator[](int index) const { return GetAt(index); }

    operator const char16_t*() const { return m_text.c_str(); }
    const char16_t* GetString() const { return m_text.c_str(); }
    const std::u16string& str() const { return m_text; }
    std::u16string& str() { return m_text; }

    std::string ToUtf8() const;
    static CString FromUtf8(std::string_view utf8);

    CString Left(int count) const;
    CString Right(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString SpanIncluding(const char16_t* charSet) const;
    CString SpanExcluding(const char16_t* charSet) const;

    // -1 when not found.
    int Find(char16_t ch, int start = 0) const;
    int Find(const char16_t* sub, int start = 0) const;
    int Find(const CString& sub, int start = 0) const { return Find(sub.GetString(), start); }
    int ReverseFind(char16_t ch) const;
    int FindOneOf(const char16_t* charSet) const;

    int Replace(char16_t oldCh, char16_t newCh);
    int Replace(const char16_t* oldText, const char16_t* newText);
    int Remove(char16_t ch);
    int Insert(int index, char16_t ch);
    int Insert(int index, const char16_t* text);
    int Delete(int index, int count = 1);

    CString& Trim();
    CString& Trim(char16_t target);
    CString& Trim(const char16_t* targets);
    CString& TrimLeft();
    CString& TrimLeft(char16_t target);
    CString& TrimLeft(const char16_t* targets);
    CString& TrimRight();
    CString& TrimRight(char16_t target);
    CString& TrimRight(const char16_t* targets);

    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();

    // <0, 0, >0 by code unit, as wcscmp does for UTF-16 text.
    int Compare(const char16_t* other) const;
    int CompareNoCase(const char16_t* other) const;

    CString Tokenize(const char16_t* tokens, int& start) const;

    // printf-style formatting with MFC's rules: %s takes wide text (CString or
    // const char16_t*), %S narrow UTF-8 text; floating formats round halves away
    // from zero after taking the value to 15 significant digits. An argument that does
    // not fit its conversion never crashes: a missing one prints nothing, a double under
    // %d prints its truncated value (held within the conversion's range), an integer
    // under %f prints as a double, a number under %s its decimal form, and a text under
    // a numeric conversion the text itself.
    template <typename... Args>
    void Format(const char16_t* format, const Args&... args) {
        const FormatArg list[] = {FormatArg(args)..., FormatArg()};
        m_text = FormatText(format, list, sizeof...(Args));
    }
    template <typename... Args>
    void AppendFormat(const char16_t* format, const Args&... args) {
        const FormatArg list[] = {FormatArg(args)..., FormatArg()};
        m_text += FormatText(format, list, sizeof...(Args));
    }
    void Append(const char16_t* text) { m_text += text ? text : u""; }
    void AppendChar(char16_t ch) { m_text += ch; }

    // Buffer access for code written against fixed-size buffers.
    char16_t* GetBuffer(int minLength = 0);
    char16_t* GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);

    CString& operator=(const char16_t* text);
    CString& operator=(const char* utf8);
    CString& operator=(char16_t ch);
    CString& operator+=(const CString& other);
    CString& operator+=(const char16_t* text);
    CString& operator+=(const char* utf8);
    CString& operator+=(char16_t ch);

    // The formatting engine behind Format; also used by the other text types.
    static std::u16string FormatText(const char16_t* format, const FormatArg* args, int count);

private:
    std::u16string m_text;
};

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, const char16_t* b);
CString operator+(const char16_t* a, const CString& b);
CString operator+(const CString& a, char16_t b);
CString operator+(char16_t a, const CString& b);
CString operator+(const CString& a, const char* utf8);
CString operator+(const char* utf8, const CString& b);

bool operator==(const CString& a, const CString& b);
bool operator==(const CString& a, const char16_t* b);
bool operator==(const char16_t* a, const CString& b);
bool operator==(const CString& a, const char* utf8);
bool operator!=(const CString& a, const CString& b);
bool operator!=(const CString& a, const char16_t* b);
bool operator!=(const char16_t* a, const CString& b);
bool operator!=(const CString& a, const char* utf8);
bool operator<(const CString& a, const CString& b);
bool operator<(const CString& a, const char16_t* b);
bool operator>(const CString& a, const CString& b);
bool operator>(const CString& a, const char16_t* b);
bool operator<=(const CString& a, const CString& b);
bool operator>=(const CString& a, const CString& b);

// For test output and logs.
std::ostream& operator<<(std::ostream& out, const CString& text);

namespace std {
template <>
struct hash<CString> {
    size_t operator()(const CString& text) const { return hash<u16string>()(text.str()); }
};
} // namespace std


// C-style helpers on UTF-16 text, as the business code calls them.
int _ttoi(const char16_t* text);
long _ttol(const char16_t* text);
std::int64_t _ttoi64(const char16_t* text);
double _tstof(const char16_t* text);
double _wtof(const char16_t* text);
int _wtoi(const char16_t* text);
