// Version comparison and the order of update scripts.

#include "AccountSetDB.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The expected value is compared exactly, so a row tells apart 1, 0, -1 and the -99 given for a
// text too short to be a version. The sign alone would not be enough.
struct VersionCase {
    const char16_t* first;
    const char16_t* second;
    int expected;
};

// Copies the array so that one EXPECT_EQ compares length, names and order together.
std::vector<CString> ToVector(const CStringArray& array) {
    return std::vector<CString>(array.begin(), array.end());
}

} // namespace

TEST(VersionTest, CompareVersionPartByPartAsNumbers) {
    const std::vector<VersionCase> cases = {
        {u"2.1.0.0", u"2.0.9.0", 1},
        {u"2.0.9.0", u"2.0.10.0", -1},
        {u"2.0.10.0", u"2.0.9.0", 1},
        {u"1.0.0.9", u"1.10.0.0", -1},
        {u"1.10.0.0", u"1.0.0.9", 1},
        {u"2.1.0.3", u"2.1.0.3", 0},
        // A fifth part does not count.
        {u"2.1.0.3.1", u"2.1.0.3", 0},
        {u"2.1.0.3.0", u"2.1.0.3.9", 0},
        // Each text is split at its own dots; missing parts are 0.
        {u"1.5", u"1.5.0.0", 0},
        {u"1.5", u"1.0.0.5", 1},
        {u"2.0", u"1.9.9.9", 1},
        {u"abc", u"0.0.0.0", 0},
        {u"2.0.0.2.0", u"2.0.0.1.0", 1},
        // Too short to be a version.
        {u"1", u"2.0.0.0", -99},
        {u"2.0.0.0", u"", -99},
        {u".0", u"2.1.0.3.0", -99},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(CString(c.first).ToUtf8() + " vs " + CString(c.second).ToUtf8());
        EXPECT_EQ(CAccountSetDB::CompareVersion(c.first, c.second), c.expected);
    }
}

// Unlike CompareVersion, equal versions give 1 here and not 0, so the result only tells older (-1)
// from not older (1). Even two empty texts give 1, where CompareVersion answers -99 for an empty
// one.
TEST(VersionTest, CompareScriptVersionCountsFiveParts) {
    const std::vector<VersionCase> cases = {
        {u"2.1.0.3.1", u"2.1.0.3.0", 1},
        {u"2.1.0.3.0", u"2.1.0.3.1", -1},
        {u"2.1.0.3.0", u"2.1.0.3.0", 1},
        {u"2.0.9.0.0", u"2.0.10.0.0", -1},
        {u"1.0.0.9.0", u"1.10.0.0.0", -1},
        {u"2.1.0.3.0", u"2.1.0.3", 1},
        {u"", u"", 1},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(CString(c.first).ToUtf8() + " vs " + CString(c.second).ToUtf8());
        EXPECT_EQ(CAccountSetDB::CompareScriptVersion(c.first, c.second), c.expected);
    }
}

// A four-part name gets ".0" before its extension, so 2.1.0.3.sql becomes 2.1.0.3.0.sql. A name
// without a version, or an empty one, comes back unchanged.
TEST(VersionTest, NormalizeScriptNameGivesFiveParts) {
    const std::vector<std::pair<const char16_t*, const char16_t*>> cases = {
        {u"2.1.0.3.sql", u"2.1.0.3.0.sql"},
        {u"2.1.0.3.1.sql", u"2.1.0.3.1.sql"},
        {u"update.sql", u"update.sql"},
        {u"", u""},
    };
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(CString(name).ToUtf8());
        EXPECT_EQ(CAccountSetDB::NormalizeScriptName(name), CString(expected));
    }
}

TEST(VersionTest, ScriptsSortByVersionWhateverTheSearchOrder) {
    // 2.0.9.0.0.sql and 2.0.9.0.sql are the same version and keep the search's order.
    std::vector<CString> found = {u"2.0.10.0.0.sql", u"2.0.9.0.0.sql", u"2.0.9.0.sql",
                                  u"1.10.0.0.sql", u"1.0.0.9.sql"};
    // next_permutation stops once it wraps round to the lowest order, so the names must start in
    // text order for the loop to visit all 120 orders of the five.
    std::sort(found.begin(), found.end());
    do {
        CStringArray arrFound;
        for (const CString& name : found) {
            arrFound.Add(name);
        }
        // The two names of equal version must come out in the order they went in, so the expected
        // list depends on which of them this permutation puts first.
        const bool fiveFirst = std::find(found.begin(), found.end(), CString(u"2.0.9.0.0.sql")) <
                               std::find(found.begin(), found.end(), CString(u"2.0.9.0.sql"));
        std::vector<CString> expected = {u"1.0.0.9.sql", u"1.10.0.0.sql"};
        if (fiveFirst) {
            expected.insert(expected.end(), {u"2.0.9.0.0.sql", u"2.0.9.0.sql"});
        } else {
            expected.insert(expected.end(), {u"2.0.9.0.sql", u"2.0.9.0.0.sql"});
        }
        expected.push_back(u"2.0.10.0.0.sql");

        CStringArray arrSorted;
        CAccountSetDB::SortScriptNames(arrFound, arrSorted);
        // ASSERT ends the test at the first wrong order instead of reporting up to 120 failures.
        ASSERT_EQ(ToVector(arrSorted), expected);
    } while (std::next_permutation(found.begin(), found.end()));
}

// With nothing to sort, the output list is not even cleared: an entry that was there before the
// call must still be there after it.
TEST(VersionTest, SortingNothingLeavesTheListAlone) {
    CStringArray arrFound;
    CStringArray arrSorted;
    arrSorted.Add(u"kept");
    CAccountSetDB::SortScriptNames(arrFound, arrSorted);
    EXPECT_EQ(ToVector(arrSorted), std::vector<CString>{u"kept"});
}
