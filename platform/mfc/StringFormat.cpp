/*
 * Turns a format and a list of typed arguments into UTF-16 text. FormatText walks the format once,
 * copies literal runs, reads each specification into a FieldFormat and picks a formatter by the
 * conversion letter. The argument's recorded kind decides how its value is read, so a mismatch is
 * converted or printed as text instead of being reinterpreted. The formatters build a body, some
 * with a sign or base prefix, and EmitField adds it to the output with padding. Arguments are used
 * up left to right, a "*" width or precision before its value.
 */
#include "CString.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

// The printf engine behind CString::Format, with the rules of the Microsoft C runtime the
// business code was written against: %s is wide text, %ld is 32-bit, %I64d is 64-bit, and
// floating-point values are rounded halves away from zero after being taken to 15
// significant digits, so that "%.2f" of 2.675 gives 2.68 as the stored amounts expect.

namespace {

// Each flag is one bit, so a specification can carry several at once.
enum Flag : unsigned {
    kLeft = 1,
    kPlus = 2,
    kSpace = 4,
    kAlternate = 8,
    kZero = 16,
};

// Widths and precisions beyond this are taken as this; a runaway "*" argument must not
// make one call allocate gigabytes.
constexpr int kFieldLimit = 100000;

// Significant decimal digits a double is taken to before any rounding.
constexpr int kSignificant = 15;

// One parsed specification. Formatters that adjust it take it by value, so their changes stay
// local.
struct FieldFormat {
    unsigned flags = 0;
    int width = 0;
    int precision = -1; // -1: none given
    int bits = 32;      // integer width chosen by the length modifier
};

// A small character buffer that stays on the stack for the usual field sizes.
class Chars {
public:
    // The capacity must cover everything that will be pushed, since Push does not check or grow.
    // Callers work out an upper bound first.
    explicit Chars(std::size_t capacity) {
        if (capacity > sizeof(m_local)) {
            m_heap.resize(capacity);
            m_data = m_heap.data();
        }
    }
    // m_data may point into the object's own m_local, so a copied pointer would refer to the other
    // object's buffer.
    Chars(const Chars&) = delete;
    Chars& operator=(const Chars&) = delete;

    void Push(char ch) { m_data[m_size++] = ch; }
    void Push(char ch, int count) {
        for (int i = 0; i < count; ++i) {
            m_data[m_size++] = ch;
        }
    }
    char* Data() { return m_data; }
    std::size_t Size() const { return m_size; }
    // Needs at least one character in the buffer, as does PopBack.
    char Back() const { return m_data[m_size - 1]; }
    void PopBack() { --m_size; }

private:
    char m_local[160];
    std::string m_heap;
    char* m_data = m_local;
    std::size_t m_size = 0;
};

void AppendAscii(std::u16string& out, const char* text, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        // Going through unsigned char keeps a byte above 0x7F from being sign-extended into a
        // wrong code unit.
        out += static_cast<char16_t>(static_cast<unsigned char>(text[i]));
    }
}

// Writes prefix (sign, "0x") and body into the field. Zeros go between prefix and body. A
// char body is ASCII.
template <typename Char>
void EmitField(std::u16string& out, const FieldFormat& field, const char* prefix,
               std::size_t prefixLength, const Char* body, std::size_t bodyLength, bool zeroPad) {
    const std::size_t used = prefixLength + bodyLength;
    const std::size_t width = field.width > 0 ? static_cast<std::size_t>(field.width) : 0;
    // Comparing before subtracting matters, as the sizes are unsigned and would wrap when the
    // content is wider than the field. Content is never cut to the width.
    const std::size_t padding = width > used ? width - used : 0;
    const bool left = (field.flags & kLeft) != 0;
    // Zero padding needs the caller's consent, the 0 flag and no left alignment. For example
    // "%+06d" of 42 has prefix "+" and body "42", so three zeros go between them: "+00042".
    const bool zeros = zeroPad && (field.flags & kZero) != 0 && !left;
    out.reserve(out.size() + used + padding);
    if (!left && !zeros) {
        out.append(padding, u' ');
    }
    AppendAscii(out, prefix, prefixLength);
    if (zeros) {
        out.append(padding, u'0');
    }
    if constexpr (std::is_same_v<Char, char>) {
        AppendAscii(out, body, bodyLength);
    } else {
        out.append(body, bodyLength);
    }
    if (left) {
        out.append(padding, u' ');
    }
}

