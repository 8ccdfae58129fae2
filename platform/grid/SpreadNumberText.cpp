#include "SpreadNumberText.h"

#include "CString.h"

#include <charconv>
#include <cmath>

namespace {

bool IsIgnoredChar(QChar ch) {
    return ch == u',' || ch == u' ' || ch == u'\u00A0' || ch == u'\uFFE5' || ch == u'\u00A5' ||
           ch == u'$';
}

// The common text of a number cell, a sign, digits and at most one point with digits on both
// sides, read without Qt's locale machinery: a page sums ten thousand of them. False for any
// other text, which takes the full reading.
bool ParsePlainAscii(const QString& text, double* value) {
    // At most 40 characters: no overflow or underflow, and from_chars rounds correctly as
    // Qt's reading does.
    constexpr int kMaxChars = 40;
    char buffer[kMaxChars];
    int size = 0;
    for (QChar ch : text) {
        if (IsIgnoredChar(ch)) {
            continue;
        }
        const char16_t code = ch.unicode();
        if (size == kMaxChars || code > 0x7F) {
            return false;
        }
        buffer[size++] = static_cast<char>(code);
    }
    const char* begin = buffer;
    const char* end = buffer + size;
    const char* digits = begin;
    if (digits != end && *digits == '+') {
        begin = ++digits; // from_chars takes no plus sign
    } else if (digits != end && *digits == '-') {
        ++digits;
    }
    int before = 0;
    int after = 0;
    bool point = false;
    for (const char* p = digits; p != end; ++p) {
        if (*p >= '0' && *p <= '9') {
            ++(point ? after : before);
        } else if (*p == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    if (before == 0 || (point && after == 0)) {
        return false;
    }
    double parsed = 0.0;
    const auto [ptr, error] = std::from_chars(begin, end, parsed);
    if (error != std::errc() || ptr != end) {
        return false;
    }
    if (value) {
        *value = parsed;
    }
    return true;
}

} // namespace

bool CSpreadNumberText::Parse(const QString& text, double* value) {
    if (ParsePlainAscii(text, value)) {
        return true;
    }
    QString plain;
    plain.reserve(text.size());
    for (QChar ch : text) {
        if (!IsIgnoredChar(ch)) {
            plain.append(ch);
        }
    }
    if (plain.endsWith(u'%')) {
        plain.chop(1);
    }
    int pos = 0;
    if (pos < plain.size() && (plain[pos] == u'-' || plain[pos] == u'+')) {
        ++pos;
    }
    int digits = 0;
    bool point = false;
    for (; pos < plain.size(); ++pos) {
        const QChar ch = plain[pos];
        if (ch >= u'0' && ch <= u'9') {
            ++digits;
        } else if (ch == u'.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    if (digits == 0) {
        return false;
    }
    bool ok = false;
    const double parsed = plain.toDouble(&ok);
    if (!ok || !std::isfinite(parsed)) {
        return false;
    }
    if (value) {
        *value = parsed;
    }
    return true;
}

QString CSpreadNumberText::Format(double value, int decimals, bool thousands) {
    if (decimals < 0) {
        decimals = 0;
    }
    if (decimals > 15) {
        decimals = 15;
    }
    // The program's CString formatting rounds the way the pages' own texts are rounded, so a
    // cell shows what FormatDecimal would have written.
    const std::u16string format =
        u"%." + std::u16string(QString::number(decimals).toStdU16String()) + u"f";
    CString formatted;
    formatted.Format(format.c_str(), value);
    QString text = QString::fromStdU16String(formatted.str());
    if (text.startsWith(u'-')) {
        bool zero = true;
        for (int i = 1; i < text.size(); ++i) {
            if (text[i] != u'0' && text[i] != u'.') {
                zero = false;
                break;
            }
        }
        if (zero) {
            text.remove(0, 1);
        }
    }
    if (!thousands) {
        return text;
    }
    const int sign = text.startsWith(u'-') ? 1 : 0;
    int pointPos = text.indexOf(u'.');
    if (pointPos < 0) {
        pointPos = text.size();
    }
    for (int pos = pointPos - 3; pos > sign; pos -= 3) {
        text.insert(pos, u',');
    }
    return text;
}
