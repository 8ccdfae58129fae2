// The one reading of typed figures: what it takes keeps the value _tstof gave before, and
// every text that is no shop figure is refused with its reason.

#include "NumberInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// The expected value comes from _tstof on the same text and is compared exactly, without
// tolerance, so accepted input must parse to the very same double.
TEST(NumberInputTest, AcceptedTextsKeepTheirValue) {
    const char16_t* texts[] = {u"12.5",
                               u"-3",
                               u"0",
                               u" 7 ",
                               u"+4",
                               u".5",
                               u"5.",
                               u"1e3",
                               u"2E-2",
                               u"\u30008\u3000",
                               u"0.123456789012",
                               u"999999999999.99",
                               u"-0.00000001"};
    for (const char16_t* text : texts) {
        SCOPED_TRACE(CString(text).ToUtf8());
        // None of the texts reads as -1, so a value that was never written would show.
        double value = -1;
        CString reason;
        ASSERT_TRUE(ReadNumberInput(text, u"数量", value, reason)) << reason.ToUtf8();
        EXPECT_EQ(_tstof(text), value);
        EXPECT_TRUE(reason.IsEmpty());
    }
}

TEST(NumberInputTest, RefusedTextsGiveTheirReason) {
    struct Case {
        const char16_t* text;
        const char16_t* reason;
    };
    // Three reasons are told apart: blank, not a number, and out of range. 1e309 overflows a
    // double but is a well-formed number, so it counts as out of range. The limit itself is
    // refused: 1000000000000 fails here, while 999999999999.99 passes in the test above.
    const Case cases[] = {
        {u"", u"数量不能为空！"},
        {u"  ", u"数量不能为空！"},
        {u"abc", u"数量无效，请输入正确的数字！"},
        {u"nan", u"数量无效，请输入正确的数字！"},
        {u"inf", u"数量无效，请输入正确的数字！"},
        {u"-infinity", u"数量无效，请输入正确的数字！"},
        {u"1，5", u"数量无效，请输入正确的数字！"},
        {u"1,5", u"数量无效，请输入正确的数字！"},
        {u"12abc", u"数量无效，请输入正确的数字！"},
        {u"1 2", u"数量无效，请输入正确的数字！"},
        {u"--1", u"数量无效，请输入正确的数字！"},
        {u".", u"数量无效，请输入正确的数字！"},
        {u"1e", u"数量无效，请输入正确的数字！"},
        {u"0x10", u"数量无效，请输入正确的数字！"},
        {u"１２", u"数量无效，请输入正确的数字！"},
        {u"1e300", u"数量超出范围！"},
        {u"1e309", u"数量超出范围！"},
        {u"-1e12", u"数量超出范围！"},
        {u"1000000000000", u"数量超出范围！"},
        {u"12345678901234567890123456", u"数量超出范围！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.text).ToUtf8());
        // A refused text must leave the caller's value alone, so 42 has to survive the call.
        double value = 42;
        CString reason;
        EXPECT_FALSE(ReadNumberInput(c.text, u"数量", value, reason));
        EXPECT_EQ(CString(c.reason), reason);
        EXPECT_EQ(42, value);
    }
}

TEST(NumberInputTest, EmptyReadsZeroWhereAllowed) {
    for (const char16_t* text : {u"", u" \t"}) {
        double value = 42;
        CString reason;
        EXPECT_TRUE(ReadNumberInput(text, u"期初欠款", value, reason, EmptyNumber::Zero));
        EXPECT_EQ(0, value);
    }
    double value = 0;
    CString reason;
    // EmptyNumber::Zero excuses blank text only; other text is still refused with its usual
    // reason.
    EXPECT_FALSE(ReadNumberInput(u"x", u"期初欠款", value, reason, EmptyNumber::Zero));
    EXPECT_EQ(CString(u"期初欠款无效，请输入正确的数字！"), reason);
}

TEST(NumberInputTest, NumbersHandedOverAreBoundedToo) {
    struct Case {
        double value;
        const char16_t* reason; // null: accepted
    };
    // The bound holds on both sides and excludes 1e12 itself. Infinity is reported as out of
    // range, but NaN as no valid number, since it has no place on either side of a bound.
    const Case cases[] = {
        {0, nullptr},
        {-999999999999.0, nullptr},
        {1e12, u"金额超出范围！"},
        {-1e300, u"金额超出范围！"},
        {std::numeric_limits<double>::infinity(), u"金额超出范围！"},
        {std::numeric_limits<double>::quiet_NaN(), u"金额无效，请输入正确的数字！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        CString reason;
        EXPECT_EQ(c.reason == nullptr, CheckNumberInput(c.value, u"金额", reason));
        // An accepted figure leaves the reason empty, which is what a null in the table turns into
        // here.
        EXPECT_EQ(CString(c.reason ? c.reason : u""), reason);
    }
}

TEST(NumberInputTest, ProductsOfFiguresAreBoundedAsTheFiguresAre) {
    struct Case {
        double first;
        double second;
        const char16_t* reason; // null: accepted
    };
    // Factors and product are all bounded. 1e5 x 9e6 gives 9e11 and passes, 1e6 x 1e6 lands on
    // 1e12 and fails, and -9e11 x 9e11 fails although both factors are allowed. 1e12 x 0 is
    // refused for its first factor, though the product is 0.
    const Case cases[] = {
        {1e5, 9e6, nullptr},
        {-1e6, 1e5, nullptr},
        {1e6, 1e6, u"金额超出范围！"},
        {-9e11, 9e11, u"金额超出范围！"},
        {1e12, 0, u"金额超出范围！"},
        {std::numeric_limits<double>::quiet_NaN(), 1, u"金额无效，请输入正确的数字！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " x " + std::to_string(c.second));
        CString reason;
        EXPECT_EQ(c.reason == nullptr, CheckNumberProduct(c.first, c.second, u"金额", reason));
        EXPECT_EQ(CString(c.reason ? c.reason : u""), reason);
    }
}

} // namespace
