// Pinyin search codes (CSysBLL::GetFirstPY, GetFirstLetter) and the character lists
// behind them.

#include "SysBLL.h"

#include "CodePage.h"
#include "PinyinTable.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// The text is raw GBK bytes. In these tables the result is 1 where the text starts with an ASCII
// character and 0 otherwise, empty text included; later characters do not change it, as 可口可乐330ml
// shows with 0.
struct ByteCase {
    const char* name;
    std::string text;
    int result;
    std::string initials;
};

// GB2312 orders its level 1 characters by pinyin, so an initial follows from where the code falls
// between boundaries. Level 2 is ordered by radical, so those characters need the lists. A
// character without a known initial becomes one space, which keeps one output character for each
// input character.
TEST(SysBLLGetFirstPY, GbkBytes) {
    const std::vector<ByteCase> cases = {
        {"ASCII is copied", "ABC123", 1, "ABC123"},
        {"case and punctuation kept", "aB-1 .", 1, "aB-1 ."},
        {"level 1 by the boundaries", "\xD6\xD0\xB9\xFA", 0, "ZG"}, // 中国
        {"ASCII then Chinese", "a\xD6\xD0", 1, "aZ"},               // a中
        {"empty", "", 0, ""},
        {"level 2 by the lists", "\xD8\xA1", 0, "C"},                 // 亍
        {"level 1 polyphone by its code", "\xB5\xA5", 0, "D"},        // 单
        {"level 2 polyphone, first initial", "\xEA\xDA", 0, "B"},     // 贲
        {"GBK character in the lists", "\x87\x8E", 0, "D"},           // 噹
        {"GBK character missing from the lists", "\x81\x56", 0, " "}, // 乂
        {"non-Chinese GB2312 character", "\xA8\xA6", 0, " "},         // é
        {"ideographic space", "\xA1\xA1", 0, " "},
        // GBK extension bytes whose code falls inside the level-1 span: by the lists.
        {"extension character in the lists", "\xBE\x53", 0, "W"},     // 維
        {"extension character not in the lists", "\xB1\x40", 0, " "}, // 盄
        {"lead byte cut off", "a\xD6", 1, "a "},
    };
    const CSysBLL sys;
    for (const ByteCase& row : cases) {
        SCOPED_TRACE(row.name);
        // The old text shows that the output is replaced and not appended to; the empty case must
        // clear it.
        std::string initials = "stale";
        EXPECT_EQ(sys.GetFirstPY(row.text, initials), row.result);
        EXPECT_EQ(initials, row.initials);
    }
}

struct WideCase {
    const char* name;
    std::u16string text;
    int result;
    std::u16string initials;
};

TEST(SysBLLGetFirstPY, WideText) {
    // The character outside the basic plane takes two UTF-16 units but yields a single space. 한
    // has no GBK code and also becomes a space between the copied letters.
    const std::vector<WideCase> cases = {
        {"ASCII is copied", u"ABC123", 1, u"ABC123"},
        {"Chinese", u"中国", 0, u"ZG"},
        {"ASCII then Chinese", u"a中", 1, u"aZ"},
        {"empty", u"", 0, u""},
        {"level 2", u"亍", 0, u"C"},
        {"name with digits", u"可口可乐330ml", 0, u"KKKL330ml"},
        {"non-Chinese, non-ASCII", u"é", 0, u" "},
        {"not in GBK", u"x한y", 1, u"x y"},
        {"outside the basic plane", u"😀中", 0, u" Z"},
        {"further characters", u"噹焗珮曈維啫孖", 0, u"DJPTWZM"},
    };
    const CSysBLL sys;
    for (const WideCase& row : cases) {
        SCOPED_TRACE(row.name);
        std::u16string initials = u"stale";
        EXPECT_EQ(sys.GetFirstPY(row.text, initials), row.result);
        EXPECT_EQ(CString(initials), CString(row.initials));
    }
}

