// CSysBLL: cleaning texts for storage, codes of numbered series, money words, splitting and
// the program folder.

#include "SysBLL.h"

#include "ProgramFolder.h"

#include <cmath>

namespace {

constexpr char16_t kMoneyDigits[] = u"零壹贰叁肆伍陆柒捌玖";

// Units by digit position of an amount in fen, position 0 being the fen.
constexpr const char16_t* kMoneyUnits[] = {
    u"分", u"角",   u"元",   u"拾",   u"佰",   u"仟",     u"万",     u"拾万",   u"佰万",  u"仟万",
    u"亿", u"拾亿", u"佰亿", u"仟亿", u"万亿", u"拾万亿", u"佰万亿", u"仟万亿", u"万万亿"};
constexpr int kMoneyPositions = sizeof(kMoneyUnits) / sizeof(kMoneyUnits[0]);

constexpr const char16_t* kZeroAmount = u"零元整";
constexpr const char16_t* kAmountTooLarge = u"数值过大，不能转换";

bool IsAsciiDigit(char16_t ch) {
    return ch >= u'0' && ch <= u'9';
}

// Whether a digit at this position carries only the first character of its unit, because
// the larger unit ("万", "亿", "万亿") is already written to its right.
bool UnitAlreadyWritten(int position, const CString& text) {
    return (position >= 7 && position <= 9 && text.Find(u"万") >= 0) ||
           (position >= 11 && position <= 13 && text.Find(u"亿") >= 0) ||
           (position >= 15 && position <= 18 && text.Find(u"万亿") >= 0);
}

} // namespace

void CSysBLL::GetSafeString(CString& value) {
    value.TrimRight();
    value.TrimLeft();
    value.Remove(u'\u3000');
    value.Replace(u'\'', u'*');
    value.Replace(u'\u2018', u'*');
    value.Replace(u'|', u'\uFF5C');
    value.Replace(u'~', u'*');
    value.Replace(u'%', u'\uFF05');
    value.Replace(u'^', u'*');
    value.Replace(u"\u2026\u2026", u"*");
    value.Replace(u"\u2014\u2014", u"*");
    value.Replace(u',', u'\uFF0C');
}

CString CSysBLL::GetNewCode(const CString& code) const {
    CString text = code;
    text.Trim();
    int start = text.GetLength();
    while (start > 0 && IsAsciiDigit(text[start - 1])) {
        --start;
    }
    if (start == text.GetLength()) {
        return CString();
    }
    // Add 1 on the digit text itself: leading zeros keep the width, a carry out of the
    // first digit widens it, and a run of any length works (no integer to overflow).
    std::u16string digits = text.Mid(start).str();
    int index = static_cast<int>(digits.size()) - 1;
    while (index >= 0 && digits[static_cast<std::size_t>(index)] == u'9') {
        digits[static_cast<std::size_t>(index)] = u'0';
        --index;
    }
    if (index >= 0) {
        ++digits[static_cast<std::size_t>(index)];
    } else {
        digits.insert(digits.begin(), u'1');
    }
    return text.Left(start) + CString(digits);
}

CString CSysBLL::Double2RMB(double amount) const {
    if (amount == 0) {
        return kZeroAmount;
    }
    if (!std::isfinite(amount)) {
        return kAmountTooLarge;
    }
    const bool negative = amount < 0;
    if (negative) {
        amount = -amount;
    }
    CString fen;
    fen.Format(u"%.0f", amount * 100);
    const int positions = fen.GetLength();
    if (positions > kMoneyPositions) {
        return kAmountTooLarge;
    }

    CString text;
    for (int position = 0; position < positions; ++position) {
        const int digit = fen[positions - 1 - position] - u'0';
        if (digit != 0) {
            CString unit = kMoneyUnits[position];
            if (UnitAlreadyWritten(position, text)) {
                unit = unit.Left(1);
            }
            text = CString(kMoneyDigits[digit]) + unit + text;
            continue;
        }
        if (position == 2) {
            const bool noJiao = fen[positions - 2] == u'0';
            text = CString(noJiao ? u"元" : u"元零") + text;
        }
        if (!text.IsEmpty() && text[0] != u'零' && text[0] != u'元') {
            text = u"零" + text;
        }
    }
    // An amount below half a fen leaves nothing to write: it reads as zero, without a sign.
    if (text.IsEmpty()) {
        return kZeroAmount;
    }
    if (text[text.GetLength() - 1] == u'元') {
        text += u"整";
    }
    if (negative) {
        text = u"负" + text;
    }
    return text;
}

int CSysBLL::splitString(const CString& text, char separator, CStringArray& parts) const {
    parts.RemoveAll();
    const char16_t mark = static_cast<unsigned char>(separator);
    int start = 0;
    for (int found = text.Find(mark, start); found >= 0; found = text.Find(mark, start)) {
        parts.Add(text.Mid(start, found - start));
        start = found + 1;
    }
    parts.Add(text.Mid(start));
    return parts.GetSize();
}

void CSysBLL::GetCurrentDirectoryW(CString& folder) const {
    folder = GetProgramFolder();
}
