/*
 * Checks CString::Format and AppendFormat against tables of expected UTF-8 text. Each row is
 * formatted while its table is being built, so Check only compares finished strings and names the
 * source line of a row that differs. The tables go from floating point through integers and text
 * to arguments that are missing or of another kind than the conversion. The last tests cover width
 * limits and a string formatted into itself. Some rows pin Windows conventions, such as a 32-bit
 * long, while infinities print as glibc prints them.
 */
#include "CString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

// Takes the arguments by const reference and hands them on with their own types, so a CString, a
// std::u16string, nullptr or a bool can be given as it is. The UTF-8 result lets the tables hold
// expected text as ordinary narrow literals.
template <typename... Args> std::string Fmt(const char16_t* format, const Args&... args) {
    CString out;
    out.Format(format, args...);
    return out.ToUtf8();
}

// actual is already formatted when the row is stored. line is kept because the comparison happens
// later, in Check, where __LINE__ would name the same place for every row.
struct Row {
    std::string actual;
    std::string expected;
    int line;
};

// A macro and not a function, because __LINE__ has to expand at the row that uses it. The format
// is part of __VA_ARGS__, so a row without further arguments leaves no stray comma.
#define ROW(expected, ...)                                                                         \
    Row {                                                                                          \
        Fmt(__VA_ARGS__), expected, __LINE__                                                       \
    }

// EXPECT and not ASSERT, so the rows after a failing one are still compared.
void Check(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        SCOPED_TRACE("table row at line " + std::to_string(row.line));
        EXPECT_EQ(row.actual, row.expected);
    }
}

const double kInf = std::numeric_limits<double>::infinity();
const double kNan = std::numeric_limits<double>::quiet_NaN();

// The half is judged on the value written with 15 significant digits, not on its binary form.
// 1.005 is stored as 1.00499999999999989..., reads 1.00500000000000 at 15 digits and so gives
// 1.01, where exact binary rounding would give 1.00.
TEST(StringFormatFixed, RoundsHalvesAwayFromZeroAfterFifteenDigits) {
    Check({
        ROW("0.13", u"%.2f", 0.125),
        ROW("2.68", u"%.2f", 2.675), // binary 2.67499999... reads 2.675 at 15 digits
        ROW("-0.13", u"%.2f", -0.125),
        ROW("1", u"%.0f", 0.5),
        ROW("3", u"%.0f", 2.5),
        ROW("2", u"%.0f", 1.5),
        ROW("-1", u"%.0f", -0.5),
        ROW("-3", u"%.0f", -2.5),
        ROW("1.01", u"%.2f", 1.005),
        ROW("0.29", u"%.2f", 0.285),
        ROW("0.05", u"%.2f", 0.045),
        ROW("1235", u"%.0f", 1234.5),
        ROW("1.00", u"%.2f", 0.995),  // carry into the units
        ROW("10.00", u"%.2f", 9.995), // carry adds a digit
        ROW("100", u"%.0f", 99.5),
        ROW("0.00", u"%.2f", 0.004999),
        ROW("0.01", u"%.2f", 0.005), // rounding digit is the first digit
        ROW("0.000001", u"%f", 5e-7),
        ROW("0.000000", u"%f", 4e-7),
        ROW("0.000000", u"%f", 1e-300),
        ROW("0.30", u"%.2f", 0.1 + 0.2),
        ROW("0.00", u"%.2f", 0.1 + 0.2 - 0.3),
    });
}

// 1e15 + 0.005 is already 1e15 as a double, since neighbouring doubles there are 0.125 apart.
// 9007199254740992 has 16 digits: the first 15 are kept and the last becomes 0.
TEST(StringFormatFixed, MoneyFormatsAndLargeValues) {
    Check({
        ROW("0.10000000", u"%.08lf", 0.1),
        ROW("1234.56789000", u"%.08lf", 1234.56789),
        ROW("-19.99000000", u"%.08lf", -19.99),
        ROW("0.00000000", u"%.08lf", 0.0),
        ROW("1000000000000000.00", u"%.2f", 1e15 + 0.005),
        // Beyond 15 significant digits the value reads as zeros.
        ROW("123456789012346.00", u"%.2f", 123456789012345.67),
        ROW("9007199254740990", u"%.0f", 9007199254740992.0),
        ROW("1" + std::string(300, '0'), u"%.0f", 1e300),
        ROW("0." + std::string(1, '1') + std::string(49, '0'), u"%.50f", 0.1),
        ROW("3.000000", u"%f", 3.0),
        ROW("3.000000", u"%lf", 3.0),
        ROW("3.000000", u"%Lf", 3.0L),
        ROW("0.100000", u"%f", 0.1f), // a float is widened first
        ROW("3.14", u"%.02f", 3.14159),
        ROW("3", u"%.f", 3.14159),
    });
}