// Writes the sign of a signed conversion ("-", "+" or " ") into prefix; returns its length.
std::size_t PutSign(char* prefix, const FieldFormat& field, bool negative) {
    // A minus sign wins over both flags, and plus wins over space.
    if (negative) {
        prefix[0] = '-';
    } else if (field.flags & kPlus) {
        prefix[0] = '+';
    } else if (field.flags & kSpace) {
        prefix[0] = ' ';
    } else {
        return 0;
    }
    return 1;
}

// ---- integers ----------------------------------------------------------------------------

std::uint64_t MaskBits(std::uint64_t value, int bits) {
    // Shifting a 64-bit value by 64 is undefined, so the full width is handled apart.
    return bits >= 64 ? value : value & ((std::uint64_t{1} << bits) - 1);
}

// Reads the low bits as a two's complement number. With 16 bits, 0xFFFF xor 0x8000 is 0x7FFF, and
// subtracting 0x8000 gives -1. This is how "%hd" narrows a wider argument.
std::int64_t SignExtend(std::uint64_t value, int bits) {
    if (bits >= 64) {
        return static_cast<std::int64_t>(value);
    }
    const std::uint64_t masked = MaskBits(value, bits);
    const std::uint64_t sign = std::uint64_t{1} << (bits - 1);
    return static_cast<std::int64_t>((masked ^ sign) - sign);
}

// A double under an integer conversion: its value truncated toward zero, held within the
// range of the conversion instead of wrapping.
void IntegerFromDouble(double value, bool isSigned, int bits, std::uint64_t& pattern) {
    double t = std::trunc(value);
    if (std::isnan(t)) {
        t = 0.0;
    }
    // A negative value takes the signed path even for an unsigned conversion, so -1.0 under "%u"
    // gives the pattern of -1 and prints 4294967295.
    if (isSigned || t < 0) {
        const double low = -std::ldexp(1.0, bits - 1);
        const double high = std::ldexp(1.0, bits - 1); // exclusive
        std::int64_t v;
        if (t <= low) {
            // At 64 bits the limits come from numeric_limits, because 2^63 as a double is outside
            // the signed range and casting it would be undefined.
            v = bits >= 64 ? std::numeric_limits<std::int64_t>::min()
                           : static_cast<std::int64_t>(low);
        } else if (t >= high) {
            v = bits >= 64 ? std::numeric_limits<std::int64_t>::max()
                           : static_cast<std::int64_t>(high) - 1;
        } else {
            v = static_cast<std::int64_t>(t);
        }
        pattern = static_cast<std::uint64_t>(v);
        return;
    }
    const double high = std::ldexp(1.0, bits); // exclusive
    if (t >= high) {
        pattern =
            bits >= 64 ? std::numeric_limits<std::uint64_t>::max() : (std::uint64_t{1} << bits) - 1;
    } else {
        // NaN was turned into 0 above and t is below the upper bound here, so the cast is in
        // range.
        pattern = static_cast<std::uint64_t>(t);
    }
}

