// Fuzzes the CString::Format engine. The input is turned into a format of up to a dozen
// segments (text, %%, and conversions with flags, widths, precisions, "*" and the length
// modifiers l, h, hh, ll, I64, I32) with arguments of the types callers pass for each
// conversion. Integer segments must equal the C library's output; text and character segments
// the padded text; floating segments must read back close to the value with the digits
// asked for. The whole format at once must give the segments one after the other.

#include "CString.h"
#include "FuzzCheck.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace {

using Value = std::variant<std::monostate, int, unsigned, short, unsigned short, signed char,
                           unsigned char, long long, unsigned long long, double, CString, char16_t>;

// One generated piece of the format, with what is needed to run it alone and to predict its
// output. `format` holds the conversion as written, while `flags`, `width` and `precision` hold
// its effective meaning, so they can differ: "%-0*d" with a star of -12 keeps its 0 in the text,
// but has only `kLeft` set and a width of 12.
struct Segment {
    std::u16string format;  // this segment of the format
    std::string cFormat;    // the same for snprintf, integer segments only
    std::vector<int> stars; // "*" width and precision arguments, in order
    Value value;
    char conversion = 0; // 0 for text and %%
    unsigned flags = 0;
    int width = -1;      // -1: none; from the digits or a "*"
    int precision = -1;  // -1: none
    std::u16string text; // literal text, or the text argument
};

// The bit order must match the characters "-+ #0" in `FieldOf`, which sets bit i for character i:
// '#' is at index 3, so it gives 8, `kAlternate`.
enum : unsigned { kLeft = 1, kPlus = 2, kSpace = 4, kAlternate = 8, kZero = 16 };

// The engine's limit for widths and precisions.
constexpr int kFieldLimit = 100000;

// Widens char by char without decoding, so it is right for ASCII only. Callers pass format
// characters and the C library's integer output.
std::u16string Ascii(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

// Up to `most` UTF-16 units, taken from the front of the input (the choices come from its
// end), so that the texts of a seed stay readable.
std::u16string Units(FuzzedDataProvider& input, std::size_t most, bool allowPercent) {
    // Short input may yield fewer bytes than asked for, so the loop goes by `bytes.size()` and
    // drops an odd last byte: a count of 3 asks for 6 bytes, and if 5 are left two units come out.
    const std::size_t count = input.ConsumeIntegralInRange<std::size_t>(0, most);
    const std::vector<std::uint8_t> bytes = input.ConsumeBytes<std::uint8_t>(count * 2);
    std::u16string text;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char16_t ch = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
        // A zero would end the format early when it is passed as a C string, and a percent sign in
        // literal text would start a conversion that has no argument in the segment.
        if (ch == u'\0' || (!allowPercent && ch == u'%')) {
            ch = u'x';
        }
        text += ch;
    }
    return text;
}

