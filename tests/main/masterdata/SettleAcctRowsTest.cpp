// The keyword order of the settlement-account list.

#include "SettleAcctRows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds rows from name and search-code pairs, leaving the other fields at their defaults, and
// keeps the given order, which the tie cases rely on.
std::vector<SettleAcctRow>
Rows(const std::vector<std::pair<const char16_t*, const char16_t*>>& namesAndCodes) {
    std::vector<SettleAcctRow> rows;
    for (const auto& [name, code] : namesAndCodes) {
        SettleAcctRow row;
        row.name = name;
        row.searchCode = code;
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> Names(const std::vector<SettleAcctRow>& rows) {
    std::vector<std::string> names;
    for (const SettleAcctRow& row : rows) {
        names.push_back(row.name.ToUtf8());
    }
    return names;
}

} // namespace

TEST(SettleAcctRowsTest, KeywordOrder) {
    struct Case {
        const char* name;
        const char16_t* keyword;
        std::vector<std::pair<const char16_t*, const char16_t*>> rows;
        std::vector<std::string> expected;
    };
    // In the first case 工商银行 and 邮储银行 both match at position 2 with four characters each, so they
    // keep their read order. In the second, no name but y卡 contains "y"; the codes then decide,
    // with YC matching at 0 and NY at 1. In the third, 农行 and 农商 tie on length too and stay as
    // read.
    for (const Case& c : std::vector<Case>{
             {"earlier in the name first",
              u"银",
              {{u"工商银行", u"GSYH"}, {u"银行卡", u"YHK"}, {u"邮储银行", u"YCYH"}},
              {"银行卡", "工商银行", "邮储银行"}},
             {"name matches before code matches, capitals in the code",
              u"y",
              {{u"邮储", u"YC"}, {u"y卡", u"YK"}, {u"农业", u"NY"}},
              {"y卡", "邮储", "农业"}},
             {"shorter name on a tie",
              u"农",
              {{u"农业银行", u"NYYH"}, {u"农行", u"NH"}, {u"农商", u"NS"}},
              {"农行", "农商", "农业银行"}},
             {"an empty keyword keeps the order", u"", {{u"b", u"B"}, {u"a", u"A"}}, {"b", "a"}},
         }) {
        SCOPED_TRACE(c.name);
        std::vector<SettleAcctRow> rows = Rows(c.rows);
        // Sorts the vector in place, so the names are read back from the same rows.
        SortSettleAcctRowsByKeyword(rows, c.keyword);
        EXPECT_EQ(c.expected, Names(rows));
    }
}
