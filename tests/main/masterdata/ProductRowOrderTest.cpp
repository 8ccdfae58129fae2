/*
 * Runs SortProductRowsByKeyword over small in-memory lists and compares the resulting sequence of
 * product names. MakeRows turns name and code pairs into records, the sort reorders them in place,
 * and Names joins the names into one string, so a wrong order shows as a plain text difference.
 * One test walks a table of ranking rules, one feeds every arrangement of a mixed set, and one
 * follows the remaining fields of two records through a swap.
 */
#include "ProductRowOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct Named {
    const char16_t* name;
    const char16_t* code;
};

std::vector<ProductRow> MakeRows(const std::vector<Named>& rows) {
    std::vector<ProductRow> result(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        result[i][ProductRow::ProductName] = rows[i].name;
        result[i][ProductRow::SearchCode] = rows[i].code;
        // The ID is the index in the read order, so after a sort it still tells where a record
        // came from.
        result[i][ProductRow::ProductID].Format(u"%d", static_cast<int>(i));
    }
    return result;
}

// No separator precedes the first name, and an empty list gives an empty string, which is what the
// "no row" case expects.
std::string Names(const std::vector<ProductRow>& rows) {
    std::string text;
    for (const ProductRow& row : rows) {
        text += (text.empty() ? "" : ",") + row[ProductRow::ProductName].ToUtf8();
    }
    return text;
}

} // namespace

TEST(ProductRowOrderTest, OrdersByWhereTheKeywordOccurs) {
    struct Case {
        const char* name;
        std::vector<Named> rows;
        const char16_t* keyword;
        const char* expected;
    };
    // In the first case "ab" and "abc" both match at position 0, so the shorter goes first, and
    // "xab" matches at 1. In "code in capitals" the lower-case keyword is found in "AB" at 0 and
    // in "XXAB" at 2, while p3 matches nowhere and comes last.
    const std::vector<Case> cases = {
        {"name positions, then length",
         {{u"xab", u""}, {u"abc", u""}, {u"ab", u""}},
         u"ab",
         "ab,abc,xab"},
        // A name match stands before a search-code match, whatever the read order.
        {"name before code", {{u"cab", u"QQQ"}, {u"zzz", u"ABZ"}}, u"ab", "cab,zzz"},
        {"code in capitals", {{u"p1", u"XXAB"}, {u"p2", u"AB"}, {u"p3", u""}}, u"ab", "p2,p1,p3"},
        {"capital keyword finds codes", {{u"p1", u"XXAB"}, {u"p2", u"AB"}}, u"AB", "p2,p1"},
        // The name is searched as typed.
        {"name case as typed", {{u"xAB", u""}, {u"ab", u""}}, u"AB", "xAB,ab"},
        {"the rest by length",
         {{u"long name", u""}, {u"ab", u""}, {u"mid", u""}},
         u"zz",
         "ab,mid,long name"},
        {"blank keyword keeps the order", {{u"xab", u""}, {u"ab", u""}}, u"   ", "xab,ab"},
        {"empty keyword keeps the order", {{u"xab", u""}, {u"ab", u""}}, u"", "xab,ab"},
        {"one row", {{u"xab", u""}}, u"ab", "xab"},
        {"no row", {}, u"ab", ""},
        {"ties keep the read order",
         {{u"ab1", u""}, {u"ab2", u""}, {u"ab0", u""}},
         u"ab",
         "ab1,ab2,ab0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ProductRow> rows = MakeRows(c.rows);
        SortProductRowsByKeyword(rows.data(), static_cast<int>(rows.size()), c.keyword);
        EXPECT_EQ(c.expected, Names(rows));
    }
}

TEST(ProductRowOrderTest, EveryReadOrderOfAMixedSetGivesOneResult) {
    // No two rows tie, so one result is possible: the names match at 0 (ab), 1 (cab) and 2 (xxab),
    // then the codes at 0 (zzz) and 1 (yy), and q matches nothing.
    std::vector<Named> set = {{u"cab", u"QQQ"}, {u"zzz", u"ABZ"}, {u"ab", u""},
                              {u"yy", u"XAB"},  {u"q", u""},      {u"xxab", u""}};
    std::vector<int> order(set.size());
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = static_cast<int>(i);
    }
    int permutations = 0;
    // The indexes start in ascending order, so next_permutation passes through all 720
    // arrangements before it returns false.
    do {
        std::vector<Named> read;
        for (int index : order) {
            read.push_back(set[static_cast<size_t>(index)]);
        }
        std::vector<ProductRow> rows = MakeRows(read);
        SortProductRowsByKeyword(rows.data(), static_cast<int>(rows.size()), u"ab");
        ASSERT_EQ("ab,cab,xxab,zzz,yy,q", Names(rows)) << "permutation " << permutations;
        ++permutations;
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST(ProductRowOrderTest, ASwapMovesTheWholeRecord) {
    std::vector<ProductRow> rows = MakeRows({{u"xab", u"C1"}, {u"ab", u"C2"}});
    // Each row gets a value in a field the other leaves unset, so a swap that moved only the name
    // and code would show.
    rows[0][ProductRow::Remark] = u"remark of xab";
    rows[1][ProductRow::Coefficient] = u"12";
    SortProductRowsByKeyword(rows.data(), 2, u"ab");
    EXPECT_EQ(CString(u"ab"), rows[0][ProductRow::ProductName]);
    EXPECT_EQ(CString(u"C2"), rows[0][ProductRow::SearchCode]);
    EXPECT_EQ(CString(u"12"), rows[0][ProductRow::Coefficient]);
    EXPECT_EQ(CString(u"1"), rows[0][ProductRow::ProductID]);
    EXPECT_EQ(CString(u"remark of xab"), rows[1][ProductRow::Remark]);
    // The sort leaves the zero-based position of the keyword in the record: 0 for "ab", 1 for
    // "xab".
    EXPECT_EQ(0, rows[0].nNamePos);
    EXPECT_EQ(1, rows[1].nNamePos);
}
