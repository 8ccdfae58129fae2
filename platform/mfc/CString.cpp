/*
 * Implements a UTF-16 string on top of std::u16string, with int lengths and positions, and the
 * number readers that go with it. Narrow text is taken as UTF-8 and converted on the way in and
 * out. Null text counts as empty, and positions outside the string are clamped, ignored or
 * answered with an empty result or -1. Most operators are thin layers over the constructors, +=
 * and Compare. The integer readers share ReadInteger, and the floating-point ones share _tstof.
 */
#include "CString.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <ostream>

namespace {

bool IsSpace(char16_t ch) {
    // White space as the Windows runtime's iswspace classifies it, which Trim and the
    // number readers skip: ASCII blanks and the Unicode spaces, the ideographic space of
    // Chinese input among them.
    if (ch < 0x80) {
        return ch == u' ' || (ch >= u'\t' && ch <= u'\r');
    }
    return ch == 0x85 || ch == 0xA0 || ch == 0x1680 || (ch >= 0x2000 && ch <= 0x200A) ||
           ch == 0x2028 || ch == 0x2029 || ch == 0x202F || ch == 0x205F || ch == 0x3000;
}

// A null set contains nothing, so trimming with it removes nothing and SpanExcluding returns the
// whole string. The zero character is never found, as it ends the set.
bool InSet(char16_t ch, const char16_t* set) {
    if (!set) {
        return false;
    }
    for (const char16_t* p = set; *p; ++p) {
        if (*p == ch) {
            return true;
        }
    }
    return false;
}

std::size_t Length(const char16_t* text) {
    return text ? std::char_traits<char16_t>::length(text) : 0;
}

// Maps ASCII and full-width letters only, one unit to one unit, so the length never changes; other
// letters such as accented ones stay as they are.
char16_t ToUpper(char16_t ch) {
    if (ch >= u'a' && ch <= u'z') {
        return static_cast<char16_t>(ch - u'a' + u'A');
    }
    if (ch >= 0xFF41 && ch <= 0xFF5A) { // full-width letters
        return static_cast<char16_t>(ch - 0x20);
    }
    return ch;
}

char16_t ToLower(char16_t ch) {
    if (ch >= u'A' && ch <= u'Z') {
        return static_cast<char16_t>(ch - u'A' + u'a');
    }
    if (ch >= 0xFF21 && ch <= 0xFF3A) {
        return static_cast<char16_t>(ch + 0x20);
    }
    return ch;
}

} // namespace

FormatArg::FormatArg(const CString& value) : kind(Kind::WideText), wide(value.GetString()) {}

CString::CString(const char16_t* text) : m_text(text ? text : u"") {}

// Takes exactly length units and does not stop at a zero, so text must have that many. A null
// pointer or a length of 0 or less gives an empty string.
CString::CString(const char16_t* text, int length) {
    if (text && length > 0) {
        m_text.assign(text, static_cast<std::size_t>(length));
    }
}

CString::CString(const char* utf8) : m_text(utf8 ? Utf8ToUtf16(utf8) : std::u16string()) {}

CString::CString(const std::string& utf8) : m_text(Utf8ToUtf16(utf8)) {}

CString::CString(char16_t ch, int repeat) {
    if (repeat > 0) {
        m_text.assign(static_cast<std::size_t>(repeat), ch);
    }
}

char16_t CString::GetAt(int index) const {
    // An index equal to the length also gives 0, so a scan may run onto the end as with a C
    // string.
    if (index < 0 || index >= GetLength()) {
        return 0;
    }
    return m_text[static_cast<std::size_t>(index)];
}

void CString::SetAt(int index, char16_t ch) {
    // Writing outside the string is ignored; it never makes the string longer.
    if (index >= 0 && index < GetLength()) {
        m_text[static_cast<std::size_t>(index)] = ch;
    }
}

std::string CString::ToUtf8() const {
    return Utf16ToUtf8(m_text);
}

CString CString::FromUtf8(std::string_view utf8) {
    return CString(Utf8ToUtf16(utf8));
}

CString CString::Left(int count) const {
    count = std::clamp(count, 0, GetLength());
    return CString(m_text.substr(0, static_cast<std::size_t>(count)));
}

CString CString::Right(int count) const {
    count = std::clamp(count, 0, GetLength());
    return CString(m_text.substr(static_cast<std::size_t>(GetLength() - count)));
}

CString CString::Mid(int first) const {
    // Only the part of first above 0 shortens the count, so a negative first yields the whole
    // string.
    return Mid(first, GetLength() - std::max(first, 0));
}

