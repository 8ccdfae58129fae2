// The tool's version texts: its length rule over the account set's comparison, which cuts
// each text at its own dots.

#include "UpdateVersion.h"

#include <gtest/gtest.h>

using namespace lumaro_update;

namespace {

// expected is the exact return value, so -99 has to stay apart from the ordering results -1, 0 and
// 1.
struct VersionCase {
    const char16_t* first;
    const char16_t* second;
    int expected;
};

} // namespace

TEST(UpdateVersionTest, BuiltinVersionIsTwoZeroNine) {
    EXPECT_EQ(g_strBuiltinVersion, CString(u"2.0.9.0"));
}

TEST(UpdateVersionTest, CompareVersionKeepsTheSevenCharacterRule) {
    const VersionCase cases[] = {
        {u"2.0.9.0", u"2.0.9.0", 0},
        {u"2.0.9.0", u"2.0.8.0", 1},
        {u"2.0.9.0", u"3.0.0.0", -1},
        {u"2.0.9.0", u"1.0", -99},
        {u"2.0.9.0", u"2.0.9", -99},
        {u"2.0.9", u"2.0.9.0", -99},
        {u"2.0.9.0.0", u"1.0.0", -99},
        {u"2.0.9.0.0", u".0", -99},
        {u"", u"2.0.9.0", -99},
        {u"2.0.9.0", u"", -99},
        // Each text at its own dots: 9 against 10 in the third part.
        {u"2.0.9.0", u"2.0.10.0", -1},
        {u"2.0.10.0.0", u"2.0.9.0.0", 1},
        {u"2.0.9.0.0", u"2.0.8.0.0", 1},
        {u"2.0.9.0.0", u"2.0.9.1.0", -1},
        {u"2.0.8.1.0", u"2.0.8.0", 1},
        {u"2.0.8.0.0", u"2.0.8.0", 0},
        // The account set's default version against the tool's.
        {u"1.0.0.1", u"2.0.9.0", -1},
        // A part without digits counts as 0.
        {u"2.0.8.0", u"abcdefg", 1},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(CString(c.first).ToUtf8() + " vs " + CString(c.second).ToUtf8());
        EXPECT_EQ(CompareVersion(c.first, c.second), c.expected);
    }
}

// Unlike CompareVersion, equal texts give 1 here, and a text below seven characters such as "abc"
// gives -1 instead of -99, so a caller has just two results to handle.
TEST(UpdateVersionTest, CompareScriptVersionNeverGivesZero) {
    const VersionCase cases[] = {
        {u"2.0.8.0.0", u"2.0.8.1.0", -1},  {u"2.0.8.1.0", u"2.0.8.0.0", 1},
        {u"2.0.8.1.0", u"2.0.8.1.0", 1},   {u"2.0.10.0.0", u"2.0.9.0.0", 1},
        {u"2.0.9.0.0", u"2.0.10.0.0", -1}, {u"abc", u"2.0.8.1.0", -1},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(CString(c.first).ToUtf8() + " vs " + CString(c.second).ToUtf8());
        EXPECT_EQ(CompareScriptVersion(c.first, c.second), c.expected);
    }
}

// A name of exactly five dotted pieces has its last piece replaced by "0.sql", whatever it was:
// "a.b.c.d.e" loses its e. Names with fewer or more pieces come back unchanged, the empty one
// included.
TEST(UpdateVersionTest, NormalizeScriptNameGivesFiveParts) {
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"2.0.8.1.sql", u"2.0.8.1.0.sql"},
        {u"2.0.8.1.0.sql", u"2.0.8.1.0.sql"},
        {u"abc.sql", u"abc.sql"},
        {u"a.b.c.d.e", u"a.b.c.d.0.sql"},
        {u"", u""},
    };
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(CString(name).ToUtf8());
        EXPECT_EQ(NormalizeScriptName(name), CString(expected));
    }
}