// Takes the argument as a bit pattern and lets field.bits and the conversion letter decide its
// meaning. Digits are produced lowest first and then pushed in reverse.
void FormatInteger(std::u16string& out, FieldFormat field, char conversion, std::uint64_t pattern) {
    const bool isSigned = conversion == 'd' || conversion == 'i';
    bool negative = false;
    std::uint64_t magnitude;
    if (isSigned) {
        const std::int64_t v = SignExtend(pattern, field.bits);
        negative = v < 0;
        // Negating in unsigned arithmetic also works for the most negative value, whose magnitude
        // does not fit the signed type.
        magnitude = negative ? std::uint64_t{0} - static_cast<std::uint64_t>(v)
                             : static_cast<std::uint64_t>(v);
    } else {
        magnitude = MaskBits(pattern, field.bits);
    }

    const unsigned base =
        conversion == 'o' ? 8 : (conversion == 'x' || conversion == 'X' ? 16 : 10);
    const char* digitSet = conversion == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
    // Octal is the longest case: 64 bits need 22 digits.
    char digits[24];
    int count = 0;
    // Zero yields no digits here. The default minimum of 1 supplies its "0", while "%.0d" of 0
    // prints no digit at all.
    for (std::uint64_t m = magnitude; m != 0; m /= base) {
        digits[count++] = digitSet[m % base];
    }

    int minimum = 1;
    if (field.precision >= 0) {
        minimum = field.precision;
        // A precision turns zero padding off, as in C: "%08.3d" of 5 gives five spaces and "005".
        field.flags &= ~kZero;
    }
    int leadingZeros = minimum > count ? minimum - count : 0;
    // "#" with octal promises a leading zero. One is added only when the precision has not already
    // supplied it, so "%#o" of 8 gives "010" and "%#.4o" gives "0010".
    if (conversion == 'o' && (field.flags & kAlternate) && leadingZeros == 0 &&
        (count == 0 || digits[count - 1] != '0')) {
        leadingZeros = 1;
    }

    char prefix[2];
    std::size_t prefixLength = 0;
    if (isSigned) {
        // Unsigned conversions ignore the plus and space flags, and "0x" is left off for zero. The
        // prefix takes the letter's own case, so "%#X" of 255 gives "0XFF".
        prefixLength = PutSign(prefix, field, negative);
    } else if (base == 16 && (field.flags & kAlternate) && magnitude != 0) {
        prefix[prefixLength++] = '0';
        prefix[prefixLength++] = conversion;
    }

    Chars body(static_cast<std::size_t>(leadingZeros + count));
    body.Push('0', leadingZeros);
    for (int i = count - 1; i >= 0; --i) {
        body.Push(digits[i]);
    }
    EmitField(out, field, prefix, prefixLength, body.Data(), body.Size(), true);
}

void FormatPointer(std::u16string& out, const FieldFormat& field, std::uint64_t value) {
    // As the Microsoft runtime prints a 64-bit pointer: 16 upper-case hex digits.
    char body[16];
    // Filled from the last place backward, so leading zeros come out by themselves. The 0 flag has
    // no effect: a wider field is padded with spaces.
    for (int i = 15; i >= 0; --i) {
        body[i] = "0123456789ABCDEF"[value & 0xF];
        value >>= 4;
    }
    EmitField(out, field, nullptr, 0, body, sizeof(body), false);
}

// ---- floating point ----------------------------------------------------------------------

// The value taken to 15 significant digits: digits[0] stands at 10^exponent.
struct Decimal {
    char digits[kSignificant + 1];
    int count = 0; // significant digits held; 0 means the value is zero
    int exponent = 0;
};

Decimal TakeDigits(double magnitude) {
    Decimal d;
    if (magnitude == 0.0) {
        return d;
    }
    // Room for 15 digits, the point and an exponent such as "e+308".
    char text[40];
    const auto result = std::to_chars(text, text + sizeof(text), magnitude,
                                      std::chars_format::scientific, kSignificant - 1);
    const char* p = text;
    for (; p < result.ptr && *p != 'e'; ++p) {
        // The digit test steps over the decimal point.
        if (*p >= '0' && *p <= '9' && d.count < kSignificant) {
            d.digits[d.count++] = *p;
        }
    }
    int exponent = 0;
    bool negative = false;
    if (p < result.ptr && *p == 'e') {
        ++p;
        if (p < result.ptr && (*p == '-' || *p == '+')) {
            negative = *p == '-';
            ++p;
        }
        for (; p < result.ptr; ++p) {
            exponent = exponent * 10 + (*p - '0');
        }
    }
    d.exponent = negative ? -exponent : exponent;
    return d;
}

