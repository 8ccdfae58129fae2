/*
 * Checks a string type made of UTF-16 units and what surrounds it: conversion to and from UTF-8,
 * the number readers and a string array. Lengths and positions count units, so a Chinese character
 * is one and an emoji is two. Results are mostly turned into UTF-8 and compared with plain
 * literals, which makes the conversion a base that the other tests rest on. The conversion itself
 * is checked on malformed input and against an encoder that takes one code point at a time. Odd
 * arguments are expected to be held in range or to give a defined result.
 */
#include "CString.h"
#include "CStringArray.h"
#include "Utf.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

std::string U8(const CString& text) {
    return text.ToUtf8();
}

// The units are numbered 中 0, 文 1, A 2, B 3, C 4, 商 5, 店 6. Positions below refer to these.
TEST(CStringChinese, LengthsAndPositionsCountUtf16Units) {
    const CString text(u"中文ABC商店");
    EXPECT_EQ(text.GetLength(), 7);
    EXPECT_EQ(U8(text.Left(2)), "中文");
    EXPECT_EQ(U8(text.Mid(2, 3)), "ABC");
    EXPECT_EQ(U8(text.Mid(5)), "商店");
    EXPECT_EQ(U8(text.Right(2)), "商店");
    EXPECT_EQ(text.Find(u"商"), 5);
    EXPECT_EQ(text.Find(u'文'), 1);
    // The start position is the first one tried, so ABC at 2 is missed from 3, while the next
    // check finds 店 when the search begins exactly on it.
    EXPECT_EQ(text.Find(u"ABC", 3), -1);
    EXPECT_EQ(text.Find(CString(u"店"), 6), 6);
    EXPECT_EQ(text.ReverseFind(u'A'), 2);
    // The answer is the earliest place in the text, B at 3, whatever the order of the characters
    // in the set.
    EXPECT_EQ(text.FindOneOf(u"CB"), 3);
    EXPECT_EQ(text.GetAt(5), u'商');

    // Out-of-range arguments are held in range, as MFC does.
    EXPECT_EQ(U8(text.Mid(-1, 2)), "中文");
    // A start past the end gives an empty text, and a count that is too large stops at the end.
    EXPECT_EQ(U8(text.Mid(10)), "");
    EXPECT_EQ(U8(text.Mid(3, 100)), "BC商店");
    EXPECT_EQ(U8(text.Left(-1)), "");
    EXPECT_EQ(U8(text.Left(100)), "中文ABC商店");
    EXPECT_EQ(text.Find(u'中', 7), -1);
    // The length itself, 7, is still a legal start, and an empty text is found there. A start of 8
    // lies outside and finds nothing.
    EXPECT_EQ(text.Find(u"", 7), 7);
    EXPECT_EQ(text.Find(u"x", 8), -1);
}

TEST(CStringChinese, SurrogatePairsAreTwoUnitsAndSurviveUtf8) {
    // The literal is split before the b because a hex escape takes every hex digit that follows,
    // so "\x80b" would be read as one number.
    const std::string utf8 = "a\xF0\x9F\x98\x80"
                             "b中"; // a, U+1F600, b, 中
    const CString text(utf8);
    EXPECT_EQ(text.GetLength(), 5);
    // U+1F600 less 0x10000 is 0xF600. Its upper ten bits, 0x3D, are added to 0xD800 and its lower
    // ten, 0x200, to 0xDC00.
    EXPECT_EQ(text.GetAt(1), 0xD83D);
    EXPECT_EQ(text.GetAt(2), 0xDE00);
    EXPECT_EQ(text.ToUtf8(), utf8);
    EXPECT_EQ(CString::FromUtf8(utf8), text);
    EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(u"\U0010FFFF")), u"\U0010FFFF");
}

