// CUtil's number, money and text helpers, the e-mail check, the file helpers and JSON
// replies; CCommonTool's colour blend and system name.

#include "CommonTool.h"
#include "TempFolder.h"
#include "Util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string Utf8(const CString& text) {
    return text.ToUtf8();
}

} // namespace

TEST(UtilNumberTest, FormatDecimal) {
    struct Case {
        double value;
        int places;
        const char16_t* expected;
    };
    const std::vector<Case> cases = {
        {3, 0, u"3"},
        {1.5, 3, u"1.500"},
        {12.3, 2, u"12.30"},
        {2.675, 2, u"2.68"},
        {1234567.891, 2, u"1234567.89"},
        {-4.25, 1, u"-4.3"},
        {0.0, 8, u"0.00000000"},
        {7.0, -1, u"7"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::to_string(row.value) + " / " + std::to_string(row.places));
        EXPECT_EQ(Utf8(CUtil::FormatDecimal(row.value, row.places)), Utf8(row.expected));
    }
}

TEST(UtilNumberTest, MoneyTexts) {
    CString text(u"$1,234,567￥");
    CUtil::StripMoneyChars(text);
    EXPECT_EQ(Utf8(text), "1234567");

    struct Case {
        const char16_t* text;
        double expected;
        const char16_t* textAfter;
    };
    const std::vector<Case> cases = {
        {u"", 0.0, u""},       {u"￥1,234.50", 1234.5, u"1234.50"},
        {u"$12", 12.0, u"12"}, {u"  7.5元", 7.5, u"  7.5元"},
        {u"abc", 0.0, u"abc"}, {u"-3.25", -3.25, u"-3.25"},
        {u",,", 0.0, u""},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(Utf8(row.text));
        CString money(row.text);
        double value = 99.0;
        EXPECT_EQ(CUtil::ParseMoneyText(money, &value), TRUE);
        EXPECT_DOUBLE_EQ(value, row.expected);
        EXPECT_EQ(Utf8(money), Utf8(row.textAfter));
    }
}

TEST(UtilNumberTest, IsNumberText) {
    struct Case {
        const char16_t* text;
        BOOL expected;
    };
    const std::vector<Case> cases = {
        {u"-12.5", TRUE},  {u"12.", TRUE},  {u"0", TRUE},    {u"-", TRUE},    {u".", TRUE},
        {u"1.2.3", FALSE}, {u"12a", FALSE}, {u"", FALSE},    {u"--1", FALSE}, {u"+1", FALSE},
        {u"１２", FALSE},  {u"十", FALSE},  {u" 12", FALSE}, {u"1-", FALSE},  {u"1e5", FALSE},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(Utf8(row.text));
        EXPECT_EQ(CUtil::IsNumberText(CString(row.text)), row.expected);
    }
}

TEST(UtilTextTest, SortRowsByKeysExchangeRules) {
    // Two rows "A" then "B" with fields name~a~b~c: whether B moves in front of A.
    struct Case {
        const char16_t* a;
        const char16_t* b;
        bool exchanged;
    };
    const std::vector<Case> cases = {
        {u"A~-1~0~1", u"B~0~5~9", true},   // B matches by name, A does not
        {u"A~5~0~1", u"B~2~0~9", true},    // B's match comes earlier
        {u"A~2~0~9", u"B~2~0~3", true},    // same position, B is shorter
        {u"A~2~0~3", u"B~2~0~3", false},   // equal rows keep their order
        {u"A~1~0~3", u"B~3~0~1", false},   // A's match comes earlier
        {u"A~-1~4~3", u"B~-1~1~3", true},  // no name match: earlier code match first
        {u"A~-1~-1~3", u"B~-1~0~3", true}, // a code match before none
        {u"A~-1~1~5", u"B~-1~1~2", true},  // same code position, shorter first
        {u"A~-1~0~3", u"B~-1~3~1", false}, // A's code match comes earlier
        {u"A~0~-1~3", u"B~-1~2~1", true},  // B without name match but with a code match
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(Utf8(row.a) + " / " + Utf8(row.b));
        CStringArray rows;
        rows.Add(CString(row.a));
        rows.Add(CString(row.b));
        EXPECT_EQ(CUtil::SortRowsByKeys(rows, 1, 2, 3), 2);
        EXPECT_EQ(Utf8(rows[0]), Utf8(row.exchanged ? row.b : row.a));
    }
}