// Keeps the first `keep` significant digits, rounding the rest half away from zero.
void RoundTo(Decimal& d, int keep) {
    // Asking for at least as many digits as are held changes nothing; missing places are read as
    // zeros by DigitAt.
    if (d.count == 0 || keep >= d.count) {
        return;
    }
    // The value lies entirely below half a unit of the last printed place, so it becomes zero.
    if (keep < 0) {
        d.count = 0;
        return;
    }
    // One digit is enough to decide, as the digits are those of the magnitude. 2.675 with keep 3
    // looks at the 5 and turns 267 into 268.
    const bool up = d.digits[keep] >= '5';
    d.count = keep;
    if (!up) {
        // Trailing zeros carry no information.
        while (d.count > 0 && d.digits[d.count - 1] == '0') {
            --d.count;
        }
        return;
    }
    // The carry passes over trailing nines, which become implied zeros once count is shortened.
    int i = keep - 1;
    while (i >= 0 && d.digits[i] == '9') {
        --i;
    }
    if (i < 0) {
        // 9.99 -> 10.0 (or a digit appearing from below the first one when keep is 0).
        d.digits[0] = '1';
        // With keep 0, 0.007 under "%.2f" has exponent -3; the 7 rounds up to a single 1 at
        // exponent -2, giving 0.01.
        d.count = 1;
        ++d.exponent;
        return;
    }
    ++d.digits[i];
    d.count = i + 1;
}

char DigitAt(const Decimal& d, int position) {
    // position counts significant digits from the first one.
    return position >= 0 && position < d.count ? d.digits[position] : '0';
}

// Renders an already rounded value with `precision` digits after the point.
void RenderFixed(Chars& body, const Decimal& d, int precision, bool alternate) {
    // A value rounded away to nothing keeps its old exponent, so count 0 has to be tested first.
    const int exponent = d.count == 0 ? 0 : d.exponent;
    if (exponent < 0) {
        body.Push('0');
    } else {
        for (int i = 0; i <= exponent; ++i) {
            body.Push(DigitAt(d, i));
        }
    }
    if (precision > 0 || alternate) {
        body.Push('.');
    }
    for (int j = 1; j <= precision; ++j) {
        // Places outside the held digits print as 0. For 0.01 the exponent is -2, so the first
        // decimal reads position -1 and gives 0, and the second reads position 0 and gives 1.
        body.Push(DigitAt(d, exponent + j));
    }
}

void RenderExponent(Chars& body, const Decimal& d, int precision, bool alternate, bool upper) {
    body.Push(DigitAt(d, 0));
    if (precision > 0 || alternate) {
        body.Push('.');
    }
    for (int j = 1; j <= precision; ++j) {
        body.Push(DigitAt(d, j));
    }
    body.Push(upper ? 'E' : 'e');
    int exponent = d.count == 0 ? 0 : d.exponent;
    body.Push(exponent < 0 ? '-' : '+');
    if (exponent < 0) {
        exponent = -exponent;
    }
    char digits[8];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + exponent % 10);
        exponent /= 10;
    } while (exponent != 0);
    // C prints at least two exponent digits: 5 becomes "05", while 100 keeps its three.
    if (count < 2) {
        digits[count++] = '0';
    }
    while (count > 0) {
        body.Push(digits[--count]);
    }
}

// Upper bound for RenderFixed: the integer digits, the point and the fraction, with one spare. It
// must be computed after RoundTo, which can raise the exponent by one.
std::size_t FixedCapacity(const Decimal& d, int precision) {
    const int exponent = d.count == 0 ? 0 : d.exponent;
    return static_cast<std::size_t>((exponent > 0 ? exponent + 1 : 1) + 1 + precision + 1);
}

