// CUtil: number and money texts, search-row order, width folding, escapes, e-mail check.

#include "Util.h"

#include "CodePage.h"

#include <cstdlib>
#include <string>

namespace {

bool IsAsciiDigit(char16_t ch) {
    return ch >= u'0' && ch <= u'9';
}

bool IsAsciiLetter(char16_t ch) {
    return (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z');
}

// atoi of a field: leading blanks, a sign, digits; anything else ends it, nothing gives 0.
long FieldInt(const CStringArray& fields, int index) {
    if (index < 0 || index >= fields.GetSize()) {
        return 0;
    }
    return std::strtol(fields[index].ToUtf8().c_str(), nullptr, 10);
}

// Whether rows a and b (a before b) change places.
bool ShouldExchange(const CString& rowA, const CString& rowB, int keyA, int keyB, int keyC) {
    CStringArray a;
    CStringArray b;
    CUtil::SplitString(rowA, u'~', a);
    CUtil::SplitString(rowB, u'~', b);
    return CUtil::IsExchangedByKeys({FieldInt(a, keyA), FieldInt(a, keyB), FieldInt(a, keyC)},
                                    {FieldInt(b, keyA), FieldInt(b, keyB), FieldInt(b, keyC)});
}

} // namespace

bool CUtil::IsExchangedByKeys(const SortKeys& x, const SortKeys& y) {
    if (y.a >= 0) {
        return x.a < 0 || y.a < x.a || (y.a == x.a && y.c < x.c);
    }
    if (y.b < x.b) {
        return true;
    }
    if (x.b < 0 && y.b >= 0) {
        return true;
    }
    return y.b == x.b && y.c < x.c;
}

CString CUtil::FormatDecimal(double value, int decimalPlaces) {
    CString format;
    format.Format(u"%%0.%df", decimalPlaces < 0 ? 0 : decimalPlaces);
    CString text;
    text.Format(format.GetString(), value);
    return text;
}

void CUtil::StripMoneyChars(CString& text) {
    text.Remove(u',');
    text.Remove(u'$');
    text.Remove(u'\uFFE5');
}

BOOL CUtil::ParseMoneyText(CString& text, double* value) {
    double parsed = 0.0;
    if (!text.IsEmpty()) {
        text.Remove(u'$');
        text.Remove(u'\uFFE5');
        text.Remove(u',');
        // strtod reads the longest leading number after white space, as wcstod does.
        parsed = std::strtod(text.ToUtf8().c_str(), nullptr);
    }
    if (value != nullptr) {
        *value = parsed;
    }
    return TRUE;
}

BOOL CUtil::IsNumberText(const CString& text) {
    if (text.IsEmpty()) {
        return FALSE;
    }
    const int start = text[0] == u'-' ? 1 : 0;
    int stops = 0;
    for (int i = start; i < text.GetLength(); ++i) {
        const char16_t ch = text[i];
        if (ch == u'.') {
            if (++stops > 1) {
                return FALSE;
            }
        } else if (!IsAsciiDigit(ch)) {
            return FALSE;
        }
    }
    return TRUE;
}

int CUtil::SortRowsByKeys(CStringArray& rows, int keyA, int keyB, int keyC) {
    const int count = rows.GetSize();
    for (int i = 0; i < count; ++i) {
        for (int j = i - 1; j >= 0; --j) {
            if (ShouldExchange(rows[j], rows[j + 1], keyA, keyB, keyC)) {
                const CString held = rows[j];
                rows[j] = rows[j + 1];
                rows[j + 1] = held;
            }
        }
    }
    return count;
}

CString CUtil::ToHalfWidth(const CString& text) {
    std::u16string folded = text.str();
    for (char16_t& ch : folded) {
        if (ch == u'\u3000') {
            ch = u' ';
        } else if (ch >= u'\uFF01' && ch <= u'\uFF5E') {
            ch = static_cast<char16_t>(ch - 0xFEE0);
        }
    }
    return CString(std::move(folded));
}

int CUtil::HexToInt(const char16_t* text, int length) {
    if (text == nullptr) {
        return 0;
    }
    unsigned value = 0;
    unsigned shift = 0;
    for (int i = length - 1; i >= 0; --i, shift += 4) {
        const char16_t ch = text[i];
        unsigned digit = 0;
        if (IsAsciiDigit(ch)) {
            digit = ch - u'0';
        } else if (ch >= u'A' && ch <= u'F') {
            digit = ch - u'A' + 10;
        } else if (ch >= u'a' && ch <= u'f') {
            digit = ch - u'a' + 10;
        }
        if (shift < 32) {
            value |= digit << shift;
        }
    }
    return static_cast<int>(value);
}

CString CUtil::DecodeUnicodeEscapes(const CString& text) {
    std::u16string out;
    std::u16string_view rest = text.str();
    while (!rest.empty()) {
        if (rest.substr(0, 2) == std::u16string_view(u"\\u")) {
            std::u16string_view escape = rest.substr(0, 6);
            rest.remove_prefix(escape.size());
            while (!escape.empty() && (escape.front() == u'\\' || escape.front() == u'u')) {
                escape.remove_prefix(1);
            }
            const std::u16string digits(escape);
            out += static_cast<char16_t>(HexToInt(digits.c_str(), static_cast<int>(digits.size())));
            continue;
        }
        const std::size_t next = rest.find(u"\\u");
        const std::u16string_view run = rest.substr(0, next);
        rest.remove_prefix(run.size());
        out += MultiByteToWide(CP_UTF8, WideToMultiByte(CP_OEMCP, run));
    }
    return CString(std::move(out));
}

BOOL CUtil::IsEmailChar(char16_t ch) {
    return IsAsciiLetter(ch) || IsAsciiDigit(ch) || ch == u'-' || ch == u'.' || ch == u'@' ||
           ch == u'_';
}

BOOL CUtil::IsValidEmail(const CString& text) {
    if (text.GetLength() < 5) {
        return FALSE;
    }
    if (!IsAsciiLetter(text[0]) && !IsAsciiDigit(text[0])) {
        return FALSE;
    }
    int atCount = 0;
    int at = -1;
    for (int i = 1; i < text.GetLength(); ++i) {
        if (!IsEmailChar(text[i])) {
            return FALSE;
        }
        if (text[i] == u'@') {
            ++atCount;
            at = i;
        }
    }
    if (atCount != 1) {
        return FALSE;
    }
    int stops = 0;
    for (int i = at + 1; i < text.GetLength(); ++i) {
        stops += text[i] == u'.' ? 1 : 0;
    }
    if (stops < 1 || stops > 3) {
        return FALSE;
    }
    return text.Find(u"@.") < 0 && text.Find(u".@") < 0 && text.Right(1) != u".";
}