// Flags, width and precision of a conversion, written into both format texts.
void FieldOf(FuzzedDataProvider& input, Segment& segment, bool allowHuge) {
    // Only the low five bits count. 0x11 writes "-0" and sets `kLeft` and `kZero`; the latter is
    // cleared again at the end.
    const unsigned flagBits = input.ConsumeIntegral<std::uint8_t>();
    std::string field;
    const char* names = "-+ #0";
    for (int i = 0; i < 5; ++i) {
        if (flagBits & (1u << i)) {
            field += names[i];
            segment.flags |= 1u << i;
        }
    }
    switch (input.ConsumeIntegralInRange(0, allowHuge ? 3 : 2)) {
    case 1:
        // A width of 0 writes a "0", which a format reads as the 0 flag without a width. The two
        // readings agree because there is nothing to pad.
        segment.width = input.ConsumeIntegralInRange(0, 300);
        field += std::to_string(segment.width);
        break;
    case 2: {
        const int star = input.ConsumeIntegralInRange(-300, 300);
        segment.stars.push_back(star);
        field += '*';
        // As in C, a negative width argument means left-justified in its absolute value: -12 pads
        // on the right to 12.
        if (star < 0) {
            segment.flags |= kLeft;
        }
        segment.width = std::abs(star);
        break;
    }
    case 3:
        // These digits do not fit a 32-bit int. The engine is expected to stop at `kFieldLimit`,
        // so a short text must come out exactly 100000 units wide.
        field += "123456789012";
        segment.width = kFieldLimit;
        break;
    default:
        break;
    }
    switch (input.ConsumeIntegralInRange(0, 3)) {
    // A dot without digits is precision 0, not a missing precision.
    case 1:
        field += '.';
        segment.precision = 0;
        break;
    case 2:
        segment.precision = input.ConsumeIntegralInRange(0, 300);
        field += '.' + std::to_string(segment.precision);
        break;
    case 3: {
        const int star = input.ConsumeIntegralInRange(-20, 300);
        segment.stars.push_back(star);
        field += ".*";
        // A negative precision argument counts as no precision at all, so the default applies.
        segment.precision = star < 0 ? -1 : star;
        break;
    }
    default:
        break;
    }
    // The minus flag overrides the 0 flag. This has to wait until the width is known, since a
    // negative star sets `kLeft` too.
    if (segment.flags & kLeft) {
        segment.flags &= ~kZero;
    }
    segment.format = u"%" + Ascii(field);
    segment.cFormat = "%" + field;
}

// Builds the same conversion for both engines. Huge widths are kept out because `CLibrarySegment`
// prints into a fixed buffer of 1024 chars.
void IntegerSegment(FuzzedDataProvider& input, Segment& segment) {
    FieldOf(input, segment, false);
    const char conversion = "diuoxX"[input.ConsumeIntegralInRange(0, 5)];
    const bool isSigned = conversion == 'd' || conversion == 'i';
    segment.conversion = conversion;
    // The modifier as the business code writes it, and as the C library reads it.
    static const char* const kModifiers[][2] = {
        {"", ""}, {"l", ""}, {"I32", ""}, {"h", "h"}, {"hh", "hh"}, {"ll", "ll"}, {"I64", "ll"}};
    const int modifier = input.ConsumeIntegralInRange(0, 6);
    segment.format += Ascii(kModifiers[modifier][0]) + static_cast<char16_t>(conversion);
    segment.cFormat += std::string(kModifiers[modifier][1]) + conversion;
    const auto bits = input.ConsumeIntegral<std::uint64_t>();
    // The cases follow the rows of `kModifiers`. The value is cut to the type the modifier names:
    // bits of 0x1FF with "hh" give -1 for %d and 255 for %u. "l" and "I32" fall to the default, as
    // they take 32 bits here.
    switch (modifier) {
    case 3:
        segment.value =
            isSigned ? Value(static_cast<short>(bits)) : Value(static_cast<unsigned short>(bits));
        break;
    case 4:
        segment.value = isSigned ? Value(static_cast<signed char>(bits))
                                 : Value(static_cast<unsigned char>(bits));
        break;
    case 5:
    case 6:
        segment.value = isSigned ? Value(static_cast<long long>(bits)) : Value(bits);
        break;
    default:
        segment.value =
            isSigned ? Value(static_cast<int>(bits)) : Value(static_cast<unsigned>(bits));
        break;
    }
}

double DoubleOf(FuzzedDataProvider& input) {
    switch (input.ConsumeIntegralInRange(0, 3)) {
    case 0: // an amount as stored: whole hundred-millionths
        // Up to ten million either way with eight decimals: 123456789 becomes 1.23456789.
        return static_cast<double>(input.ConsumeIntegralInRange<long long>(-1e15, 1e15)) / 1e8;
    case 1: // a price with cents
        return static_cast<double>(input.ConsumeIntegralInRange(-10000000, 10000000)) / 100.0;
    case 2:
        return input.ConsumeFloatingPoint<double>();
    default: { // any bit pattern: subnormals, infinities, NaNs
        const auto bits = input.ConsumeIntegral<std::uint64_t>();
        double value;
        std::memcpy(&value, &bits, sizeof(value));
        return value;
    }
    }
}