void FormatFloating(std::u16string& out, FieldFormat field, char conversion, double value) {
    const bool upper = conversion == 'F' || conversion == 'E' || conversion == 'G';
    // The sign comes from the value before rounding, so -0.001 under "%.2f" prints "-0.00".
    const bool negative = std::signbit(value);
    char prefix[1];
    const std::size_t prefixLength = PutSign(prefix, field, negative);

    if (!std::isfinite(value)) {
        const char* text = std::isnan(value) ? (upper ? "NAN" : "nan") : (upper ? "INF" : "inf");
        // Infinities and NaN are padded with spaces even under the 0 flag, since zeros would read
        // as digits.
        EmitField(out, field, prefix, prefixLength, text, 3, false);
        return;
    }

    const bool alternate = (field.flags & kAlternate) != 0;
    int precision = field.precision < 0 ? 6 : field.precision;
    Decimal d = TakeDigits(std::fabs(value));

    if (conversion == 'f' || conversion == 'F') {
        // Digits up to the last printed decimal: the exponent + 1 integer digits plus the
        // precision. For 123.456 with precision 2 that is 2 + 2 + 1 = 5, giving 123.46.
        RoundTo(d, d.exponent + precision + 1);
        Chars body(FixedCapacity(d, precision));
        RenderFixed(body, d, precision, alternate);
        EmitField(out, field, prefix, prefixLength, body.Data(), body.Size(), true);
        return;
    }
    if (conversion == 'e' || conversion == 'E') {
        // One digit before the point plus the precision after it.
        RoundTo(d, precision + 1);
        Chars body(static_cast<std::size_t>(precision + 10));
        RenderExponent(body, d, precision, alternate, upper);
        EmitField(out, field, prefix, prefixLength, body.Data(), body.Size(), true);
        return;
    }

    // %g: the C rules on the value rounded to the precision's significant digits.
    if (precision == 0) {
        precision = 1;
    }
    // Rounding comes before the choice of style because it can move the exponent. 999999.5 at
    // precision 6 becomes 1 at exponent 6, which is no longer below the precision, so it prints
    // "1e+06".
    RoundTo(d, precision);
    const int exponent = d.count == 0 ? 0 : d.exponent;
    const bool fixed = exponent >= -4 && exponent < precision;
    // Decimals left over once the integer digits are counted. For 0.0001 at precision 6 this is 6
    // - 1 + 4 = 9, of which the trailing zeros are dropped below.
    const int fraction = fixed ? precision - 1 - exponent : precision - 1;
    Chars body(fixed ? FixedCapacity(d, fraction) : static_cast<std::size_t>(fraction + 10));
    if (fixed) {
        RenderFixed(body, d, fraction, alternate);
    } else {
        RenderExponent(body, d, fraction, alternate, upper);
    }
    if (!alternate) {
        // Drop trailing zeros of the fraction (before the exponent, if any).
        std::string tail;
        // The exponent is set aside while the zeros before it are removed, and is then pushed
        // back. The body never outgrows its capacity, since only characters taken off are put
        // back.
        if (!fixed) {
            while (body.Back() != 'e' && body.Back() != 'E') {
                tail.insert(tail.begin(), body.Back());
                body.PopBack();
            }
            tail.insert(tail.begin(), body.Back());
            body.PopBack();
        }
        bool hasPoint = false;
        for (std::size_t i = 0; i < body.Size(); ++i) {
            hasPoint = hasPoint || body.Data()[i] == '.';
        }
        // Without a point the zeros belong to the integer part: "%.3g" of 100 must stay "100".
        if (hasPoint) {
            while (body.Back() == '0') {
                body.PopBack();
            }
            if (body.Back() == '.') {
                body.PopBack();
            }
        }
        for (char ch : tail) {
            body.Push(ch);
        }
    }
    EmitField(out, field, prefix, prefixLength, body.Data(), body.Size(), true);
}

// ---- texts -------------------------------------------------------------------------------

void FormatWide(std::u16string& out, const FieldFormat& field, const char16_t* text,
                bool usePrecision) {
    if (!text) {
        text = u"(null)";
    }
    std::size_t length = 0;
    // With a precision, reading stops at that many code units, so the text need not be terminated
    // within them.
    if (usePrecision && field.precision >= 0) {
        while (length < static_cast<std::size_t>(field.precision) && text[length]) {
            ++length;
        }
    } else {
        length = std::char_traits<char16_t>::length(text);
    }
    // The Microsoft runtime pads texts with zeros too when the 0 flag is given.
    EmitField(out, field, nullptr, 0, text, length, true);
}