// The sign belongs to the value before rounding, so -0.001 still shows its minus when two decimals
// leave only zeros.
TEST(StringFormatFixed, NegativeZeroKeepsItsSignAsTheCRuntimeDoes) {
    Check({
        ROW("-0.00", u"%.2f", -0.0),
        ROW("-0.00", u"%.2f", -0.001),
        ROW("-0", u"%.0f", -0.4),
        ROW("0.00", u"%.2f", 0.0),
    });
}

// 2.25 is an exact half at one decimal and goes up to 2.3. When + and space are both given, +
// wins. A negative * width means left-justified, so -6 pads 3.1 on the right to six columns.
TEST(StringFormatFixed, FlagsAndWidths) {
    Check({
        ROW("    3.14", u"%8.2f", 3.14159),
        ROW("3.14    |", u"%-8.2f|", 3.14159),
        ROW("-0003.14", u"%08.2f", -3.14159),
        ROW("+2.3", u"%+.1f", 2.25),
        ROW(" 2.3", u"% .1f", 2.25),
        ROW("+2.3", u"%+ .1f", 2.25),
        ROW("2.", u"%#.0f", 2.0),
        ROW("3.142", u"%.*f", 3, 3.14159),
        ROW("   3.1", u"%*.*f", 6, 1, 3.14159),
        ROW("3.1   |", u"%*.1f|", -6, 3.14159),
        ROW("3.141590", u"%.*f", -2, 3.14159), // negative precision: none given
        ROW("2.30", u"%2.2f", 2.3),
    });
}

// %g chooses its style by the exponent after rounding to the precision: scientific below -4 or
// when the exponent reaches the precision. 99.5 under %.1g rounds to 1e+02, and 2 is not below 1,
// so it stays scientific; 0.0001 has exponent -4 and prints plainly. In %.3e a carry moves the
// exponent: 9.9995 becomes 10.000 and is written 1.000e+01.
TEST(StringFormatExponent, ScientificAndGeneral) {
    Check({
        ROW("1.234568e+04", u"%e", 12345.678),
        ROW("1.234568E+04", u"%E", 12345.678),
        ROW("1e+01", u"%.0e", 9.5),
        ROW("1.000e+01", u"%.3e", 9.9995),
        ROW("0.000000e+00", u"%e", 0.0),
        ROW("1.000000E-300", u"%E", 1e-300),
        ROW("1.000000e+300", u"%e", 1e300),
        ROW("3.e+00", u"%#.0e", 3.0),
        ROW("-2.50e-05", u"%.2e", -0.000025),
        ROW("0.0001", u"%g", 0.0001),
        ROW("1e-05", u"%g", 0.00001),
        ROW("123456", u"%g", 123456.0),
        ROW("1.23457e+06", u"%g", 1234567.0),
        ROW("123457", u"%g", 123456.5),
        ROW("100", u"%g", 100.0),
        ROW("0", u"%g", 0.0),
        ROW("1.00000", u"%#g", 1.0),
        ROW("3", u"%.0g", 2.5),
        ROW("1E-10", u"%G", 1e-10),
        ROW("0.00123", u"%.3g", 0.0012345),
        ROW("1e+02", u"%.1g", 99.5),
        ROW("0.1", u"%.15g", 0.1),
        ROW("  1.5", u"%5g", 1.5),
    });
}

// The case follows the conversion letter, and the 0 flag pads with spaces here, so %05f gives two
// spaces and inf.
TEST(StringFormatExponent, InfinityAndNanPrintAsGlibcDoes) {
    Check({
        ROW("inf", u"%f", kInf),
        ROW("-inf", u"%.2f", -kInf),
        ROW("INF", u"%F", kInf),
        ROW("nan", u"%f", kNan),
        ROW("  inf", u"%5f", kInf),
        ROW("  inf", u"%05f", kInf),
        ROW("inf", u"%e", kInf),
        ROW("NAN", u"%G", kNan),
    });
}