// How many replacement characters one bad sequence yields is left open. The rule tested is that
// the sequence becomes nothing but U+FFFD and that the letters on both sides survive, so a bad
// lead byte must not swallow the following b.
TEST(CStringChinese, MalformedUtf8BecomesReplacementCharacters) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"overlong slash", "a\xC0\xAF"
                           "b"},
        {"encoded surrogate", "a\xED\xA0\x80"
                              "b"},
        {"beyond U+10FFFF", "a\xF4\x90\x80\x80"
                            "b"},
        {"lead byte F5", "a\xF5\x80\x80\x80"
                         "b"},
        {"truncated sequence", "a\xE4\xB8"
                               "b"},
        {"stray continuation", "a\x80"
                               "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::u16string text = Utf8ToUtf16(c.bytes);
        // At least one replacement must stand between the two letters. The check is an ASSERT
        // because front and back may not be called on an empty string.
        ASSERT_GE(text.size(), 3u);
        EXPECT_EQ(text.front(), u'a');
        EXPECT_EQ(text.back(), u'b');
        for (std::size_t i = 1; i + 1 < text.size(); ++i) {
            EXPECT_EQ(text[i], u'\xFFFD');
        }
    }
    // A lone surrogate has no UTF-8 form either.
    EXPECT_EQ(Utf16ToUtf8(u"x\xD800y"), "x\xEF\xBF\xBDy");
}

// Every UTF-16 unit alone and between ASCII, and pairs around the surrogate edges, against
// the encoder of one code point: lone surrogates read U+FFFD and report the loss.
TEST(CStringChinese, Utf16ToUtf8EncodesEveryUnitAndPairAsItsCodePoint) {
    // The counter is wider than char16_t, which would wrap from 0xFFFF to 0 and never end the
    // loop.
    for (std::uint32_t unit = 1; unit <= 0xFFFF; ++unit) {
        // Between two letters a surrogate cannot find its partner, so the whole range 0xD800 to
        // 0xDFFF counts as lost here.
        const std::u16string text = {u'a', static_cast<char16_t>(unit), u'b'};
        const bool surrogate = unit >= 0xD800 && unit <= 0xDFFF;
        std::string expected = "a";
        utf::AppendUtf8(expected, surrogate ? 0xFFFDu : unit);
        expected += 'b';
        bool lost = false;
        // A mismatch stops the test at once, as a broken encoder could otherwise report tens of
        // thousands of units.
        ASSERT_EQ(Utf16ToUtf8(text, &lost), expected) << unit;
        EXPECT_EQ(lost, surrogate) << unit;
    }
    struct Case {
        std::u16string text;
        std::vector<std::uint32_t> points;
        bool lost;
    };
    const Case cases[] = {
        {u"\xD800\xDC00", {0x10000}, false},
        {u"\xDBFF\xDFFF", {0x10FFFF}, false},
        {u"\xD83D\xDE00", {0x1F600}, false},
        {u"\xDC00\xD800", {0xFFFD, 0xFFFD}, true}, // reversed pair
        {u"\xD800\xD800\xDC00", {0xFFFD, 0x10000}, true},
        {u"\xD800", {0xFFFD}, true}, // high surrogate at the end
        {u"\x7F\x80\x7FF\x800", {0x7F, 0x80, 0x7FF, 0x800}, false},
    };
    // After a high surrogate without a partner the encoder must look at the next unit afresh: D800
    // D800 DC00 loses only the first unit, and the other two still form U+10000.
    for (const Case& c : cases) {
        std::string expected;
        for (std::uint32_t point : c.points) {
            utf::AppendUtf8(expected, point);
        }
        bool lost = false;
        EXPECT_EQ(Utf16ToUtf8(c.text, &lost), expected);
        EXPECT_EQ(lost, c.lost);
    }
    EXPECT_EQ(Utf16ToUtf8(u""), "");
    const std::u16string chinese(5000, u'货');
    // Each 货 takes three bytes, 5000 * 3 = 15000, so the output has to grow well beyond the number
    // of units read.
    EXPECT_EQ(Utf16ToUtf8(chinese).size(), 15000u);
}