// Leaves `cFormat` without a conversion letter: floating output is judged by `CheckFloating`, not
// against snprintf, which is also why huge widths are allowed.
void FloatingSegment(FuzzedDataProvider& input, Segment& segment) {
    FieldOf(input, segment, true);
    segment.conversion = "fFeEgG"[input.ConsumeIntegralInRange(0, 5)];
    segment.format += (input.ConsumeBool() ? u"l" : u"") + std::u16string(1, segment.conversion);
    segment.value = DoubleOf(input);
}

void TextSegment(FuzzedDataProvider& input, Segment& segment) {
    FieldOf(input, segment, true);
    segment.conversion = input.ConsumeBool() ? 's' : 'c';
    if (segment.conversion == 's') {
        // Percent signs are welcome here, since the text is an argument and must come out as it
        // is.
        segment.text = Units(input, 24, true);
        segment.value = CString(segment.text);
        segment.format += u"s";
    } else {
        const char16_t ch = input.ConsumeIntegral<char16_t>();
        // Built with a count, so a zero character is still one unit that the output must contain.
        segment.text = std::u16string(1, ch);
        segment.value = ch;
        segment.format += u"c";
    }
}

// Star arguments go before the value, width first. With a single star the call is the same whether
// it is the width or the precision; its place in the format decides.
template <typename T> CString FormatSegment(const Segment& segment, const T& value) {
    CString out;
    const char16_t* format = segment.format.c_str();
    if (segment.stars.empty()) {
        out.Format(format, value);
    } else if (segment.stars.size() == 1) {
        out.Format(format, segment.stars[0], value);
    } else {
        out.Format(format, segment.stars[0], segment.stars[1], value);
    }
    return out;
}

template <typename T> std::u16string CLibrarySegment(const Segment& segment, const T& value) {
    char buffer[1024];
    const char* cformat = segment.cFormat.c_str();
    int count;
    if (segment.stars.empty()) {
        count = std::snprintf(buffer, sizeof(buffer), cformat, value);
    } else if (segment.stars.size() == 1) {
        count = std::snprintf(buffer, sizeof(buffer), cformat, segment.stars[0], value);
    } else {
        count = std::snprintf(buffer, sizeof(buffer), cformat, segment.stars[0], segment.stars[1],
                              value);
    }
    // A count at or above the buffer size would mean cut output. Widths and precisions stop at
    // 300, so an integer fits.
    Check(count >= 0 && count < static_cast<int>(sizeof(buffer)), "snprintf");
    return Ascii(std::string(buffer, static_cast<std::size_t>(count)));
}

// The text padded to the field: zeros too with the 0 flag, as the Microsoft runtime does.
std::u16string PaddedText(const Segment& segment) {
    std::u16string body = segment.text;
    // Precision cuts strings but not characters: "%5.2s" of "abc" gives three spaces and "ab",
    // while "%.0c" still gives its character.
    if (segment.conversion == 's' && segment.precision >= 0 &&
        body.size() > static_cast<std::size_t>(segment.precision)) {
        body.resize(static_cast<std::size_t>(segment.precision));
    }
    const std::size_t width = segment.width > 0 ? static_cast<std::size_t>(segment.width) : 0;
    if (body.size() >= width) {
        return body;
    }
    const std::u16string pad(width - body.size(), segment.flags & kZero ? u'0' : u' ');
    return segment.flags & kLeft ? body + std::u16string(pad.size(), u' ') : pad + body;
}

// Shows the segment that broke an invariant before the check aborts.
void Report(bool ok, const Segment& segment, const char* value, const CString& out) {
    if (!ok) {
        std::fprintf(stderr, "format \"%s\" value %s gave \"%s\"\n",
                     CString(segment.format).ToUtf8().c_str(), value, out.ToUtf8().c_str());
    }
}

