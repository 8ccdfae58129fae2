#include "SpreadNumberText.h"

#include "CString.h"

#include <cmath>

namespace {

bool IsIgnoredChar(QChar ch) {
    return ch == u',' || ch == u' ' || ch == u'\u00A0' || ch == u'\uFFE5' || ch == u'\u00A5' ||
           ch == u'$';
}

} // namespace

bool CSpreadNumberText::Parse(const QString& text, double* value) {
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