// A precision is the least number of digits, and a width pads the finished number. Zero with
// precision 0 has no digits, which leaves an empty text or a bare sign. The width of %#06x
// includes the prefix: 0x and 000a make six characters. A zero gets no 0x.
TEST(StringFormatInteger, ConversionsFlagsAndPrecision) {
    Check({
        ROW("42", u"%d", 42),
        ROW("42", u"%i", 42),
        ROW("   42", u"%5d", 42),
        ROW("42   |", u"%-5d|", 42),
        ROW("-0042", u"%05d", -42),
        ROW("+5", u"%+d", 5),
        ROW(" 5", u"% d", 5),
        ROW("007", u"%.3d", 7),
        ROW("", u"%.0d", 0),
        ROW("     005", u"%08.3d", 5), // 0 flag ignored when a precision is given
        ROW("ff", u"%x", 255),
        ROW("FF", u"%X", 255),
        ROW("0xff", u"%#x", 255),
        ROW("0XFF", u"%#X", 255),
        ROW("0", u"%#x", 0),
        ROW("0x000a", u"%#06x", 10),
        ROW("0a", u"%02x", 10),
        ROW("10", u"%o", 8),
        ROW("010", u"%#o", 8),
        ROW("0", u"%#o", 0),
        ROW("2012-03-05", u"%d-%02d-%02d", 2012, 3, 5),
        ROW("SP0010", u"SP%04d", 10),
        ROW("5 ", u"%-*d", 2, 5),
        ROW("5 |", u"%*d|", -2, 5),
        ROW("-2147483648", u"%d", std::numeric_limits<int>::min()),
        ROW("+0", u"%+d", 0),
        ROW("", u"%+.0u", 0u),
    });
}

// The argument is cut to the low bits of the conversion's width and then read as signed or
// unsigned by the conversion letter, whatever its own type. 5000000000 - 4294967296 = 705032704,
// 70000 - 65536 = 4464, 300 - 256 = 44, and 255 read as a signed byte is -1.
TEST(StringFormatInteger, LengthModifiersTruncateToTheirWidth) {
    const std::int64_t big = 5000000000LL;
    Check({
        ROW("4294967295", u"%u", -1),
        ROW("-1", u"%d", 4294967295u),
        ROW("705032704", u"%d", big),  // plain: 32 bits
        ROW("705032704", u"%ld", big), // long is 32-bit as on Windows
        ROW("5000000000", u"%lld", big),
        ROW("-5000000000", u"%I64d", -big),
        ROW("18446744073709551615", u"%I64u", std::uint64_t(-1)),
        ROW("705032704", u"%I32d", big),
        ROW("5000000000", u"%zu", std::size_t(5000000000ULL)),
        ROW("4464", u"%hd", 70000),
        ROW("65535", u"%hu", -1),
        ROW("44", u"%hhd", 300),
        ROW("-1", u"%hhd", 255),
        ROW("ffffffffffffffff", u"%llx", -1LL),
        ROW("ffffffff", u"%lx", -1LL),
        ROW("-9223372036854775808", u"%lld", std::numeric_limits<std::int64_t>::min()),
        ROW("65", u"%d", u'A'),
        ROW("1", u"%d", true),
    });
}

// Precision cuts the text first and the width pads what is left, both in UTF-16 units. %.1S of a
// narrow two-character text therefore gives one whole character and not one byte of its UTF-8
// form. The precision cuts the (null) text as well.
TEST(StringFormatText, WideNarrowCharactersAndNull) {
    const CString shop(u"中文商店");
    const std::u16string wide = u"宽";
    Check({
        ROW("中文", u"%s", u"中文"),
        ROW("中文商店", u"%s", shop),
        ROW("宽", u"%s", wide),
        ROW("utf8中", u"%s", "utf8中"), // narrow text accepted by %s
        ROW("窄", u"%S", "窄"),
        ROW("宽", u"%S", u"宽"), // wide text accepted by %S
        ROW("窄", u"%hs", "窄"),
        ROW("        中文", u"%10s", u"中文"), // width counts UTF-16 units
        ROW("中文        |", u"%-10s|", u"中文"),
        ROW("ab", u"%.2s", u"abcdef"),
        ROW("中", u"%.1s", u"中文"),
        ROW("中", u"%.1S", "中文"),
        ROW("000ab", u"%05s", u"ab"), // as the Microsoft runtime pads
        ROW("(null)", u"%s", static_cast<const char16_t*>(nullptr)),
        ROW("(null)", u"%S", static_cast<const char*>(nullptr)),
        ROW("(null)", u"%s", nullptr),
        ROW("(nu", u"%.3s", static_cast<const char16_t*>(nullptr)),
        ROW("a😀b", u"%s", u"a\U0001F600b"),
        ROW("中", u"%c", u'中'),
        ROW("A", u"%c", 65),
        ROW("中", u"%c", 0x4E2D),
        ROW("A", u"%C", 'A'),
        ROW("\xEF\xBF\xBD", u"%C", static_cast<char>(0xB0)), // half of a multi-byte char
        ROW("    x", u"%5c", u'x'),
        ROW("x    |", u"%-5c|", u'x'),
        ROW("\"关键\" 共搜到 3 条结果， 页数 1 / 2", u"\"%s\" 共搜到 %ld 条结果， 页数 %ld / %ld",
            u"关键", 3L, 1L, 2L),
    });
}