void FormatNarrow(std::u16string& out, const FieldFormat& field, const char* text,
                  bool usePrecision) {
    if (!text) {
        FormatWide(out, field, nullptr, usePrecision);
        return;
    }
    // Converting first makes the precision count UTF-16 units instead of bytes, so it cannot split
    // a UTF-8 sequence.
    const std::u16string wide = Utf8ToUtf16(text);
    FormatWide(out, field, wide.c_str(), usePrecision);
}

// A text argument met by a numeric conversion is printed as the text itself.
bool FormatIfText(std::u16string& out, const FieldFormat& field, const FormatArg& arg) {
    if (arg.kind == FormatArg::Kind::WideText) {
        // The precision is ignored here, so a text under "%.2f" is not cut to two characters.
        // Width and flags still apply.
        FormatWide(out, field, arg.wide, false);
        return true;
    }
    if (arg.kind == FormatArg::Kind::NarrowText) {
        FormatNarrow(out, field, arg.narrow, false);
        return true;
    }
    return false;
}

std::uint64_t PointerBits(const void* pointer) {
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

double DoubleOf(const FormatArg& arg) {
    switch (arg.kind) {
    case FormatArg::Kind::Floating:
        return arg.d;
    case FormatArg::Kind::Signed:
        return static_cast<double>(arg.i);
    case FormatArg::Kind::Unsigned:
        return static_cast<double>(arg.u);
    case FormatArg::Kind::Pointer:
        return static_cast<double>(PointerBits(arg.pointer));
    // Texts do not get this far from a floating conversion, because FormatIfText has already
    // printed them.
    default:
        return 0.0;
    }
}

// Returns a raw pattern that the caller narrows. Only a double needs the target width and sign
// here, because it is clamped to the range instead of being masked.
std::uint64_t IntegerBits(const FormatArg& arg, bool isSigned, int bits) {
    switch (arg.kind) {
    case FormatArg::Kind::Signed:
    case FormatArg::Kind::Unsigned:
        return arg.u;
    case FormatArg::Kind::Floating: {
        std::uint64_t pattern = 0;
        IntegerFromDouble(arg.d, isSigned, bits, pattern);
        return pattern;
    }
    case FormatArg::Kind::Pointer:
        return PointerBits(arg.pointer);
    case FormatArg::Kind::WideText:
        return PointerBits(arg.wide);
    case FormatArg::Kind::NarrowText:
        return PointerBits(arg.narrow);
    default:
        return 0;
    }
}

void FormatCharacter(std::u16string& out, const FieldFormat& field, const FormatArg& arg,
                     bool narrow) {
    if (FormatIfText(out, field, arg)) {
        return;
    }
    // A double is held to the 32-bit range; integers keep all 64 bits, so the byte test below sees
    // their full value.
    std::int64_t value = arg.kind == FormatArg::Kind::Floating
                             ? static_cast<std::int64_t>(IntegerBits(arg, true, 32))
                             : static_cast<std::int64_t>(IntegerBits(arg, true, 64));
    char16_t ch;
    // Starting at -128 accepts a byte that was sign-extended from a signed char: -61 is masked to
    // 195, which is not ASCII, and so becomes U+FFFD.
    if (narrow && value >= -128 && value <= 0xFF) {
        // One byte of UTF-8 text is a character only when it is ASCII.
        const unsigned byte = static_cast<unsigned>(value) & 0xFF;
        ch = byte < 0x80 ? static_cast<char16_t>(byte) : u'\xFFFD';
    } else {
        ch = static_cast<char16_t>(static_cast<std::uint64_t>(value) & 0xFFFF);
    }
    EmitField(out, field, nullptr, 0, &ch, 1, true);
}

// Goes by the argument's kind alone, so "%s" and "%S" both accept wide and narrow text. An empty
// slot prints nothing.
void FormatString(std::u16string& out, FieldFormat field, const FormatArg& arg) {
    switch (arg.kind) {
    case FormatArg::Kind::WideText:
        FormatWide(out, field, arg.wide, true);
        return;
    case FormatArg::Kind::NarrowText:
        FormatNarrow(out, field, arg.narrow, true);
        return;
    case FormatArg::Kind::Pointer:
        if (!arg.pointer) {
            // A null pointer prints as "(null)", the same as a null text.
            FormatWide(out, field, nullptr, true);
        } else {
            FormatPointer(out, field, PointerBits(arg.pointer));
        }
        return;
    case FormatArg::Kind::Signed:
    case FormatArg::Kind::Unsigned: {
        // A number where a text was expected: its decimal form.
        field.precision = -1;
        // The full 64 bits are printed whatever length modifier was given, and precision and sign
        // flags are dropped since they were meant for a text.
        field.bits = 64;
        field.flags &= ~(kPlus | kSpace | kAlternate);
        FormatInteger(out, field, arg.kind == FormatArg::Kind::Signed ? 'd' : 'u', arg.u);
        return;
    }
    case FormatArg::Kind::Floating:
        // Printing as %g with 15 digits gives the short form, so 0.1 comes out as "0.1".
        field.precision = kSignificant;
        field.flags &= ~(kPlus | kSpace | kAlternate);
        FormatFloating(out, field, 'g', arg.d);
        return;
    default:
        return;
    }
}

// Reads a decimal field (width or precision), saturating at the field limit.
int ReadNumber(const char16_t*& p) {
    int value = 0;
    while (*p >= u'0' && *p <= u'9') {
        // The check comes before the multiplication, so the value peaks at 999999 and cannot
        // overflow an int. The return then cuts it to the limit.
        value = value >= kFieldLimit ? kFieldLimit : value * 10 + (*p - u'0');
        ++p;
    }
    return value > kFieldLimit ? kFieldLimit : value;
}

// The value of a "*" width or precision.
int IntOf(const FormatArg* arg) {
    // A missing or text argument counts as 0. The others are narrowed to a signed 32-bit value, so
    // a negative width or precision is still recognised.
    if (!arg || arg->kind == FormatArg::Kind::WideText ||
        arg->kind == FormatArg::Kind::NarrowText) {
        return 0;
    }
    return static_cast<int>(SignExtend(IntegerBits(*arg, true, 32), 32));
}

} // namespace