// This overload gives the same initials but reports 1 throughout, even for 中国, where the wide text
// overload returns 0. Callers cannot learn from it how the text began.
TEST(SysBLLGetFirstPY, CStringAlwaysReturnsOne) {
    const CSysBLL sys;
    const std::vector<std::pair<CString, CString>> cases = {
        {u"中国", u"ZG"}, {u"ABC123", u"ABC123"}, {u"", u""}, {u"é", u" "}};
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        CString initials = u"stale";
        EXPECT_EQ(sys.GetFirstPY(text, initials), 1);
        EXPECT_EQ(initials, expected);
    }
    // Source and target may be one object, so the initials must not be written over text that is
    // still to be read.
    CString same = u"商品";
    EXPECT_EQ(sys.GetFirstPY(same, same), 1);
    EXPECT_EQ(same, CString(u"SP"));
}

// ASCII is not copied here as it is by GetFirstPY: AB1 gives three spaces, not AB1. The output
// still has one character for each input character, so positions line up.
TEST(SysBLLGetFirstLetter, OneLetterPerCharacterFromTheListsOnly) {
    const std::vector<std::pair<CString, CString>> cases = {
        {u"中国", u"ZG"},
        // The lists alone: the alphabetically first initial of a polyphone, unlike the
        // level-1 boundaries of GetFirstPY.
        {u"单", u"C"},
        {u"阿", u"A"},
        {u"长", u"C"},
        {u"亍噹", u"CD"},
        // Letters, digits, blanks and the lists' own tab separators have no initial.
        {u"AB1", u"   "},
        {u"a中\t", u" Z "},
        {u"é", u" "},
        {u"", u""},
    };
    const CSysBLL sys;
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(sys.GetFirstLetter(text), expected);
    }
}

// ---- The character lists ----

constexpr char kLetters[] = "ABCDEFGHJKLMNOPQRSTWXYZ";

// Tabs separate the syllable groups within a list; they are not entries and must not count towards
// its size.
std::u16string WithoutTabs(const char16_t* characters) {
    std::u16string text;
    for (const char16_t* ch = characters; *ch; ++ch) {
        if (*ch != u'\t') {
            text += *ch;
        }
    }
    return text;
}

// Character -> the letters of the lists that hold it, in list order.
std::map<char16_t, std::string> LettersOfCharacters() {
    std::map<char16_t, std::string> letters;
    for (const PinyinInitialList& list : kPinyinInitialLists) {
        for (const char16_t ch : WithoutTabs(list.characters)) {
            // The index operator creates an empty string at the first sight of a character. The
            // check then keeps a letter from being added twice when a character stands in two
            // groups of one list. As the lists run alphabetically, the first letter is also the
            // alphabetically first initial.
            std::string& of = letters[ch];
            if (of.find(list.letter) == std::string::npos) {
                of += list.letter;
            }
        }
    }
    return letters;
}

// Holds both forms because the lists are looked up by the wide character and GetFirstPY takes the
// bytes.
struct GbCharacter {
    char16_t ch;
    std::string bytes;
};

// Every character of GB2312: rows 16-55 are level 1, rows 56-87 level 2.
std::vector<GbCharacter> GB2312Characters(int firstRow, int lastRow) {
    std::vector<GbCharacter> characters;
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int cell = 1; cell <= 94; ++cell) {
            // Both bytes are offset by 0xA0: row 54, cell 48 gives D6 D0, which is 中.
            const std::string bytes = {static_cast<char>(0xA0 + row),
                                       static_cast<char>(0xA0 + cell)};
            bool lost = false;
            const std::u16string wide = MultiByteToWide(CP_GBK, bytes, &lost);
            // Unassigned cells may fail to convert or map into the private use area U+E000 to
            // U+F8FF; neither is a character of the standard.
            if (lost || wide.size() != 1 || (wide[0] >= 0xE000 && wide[0] <= 0xF8FF)) {
                continue;
            }
            characters.push_back({wide[0], bytes});
        }
    }
    return characters;
}

