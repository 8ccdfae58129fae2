// Number texts of the grid's number cells: what the pages and users write, what the cells
// hand back and what they show.

#include "SpreadNumberText.h"
#include "SpreadCellType.h"

#include <gtest/gtest.h>

namespace {

// The value field counts only when ok is true. In the refused rows its 0.0 is a filler that
// nothing compares.
struct ParseCase {
    const char* text;
    bool ok;
    double value;
};

// The accepted shapes are one leading sign, a currency mark, grouping commas, surrounding blanks
// and one trailing percent sign. The percent sign is dropped without scaling, so "12.5%" reads
// 12.5 and not 0.125. Exponents, doubled signs and any left-over character refuse the whole text
// rather than giving the part before them.
TEST(SpreadNumberTextTest, ParsesPageAndUserTexts) {
    const ParseCase cases[] = {
        {"1,234.50", true, 1234.5},
        {"\xEF\xBF\xA5"
         "1,234.50",
         true, 1234.5},
        {"$5", true, 5.0},
        {"-12.", true, -12.0},
        {".5", true, 0.5},
        {"+3", true, 3.0},
        {"12.5%", true, 12.5},
        {"  7 ", true, 7.0},
        {"-1,234,567.891", true, -1234567.891},
        {"", false, 0.0},
        {"-", false, 0.0},
        {".", false, 0.0},
        {"abc", false, 0.0},
        {"12a", false, 0.0},
        {"1.2.3", false, 0.0},
        {"--1", false, 0.0},
        {"1e5", false, 0.0},
        {"\xEF\xBC\x91\xEF\xBC\x92", false, 0.0}, // full-width digits are not a number
        {"+-5", false, 0.0},
        {"-+5", false, 0.0},
        {"5-", false, 0.0},
        {"1.5%%", false, 0.0},
        {"-0.00", true, 0.0},
        {"00012.50", true, 12.5},
        {"1,234,567,890,123.45", true, 1234567890123.45},
        // Longer than the quick reading takes: the full reading still answers.
        {"123456789012345678901234567890123456789012345.5", true, 1.2345678901234568e44},
        {"0.000000000000000000000000000000000000000000000001", true, 1e-48},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        // No row expects -99.0, so a Parse that reports success without writing its result fails
        // the comparison below.
        double value = -99.0;
        EXPECT_EQ(CSpreadNumberText::Parse(QString::fromUtf8(c.text), &value), c.ok);
        if (c.ok) {
            // This comparison allows a few units in the last place. Bit-for-bit accuracy is the
            // subject of the next test.
            EXPECT_DOUBLE_EQ(value, c.value);
        }
    }
}

// Sums of page texts must come out to the bit as Qt's own reading gives them: the totals
// row adds ten thousand of them.
TEST(SpreadNumberTextTest, ReadsTextsToTheNearestDouble) {
    const char* const exact[] = {"0.1",
                                 "0.3",
                                 "2.675",
                                 "9007199254740993", // between two doubles: rounds to even
                                 "-1234567.891",
                                 "+0.30000000000000004",
                                 "123456789.123456789",
                                 "99999999999999999999999"};
    for (const char* text : exact) {
        SCOPED_TRACE(text);
        double value = 0.0;
        ASSERT_TRUE(CSpreadNumberText::Parse(QString::fromLatin1(text), &value));
        // Plain equality on purpose: a result one bit away from Qt's reading must fail here, where
        // EXPECT_DOUBLE_EQ would let it pass.
        EXPECT_EQ(value, QString::fromLatin1(text).toDouble());
    }
    double sum = 0.0;
    double expected = 0.0;
    for (int i = 0; i < 10000; ++i) {
        // The texts run from "-3000.00" for i = 0 through "-2998.63" for i = 1 up to "10698.63"
        // for i = 9999, so both signs and several lengths are covered.
        const QString text = QString::number(i * 1.37 - 3000.0, 'f', 2);
        double value = 0.0;
        ASSERT_TRUE(CSpreadNumberText::Parse(text, &value)) << text.toStdString();
        sum += value;
        expected += text.toDouble();
    }
    // Both sums add in the same order and so round alike at each step. A difference can only come
    // from a text that was read differently.
    EXPECT_EQ(sum, expected);
}

struct FormatCase {
    double value;
    int decimals;
    bool thousands;
    const char* expected;
};

// Halves go away from zero as the decimal text suggests: 0.125 gives "0.13", and 2.675 gives
// "2.68" although the nearest double lies slightly below 2.675. A value that rounds to zero loses
// its minus sign. 999.999 carries to "1,000.00", so the separators have to be placed after
// rounding.
TEST(SpreadNumberTextTest, FormatsWithTheProgramsRounding) {
    const FormatCase cases[] = {
        {1234.5, 2, true, "1,234.50"},  {1234.5, 2, false, "1234.50"},
        {0.125, 2, false, "0.13"},      {2.675, 2, false, "2.68"},
        {-0.001, 2, false, "0.00"},     {-1234567.891, 2, true, "-1,234,567.89"},
        {999.999, 2, true, "1,000.00"}, {123456, 0, true, "123,456"},
        {100, 0, true, "100"},          {-100, 0, true, "-100"},
        {5, 3, false, "5.000"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(CSpreadNumberText::Format(c.value, c.decimals, c.thousands),
                  QString::fromUtf8(c.expected));
    }
}

// Here stored is the text kept in the cell, value is what ValueText hands back for it, and shown
// is what DisplayText paints.
struct TypeCase {
    const char* name;
    CSpreadCellType type;
    const char* stored;
    const char* value;
    const char* shown;
};

// Separators and signs belong to the shown text only, while the value text stays plain: "-1234" is
// handed back as "-1234.00" and shown with the minus before the currency sign. Malformed and empty
// numbers give empty texts, not 0 or the lower bound. The edit limit counts characters, not UTF-8
// bytes: two Chinese characters and "abc" make five.
TEST(SpreadNumberTextTest, CellTypesReadAndShowTheirTexts) {
    const TypeCase cases[] = {
        {"number reads plain", CSpreadCellType::Number(2, -1e15, 1e15), "1,234.5", "1234.50",
         "1234.50"},
        {"number with separator", CSpreadCellType::Number(2, -1e15, 1e15, true), "1234.5",
         "1234.50", "1,234.50"},
        {"number held in range", CSpreadCellType::Number(0, 1, 9999999), "0", "1", "1"},
        {"number above range", CSpreadCellType::Number(0, 1, 9999999), "12345678", "9999999",
         "9999999"},
        {"malformed number", CSpreadCellType::Number(2, 0, 100), "abc", "", ""},
        {"empty number", CSpreadCellType::Number(2, 0, 100), "", "", ""},
        {"currency with sign", CSpreadCellType::Currency(2, -1e12, 1e12, true, true), "-1234",
         "-1234.00",
         "-\xEF\xBF\xA5"
         "1,234.00"},
        {"currency without sign", CSpreadCellType::Currency(2, -1e12, 1e12), "1234567",
         "1234567.00", "1,234,567.00"},
        {"percent", CSpreadCellType::Percent(2, 0, 100), "12.5", "12.50", "12.50%"},
        {"tick box ticked", CSpreadCellType::CheckBox(), "1", "1", ""},
        {"tick box empty", CSpreadCellType::CheckBox(), "", "0", ""},
        {"tick box true", CSpreadCellType::CheckBox(), "TRUE", "1", ""},
        {"edit cut to limit", CSpreadCellType::Edit(5),
         "\xE5\x8D\x95\xE4\xBD\x8D"
         "abcdef",
         "\xE5\x8D\x95\xE4\xBD\x8D"
         "abc",
         "\xE5\x8D\x95\xE4\xBD\x8D"
         "abc"},
        {"button shows caption", CSpreadCellType::Button(QStringLiteral("删除")), "x", "x",
         "\xE5\x88\xA0\xE9\x99\xA4"},
        {"button shows text", CSpreadCellType::Button(), "\xE6\x98\x8E\xE7\xBB\x86",
         "\xE6\x98\x8E\xE7\xBB\x86", "\xE6\x98\x8E\xE7\xBB\x86"},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString stored = QString::fromUtf8(c.stored);
        EXPECT_EQ(c.type.ValueText(stored), QString::fromUtf8(c.value));
        EXPECT_EQ(c.type.DisplayText(stored), QString::fromUtf8(c.shown));
    }
}

TEST(SpreadNumberTextTest, RangeClampsValues) {
    const CSpreadCellType type = CSpreadCellType::Number(2, -100, 100);
    double value = 0.0;
    // A number outside the range still counts as read: the call returns true and hands back the
    // nearer bound.
    ASSERT_TRUE(type.NumericValue(QStringLiteral("250"), &value));
    EXPECT_DOUBLE_EQ(value, 100.0);
    ASSERT_TRUE(type.NumericValue(QStringLiteral("-250"), &value));
    EXPECT_DOUBLE_EQ(value, -100.0);
    // Equal bounds mean no range at all.
    ASSERT_TRUE(CSpreadCellType::Number(2, 0, 0).NumericValue(QStringLiteral("-5"), &value));
    EXPECT_DOUBLE_EQ(value, -5.0);
}

} // namespace
