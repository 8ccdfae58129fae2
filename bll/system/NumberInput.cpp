// The checked reading of amounts, quantities and prices given as text.

#include "NumberInput.h"

#include <cmath>

namespace {

bool IsDigit(char16_t ch) {
    return ch >= u'0' && ch <= u'9';
}

// [sign]digits[.digits][e[sign]digits], digits on at least one side of the point.
bool IsNumberSyntax(const CString& text) {
    // Walks the text once with a single index: "-.5e3" passes the sign, one digit after the point
    // and the exponent, and ends at 5, its length.
    const int length = text.GetLength();
    int at = 0;
    if (at < length && (text[at] == u'+' || text[at] == u'-')) {
        ++at;
    }
    // Counted over both sides of the point, so "5." and ".5" pass while "." and "-" fail.
    int digits = 0;
    for (; at < length && IsDigit(text[at]); ++at) {
        ++digits;
    }
    if (at < length && text[at] == u'.') {
        for (++at; at < length && IsDigit(text[at]); ++at) {
            ++digits;
        }
    }
    if (digits == 0) {
        return false;
    }
    if (at < length && (text[at] == u'e' || text[at] == u'E')) {
        ++at;
        if (at < length && (text[at] == u'+' || text[at] == u'-')) {
            ++at;
        }
        int exponentDigits = 0;
        for (; at < length && IsDigit(text[at]); ++at) {
            ++exponentDigits;
        }
        if (exponentDigits == 0) {
            return false;
        }
    }
    // Anything left over refuses the text: "1,5" stops at index 1 of 3.
    return at == length;
}

} // namespace

bool CheckNumberInput(double value, const CString& what, CString& strReason) {
    if (std::isnan(value)) {
        strReason = what + u"无效，请输入正确的数字！";
        return false;
    }
    // The bound itself is refused, as are both infinities; negative figures are held to the same
    // size.
    if (!(std::fabs(value) < kNumberInputBound)) {
        strReason = what + u"超出范围！";
        return false;
    }
    return true;
}

// Checking the factors first keeps the product below 1e24, so it cannot overflow. 2e6 times 1e6
// passes both factor checks, yet its 2e12 is refused.
bool CheckNumberProduct(double first, double second, const CString& what, CString& strReason) {
    if (!CheckNumberInput(first, what, strReason) || !CheckNumberInput(second, what, strReason)) {
        return false;
    }
    return CheckNumberInput(first * second, what, strReason);
}

bool ReadNumberInput(const CString& text, const CString& what, double& value, CString& strReason,
                     EmptyNumber empty) {
    CString trimmed(text);
    trimmed.Trim();
    if (trimmed.IsEmpty()) {
        if (empty == EmptyNumber::Zero) {
            value = 0.0;
            return true;
        }
        strReason = what + u"不能为空！";
        return false;
    }
    // Must come before the conversion, because _tstof stops at the first character it cannot use
    // and would read "12abc" as 12.
    if (!IsNumberSyntax(trimmed)) {
        strReason = what + u"无效，请输入正确的数字！";
        return false;
    }
    // A number too large for a double reads as infinity: out of range, like any above the bound.
    const double read = _tstof(trimmed);
    if (!CheckNumberInput(read, what, strReason)) {
        return false;
    }
    // Written only once every check has passed; a refusal leaves the caller's value as it was.
    value = read;
    return true;
}