// Only the ends are trimmed, so the blank inside "中 文" stays. The ideographic space U+3000 counts
// as white space.
TEST(CStringEdit, TrimRemovesAsciiAndUnicodeWhiteSpace) {
    CString text(u"  中文 \t\r\n");
    EXPECT_EQ(U8(text.Trim()), "中文");
    CString ideographic(u"\x3000中 文\x3000");
    EXPECT_EQ(U8(ideographic.Trim()), "中 文");
    CString left(u"  a  ");
    EXPECT_EQ(U8(left.TrimLeft()), "a  ");
    CString right(u"  a  ");
    EXPECT_EQ(U8(right.TrimRight()), "  a");
    CString stars(u"**价格*#");
    // With a single character, trimming on the right stops at once at the #, so the star before it
    // stays. The set given below removes both.
    EXPECT_EQ(U8(stars.Trim(u'*')), "价格*#");
    CString set(u"#*价格*#");
    EXPECT_EQ(U8(set.Trim(u"*#")), "价格");
    CString blank(u" \t ");
    EXPECT_EQ(U8(blank.Trim()), "");
}

TEST(CStringEdit, ReplaceRemoveInsertDelete) {
    CString text(u"中文，中文");
    // The result is the number of replacements made, not the new length.
    EXPECT_EQ(text.Replace(u"中", u"华夏"), 2);
    EXPECT_EQ(U8(text), "华夏文，华夏文");
    EXPECT_EQ(text.Replace(u'，', u','), 1);
    EXPECT_EQ(U8(text), "华夏文,华夏文");
    EXPECT_EQ(text.Replace(u"华夏", u""), 2);
    EXPECT_EQ(U8(text), "文,文");
    // An empty search text matches nothing. Were it to match everywhere, the replacing would have
    // no natural end.
    EXPECT_EQ(text.Replace(u"", u"x"), 0);
    EXPECT_EQ(text.Replace(u"不在", u"x"), 0);

    CString overlap(u"aaa");
    // Matches do not overlap: the first takes units 0 and 1, the search goes on at 2, and the
    // single a left there is no match.
    EXPECT_EQ(overlap.Replace(u"aa", u"b"), 1);
    EXPECT_EQ(U8(overlap), "ba");

    CString removing(u"1,234,567");
    EXPECT_EQ(removing.Remove(u','), 2);
    EXPECT_EQ(U8(removing), "1234567");

    CString inserting(u"中国");
    // Insert and Delete answer the new length, here 2 + 5 = 7. A position past the end appends.
    EXPECT_EQ(inserting.Insert(1, u"华人民共和"), 7);
    EXPECT_EQ(U8(inserting), "中华人民共和国");
    EXPECT_EQ(inserting.Insert(100, u'!'), 8);
    EXPECT_EQ(U8(inserting), "中华人民共和国!");
    EXPECT_EQ(inserting.Delete(1, 5), 3);
    EXPECT_EQ(U8(inserting), "中国!");
    // The count is cut to what is left, one unit here. A start beyond the end, as in the next
    // call, removes nothing.
    EXPECT_EQ(inserting.Delete(2, 100), 2);
    EXPECT_EQ(inserting.Delete(5), 2);
    EXPECT_EQ(U8(inserting), "中国");
}

TEST(CStringEdit, TokenizeSkipsEmptyTokensAndEndsWithMinusOne) {
    const CString text(u",苹果,香蕉,,梨");
    int position = 0;
    std::vector<std::string> tokens;
    // The position must be tested before the token is used: the call that finds no more tokens
    // returns an empty text and sets -1. The call that returns 梨 must not set -1 yet, or the last
    // token would be lost.
    for (CString token = text.Tokenize(u",", position); position != -1;
         token = text.Tokenize(u",", position)) {
        tokens.push_back(U8(token));
    }
    EXPECT_EQ(tokens, (std::vector<std::string>{"苹果", "香蕉", "梨"}));

    position = 0;
    EXPECT_EQ(U8(CString(u",,,").Tokenize(u",", position)), "");
    EXPECT_EQ(position, -1);
    // A negative position, such as the -1 left by a finished run, ends the search instead of
    // starting again at the front.
    position = -7;
    EXPECT_EQ(U8(text.Tokenize(u",", position)), "");
    EXPECT_EQ(position, -1);
}