// Checks the shape of the field first, then reads the number back and compares it within a
// tolerance, so the last digits need not match another library's.
void CheckFloating(const Segment& segment, double value, const CString& out) {
    char shown[40];
    std::snprintf(shown, sizeof(shown), "%.17g", value);
    const std::u16string& text = out.str();
    const std::size_t width = segment.width > 0 ? static_cast<std::size_t>(segment.width) : 0;
    Check(text.size() >= width, "floating field narrower than its width");
    std::string narrow;
    for (char16_t ch : text) {
        Check(ch < 0x80, "floating field not ASCII");
        narrow += static_cast<char>(ch);
    }
    // Infinities and NaNs must only contain their name in one case or the other. They return here
    // because the digit and tolerance checks below make sense for finite values alone.
    if (!std::isfinite(value)) {
        const bool nan = std::isnan(value);
        Check(narrow.find(nan ? "nan" : "inf") != std::string::npos ||
                  narrow.find(nan ? "NAN" : "INF") != std::string::npos,
              "non-finite value");
        return;
    }
    // Skips the spaces of right-justification or of the space flag. Padding zeros stay, as they
    // read as part of the number.
    const std::size_t first = narrow.find_first_not_of(' ');
    Check(first != std::string::npos, "floating field is blank");
    char* end = nullptr;
    // Long double: a value near the largest double may round up past it.
    const long double back = std::strtold(narrow.c_str() + first, &end);
    Check(end != narrow.c_str() + first, "floating field does not read back");
    // Spaces after the number come from left-justification; anything else there is an error.
    Check(narrow.find_first_not_of(' ', static_cast<std::size_t>(end - narrow.c_str())) ==
              std::string::npos,
          "floating field has more than a number");
    // The sign bit is tested rather than the value, so that -0.0 is not expected to carry a plus.
    if (!std::signbit(value) && (segment.flags & kPlus)) {
        Check(narrow[first] == '+', "plus flag of a positive value");
    }
    const int asked = segment.precision < 0 ? 6 : segment.precision;
    const double magnitude = std::fabs(value);
    double allowed;
    switch (segment.conversion) {
    case 'f':
    case 'F': {
        // Half a unit of the last digit asked for, plus a relative part for large values: with
        // precision 2 the first term is 0.005.
        allowed = 0.5 * std::pow(10.0, -asked) + magnitude * 1e-14;
        const std::size_t point = narrow.find('.');
        // Both offsets count from the start of `narrow`, so leading padding cancels out: "12.50"
        // ends at 5 with its point at 2, which leaves 2 digits.
        const std::size_t digits = point == std::string::npos
                                       ? 0
                                       : static_cast<std::size_t>(end - narrow.c_str()) - point - 1;
        Check(digits == static_cast<std::size_t>(asked), "digits after the point");
        // The point may be missing only at precision 0 without the # flag, which forces one.
        Check(point != std::string::npos || (asked == 0 && !(segment.flags & kAlternate)),
              "decimal point");
        break;
    }
    case 'e':
    case 'E':
        // The error is relative here, because the leading digit is at least 1: 1.5 with "%.0e" may
        // print as 2e+00, off by 0.5, within the 0.75 allowed.
        allowed = magnitude * (0.5 * std::pow(10.0, -asked) + 1e-14);
        break;
    default:
        // For g the precision counts significant digits, and 0 counts as 1. With 3, 123.456 prints
        // as 123, off by 0.456, within the allowed 0.617.
        allowed = magnitude * (0.5 * std::pow(10.0, 1 - std::max(asked, 1)) + 1e-14);
        break;
    }
    // The tiny absolute term keeps values near zero from failing when the relative allowance
    // shrinks to almost nothing.
    const bool close = std::fabs(back - static_cast<long double>(value)) <=
                       static_cast<long double>(allowed) * (1 + 1e-9L) + 1e-300L;
    Report(close, segment, shown, out);
    Check(close, "floating value off");
}