CString CString::Mid(int first, int count) const {
    // A negative first moves to 0 without reducing count: Mid(-2, 3) of "abcdef" is "abc".
    first = std::max(first, 0);
    if (first >= GetLength() || count <= 0) {
        return CString();
    }
    // Compared with what is left rather than by adding first and count, which could overflow for a
    // huge count.
    count = std::min(count, GetLength() - first);
    return CString(m_text.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count)));
}

// The leading run of characters from the set: "123abc" with the set "0123456789" gives "123".
CString CString::SpanIncluding(const char16_t* charSet) const {
    int n = 0;
    while (n < GetLength() && InSet(m_text[static_cast<std::size_t>(n)], charSet)) {
        ++n;
    }
    return Left(n);
}

CString CString::SpanExcluding(const char16_t* charSet) const {
    int n = 0;
    while (n < GetLength() && !InSet(m_text[static_cast<std::size_t>(n)], charSet)) {
        ++n;
    }
    return Left(n);
}

int CString::Find(char16_t ch, int start) const {
    // A start equal to the length finds nothing here, whereas the search for a text below allows
    // it, so that an empty text is found at the end.
    if (start < 0 || start >= GetLength()) {
        return -1;
    }
    const auto pos = m_text.find(ch, static_cast<std::size_t>(start));
    return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

int CString::Find(const char16_t* sub, int start) const {
    if (!sub || start < 0 || start > GetLength()) {
        return -1;
    }
    const auto pos = m_text.find(sub, static_cast<std::size_t>(start));
    return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

int CString::ReverseFind(char16_t ch) const {
    const auto pos = m_text.rfind(ch);
    return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

int CString::FindOneOf(const char16_t* charSet) const {
    for (int i = 0; i < GetLength(); ++i) {
        if (InSet(m_text[static_cast<std::size_t>(i)], charSet)) {
            return i;
        }
    }
    return -1;
}

int CString::Replace(char16_t oldCh, char16_t newCh) {
    int count = 0;
    for (auto& ch : m_text) {
        if (ch == oldCh) {
            ch = newCh;
            ++count;
        }
    }
    return count;
}

int CString::Replace(const char16_t* oldText, const char16_t* newText) {
    const std::size_t oldLength = Length(oldText);
    // An empty text would match at every position without moving pos forward, and the loop would
    // not end.
    if (oldLength == 0) {
        return 0;
    }
    // m_text stays unaltered until the swap, so both arguments may point into this string.
    const std::u16string replacement = newText ? newText : u"";
    std::u16string out;
    int count = 0;
    std::size_t pos = 0;
    while (true) {
        // The search runs over the old text and continues behind each hit, so inserted text is not
        // searched again: replacing "a" by "aa" in "aa" gives "aaaa" and 2.
        const auto hit = m_text.find(oldText, pos, oldLength);
        if (hit == std::u16string::npos) {
            break;
        }
        out.append(m_text, pos, hit - pos);
        out += replacement;
        pos = hit + oldLength;
        ++count;
    }
    // Without a hit the string is left as it is; otherwise the rest behind the last hit still has
    // to be added.
    if (count > 0) {
        out.append(m_text, pos, std::u16string::npos);
        m_text.swap(out);
    }
    return count;
}

int CString::Remove(char16_t ch) {
    const auto before = m_text.size();
    // std::remove only moves the kept characters forward; erase then cuts off the leftover tail.
    m_text.erase(std::remove(m_text.begin(), m_text.end(), ch), m_text.end());
    return static_cast<int>(before - m_text.size());
}

int CString::Insert(int index, char16_t ch) {
    // A negative index inserts at the front, one beyond the end appends. The result is the new
    // length.
    index = std::clamp(index, 0, GetLength());
    m_text.insert(m_text.begin() + index, ch);
    return GetLength();
}

int CString::Insert(int index, const char16_t* text) {
    index = std::clamp(index, 0, GetLength());
    if (text) {
        m_text.insert(static_cast<std::size_t>(index), text);
    }
    return GetLength();
}

int CString::Delete(int index, int count) {
    // A negative index becomes 0 and count stays as it is: Delete(-1, 2) of "abc" leaves "c".
    index = std::max(index, 0);
    if (count > 0 && index < GetLength()) {
        count = std::min(count, GetLength() - index);
        m_text.erase(static_cast<std::size_t>(index), static_cast<std::size_t>(count));
    }
    return GetLength();
}

CString& CString::Trim() {
    // The right end goes first, which leaves fewer characters for TrimLeft to move.
    return TrimRight().TrimLeft();
}

CString& CString::Trim(char16_t target) {
    return TrimRight(target).TrimLeft(target);
}

CString& CString::Trim(const char16_t* targets) {
    return TrimRight(targets).TrimLeft(targets);
}

CString& CString::TrimLeft() {
    // Counts first and erases once, so the remaining characters are moved a single time.
    std::size_t n = 0;
    while (n < m_text.size() && IsSpace(m_text[n])) {
        ++n;
    }
    m_text.erase(0, n);
    return *this;
}

CString& CString::TrimLeft(char16_t target) {
    std::size_t n = 0;
    while (n < m_text.size() && m_text[n] == target) {
        ++n;
    }
    m_text.erase(0, n);
    return *this;
}

CString& CString::TrimLeft(const char16_t* targets) {
    std::size_t n = 0;
    while (n < m_text.size() && InSet(m_text[n], targets)) {
        ++n;
    }
    m_text.erase(0, n);
    return *this;
}

CString& CString::TrimRight() {
    while (!m_text.empty() && IsSpace(m_text.back())) {
        m_text.pop_back();
    }
    return *this;
}

CString& CString::TrimRight(char16_t target) {
    while (!m_text.empty() && m_text.back() == target) {
        m_text.pop_back();
    }
    return *this;
}

CString& CString::TrimRight(const char16_t* targets) {
    while (!m_text.empty() && InSet(m_text.back(), targets)) {
        m_text.pop_back();
    }
    return *this;
}

CString& CString::MakeUpper() {
    std::transform(m_text.begin(), m_text.end(), m_text.begin(), ToUpper);
    return *this;
}

CString& CString::MakeLower() {
    std::transform(m_text.begin(), m_text.end(), m_text.begin(), ToLower);
    return *this;
}

CString& CString::MakeReverse() {
    std::reverse(m_text.begin(), m_text.end());
    return *this;
}

// Compares by code unit value, not by language rules. Null counts as empty, and the result is
// reduced to -1, 0 or 1.
int CString::Compare(const char16_t* other) const {
    const std::u16string_view a(m_text);
    const std::u16string_view b(other ? other : u"");
    const int result = a.compare(b);
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

int CString::CompareNoCase(const char16_t* other) const {
    const char16_t* a = m_text.c_str();
    const char16_t* b = other ? other : u"";
    // Runs until both texts have ended. The shorter one stays on its terminating zero, which sorts
    // before any other character: "ab" against "abc" compares 0 with "c" and gives -1.
    while (*a || *b) {
        // Folding to lower case also settles the order against the signs between the two
        // alphabets: "_" (0x5F) sorts before "A", which is compared as "a" (0x61).
        const char16_t ca = ToLower(*a);
        const char16_t cb = ToLower(*b);
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
        if (*a) {
            ++a;
        }
        if (*b) {
            ++b;
        }
    }
    return 0;
}

// start is the cursor between calls: begin with 0 and go on until it is -1. Runs of delimiters
// count as one, so no empty token is returned. For "a,,b" and "," the calls give "a" with start 2,
// "b" with start 5, then an empty string with start -1.
CString CString::Tokenize(const char16_t* tokens, int& start) const {
    if (start < 0) {
        start = -1;
        return CString();
    }
    int pos = start;
    while (pos < GetLength() && InSet(m_text[static_cast<std::size_t>(pos)], tokens)) {
        ++pos;
    }
    if (pos >= GetLength()) {
        start = -1;
        return CString();
    }
    int end = pos;
    while (end < GetLength() && !InSet(m_text[static_cast<std::size_t>(end)], tokens)) {
        ++end;
    }
    // Steps over the delimiter that ended the token. After the last token this lies beyond the
    // length, which the next call turns into -1.
    start = end + 1;
    return Mid(pos, end - pos);
}

// Gives write access to the string's own storage, so the pointer holds only until the string is
// next changed. The string itself grows to minLength, filled with zeros, and keeps that length
// until ReleaseBuffer sets the real one.
char16_t* CString::GetBuffer(int minLength) {
    if (minLength > GetLength()) {
        m_text.resize(static_cast<std::size_t>(minLength));
    }
    return m_text.data();
}

char16_t* CString::GetBufferSetLength(int length) {
    m_text.resize(static_cast<std::size_t>(std::max(length, 0)));
    return m_text.data();
}

void CString::ReleaseBuffer(int newLength) {
    if (newLength < 0) {
        // A negative length means up to the first zero. After GetBuffer(10), writing "hello" and
        // ReleaseBuffer(-1), the length is 5. With no zero in the buffer nothing is cut.
        const auto zero = m_text.find(u'\0');
        if (zero != std::u16string::npos) {
            m_text.resize(zero);
        }
    } else if (static_cast<std::size_t>(newLength) <= m_text.size()) {
        // Only shortens; a length beyond the present size is ignored instead of adding characters.
        m_text.resize(static_cast<std::size_t>(newLength));
    }
}

CString& CString::operator=(const char16_t* text) {
    m_text = text ? text : u"";
    return *this;
}

CString& CString::operator=(const char* utf8) {
    m_text = utf8 ? Utf8ToUtf16(utf8) : std::u16string();
    return *this;
}

CString& CString::operator=(char16_t ch) {
    m_text.assign(1, ch);
    return *this;
}

CString& CString::operator+=(const CString& other) {
    m_text += other.m_text;
    return *this;
}

CString& CString::operator+=(const char16_t* text) {
    if (text) {
        m_text += text;
    }
    return *this;
}

CString& CString::operator+=(const char* utf8) {
    if (utf8) {
        // Each piece is converted on its own, so a character of several UTF-8 bytes must not be
        // split over two calls.
        m_text += Utf8ToUtf16(utf8);
    }
    return *this;
}

CString& CString::operator+=(char16_t ch) {
    m_text += ch;
    return *this;
}

// Joins by stored length, so zero characters inside either operand are kept.
CString operator+(const CString& a, const CString& b) {
    return CString(a.str() + b.str());
}
// This and the mixed forms below copy the left side and append with +=, so a null pointer on
// either side adds nothing.
CString operator+(const CString& a, const char16_t* b) {
    CString out(a);
    out += b;
    return out;
}
CString operator+(const char16_t* a, const CString& b) {
    CString out(a);
    out += b;
    return out;
}
CString operator+(const CString& a, char16_t b) {
    CString out(a);
    out += b;
    return out;
}
CString operator+(char16_t a, const CString& b) {
    CString out(a);
    out += b;
    return out;
}
CString operator+(const CString& a, const char* utf8) {
    CString out(a);
    out += utf8;
    return out;
}
CString operator+(const char* utf8, const CString& b) {
    CString out(utf8);
    out += b;
    return out;
}

bool operator==(const CString& a, const CString& b) {
    return a.str() == b.str();
}
// Goes through Compare, so a null pointer equals an empty string.
bool operator==(const CString& a, const char16_t* b) {
    return a.Compare(b) == 0;
}
bool operator==(const char16_t* a, const CString& b) {
    return b.Compare(a) == 0;
}
// Converts the UTF-8 text for every comparison and compares in UTF-16.
bool operator==(const CString& a, const char* utf8) {
    return a == CString(utf8);
}
bool operator!=(const CString& a, const CString& b) {
    return !(a == b);
}
bool operator!=(const CString& a, const char16_t* b) {
    return !(a == b);
}
bool operator!=(const char16_t* a, const CString& b) {
    return !(a == b);
}
bool operator!=(const CString& a, const char* utf8) {
    return !(a == utf8);
}
// Orders by code unit value and with regard to case, as Compare does, so both forms can be mixed
// in sorted data.
bool operator<(const CString& a, const CString& b) {
    return a.str() < b.str();
}
bool operator<(const CString& a, const char16_t* b) {
    return a.Compare(b) < 0;
}
bool operator>(const CString& a, const CString& b) {
    return a.str() > b.str();
}
bool operator>(const CString& a, const char16_t* b) {
    return a.Compare(b) > 0;
}
bool operator<=(const CString& a, const CString& b) {
    return a.str() <= b.str();
}
bool operator>=(const CString& a, const CString& b) {
    return a.str() >= b.str();
}

std::ostream& operator<<(std::ostream& out, const CString& text) {
    return out << text.ToUtf8();
}

namespace {

// Returns -1 for anything but a digit, the terminating zero included, which is what ends the loop
// in ReadInteger.
int DigitValue(char16_t ch) {
    if (ch >= u'0' && ch <= u'9') {
        return ch - u'0';
    }
    if (ch >= 0xFF10 && ch <= 0xFF19) { // full-width digits, read by the Windows runtime too
        return ch - 0xFF10;
    }
    return -1;
}

// As the Windows runtime's _wtoi family: leading white space, an optional sign, decimal
// digits up to the first other character; a value beyond the range saturates.
std::int64_t ReadInteger(const char16_t* text, std::int64_t low, std::int64_t high) {
    if (!text) {
        return 0;
    }
    while (IsSpace(*text)) {
        ++text;
    }
    bool negative = false;
    if (*text == u'-' || *text == u'+') {
        negative = *text == u'-';
        ++text;
    }
    // Accumulate the magnitude, stopping at the bound of the sign's side.
    const std::uint64_t limit = negative ? std::uint64_t{0} - static_cast<std::uint64_t>(low)
                                         : static_cast<std::uint64_t>(high);
    // limit is the largest magnitude for the sign, for 32 bits 2147483648 when negative and
    // 2147483647 otherwise. It is formed in unsigned arithmetic, because negating the lowest
    // 64-bit value would overflow.
    std::uint64_t magnitude = 0;
    for (int digit = DigitValue(*text); digit >= 0; digit = DigitValue(*++text)) {
        // Tests before multiplying, so magnitude cannot overflow. With limit 2147483647 and
        // magnitude 214748364, a next digit 7 gives the bound 214748364 and passes, while 8 gives
        // 214748363 and saturates.
        if (magnitude > (limit - static_cast<std::uint64_t>(digit)) / 10) {
            return negative ? low : high;
        }
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(digit);
    }
    if (negative) {
        // The lowest value is returned directly, since its magnitude has no positive counterpart
        // in the signed type to negate.
        return magnitude == limit ? low : -static_cast<std::int64_t>(magnitude);
    }
    return static_cast<std::int64_t>(magnitude);
}

locale_t CLocale() {
    // Created once and kept for the life of the process. It is null when newlocale fails, which
    // _tstof allows for.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return locale;
}

} // namespace

int _ttoi(const char16_t* text) {
    // The bounds are those of 32 bits, so the cast loses nothing.
    return static_cast<int>(ReadInteger(text, std::numeric_limits<std::int32_t>::min(),
                                        std::numeric_limits<std::int32_t>::max()));
}

// long is 32-bit on Windows, so it saturates where _wtol does there.
long _ttol(const char16_t* text) {
    return _ttoi(text);
}

std::int64_t _ttoi64(const char16_t* text) {
    return ReadInteger(text, std::numeric_limits<std::int64_t>::min(),
                       std::numeric_limits<std::int64_t>::max());
}

double _tstof(const char16_t* text) {
    if (!text) {
        return 0.0;
    }
    while (IsSpace(*text)) {
        ++text;
    }
    // Take the longest prefix of the form [sign]digits[.digits][e[sign]digits]; the decimal
    // point is always ".", whatever the process locale says, so "1,5" reads 1.
    std::string number;
    const char16_t* p = text;
    // Only ASCII characters are copied from here on, so the casts to char keep their value.
    // Full-width digits end the number here, unlike in ReadInteger.
    if (*p == u'-' || *p == u'+') {
        number += static_cast<char>(*p++);
    }
    // At least one digit must stand before or after the point: ".5" and "5." are numbers, "." and
    // "-" give 0.
    bool digits = false;
    while (*p >= u'0' && *p <= u'9') {
        number += static_cast<char>(*p++);
        digits = true;
    }
    if (*p == u'.') {
        number += '.';
        ++p;
        while (*p >= u'0' && *p <= u'9') {
            number += static_cast<char>(*p++);
            digits = true;
        }
    }
    if (!digits) {
        return 0.0;
    }
    if (*p == u'e' || *p == u'E') {
        // Looks ahead with a second pointer and takes the exponent only when a digit follows, so
        // "2e" and "2e+" read 2.
        const char16_t* q = p + 1;
        std::string exponent = "e";
        if (*q == u'-' || *q == u'+') {
            exponent += static_cast<char>(*q++);
        }
        if (*q >= u'0' && *q <= u'9') {
            while (*q >= u'0' && *q <= u'9') {
                exponent += static_cast<char>(*q++);
            }
            number += exponent;
        }
    }
    // strtod_l in the C locale gives the correctly rounded value, and HUGE_VAL on overflow
    // as the Windows runtime does.
    const locale_t locale = CLocale();
    // strtod sees only the prefix collected above, so its other forms such as "inf" or hexadecimal
    // cannot get in: "0x10" reads 0. Plain strtod, which follows the process locale, is used only
    // when the C locale could not be created.
    return locale ? strtod_l(number.c_str(), nullptr, locale)
                  : std::strtod(number.c_str(), nullptr);
}

double _wtof(const char16_t* text) {
    return _tstof(text);
}

int _wtoi(const char16_t* text) {
    return _ttoi(text);
}
