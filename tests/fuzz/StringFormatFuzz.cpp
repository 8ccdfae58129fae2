// Fuzzes the CString::Format engine. The input is turned into a format of up to a dozen
// pieces (text, %%, and conversions with flags, widths, precisions, "*" and the length
// modifiers l, h, hh, ll, I64, I32) with arguments of the types callers pass for each
// conversion. Integer pieces must equal the C library's output; text and character pieces
// the padded text; floating pieces must read back close to the value with the digits
// asked for. The whole format at once must give the pieces one after the other.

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

struct Piece {
    std::u16string spec;    // the piece of the format
    std::string cSpec;      // the same for snprintf, integer pieces only
    std::vector<int> stars; // "*" width and precision arguments, in order
    Value value;
    char conversion = 0; // 0 for text and %%
    unsigned flags = 0;
    int width = -1;      // -1: none; from the spec or a "*"
    int precision = -1;  // -1: none
    std::u16string text; // literal text, or the text argument
};

enum : unsigned { kLeft = 1, kPlus = 2, kSpace = 4, kAlternate = 8, kZero = 16 };

// The engine's limit for widths and precisions.
constexpr int kFieldLimit = 100000;

std::u16string Ascii(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

// Up to `most` UTF-16 units, taken from the front of the input (the choices come from its
// end), so that the texts of a seed stay readable.
std::u16string Units(FuzzedDataProvider& input, std::size_t most, bool allowPercent) {
    const std::size_t count = input.ConsumeIntegralInRange<std::size_t>(0, most);
    const std::vector<std::uint8_t> bytes = input.ConsumeBytes<std::uint8_t>(count * 2);
    std::u16string text;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char16_t ch = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
        if (ch == u'\0' || (!allowPercent && ch == u'%')) {
            ch = u'x';
        }
        text += ch;
    }
    return text;
}

// Flags, width and precision of a conversion, written into both spec texts.
void FieldOf(FuzzedDataProvider& input, Piece& piece, bool allowHuge) {
    const unsigned flagBits = input.ConsumeIntegral<std::uint8_t>();
    std::string field;
    const char* names = "-+ #0";
    for (int i = 0; i < 5; ++i) {
        if (flagBits & (1u << i)) {
            field += names[i];
            piece.flags |= 1u << i;
        }
    }
    switch (input.ConsumeIntegralInRange(0, allowHuge ? 3 : 2)) {
    case 1:
        piece.width = input.ConsumeIntegralInRange(0, 300);
        field += std::to_string(piece.width);
        break;
    case 2: {
        const int star = input.ConsumeIntegralInRange(-300, 300);
        piece.stars.push_back(star);
        field += '*';
        if (star < 0) {
            piece.flags |= kLeft;
        }
        piece.width = std::abs(star);
        break;
    }
    case 3:
        field += "123456789012";
        piece.width = kFieldLimit;
        break;
    default:
        break;
    }
    switch (input.ConsumeIntegralInRange(0, 3)) {
    case 1:
        field += '.';
        piece.precision = 0;
        break;
    case 2:
        piece.precision = input.ConsumeIntegralInRange(0, 300);
        field += '.' + std::to_string(piece.precision);
        break;
    case 3: {
        const int star = input.ConsumeIntegralInRange(-20, 300);
        piece.stars.push_back(star);
        field += ".*";
        piece.precision = star < 0 ? -1 : star;
        break;
    }
    default:
        break;
    }
    if (piece.flags & kLeft) {
        piece.flags &= ~kZero;
    }
    piece.spec = u"%" + Ascii(field);
    piece.cSpec = "%" + field;
}

void IntegerPiece(FuzzedDataProvider& input, Piece& piece) {
    FieldOf(input, piece, false);
    const char conversion = "diuoxX"[input.ConsumeIntegralInRange(0, 5)];
    const bool isSigned = conversion == 'd' || conversion == 'i';
    piece.conversion = conversion;
    // The modifier as the business code writes it, and as the C library reads it.
    static const char* const kModifiers[][2] = {
        {"", ""}, {"l", ""}, {"I32", ""}, {"h", "h"}, {"hh", "hh"}, {"ll", "ll"}, {"I64", "ll"}};
    const int modifier = input.ConsumeIntegralInRange(0, 6);
    piece.spec += Ascii(kModifiers[modifier][0]) + static_cast<char16_t>(conversion);
    piece.cSpec += std::string(kModifiers[modifier][1]) + conversion;
    const auto bits = input.ConsumeIntegral<std::uint64_t>();
    switch (modifier) {
    case 3:
        piece.value =
            isSigned ? Value(static_cast<short>(bits)) : Value(static_cast<unsigned short>(bits));
        break;
    case 4:
        piece.value = isSigned ? Value(static_cast<signed char>(bits))
                               : Value(static_cast<unsigned char>(bits));
        break;
    case 5:
    case 6:
        piece.value = isSigned ? Value(static_cast<long long>(bits)) : Value(bits);
        break;
    default:
        piece.value = isSigned ? Value(static_cast<int>(bits)) : Value(static_cast<unsigned>(bits));
        break;
    }
}