TEST(CStringCompare, CaseRulesAndOrdering) {
    EXPECT_EQ(CString(u"abc").CompareNoCase(u"ABC"), 0);
    // Only the sign of a comparison is checked, so callers should not count on a particular
    // number.
    EXPECT_LT(CString(u"abc").CompareNoCase(u"ABD"), 0);
    EXPECT_GT(CString(u"abcd").CompareNoCase(u"ABC"), 0);
    EXPECT_EQ(CString(u"中文Ab").CompareNoCase(u"中文aB"), 0);
    EXPECT_EQ(CString(u"ａ").CompareNoCase(u"Ａ"), 0); // full-width letters
    EXPECT_NE(CString(u"中").CompareNoCase(u"文"), 0);
    EXPECT_LT(CString(u"a").Compare(u"b"), 0);
    EXPECT_EQ(CString(u"a").Compare(u"a"), 0);
    EXPECT_GT(CString(u"b").Compare(u"a"), 0);
    // A null pointer may be compared and sorts before a text that has characters.
    EXPECT_GT(CString(u"a").Compare(nullptr), 0);
    EXPECT_TRUE(CString(u"A") < CString(u"B"));
    EXPECT_TRUE(CString(u"中") == u"中");
    EXPECT_TRUE(CString(u"中") == "中");
    EXPECT_TRUE(CString(u"中") != u"文");

    CString mixed(u"abc中文xyz");
    // These calls change the string itself as well as returning it, so each line works on the
    // result of the one before.
    EXPECT_EQ(U8(mixed.MakeUpper()), "ABC中文XYZ");
    EXPECT_EQ(U8(mixed.MakeLower()), "abc中文xyz");
    EXPECT_EQ(U8(mixed.MakeReverse()), "zyx文中cba");
}

TEST(CStringSpan, IncludingAndExcluding) {
    const CString text(u"123abc;中");
    EXPECT_EQ(U8(text.SpanIncluding(u"0123456789")), "123");
    // The span must begin at the first character, so "abc" gives nothing although these letters
    // come later in the text.
    EXPECT_EQ(U8(text.SpanIncluding(u"abc")), "");
    EXPECT_EQ(U8(text.SpanExcluding(u";,")), "123abc");
    EXPECT_EQ(U8(text.SpanExcluding(u"")), "123abc;中");
}

TEST(CStringBuffer, ReleaseBufferTakesTheWrittenLength) {
    CString text;
    char16_t* buffer = text.GetBuffer(10);
    buffer[0] = u'中';
    buffer[1] = u'文';
    // ReleaseBuffer without an argument finds the length by this terminator, so it must be written
    // before the call.
    buffer[2] = 0;
    text.ReleaseBuffer();
    EXPECT_EQ(U8(text), "中文");
    text.GetBuffer(4);
    // An explicit length cuts the text without looking for a terminator. The earlier content is
    // still in the buffer, so 中 remains.
    text.ReleaseBuffer(1);
    EXPECT_EQ(U8(text), "中");
    // The length is fixed at 3 by the call itself, so no ReleaseBuffer follows, and index 2 is the
    // last unit that belongs to the text.
    text.GetBufferSetLength(3)[2] = u'!';
    EXPECT_EQ(text.GetLength(), 3);
    EXPECT_EQ(text.GetAt(2), u'!');
}

TEST(CStringConcat, OperatorsMixWideAndUtf8) {
    // The sum runs from left to right, so every + has a CString on its left. Two bare literals
    // next to each other in a sum would not compile.
    CString text = CString(u"货品") + u"：" + "名称" + u'A';
    EXPECT_EQ(U8(text), "货品：名称A");
    text += u"，";
    text += "规格";
    text += CString(u"!");
    EXPECT_EQ(U8(text), "货品：名称A，规格!");
    EXPECT_EQ(U8(u'[' + CString(u"x") + u']'), "[x]");
}