TEST(StringFormatText, PercentPointerAndLiterals) {
    // The first formatting turns %% into a percent sign and %d into 2, which makes the format
    // %.02f for a later row. GetString points into this string, so it is declared before the table
    // and outlives it.
    const CString built = CString(Fmt(u"%%.0%df", 2).c_str());
    Check({
        ROW("100%", u"%d%%", 100),
        ROW("%.02f", u"%%.0%df", 2),
        ROW("3.14", built.GetString(), 3.14159),
        ROW("0000000000001234", u"%p", reinterpret_cast<const void*>(0x1234)),
        ROW("0000000000000000", u"%p", nullptr),
        ROW("no conversions", u"no conversions"),
        ROW("", u""),
    });
}

// A conversion without an argument prints nothing, not even its padding, so [%5.2f] becomes []. In
// %*dx both the width and the number are missing, and the x after them is still copied.
TEST(StringFormatMismatch, MissingArgumentsPrintNothing) {
    Check({
        ROW("abc", u"a%db%sc"),
        ROW("1 ", u"%d %d", 1),
        ROW("[]", u"[%5.2f]"),
        ROW("x", u"%*dx"),
    });
}

TEST(StringFormatMismatch, KindsConvertSensibly) {
    Check({
        ROW("3", u"%d", 3.9),
        ROW("-3", u"%d", -3.9),
        ROW("2147483647", u"%d", 1e10), // held within the conversion's range
        ROW("-2147483648", u"%d", -1e10),
        ROW("10000000000", u"%lld", 1e10),
        ROW("4294967295", u"%u", -1.0),
        ROW("0", u"%d", kNan),
        ROW("ff", u"%x", 255.0),
        ROW("7.000000", u"%f", 7),
        ROW("5.00", u"%.2f", 5u),
        ROW("-1.5e+00", u"%.1e", -1.5f),
        ROW("12", u"%s", 12),
        ROW("-3", u"%s", -3),
        ROW("   12", u"%5s", 12),
        ROW("2.5", u"%s", 2.5),
        ROW("0.1", u"%s", 0.1),
        ROW("txt", u"%d", u"txt"), // a text where a number was expected
        ROW("  abc", u"%5.2f", "abc"),
        ROW("text", u"%c", u"text"),
        ROW("A", u"%c", 65.7),
        ROW("2", u"%s", static_cast<short>(2)),
    });
}

// An unknown conversion is copied as text and uses up no argument, so in %q %d the 1 is still
// there for %d.
TEST(StringFormatMismatch, MalformedFormatsStayReadable) {
    Check({
        ROW("%q 1", u"%q %d", 1),
        ROW("50%", u"50%"),
        ROW("%5", u"%5"),
        ROW("%l", u"%l"),
        ROW("%中", u"%中"),
    });
}

TEST(StringFormatLimits, RunawayWidthsAreCapped) {
    CString out;
    // 1 << 30 is 1073741824 and is cut to 100000. The cap takes away padding and not the number,
    // so the 7 still ends the text.
    out.Format(u"%*d", 1 << 30, 7);
    EXPECT_EQ(out.GetLength(), 100000);
    EXPECT_EQ(out.Right(1), CString(u"7"));
    // This width does not fit in 32 bits, so reading its digits must not overflow into a small or
    // negative width.
    out.Format(u"%999999999999d", 7);
    EXPECT_EQ(out.GetLength(), 100000);
}

TEST(StringFormatCString, AppendFormatAndSelfReference) {
    CString text(u"单价");
    text.AppendFormat(u":%.2f元", 12.345);
    EXPECT_EQ(text.ToUtf8(), "单价:12.35元");
    // The argument is the string being written. The result has to be complete before the old
    // content is replaced, or the brackets would enclose text that is already gone.
    text.Format(u"[%s]", text);
    EXPECT_EQ(text.ToUtf8(), "[单价:12.35元]");

    const CString format(u"%s|%s|%s");
    CString joined;
    joined.Format(format, CString(u"SP01"), u"货品", std::string("类别"));
    EXPECT_EQ(joined.ToUtf8(), "SP01|货品|类别");
}

} // namespace
