// CSysBLL text and number helpers: cleaning for storage, next codes, money words, splitting
// and the program folder.

#include "SysBLL.h"

#include "ProgramFolderFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

struct TextCase {
    const char* name;
    CString input;
    CString expected;
};

TEST(SysBLLGetSafeString, CleansTextsForStorage) {
    const std::vector<TextCase> cases = {
        {"quotes, percent, comma, bar and blanks", u"  it's 10%, ok|~^ ", u"it*s 10％， ok｜**"},
        {"single ellipsis stays", u"a…b", u"a…b"},
        {"two ellipses become one asterisk", u"a……b", u"a*b"},
        {"three ellipses: one pair and one left", u"a………b", u"a*…b"},
        {"single em dash stays", u"a—b", u"a—b"},
        {"two em dashes become one asterisk", u"a——b", u"a*b"},
        {"ideographic spaces removed everywhere", u"\u3000名\u3000称\u3000", u"名称"},
        {"left single quotation mark", u"‘x’", u"*x’"},
        {"tabs and line ends trimmed", u"\t a b \r\n", u"a b"},
        {"double quotes, semicolons, backslashes pass", u"\"a\";b\\c", u"\"a\";b\\c"},
        {"every comma", u"1,2,,3", u"1，2，，3"},
        {"empty", u"", u""},
        {"blanks only", u"   ", u""},
    };
    for (const TextCase& row : cases) {
        SCOPED_TRACE(row.name);
        CString value = row.input;
        CSysBLL::GetSafeString(value);
        EXPECT_EQ(value, row.expected);
    }
}

TEST(SysBLLGetNewCode, GivesTheNextCodeOfTheSeries) {
    const std::vector<TextCase> cases = {
        {"leading zeros keep the width", u"SP0009", u"SP0010"},
        {"carry through zeros", u"X0099", u"X0100"},
        {"outgrows the width", u"A99", u"A100"},
        {"outgrows the width after a prefix", u"X999", u"X1000"},
        {"blanks around", u"  12  ", u"13"},
        {"digits only", u"0", u"1"},
        {"no trailing digits", u"ABC", u""},
        {"digits inside only", u"A1B", u""},
        {"last run only", u"A1B2", u"A1B3"},
        {"Chinese prefix", u"编号007", u"编号008"},
        {"full-width digits are no digits", u"SP０９", u""},
        {"empty", u"", u""},
        {"blanks only", u"   ", u""},
        {"more than nine digits", u"12345678901", u"12345678902"},
        {"more than nine digits, carry", u"P9999999999", u"P10000000000"},
        {"beyond 64 bits", u"N99999999999999999999", u"N100000000000000000000"},
    };
    const CSysBLL sys;
    for (const TextCase& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(sys.GetNewCode(row.input), row.expected);
    }
}

TEST(SysBLLDouble2RMB, WritesCapitalMoneyWords) {
    struct MoneyCase {
        double amount;
        CString expected;
    };
    const std::vector<MoneyCase> cases = {
        {0, u"零元整"},
        {1, u"壹元整"},
        {10, u"壹拾元整"},
        {10.5, u"壹拾元零伍角"},
        {1.05, u"壹元零伍分"},
        {0.5, u"伍角"},
        {0.05, u"伍分"},
        {100.5, u"壹佰元零伍角"},
        {1005, u"壹仟零伍元整"},
        {100010000, u"壹亿零壹万元整"},
        {2100000, u"贰佰壹拾万元整"},
        {1000000.01, u"壹佰万元零壹分"},
        {123456789.12, u"壹亿贰仟叁佰肆拾伍万陆仟柒佰捌拾玖元壹角贰分"},
        {10000000000, u"壹佰亿元整"},
        {-3, u"负叁元整"},
        {-2100000, u"负贰佰壹拾万元整"},
        {-10.5, u"负壹拾元零伍角"},
        {0.29, u"贰角玖分"},
        // Halves of a fen round away from zero, as a shop owner rounds.
        {0.005, u"壹分"},
        {1.005, u"壹元零壹分"},
        // Below half a fen nothing is left to write.
        {0.001, u"零元整"},
        {-0.004, u"零元整"},
        // Nineteen positions in fen fit; twenty do not.
        {1e16, u"壹万万亿元整"},
        {1e17, u"数值过大，不能转换"},
        {-1e17, u"数值过大，不能转换"},
        {std::numeric_limits<double>::infinity(), u"数值过大，不能转换"},
        {std::nan(""), u"数值过大，不能转换"},
    };
    const CSysBLL sys;
    for (const MoneyCase& row : cases) {
        SCOPED_TRACE(row.amount);
        EXPECT_EQ(sys.Double2RMB(row.amount), row.expected);
    }
}

TEST(SysBLLSplitString, SplitsAtEverySeparator) {
    struct SplitCase {
        CString text;
        char separator;
        std::vector<CString> parts;
    };
    const std::vector<SplitCase> cases = {
        {u"a,b,", ',', {u"a", u"b", u""}}, {u"", ',', {u""}},
        {u"a,,b", ',', {u"a", u"", u"b"}}, {u",", ',', {u"", u""}},
        {u"abc", ',', {u"abc"}},           {u"甲|乙|丙", '|', {u"甲", u"乙", u"丙"}},
        {u"a,b", '|', {u"a,b"}},
    };
    const CSysBLL sys;
    for (const SplitCase& row : cases) {
        SCOPED_TRACE(row.text);
        CStringArray parts;
        parts.Add(u"left from before");
        ASSERT_EQ(sys.splitString(row.text, row.separator, parts),
                  static_cast<int>(row.parts.size()));
        ASSERT_EQ(parts.GetSize(), static_cast<int>(row.parts.size()));
        for (int index = 0; index < parts.GetSize(); ++index) {
            EXPECT_EQ(parts[index], row.parts[static_cast<std::size_t>(index)]) << index;
        }
    }
}

using SysBLLProgramFolder = ProgramFolderTest;

TEST_F(SysBLLProgramFolder, CurrentDirectoryIsTheProgramFolder) {
    CString folder = u"stale";
    CSysBLL().GetCurrentDirectoryW(folder);
    EXPECT_EQ(folder, GetProgramFolder());
    EXPECT_EQ(folder, CString(m_folder.str()));
    EXPECT_EQ(folder.Right(1), CString(u"/"));
}

} // namespace