// Leading white space and one sign are taken, then digits up to the first other character. Without
// digits, as in "- 5", the answer is 0, which cannot be told from a real zero. Numbers outside the
// range stop at the nearer limit instead of wrapping.
TEST(CStringNumbers, IntegerReadersBehaveAsWtoi) {
    struct Case {
        const char16_t* text;
        int expected;
    };
    // The text with U+3000 is written as two literals because the 8 would otherwise be read as
    // part of the hex escape.
    const std::vector<Case> cases = {
        {u"123", 123},
        {u"  -42abc", -42},
        {u"+7", 7},
        {u"\t\n 5", 5},
        {u"\x3000"
         u"8",
         8}, // ideographic space
        {u"abc", 0},
        {u"", 0},
        {nullptr, 0},
        {u"- 5", 0},
        {u"12.9", 12},
        {u"1,234", 1},
        {u"2147483647", INT_MAX},
        {u"2147483648", INT_MAX},
        {u"-2147483648", INT_MIN},
        {u"-2147483649", INT_MIN},
        {u"99999999999999999999", INT_MAX},
        {u"-99999999999999999999", INT_MIN},
        {u"\xFF11\xFF12\xFF13", 123}, // full-width digits
        {u"007", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? Utf16ToUtf8(c.text) : std::string("(null)"));
        EXPECT_EQ(_ttoi(c.text), c.expected);
        EXPECT_EQ(_wtoi(c.text), c.expected);
        EXPECT_EQ(_ttol(c.text), c.expected); // long saturates at 32 bits as on Windows
    }
    EXPECT_EQ(_ttoi64(u"9223372036854775807"), INT64_MAX);
    EXPECT_EQ(_ttoi64(u"9223372036854775808"), INT64_MAX);
    // The lowest value has a magnitude one above INT64_MAX, so a reader that collects a positive
    // int64_t and negates it at the end could not hold it.
    EXPECT_EQ(_ttoi64(u"-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(_ttoi64(u"-99999999999999999999"), INT64_MIN);
    EXPECT_EQ(_ttoi64(u" 5000000000"), 5000000000LL);
}

// The longest leading part that forms a number is used. An exponent without digits is dropped, so
// "1e+" reads 1. "0x10" and "inf" give 0, where the standard strtod would read 16 and infinity.
TEST(CStringNumbers, FloatReaderBehavesAsWtof) {
    struct Case {
        const char16_t* text;
        double expected;
    };
    const std::vector<Case> cases = {
        {u"1.5", 1.5},
        {u"  -2.25x", -2.25},
        {u"1,5", 1.0},
        {u".5", 0.5},
        {u"5.", 5.0},
        {u"1e3", 1000.0},
        {u"1E-2", 0.01},
        {u"1e", 1.0},
        {u"1e+", 1.0},
        {u"+3", 3.0},
        {u"abc", 0.0},
        {u"", 0.0},
        {nullptr, 0.0},
        {u".", 0.0},
        {u"\x3000"
         u"7.25",
         7.25},
        {u"0.1", 0.1},
        {u"12345.6789元", 12345.6789},
        {u"0x10", 0.0},
        {u"inf", 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? Utf16ToUtf8(c.text) : std::string("(null)"));
        EXPECT_EQ(_tstof(c.text), c.expected);
        EXPECT_EQ(_wtof(c.text), c.expected);
    }
    // Too large a number becomes infinity and too small a one becomes 0. Neither is held at the
    // largest or smallest double.
    EXPECT_TRUE(std::isinf(_tstof(u"1e999")));
    EXPECT_EQ(_tstof(u"1e-999"), 0.0);
}

TEST(CStringArrayTest, AddInsertRemove) {
    CStringArray items;
    // Add answers the index of the new item, not the new size.
    EXPECT_EQ(items.Add(u"甲"), 0);
    EXPECT_EQ(items.Add(u"丙"), 1);
    items.InsertAt(1, u"乙");
    EXPECT_EQ(items.GetSize(), 3);
    EXPECT_EQ(U8(items[1]), "乙");
    items.RemoveAt(0);
    EXPECT_EQ(U8(items.GetAt(0)), "乙");
    // After the removal 乙 and 丙 have moved down to 0 and 1. The upper bound is the last index, one
    // less than the size.
    EXPECT_EQ(items.GetUpperBound(), 1);
    items.RemoveAll();
    EXPECT_TRUE(items.IsEmpty());
}

} // namespace