double DoubleOf(FuzzedDataProvider& input) {
    switch (input.ConsumeIntegralInRange(0, 3)) {
    case 0: // an amount as stored: whole hundred-millionths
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

void FloatingPiece(FuzzedDataProvider& input, Piece& piece) {
    FieldOf(input, piece, true);
    piece.conversion = "fFeEgG"[input.ConsumeIntegralInRange(0, 5)];
    piece.spec += (input.ConsumeBool() ? u"l" : u"") + std::u16string(1, piece.conversion);
    piece.value = DoubleOf(input);
}

void TextPiece(FuzzedDataProvider& input, Piece& piece) {
    FieldOf(input, piece, true);
    piece.conversion = input.ConsumeBool() ? 's' : 'c';
    if (piece.conversion == 's') {
        piece.text = Units(input, 24, true);
        piece.value = CString(piece.text);
        piece.spec += u"s";
    } else {
        const char16_t ch = input.ConsumeIntegral<char16_t>();
        piece.text = std::u16string(1, ch);
        piece.value = ch;
        piece.spec += u"c";
    }
}

template <typename T> CString FormatPiece(const Piece& piece, const T& value) {
    CString out;
    const char16_t* spec = piece.spec.c_str();
    if (piece.stars.empty()) {
        out.Format(spec, value);
    } else if (piece.stars.size() == 1) {
        out.Format(spec, piece.stars[0], value);
    } else {
        out.Format(spec, piece.stars[0], piece.stars[1], value);
    }
    return out;
}

template <typename T> std::u16string CLibraryPiece(const Piece& piece, const T& value) {
    char buffer[1024];
    const char* spec = piece.cSpec.c_str();
    int count;
    if (piece.stars.empty()) {
        count = std::snprintf(buffer, sizeof(buffer), spec, value);
    } else if (piece.stars.size() == 1) {
        count = std::snprintf(buffer, sizeof(buffer), spec, piece.stars[0], value);
    } else {
        count = std::snprintf(buffer, sizeof(buffer), spec, piece.stars[0], piece.stars[1], value);
    }
    Check(count >= 0 && count < static_cast<int>(sizeof(buffer)), "snprintf");
    return Ascii(std::string(buffer, static_cast<std::size_t>(count)));
}

// The text padded to the field: zeros too with the 0 flag, as the Microsoft runtime does.
std::u16string PaddedText(const Piece& piece) {
    std::u16string body = piece.text;
    if (piece.conversion == 's' && piece.precision >= 0 &&
        body.size() > static_cast<std::size_t>(piece.precision)) {
        body.resize(static_cast<std::size_t>(piece.precision));
    }
    const std::size_t width = piece.width > 0 ? static_cast<std::size_t>(piece.width) : 0;
    if (body.size() >= width) {
        return body;
    }
    const std::u16string pad(width - body.size(), piece.flags & kZero ? u'0' : u' ');
    return piece.flags & kLeft ? body + std::u16string(pad.size(), u' ') : pad + body;
}

// Shows the piece that broke an invariant before the check aborts.
void Report(bool ok, const Piece& piece, const char* value, const CString& out) {
    if (!ok) {
        std::fprintf(stderr, "format \"%s\" value %s gave \"%s\"\n",
                     CString(piece.spec).ToUtf8().c_str(), value, out.ToUtf8().c_str());
    }
}

void CheckFloating(const Piece& piece, double value, const CString& out) {
    char shown[40];
    std::snprintf(shown, sizeof(shown), "%.17g", value);
    const std::u16string& text = out.str();
    const std::size_t width = piece.width > 0 ? static_cast<std::size_t>(piece.width) : 0;
    Check(text.size() >= width, "floating field narrower than its width");
    std::string narrow;
    for (char16_t ch : text) {
        Check(ch < 0x80, "floating field not ASCII");
        narrow += static_cast<char>(ch);
    }
    if (!std::isfinite(value)) {
        const bool nan = std::isnan(value);
        Check(narrow.find(nan ? "nan" : "inf") != std::string::npos ||
                  narrow.find(nan ? "NAN" : "INF") != std::string::npos,
              "non-finite value");
        return;
    }
    const std::size_t first = narrow.find_first_not_of(' ');
    Check(first != std::string::npos, "floating field is blank");
    char* end = nullptr;
    // Long double: a value near the largest double may round up past it.
    const long double back = std::strtold(narrow.c_str() + first, &end);
    Check(end != narrow.c_str() + first, "floating field does not read back");
    Check(narrow.find_first_not_of(' ', static_cast<std::size_t>(end - narrow.c_str())) ==
              std::string::npos,
          "floating field has more than a number");
    if (!std::signbit(value) && (piece.flags & kPlus)) {
        Check(narrow[first] == '+', "plus flag of a positive value");
    }
    const int asked = piece.precision < 0 ? 6 : piece.precision;
    const double magnitude = std::fabs(value);
    double allowed;
    switch (piece.conversion) {
    case 'f':
    case 'F': {
        allowed = 0.5 * std::pow(10.0, -asked) + magnitude * 1e-14;
        const std::size_t point = narrow.find('.');
        const std::size_t digits = point == std::string::npos
                                       ? 0
                                       : static_cast<std::size_t>(end - narrow.c_str()) - point - 1;
        Check(digits == static_cast<std::size_t>(asked), "digits after the point");
        Check(point != std::string::npos || (asked == 0 && !(piece.flags & kAlternate)),
              "decimal point");
        break;
    }
    case 'e':
    case 'E':
        allowed = magnitude * (0.5 * std::pow(10.0, -asked) + 1e-14);
        break;
    default:
        allowed = magnitude * (0.5 * std::pow(10.0, 1 - std::max(asked, 1)) + 1e-14);
        break;
    }
    const bool close = std::fabs(back - static_cast<long double>(value)) <=
                       static_cast<long double>(allowed) * (1 + 1e-9L) + 1e-300L;
    Report(close, piece, shown, out);
    Check(close, "floating value off");
}

CString RunPiece(const Piece& piece) {
    if (piece.conversion == 0) {
        CString out;
        out.Format(piece.spec.c_str());
        Check(out.str() == (piece.spec == u"%%" ? u"%" : piece.spec), "text piece");
        return out;
    }
    return std::visit(
        [&](const auto& value) -> CString {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                std::abort();
            } else {
                const CString out = FormatPiece(piece, value);
                if constexpr (std::is_same_v<T, CString> || std::is_same_v<T, char16_t>) {
                    Check(out.str() == PaddedText(piece), "text or character piece");
                } else if constexpr (std::is_same_v<T, double>) {
                    CheckFloating(piece, value, out);
                } else {
                    const std::u16string expected = CLibraryPiece(piece, value);
                    Report(out.str() == expected, piece, CString(expected).ToUtf8().c_str(), out);
                    Check(out.str() == expected, "integer piece");
                }
                return out;
            }
        },
        piece.value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    if (input.ConsumeIntegralInRange(0, 7) == 0) {
        // Any UTF-8 text as the format, with no argument: a conversion without one prints
        // nothing, whatever its form.
        const CString format = CString::FromUtf8(input.ConsumeRemainingBytesAsString());
        CString out;
        out.Format(format.GetString());
        return 0;
    }

    std::vector<Piece> pieces;
    const int count = input.ConsumeIntegralInRange(1, 12);
    for (int i = 0; i < count && input.remaining_bytes() > 0; ++i) {
        Piece piece;
        switch (input.ConsumeIntegralInRange(0, 4)) {
        case 0:
            piece.spec = Units(input, 12, false);
            break;
        case 1:
            piece.spec = u"%%";
            break;
        case 2:
            IntegerPiece(input, piece);
            break;
        case 3:
            FloatingPiece(input, piece);
            break;
        default:
            TextPiece(input, piece);
            break;
        }
        pieces.push_back(std::move(piece));
    }

    std::u16string format;
    std::u16string expected;
    std::vector<FormatArg> args;
    for (const Piece& piece : pieces) {
        format += piece.spec;
        expected += RunPiece(piece).str();
        for (int star : piece.stars) {
            args.emplace_back(star);
        }
        if (piece.conversion != 0) {
            args.push_back(std::visit(
                [](const auto& value) -> FormatArg {
                    if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::monostate>) {
                        return FormatArg();
                    } else {
                        return FormatArg(value);
                    }
                },
                piece.value));
        }
    }
    args.emplace_back();
    const std::u16string whole =
        CString::FormatText(format.c_str(), args.data(), static_cast<int>(args.size()) - 1);
    Check(whole == expected, "the whole format differs from its pieces");
    return 0;
}