// The 23 letters leave out I, U and V, with which no pinyin syllable begins. LettersOfCharacters
// relies on this order for the letters it collects.
TEST(PinyinLists, OneListPerInitialInSearchOrder) {
    ASSERT_EQ(kPinyinInitialCount, 23);
    for (int index = 0; index < kPinyinInitialCount; ++index) {
        EXPECT_EQ(kPinyinInitialLists[index].letter, kLetters[index]);
    }
}

TEST(PinyinLists, SizesAndFirstCharacters) {
    struct ListExpectation {
        char letter;
        std::size_t size;
        std::u16string begins;
    };
    const std::vector<ListExpectation> expected = {
        {'A', 72, u"啊阿吖嗄腌锕埃挨哎唉"},  {'B', 337, u"芭捌扒叭吧笆八疤巴拔"},
        {'C', 453, u"擦嚓礤猜裁材才财睬踩"}, {'D', 346, u"搭达答瘩打大耷哒嗒怛"},
        {'E', 51, u"阿蛾峨鹅俄额讹娥恶厄"},  {'F', 211, u"发罚筏伐乏阀法珐垡砝"},
        {'G', 319, u"噶嘎夹咖伽尬呷尕尜戛"}, {'H', 348, u"蛤哈铪骸孩海氦亥害骇"},
        {'J', 555, u"给击圾基机畸稽积箕肌"}, {'K', 201, u"喀咖卡咯佧咔胩开揩楷"},
        {'L', 493, u"垃拉喇蜡腊辣啦落剌邋"}, {'M', 302, u"呒妈麻玛码蚂马骂嘛吗"},
        {'N', 167, u"嗯拿哪呐钠那娜纳南捺"}, {'O', 15, u"哦喔噢欧鸥殴藕呕偶沤"},
        {'P', 246, u"扒耙啪趴爬帕怕琶葩杷"}, {'Q', 344, u"缉期欺栖戚妻七凄漆柒"},
        {'R', 101, u"然燃冉染苒蚺髯瓤壤攘"}, {'S', 504, u"撒洒萨卅仨挲脎飒腮鳃"},
        {'T', 288, u"塌他它她塔獭挞蹋踏拓"}, {'W', 211, u"挖哇蛙洼娃瓦袜佤娲腽"},
        {'X', 416, u"昔熙析西硒矽晰嘻吸锡"}, {'Y', 601, u"压押鸦鸭呀丫芽牙蚜崖"},
        {'Z', 585, u"匝砸杂扎咋拶咂栽哉灾"},
    };
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(kPinyinInitialCount));
    std::size_t total = 0;
    for (int index = 0; index < kPinyinInitialCount; ++index) {
        const ListExpectation& row = expected[static_cast<std::size_t>(index)];
        SCOPED_TRACE(row.letter);
        const std::u16string characters = WithoutTabs(kPinyinInitialLists[index].characters);
        EXPECT_EQ(characters.size(), row.size);
        EXPECT_EQ(CString(characters.substr(0, 10)), CString(row.begins));
        total += characters.size();
    }
    // More than the 6770 distinct characters counted in the next test, because a character is
    // counted again in each list or group that repeats it.
    EXPECT_EQ(total, 7166u);
}

TEST(PinyinLists, HoldEveryGB2312CharacterAndTheFurtherOnes) {
    const auto letters = LettersOfCharacters();
    const auto levelOne = GB2312Characters(16, 55);
    const auto levelTwo = GB2312Characters(56, 87);
    // Rows 16 to 55 have 40 x 94 = 3760 cells, of which the last five of row 55 are unassigned.
    // Rows 56 to 87 are full: 32 x 94 = 3008.
    ASSERT_EQ(levelOne.size(), 3755u);
    ASSERT_EQ(levelTwo.size(), 3008u);

    std::set<char16_t> expected;
    for (const auto* level : {&levelOne, &levelTwo}) {
        for (const GbCharacter& gb : *level) {
            expected.insert(gb.ch);
            EXPECT_EQ(letters.count(gb.ch), 1u) << CString(std::u16string(1, gb.ch));
        }
    }
    for (const char16_t ch : std::u16string(u"噹焗珮曈維啫孖")) {
        expected.insert(ch);
        EXPECT_EQ(letters.count(ch), 1u) << CString(std::u16string(1, ch));
    }
    // Nothing else: 6,763 GB2312 characters and the seven further ones.
    EXPECT_EQ(letters.size(), 6770u);
    // Each expected character was found in the lists above, so equal sizes mean that the two sets
    // are the same and the lists hold nothing extra.
    EXPECT_EQ(expected.size(), letters.size());
}