// Runs one segment by itself, checks it against the expectation for its type and returns the
// output, which the caller joins into the expected text of the whole format.
CString RunSegment(const Segment& segment) {
    if (segment.conversion == 0) {
        CString out;
        out.Format(segment.format.c_str());
        // The comparison with "%%" is unambiguous, since `Units` replaces percent signs in literal
        // text.
        Check(out.str() == (segment.format == u"%%" ? u"%" : segment.format), "text segment");
        return out;
    }
    return std::visit(
        [&](const auto& value) -> CString {
            using T = std::decay_t<decltype(value)>;
            // Each builder of a conversion sets a value, so an empty one means the generator
            // itself is broken.
            if constexpr (std::is_same_v<T, std::monostate>) {
                std::abort();
            } else {
                const CString out = FormatSegment(segment, value);
                if constexpr (std::is_same_v<T, CString> || std::is_same_v<T, char16_t>) {
                    Check(out.str() == PaddedText(segment), "text or character segment");
                } else if constexpr (std::is_same_v<T, double>) {
                    CheckFloating(segment, value, out);
                } else {
                    // Only integer types are left at this point, the ones whose `cFormat` is
                    // complete.
                    const std::u16string expected = CLibrarySegment(segment, value);
                    Report(out.str() == expected, segment, CString(expected).ToUtf8().c_str(), out);
                    Check(out.str() == expected, "integer segment");
                }
                return out;
            }
        },
        segment.value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    // Empty input lands here as well, since the provider then returns the lowest value of the
    // range.
    if (input.ConsumeIntegralInRange(0, 7) == 0) {
        // Any UTF-8 text as the format, with no argument: a conversion without one prints
        // nothing, whatever its form.
        const CString format = CString::FromUtf8(input.ConsumeRemainingBytesAsString());
        CString out;
        out.Format(format.GetString());
        return 0;
    }

    std::vector<Segment> segments;
    const int count = input.ConsumeIntegralInRange(1, 12);
    // The loop may end before `count` is reached, even with no segment at all; the whole format
    // and its expected text are then both empty.
    for (int i = 0; i < count && input.remaining_bytes() > 0; ++i) {
        Segment segment;
        switch (input.ConsumeIntegralInRange(0, 4)) {
        case 0:
            segment.format = Units(input, 12, false);
            break;
        case 1:
            segment.format = u"%%";
            break;
        case 2:
            IntegerSegment(input, segment);
            break;
        case 3:
            FloatingSegment(input, segment);
            break;
        default:
            TextSegment(input, segment);
            break;
        }
        segments.push_back(std::move(segment));
    }

    std::u16string format;
    std::u16string expected;
    std::vector<FormatArg> args;
    for (const Segment& segment : segments) {
        format += segment.format;
        expected += RunSegment(segment).str();
        // The arguments must follow the order in which the format consumes them: stars first, then
        // the value. Literal text and %% add none.
        for (int star : segment.stars) {
            args.emplace_back(star);
        }
        if (segment.conversion != 0) {
            args.push_back(std::visit(
                [](const auto& value) -> FormatArg {
                    // Needed for the visitor to compile for every alternative; `RunSegment` has
                    // already aborted on an empty value.
                    if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::monostate>) {
                        return FormatArg();
                    } else {
                        return FormatArg(value);
                    }
                },
                segment.value));
        }
    }
    // An extra empty argument at the end keeps the array from being empty when no segment takes
    // one. The count passed leaves it out: three real arguments make four entries, and 3 is
    // passed.
    args.emplace_back();
    const std::u16string whole =
        CString::FormatText(format.c_str(), args.data(), static_cast<int>(args.size()) - 1);
    // Each segment has already passed alone, so a difference here points to something carried from
    // one conversion to the next, such as a wrong number of arguments consumed.
    Check(whole == expected, "the whole format differs from its segments");
    return 0;
}