TEST(UtilTextTest, SortRowsByKeysOrdersSearchRows) {
    // As the product search fills them: fields 7, 8 and 9 hold the keys.
    const auto make = [](const char* name, int a, int b, int c) {
        return CString(std::string(name) + "~1~2~3~4~5~6~" + std::to_string(a) + "~" +
                       std::to_string(b) + "~" + std::to_string(c));
    };
    const auto names = [](const CStringArray& rows) {
        std::vector<std::string> list;
        for (int i = 0; i < rows.GetSize(); ++i) {
            list.push_back(Utf8(rows[i].Left(rows[i].Find(u'~'))));
        }
        return list;
    };
    // A search in Chinese: every row matches by name; earlier match, then shorter name.
    CStringArray byName;
    byName.Add(make("long", 0, -1, 12));
    byName.Add(make("late", 3, -1, 4));
    byName.Add(make("short", 0, -1, 5));
    byName.Add(make("mid", 1, 0, 8));
    EXPECT_EQ(CUtil::SortRowsByKeys(byName, 7, 8, 9), 4);
    EXPECT_EQ(names(byName), (std::vector<std::string>{"short", "long", "mid", "late"}));
    // A search in pinyin initials: rows match by search code only.
    CStringArray byCode;
    byCode.Add(make("c2", -1, 2, 3));
    byCode.Add(make("c0long", -1, 0, 9));
    byCode.Add(make("c1", -1, 1, 2));
    byCode.Add(make("c0", -1, 0, 4));
    EXPECT_EQ(CUtil::SortRowsByKeys(byCode, 7, 8, 9), 4);
    EXPECT_EQ(names(byCode), (std::vector<std::string>{"c0", "c0long", "c1", "c2"}));

    CStringArray empty;
    EXPECT_EQ(CUtil::SortRowsByKeys(empty, 7, 8, 9), 0);
}

TEST(UtilTextTest, ToHalfWidth) {
    struct Case {
        const char16_t* text;
        const char16_t* expected;
    };
    const std::vector<Case> cases = {
        {u"ＡＢＣ１２３", u"ABC123"},       {u"\u3000", u" "},
        {u"中文，（）", u"中文,()"},        {u"\uFF01\uFF5E", u"!~"},
        {u"\uFF5F\uFF00", u"\uFF5F\uFF00"}, {u"", u""},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(Utf8(row.text));
        EXPECT_EQ(Utf8(CUtil::ToHalfWidth(CString(row.text))), Utf8(row.expected));
    }
}

TEST(UtilTextTest, HexAndUnicodeEscapes) {
    struct HexCase {
        const char16_t* text;
        int length;
        int expected;
    };
    const std::vector<HexCase> hexCases = {
        {u"4e2d", 4, 0x4E2D}, {u"FFFF", 4, 0xFFFF}, {u"zz", 2, 0},
        {u"1g", 2, 0x10},     {u"abc", 2, 0xAB},    {u"", 0, 0},
    };
    for (const HexCase& row : hexCases) {
        SCOPED_TRACE(Utf8(row.text));
        EXPECT_EQ(CUtil::HexToInt(row.text, row.length), row.expected);
    }

    struct EscapeCase {
        const char16_t* text;
        const char16_t* expected;
    };
    const std::vector<EscapeCase> escapeCases = {
        {u"\\u4e2d\\u6587", u"中文"},
        {u"abc\\u4E2Dx", u"abc中x"},
        {u"\\u0041\\u0042", u"AB"},
        {u"plain text", u"plain text"},
        {u"end\\u4e", u"endN"}, // a truncated escape decodes the digits present
        {u"", u""},
    };
    for (const EscapeCase& row : escapeCases) {
        SCOPED_TRACE(Utf8(row.text));
        const CString decoded = CUtil::DecodeUnicodeEscapes(CString(row.text));
        EXPECT_EQ(Utf8(decoded), Utf8(row.expected));
        EXPECT_LE(decoded.GetLength(), CString(row.text).GetLength());
    }
}

TEST(UtilTextTest, IsValidEmail) {
    struct Case {
        const char16_t* text;
        BOOL expected;
    };
    const std::vector<Case> cases = {
        {u"a@b.c", TRUE},        {u"user.name-1_x@mail.example.com", TRUE},
        {u"a@b.c.d.e", TRUE},    // three full stops after the at sign
        {u"ab@c", FALSE},        // four characters
        {u"abc@defg", FALSE},    // no full stop after the at sign
        {u"a@b.c.d.e.f", FALSE}, // four full stops after it
        {u"ab@.cd", FALSE},      // at sign before a full stop
        {u"ab.@cd.e", FALSE},    // at sign after a full stop
        {u"ab@cd.e.", FALSE},    // trailing full stop
        {u"ab@cd.中国", FALSE},  // Chinese characters
        {u"_ab@cd.e", FALSE},    // first character no letter or digit
        {u"a@b@c.de", FALSE},    // two at signs
        {u"a b@c.de", FALSE},    // a space
        {u"abcde", FALSE},       // no at sign
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(Utf8(row.text));
        EXPECT_EQ(CUtil::IsValidEmail(CString(row.text)), row.expected);
    }
    EXPECT_TRUE(CUtil::IsEmailChar(u'_'));
    EXPECT_FALSE(CUtil::IsEmailChar(u'+'));
    EXPECT_FALSE(CUtil::IsEmailChar(u'中'));
}