// A null format gives an empty text. The result is built in a separate string, so text arguments
// that point into the destination CString stay readable until the caller assigns it.
std::u16string CString::FormatText(const char16_t* format, const FormatArg* args, int count) {
    std::u16string out;
    if (!format) {
        return out;
    }
    out.reserve(std::char_traits<char16_t>::length(format) + 16 * static_cast<std::size_t>(count));
    int next = 0;
    // The next argument, or null once they are used up.
    auto take = [&]() -> const FormatArg* {
        // Never reads past count, which leaves out the empty end slot of Format's list.
        if (!args || next >= count) {
            return nullptr;
        }
        const FormatArg* arg = &args[next++];
        return arg->kind == FormatArg::Kind::None ? nullptr : arg;
    };

    const char16_t* p = format;
    while (*p) {
        const char16_t* run = p;
        while (*p && *p != u'%') {
            ++p;
        }
        out.append(run, static_cast<std::size_t>(p - run));
        if (!*p) {
            break;
        }
        // Remembers the "%" so that an unknown or unfinished specification can be copied back as
        // written.
        const char16_t* start = p++;
        if (*p == u'%') {
            out += u'%';
            ++p;
            continue;
        }

        FieldFormat field;
        // Flags may come in any order and be repeated. A 0 is a flag only here; once another
        // character ends the loop, it is a width digit.
        for (;; ++p) {
            if (*p == u'-') {
                field.flags |= kLeft;
            } else if (*p == u'+') {
                field.flags |= kPlus;
            } else if (*p == u' ') {
                field.flags |= kSpace;
            } else if (*p == u'#') {
                field.flags |= kAlternate;
            } else if (*p == u'0') {
                field.flags |= kZero;
            } else {
                break;
            }
        }
        if (*p == u'*') {
            ++p;
            int width = IntOf(take());
            // A negative "*" width means left alignment. The smallest int cannot be negated
            // without overflow, so it goes straight to the limit.
            if (width < 0) {
                field.flags |= kLeft;
                width = width == std::numeric_limits<int>::min() ? kFieldLimit : -width;
            }
            field.width = width > kFieldLimit ? kFieldLimit : width;
        } else {
            field.width = ReadNumber(p);
        }
        if (*p == u'.') {
            ++p;
            if (*p == u'*') {
                ++p;
                const int precision = IntOf(take());
                // A negative "*" precision counts as none given, so the conversion's default
                // applies.
                field.precision = precision < 0 ? -1 : std::min(precision, kFieldLimit);
            } else {
                // A point without digits means precision 0, since ReadNumber then returns 0: "%.f"
                // of 2.5 prints "3".
                field.precision = ReadNumber(p);
            }
        }

        // Length modifiers; l is 32-bit as on Windows.
        if (*p == u'h') {
            ++p;
            field.bits = 16;
            if (*p == u'h') {
                ++p;
                field.bits = 8;
            }
        } else if (*p == u'l') {
            ++p;
            // A single l keeps the default 32 bits; only ll widens to 64.
            if (*p == u'l') {
                ++p;
                field.bits = 64;
            }
        } else if (*p == u'L' || *p == u'z' || *p == u'j' || *p == u't') {
            ++p;
            field.bits = 64;
        } else if (*p == u'I') {
            ++p;
            field.bits = 64;
            if (p[0] == u'6' && p[1] == u'4') {
                p += 2;
            } else if (p[0] == u'3' && p[1] == u'2') {
                p += 2;
                field.bits = 32;
            }
        } else if (*p == u'w') {
            ++p;
        }
        // Left alignment cancels zero padding, and plus cancels space, as in C.
        if (field.flags & kLeft) {
            field.flags &= ~kZero;
        }
        if (field.flags & kPlus) {
            field.flags &= ~kSpace;
        }

        const char16_t conversion = *p;
        if (!conversion) {
            // The format ended inside a specification, so a lone "%" in "50%" is kept.
            out.append(start, static_cast<std::size_t>(p - start));
            break;
        }
        ++p;
        // Letters outside ASCII become 0 and reach the default case, instead of being cut down to
        // a byte that might match a conversion.
        const char c = conversion < 0x80 ? static_cast<char>(conversion) : '\0';
        switch (c) {
        case 'd':
        case 'i':
        case 'u':
        case 'o':
        case 'x':
        case 'X':
            // With no argument left nothing is printed, not even the padding of the field.
            if (const FormatArg* arg = take()) {
                if (!FormatIfText(out, field, *arg)) {
                    const bool isSigned = c == 'd' || c == 'i';
                    FormatInteger(out, field, c, IntegerBits(*arg, isSigned, field.bits));
                }
            }
            break;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
            if (const FormatArg* arg = take()) {
                if (!FormatIfText(out, field, *arg)) {
                    FormatFloating(out, field, c, DoubleOf(*arg));
                }
            }
            break;
        case 'c':
        case 'C':
            if (const FormatArg* arg = take()) {
                // "%C" and "%hc" treat a small value as one byte; "%c" takes it as a UTF-16 unit.
                FormatCharacter(out, field, *arg, c == 'C' || field.bits == 16);
            }
            break;
        case 's':
        case 'S':
            if (const FormatArg* arg = take()) {
                FormatString(out, field, *arg);
            }
            break;
        case 'p':
            if (const FormatArg* arg = take()) {
                // Integers and texts are accepted too: an integer shows its 64-bit pattern, a text
                // its address.
                FormatPointer(out, field, IntegerBits(*arg, false, 64));
            }
            break;
        case 'n':
            // Writing through an argument is disabled, as in the Microsoft runtime.
            take();
            break;
        default:
            // An unknown conversion is copied as written and takes no value, so the next one gets
            // the argument instead.
            out.append(start, static_cast<std::size_t>(p - start));
            break;
        }
    }
    return out;
}
