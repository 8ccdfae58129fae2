#include "CodePage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct WideCase {
    const char* name;
    UINT codePage;
    std::u16string wide;
    std::string bytes;
    bool lost;
};

TEST(CodePageTest, WideToMultiByte) {
    const std::vector<WideCase> cases = {
        {"GBK Chinese", CP_GBK, u"中国", "\xD6\xD0\xB9\xFA", false},
        {"ANSI is GBK", CP_ACP, u"中国", "\xD6\xD0\xB9\xFA", false},
        {"OEM is GBK", CP_OEMCP, u"中国", "\xD6\xD0\xB9\xFA", false},
        {"GBK Euro", CP_GBK, u"€5",
         "\x80"
         "5",
         false},
        {"GBK ASCII", CP_GBK, u"abc 123", "abc 123", false},
        {"GBK outside (Thai)", CP_GBK, u"a\u0E01b", "a?b", true},
        {"GBK surrogate pair is one ?", CP_GBK, u"a\U0001F600b", "a?b", true},
        {"GBK lone surrogate", CP_GBK, std::u16string(u"x") + char16_t(0xD800) + u"y", "x?y", true},
        {"GBK lone surrogate at end", CP_GBK, std::u16string(u"x") + char16_t(0xDBFF), "x?", true},
        {"GBK empty", CP_GBK, u"", "", false},
        {"UTF-8", CP_UTF8, u"中国a",
         "\xE4\xB8\xAD\xE5\x9B\xBD"
         "a",
         false},
        {"UTF-8 pair", CP_UTF8, u"\U0001F600", "\xF0\x9F\x98\x80", false},
        {"UTF-8 lone surrogate", CP_UTF8, std::u16string(1, char16_t(0xDC00)), "\xEF\xBF\xBD",
         true},
        {"UTF-16LE", CP_UTF16LE, u"中A", std::string("\x2D\x4E\x41\x00", 4), false},
        {"unknown code page", 12345, u"abc", "", true},
    };
    for (const WideCase& row : cases) {
        SCOPED_TRACE(row.name);
        bool lost = false;
        EXPECT_EQ(WideToMultiByte(row.codePage, row.wide, &lost), row.bytes);
        EXPECT_EQ(lost, row.lost);
        // Without a flag the conversion is the same.
        EXPECT_EQ(WideToMultiByte(row.codePage, row.wide), row.bytes);
    }
}

TEST(CodePageTest, MultiByteToWide) {
    const std::u16string bad(1, char16_t(0xFFFD));
    const std::vector<WideCase> cases = {
        {"GBK Chinese", CP_GBK, u"中国", "\xD6\xD0\xB9\xFA", false},
        {"ANSI Chinese", CP_ACP, u"中国", "\xD6\xD0\xB9\xFA", false},
        {"GBK Euro", CP_GBK, u"€", "\x80", false},
        {"GBK 0xFF", CP_GBK, u"a" + bad + u"b",
         "a\xFF"
         "b",
         true},
        {"GBK lead byte cut off", CP_GBK, u"A" + bad, "A\xD6", true},
        // An unmapped pair is one character; a lead byte before a byte that cannot
        // trail is one bad byte and the next byte stands on its own.
        {"GBK unmapped pair", CP_GBK, bad + u"B",
         "\xAA\xA1"
         "B",
         true},
        {"GBK bad trail", CP_GBK, bad + u"0", "\x81\x30", true},
        {"UTF-8", CP_UTF8, u"中国\U0001F600", "\xE4\xB8\xAD\xE5\x9B\xBD\xF0\x9F\x98\x80", false},
        {"UTF-8 overlong", CP_UTF8, bad + bad, "\xC0\xAF", true},
        {"UTF-8 cut off", CP_UTF8, u"x" + bad, "x\xE4\xB8", true},
        {"UTF-8 encoded surrogate", CP_UTF8, bad + bad + bad, "\xED\xA0\x80", true},
        {"UTF-8 past U+10FFFF", CP_UTF8, bad + bad + bad + bad, "\xF4\x90\x80\x80", true},
        {"UTF-8 GBK bytes", CP_UTF8, bad + u"\u0439" + bad, "\xD6\xD0\xB9\xFA", true},
        {"UTF-16LE", CP_UTF16LE, u"中A", std::string("\x2D\x4E\x41\x00", 4), false},
        {"UTF-16LE odd byte", CP_UTF16LE, u"A" + bad, std::string("\x41\x00\x42", 3), true},
        {"unknown code page", 12345, u"", "abc", true},
    };
    for (const WideCase& row : cases) {
        SCOPED_TRACE(row.name);
        bool lost = false;
        EXPECT_EQ(MultiByteToWide(row.codePage, row.bytes, &lost), row.wide);
        EXPECT_EQ(lost, row.lost);
    }
}

// Texts longer than the conversion buffer, with bad input at the seams.
TEST(CodePageTest, LongTextsRoundTrip) {
    std::u16string wide;
    for (int i = 0; i < 5000; ++i) {
        wide += u"中国a";
    }
    const std::string bytes = WideToMultiByte(CP_GBK, wide);
    EXPECT_EQ(bytes.size(), 5000u * 5);
    bool lost = false;
    EXPECT_EQ(MultiByteToWide(CP_GBK, bytes, &lost), wide);
    EXPECT_FALSE(lost);

    std::string noisy;
    for (int i = 0; i < 3000; ++i) {
        noisy += "\xD6\xD0\xFF";
    }
    lost = false;
    const std::u16string decoded = MultiByteToWide(CP_GBK, noisy, &lost);
    EXPECT_TRUE(lost);
    ASSERT_EQ(decoded.size(), 6000u);
    EXPECT_EQ(decoded[0], u'中');
    EXPECT_EQ(decoded[1], char16_t(0xFFFD));
    EXPECT_EQ(decoded[5999], char16_t(0xFFFD));
}

TEST(CodePageTest, CStringHelpers) {
    EXPECT_EQ(CStringToGbk(CString(u"店铺")), WideToMultiByte(CP_GBK, u"店铺"));
    EXPECT_EQ(GbkToCString("\xD6\xD0\xB9\xFA"), CString(u"中国"));
}

} // namespace