TEST(UtilFileTest, FileExistsAndListFiles) {
    TempFolder folder;
    for (const char* name : {"A.txt", "b.TXT", "c.dat", "备份.txt"}) {
        std::ofstream(folder.path() / name) << "x";
    }
    std::filesystem::create_directory(folder.path() / "sub");
    CString base(folder.str());
    if (base.Right(1) != CString(u"/")) {
        base += u"/";
    }

    struct Case {
        const char16_t* pattern;
        BOOL expected;
    };
    const std::vector<Case> cases = {
        {u"*.txt", TRUE}, {u"*.xls", FALSE}, {u"a.TXT", TRUE},
        {u"c.dat", TRUE}, {u"?.dat", TRUE},  {u"d.dat", FALSE},
        {u"*.*", TRUE},   {u"备份.*", TRUE}, {u"none/*", FALSE},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(Utf8(row.pattern));
        EXPECT_EQ(CUtil::FileExists(base + row.pattern), row.expected);
    }

    CStringArray files;
    files.Add(CString(u"kept"));
    CUtil::ListFiles(base + u"*.txt", files);
    std::vector<std::string> found;
    for (int i = 1; i < files.GetSize(); ++i) {
        found.push_back(Utf8(files[i]));
    }
    std::sort(found.begin(), found.end());
    EXPECT_EQ(Utf8(files[0]), "kept");
    EXPECT_EQ(found, (std::vector<std::string>{Utf8(base + u"A.txt"), Utf8(base + u"b.TXT"),
                                               Utf8(base + u"备份.txt")}));
    CStringArray all;
    CUtil::ListFiles(base + u"*.*", all);
    EXPECT_EQ(all.GetSize(), 5); // the folder matches as well, as on Windows
}

TEST(UtilJsonTest, ParseJsonDataCases) {
    struct Case {
        const char16_t* text;
        Json::ValueType type;
    };
    const std::vector<Case> cases = {
        {u"", Json::nullValue},
        {u"{not json", Json::nullValue},
        {u"{\"a\":}", Json::nullValue},
        {u"[1,2]", Json::arrayValue},
        {u"  {\"status\":\"0\"}\r\n", Json::objectValue},
        {u"\"text\"", Json::stringValue},
        {u"12.5", Json::realValue},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(Utf8(row.text));
        EXPECT_EQ(CUtil::ParseJsonData(CString(row.text)).type(), row.type);
    }
    // Nested strings arrive as UTF-8, characters outside GBK (an emoji, "𠮷") whole.
    const Json::Value value =
        CUtil::ParseJsonData(CString(u"{\"shop\":{\"name\":\"小店😀\",\"list\":[\"甲𠮷\",2]}}"));
    EXPECT_EQ(CString::FromUtf8(value["shop"]["name"].asString()), CString(u"小店😀"));
    EXPECT_EQ(CString::FromUtf8(value["shop"]["list"][0].asString()), CString(u"甲𠮷"));
    EXPECT_EQ(value["shop"]["list"][1].asInt(), 2);
}

TEST(CommonToolSystemTest, BlendColorAndOsName) {
    struct Case {
        COLORREF back;
        COLORREF fore;
        int alpha;
        COLORREF expected;
    };
    const std::vector<Case> cases = {
        {0x000000, 0xFFFFFF, 128, 0x7F7F7F}, // half of 255, cut to an integer
        {0x000000, 0xFFFFFF, 255, 0xFEFEFE}, // alpha / 256 never reaches the foreground
        {0x123456, 0xFFFFFF, 0, 0x123456},   {0x0000FF, 0xFF0000, 64, 0x3F00BF},
        {0x102030, 0x102030, 200, 0x102030},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::to_string(row.alpha));
        EXPECT_EQ(CCommonTool::BlendColor(row.back, row.fore, row.alpha), row.expected);
    }
    CString name(u"unchanged");
    CString detail;
    ASSERT_EQ(CCommonTool::GetOsName(name, detail), TRUE);
    EXPECT_FALSE(name.IsEmpty());
    EXPECT_NE(name, CString(u"unchanged"));
    EXPECT_EQ(detail.Right(1), CString(u"\n"));
    EXPECT_GE(detail.Find(u"(Build "), 0);
}