TEST(PinyinLists, CharactersWithSeveralInitials) {
    const auto letters = LettersOfCharacters();
    std::size_t several = 0;
    for (const auto& [ch, of] : letters) {
        several += of.size() > 1 ? 1 : 0;
    }
    EXPECT_EQ(several, 244u);

    // 单 stands in lists C, D and S. GetFirstLetter therefore gives C, while GetFirstPY gives D
    // from its level 1 code.
    const std::vector<std::pair<char16_t, std::string>> examples = {
        {u'阿', "AE"}, {u'单', "CDS"}, {u'贲', "B"}, {u'长', "CZ"}, {u'乐', "LY"}, {u'孖', "MZ"}};
    for (const auto& [ch, expected] : examples) {
        SCOPED_TRACE(CString(std::u16string(1, ch)));
        const auto found = letters.find(ch);
        ASSERT_NE(found, letters.end());
        EXPECT_EQ(found->second, expected);
    }
}

TEST(PinyinLists, SyllableGroupsAreWellFormed) {
    for (const PinyinInitialList& list : kPinyinInitialLists) {
        SCOPED_TRACE(list.letter);
        const std::u16string text = list.characters;
        ASSERT_FALSE(text.empty());
        // A tab at either end, or two in a row, would make an empty syllable group.
        EXPECT_NE(text.front(), u'\t');
        EXPECT_NE(text.back(), u'\t');
        EXPECT_EQ(text.find(u"\t\t"), std::u16string::npos);
        // Characters must be unique within one group only. The set is emptied at each tab, because
        // a character may return in another group of the list under a second reading.
        std::set<char16_t> group;
        for (const char16_t ch : text) {
            if (ch == u'\t') {
                group.clear();
                continue;
            }
            EXPECT_TRUE(ch >= 0x4E00 && ch <= 0x9FFF) << static_cast<int>(ch);
            EXPECT_TRUE(group.insert(ch).second) << CString(std::u16string(1, ch));
        }
    }
}

// The level-1 boundaries and the lists must agree: a level-1 character's initial by its
// code is one of the initials the lists give it; a level-2 character's is the first.
TEST(PinyinLists, AgreeWithTheLevelOneBoundaries) {
    const auto letters = LettersOfCharacters();
    const CSysBLL sys;
    for (const GbCharacter& gb : GB2312Characters(16, 55)) {
        std::string initial;
        ASSERT_EQ(sys.GetFirstPY(gb.bytes, initial), 0);
        // Checked before the first character is used, since an empty result has no initial to look
        // up.
        ASSERT_EQ(initial.size(), 1u);
        // Membership is enough for level 1: the boundaries give D for 单, which is not the first of
        // its letters CDS but is one of them.
        EXPECT_NE(letters.at(gb.ch).find(initial[0]), std::string::npos)
            << CString(std::u16string(1, gb.ch)) << " " << initial;
    }
    for (const GbCharacter& gb : GB2312Characters(56, 87)) {
        std::string initial;
        sys.GetFirstPY(gb.bytes, initial);
        // Level 2 initials come from the lists, so here the match must be with the first letter
        // and not just with one of them.
        EXPECT_EQ(initial, std::string(1, letters.at(gb.ch)[0]))
            << CString(std::u16string(1, gb.ch));
    }
}

} // namespace
