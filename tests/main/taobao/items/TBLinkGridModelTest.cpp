// The link rules of the item grid on a real account set: leaving a code or name cell, Enter,
// the arrow keys, the quick-pick's answer and 直接复制, and every rule refused while a worker
// runs.

#include "TBLinkGridModel.h"
#include "ShopFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A row as "num_iid|state|outer id|title|code|name|picker|sync|ProductID|SKU id|value"
// (columns 1 to 11); "{A}" and "{B}" stand for the ProductIDs of the two shop products.
using GridText = std::vector<std::string>;

class TBLinkGridModelTest : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        // Kept as text, since the rows below hold the ids through the marks {A} and {B}; the ids
        // are only known once the products are made.
        m_idA = std::to_string(NewProduct(u"苹果", u"A001", 0, 1));
        m_idB = std::to_string(NewProduct(u"香蕉", u"B002", 0, 1));
    }

    std::string Expand(std::string text) const {
        for (const auto& [mark, id] :
             {std::pair{std::string("{A}"), m_idA}, std::pair{std::string("{B}"), m_idB}}) {
            for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark)) {
                text.replace(at, mark.size(), id);
            }
        }
        return text;
    }

    // Sets every column of every row, so a case in a loop takes over no text from the case before
    // it. Empty fields count, which means a row needs exactly ten separators for its eleven
    // columns.
    void Fill(const GridText& rows) {
        m_grid.SetRowCount(static_cast<int>(rows.size()));
        for (int row = 1; row <= static_cast<int>(rows.size()); ++row) {
            const std::string text = Expand(rows[static_cast<std::size_t>(row - 1)]);
            std::vector<std::string> fields(1);
            // Splitting byte by byte is fine for the Chinese texts, because in UTF-8 the byte of |
            // never occurs inside a longer character.
            for (char ch : text) {
                if (ch == '|') {
                    fields.emplace_back();
                } else {
                    fields.back() += ch;
                }
            }
            ASSERT_EQ(fields.size(), static_cast<std::size_t>(TBItemColCount - 1)) << text;
            for (int col = 1; col < TBItemColCount; ++col) {
                m_grid.SetText(col, row,
                               CString::FromUtf8(fields[static_cast<std::size_t>(col - 1)]));
            }
        }
    }

    // The whole grid in the form that Fill takes, so a comparison also finds a change in a column
    // or row the rule should have left alone.
    GridText Read() const {
        GridText rows;
        for (int row = 1; row <= m_grid.RowCount(); ++row) {
            std::string text;
            for (int col = 1; col < TBItemColCount; ++col) {
                text += (col > 1 ? "|" : "") + m_grid.Text(col, row).ToUtf8();
            }
            rows.push_back(text);
        }
        return rows;
    }

    GridText Expanded(const GridText& rows) const {
        GridText out;
        for (const std::string& row : rows) {
            out.push_back(Expand(row));
        }
        return out;
    }

    CTBGridRows m_grid;
    // Built from m_grid, which therefore stays declared above it.
    CTBLinkGridModel m_model{m_grid, m_db};
    std::string m_idA;
    std::string m_idB;
};

// The cell left is in row 1; before and after hold the whole grid, so a second row shows that the
// other row is only read.
struct LeaveCase {
    const char* name;
    int col;
    GridText before;
    GridText after;
};

// The last column remembers code and name joined, and a change shows against it: Z9 and 自制品 beside
// "Z9自制品" is no change, so nothing happens. B002 beside 苹果 differs from "A001苹果", and as that row
// already holds a ProductID, its code, name, state, id and value are all emptied, the new code
// included. A code that another row uses needs no product in the shop: id 77 is copied although
// the fixture makes no product with the code Z9.
const LeaveCase kLeaveCases[] = {
    {"a shop product's code in an empty row fills name, id and state",
     5,
     {"1|销售中|X|T|A001||||||"},
     {"1|销售中|X|T|A001|苹果||未关联|{A}||A001苹果"}},
    {"a code another row uses copies that row's product without a look-up",
     5,
     {"1|销售中|X|T|Z9||||||", "2|销售中|Y|U|Z9|自制品|…|未关联|77||Z9自制品"},
     {"1|销售中|X|T|Z9|自制品|…|未关联|77||Z9自制品",
      "2|销售中|Y|U|Z9|自制品|…|未关联|77||Z9自制品"}},
    {"a changed code on a row with a product clears the row's product",
     5,
     {"1|销售中|X|T|B002|苹果||未关联|{A}||A001苹果"},
     {"1|销售中|X|T|||||||"}},
    {"a code beside a name that another row holds with a code keeps only the code",
     5,
     {"1|销售中|X|T|Z9|苹果|…|未关联|||", "2|销售中|Y|U|A001|苹果||已关联|{A}||A001苹果"},
     {"1|销售中|X|T|Z9||||||Z9苹果", "2|销售中|Y|U|A001|苹果||已关联|{A}||A001苹果"}},
    {"leaving without a change does nothing",
     5,
     {"1|销售中|X|T|Z9|自制品|||||Z9自制品"},
     {"1|销售中|X|T|Z9|自制品|||||Z9自制品"}},
    {"an unknown code stays, only the value moves on",
     5,
     {"1|销售中|X|T|Z9||||||"},
     {"1|销售中|X|T|Z9||||||Z9"}},
    {"an empty code only moves the value on", 5, {"1|销售中|X|T|||||||A"}, {"1|销售中|X|T|||||||"}},
    {"a row without an item number looks at no other row",
     5,
     {"||||Z9||||||", "2|销售中|Y|U|Z9|自制品||未关联|77||Z9自制品"},
     {"||||Z9||||||Z9", "2|销售中|Y|U|Z9|自制品||未关联|77||Z9自制品"}},
    {"a name another row uses copies its code and id",
     6,
     {"1|销售中|X|T||自制品|||||", "2|销售中|Y|U|Z9|自制品|…|未关联|77||Z9自制品"},
     {"1|销售中|X|T|Z9|自制品|…|未关联|77||Z9自制品",
      "2|销售中|Y|U|Z9|自制品|…|未关联|77||Z9自制品"}},
    {"a shop product's name fills code and id",
     6,
     {"1|销售中|X|T||香蕉|||||"},
     {"1|销售中|X|T|B002|香蕉||未关联|{B}||B002香蕉"}},
    {"a new name beside a code another row holds keeps only the name",
     6,
     {"1|销售中|X|T|Z9|新品|…|未关联|5||", "2|销售中|Y|U|Z9|自制品||未关联|77||Z9自制品"},
     {"1|销售中|X|T||新品|||||新品", "2|销售中|Y|U|Z9|自制品||未关联|77||Z9自制品"}},
    {"a new name alone is marked unlinked",
     6,
     {"1|销售中|X|T||新品|||||"},
     {"1|销售中|X|T||新品||未关联|||新品"}},
    {"an emptied name of a row with a product clears the row",
     6,
     {"1|销售中|X|T|A001|||未关联|{A}||A001苹果"},
     {"1|销售中|X|T|||||||"}},
    {"an emptied name beside a code another row holds with a name clears the row",
     6,
     {"1|销售中|X|T|Z9||||||Z9新", "2|销售中|Y|U|Z9|自制品||未关联|77||Z9自制品"},
     {"1|销售中|X|T|||||||", "2|销售中|Y|U|Z9|自制品||未关联|77||Z9自制品"}},
    {"another column changes nothing", 4, {"1|销售中|X|T|A001||||||"}, {"1|销售中|X|T|A001||||||"}},
};

TEST_F(TBLinkGridModelTest, LeavingACell) {
    for (const LeaveCase& row : kLeaveCases) {
        SCOPED_TRACE(row.name);
        Fill(row.before);
        // True means that leaving is allowed, not that something changed; column 4, which has no
        // rule, gives true as well.
        EXPECT_TRUE(m_model.LeaveCell(row.col, 1));
        EXPECT_EQ(Read(), Expanded(row.after));
    }
}

// toCol and toRow are the cell Enter goes to; 0 and 0 mean that it goes nowhere.
struct EnterCase {
    const char* name;
    int col;
    GridText before;
    GridText after;
    int toCol;
    int toRow;
};

// Enter on a known code fills the name but empties the ProductID, here a {B} that does not fit the
// code, whereas leaving the cell writes the id of the product found. An unknown code on a row with
// a product drops name, state and id but keeps the picker mark and the old value; an unknown name
// there drops code, state, id and picker mark. In the cases with two rows the target is the code
// cell of row 2, while an unknown code goes on to the name beside it.
const EnterCase kEnterCases[] = {
    {"a known code fills the row and goes to the next code",
     5,
     {"1|销售中|X|T|A001|||未关联|{B}||", "2||||||||||"},
     {"1|销售中|X|T|A001|苹果||未关联|||A001苹果", "2||||||||||"},
     5,
     2},
    {"an unknown code goes to the name of the same row",
     5,
     {"1|销售中|X|T|Z9||||||"},
     {"1|销售中|X|T|Z9||||||"},
     6,
     1},
    {"an unknown code clears the product that was chosen",
     5,
     {"1|销售中|X|T|Z9|苹果|…|未关联|{A}||A001苹果"},
     {"1|销售中|X|T|Z9||…||||A001苹果"},
     6,
     1},
    {"a known name takes its code",
     6,
     {"1|销售中|X|T||香蕉|||||", "2||||||||||"},
     {"1|销售中|X|T|B002|香蕉|||||B002香蕉", "2||||||||||"},
     5,
     2},
    {"an unknown name clears the product that was chosen",
     6,
     {"1|销售中|X|T|A001|新品|…|未关联|{A}||", "2||||||||||"},
     {"1|销售中|X|T||新品|||||", "2||||||||||"},
     5,
     2},
    {"an emptied name clears the row",
     6,
     {"1|销售中|X|T|A001|||未关联|{A}||A001苹果"},
     {"1|销售中|X|T|||||||"},
     5,
     1},
    {"Enter elsewhere does nothing",
     4,
     {"1|销售中|X|T|A001||||||"},
     {"1|销售中|X|T|A001||||||"},
     0,
     0},
};

TEST_F(TBLinkGridModelTest, EnterInACell) {
    for (const EnterCase& row : kEnterCases) {
        SCOPED_TRACE(row.name);
        Fill(row.before);
        const TBCell to = m_model.EnterKey(row.col, 1);
        EXPECT_EQ(Read(), Expanded(row.after));
        EXPECT_EQ(to.col, row.toCol);
        EXPECT_EQ(to.row, row.toRow);
    }
}

TEST_F(TBLinkGridModelTest, ArrowKeysWrapDownAndStopUp) {
    Fill({"1||||||||||", "2||||||||||", "3||||||||||"});
    // Going down from row 3 of 3 comes out at row 1, while going up from row 1 stays there; the
    // column is kept in both.
    const struct {
        bool down;
        int from;
        int to;
    } moves[] = {{true, 1, 2}, {true, 3, 1}, {false, 3, 2}, {false, 1, 1}};
    for (const auto& move : moves) {
        SCOPED_TRACE(move.from);
        const TBCell to = move.down ? m_model.DownKey(6, move.from) : m_model.UpKey(6, move.from);
        EXPECT_EQ(to.col, 6);
        EXPECT_EQ(to.row, move.to);
    }
}

TEST_F(TBLinkGridModelTest, QuickPickAnswerTakesTheSecondFieldAsName) {
    // An answer is a list of entries closed by ~ with their fields parted by commas; of two
    // entries the first is taken. A known product sets code and name and empties state and
    // ProductID, while an unknown name leaves the code Z9, the state and the id 5 as they were.
    const struct {
        const char* name;
        const char* selection;
        const char* after;
        int toRow;
    } cases[] = {
        {"a shop product", "苹果,苹果,个,0~香蕉,香蕉,个,0~", "1|销售中|X|T|A001|苹果|||||", 1},
        {"the second field counts, not the first", "x,香蕉,个,0~", "1|销售中|X|T|B002|香蕉|||||",
         1},
        {"an unknown name only goes into the name cell", "新品,新品,个,0~",
         "1|销售中|X|T|Z9|新品||未关联|5||", 1},
        {"one field is no answer", "苹果~", "1|销售中|X|T|Z9|||未关联|5||", 0},
        {"an empty answer", "", "1|销售中|X|T|Z9|||未关联|5||", 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Fill({"1|销售中|X|T|Z9|||未关联|5||"});
        // The model is shared by all rounds, and the search remembered in one would otherwise
        // carry over into the next.
        m_model.ForgetPickerSearch();
        const TBCell to = m_model.ProductPicked(CString::FromUtf8(row.selection), 1);
        EXPECT_EQ(Read(), Expanded({row.after}));
        EXPECT_EQ(to.row, row.toRow);
        if (to.IsSet()) {
            EXPECT_EQ(to.col, TBColName);
            // The picked name is not searched again in the same row.
            EXPECT_FALSE(m_model.TakePickerSearch(m_grid.Text(TBColName, 1), 1));
            EXPECT_TRUE(m_model.TakePickerSearch(m_grid.Text(TBColName, 1), 2));
        }
    }
}

TEST_F(TBLinkGridModelTest, CopyUnlinkedDirectFillsOnlyRowsWithoutAName) {
    // Row 1 has a name and the last row is blank, so 2 rows are filled. Item 2 has no outer id:
    // its code stays empty and the value is the name alone.
    Fill({"1|销售中|X-1|T a 1|A001|苹果||已关联|{A}||A001苹果", "1|销售中|X-2|T b 1|||||||",
          "2|仓库中||U 2|||||||", "||||||||||"});
    EXPECT_EQ(m_model.CopyUnlinkedDirect(), 2);
    EXPECT_EQ(Read(), Expanded({"1|销售中|X-1|T a 1|A001|苹果||已关联|{A}||A001苹果",
                                "1|销售中|X-2|T b 1|X-2|T b 1||未关联|||X-2T b 1",
                                "2|仓库中||U 2||U 2||未关联|||U 2", "||||||||||"}));
}

TEST_F(TBLinkGridModelTest, EveryRuleIsRefusedWhileAWorkerRuns) {
    // Each row gives a rule something to do, a known code in row 1 and a new name in row 2, so an
    // unchanged grid comes from the refusal.
    const GridText rows = {"1|销售中|X|T|A001||||||", "2|销售中|Y|U||新品|||||"};
    Fill(rows);
    m_model.SetRunning(true);
    EXPECT_FALSE(m_model.LeaveCell(5, 1));
    EXPECT_FALSE(m_model.LeaveCell(6, 2));
    EXPECT_FALSE(m_model.EnterKey(5, 1).IsSet());
    EXPECT_FALSE(m_model.EnterKey(6, 2).IsSet());
    EXPECT_FALSE(m_model.DownKey(5, 1).IsSet());
    EXPECT_FALSE(m_model.UpKey(5, 2).IsSet());
    EXPECT_FALSE(m_model.ProductPicked(u"苹果,苹果,个,0~", 2).IsSet());
    EXPECT_FALSE(m_model.TakePickerSearch(u"新品", 2));
    // -1 tells the refusal apart from a count of 0 filled rows.
    EXPECT_EQ(m_model.CopyUnlinkedDirect(), -1);
    EXPECT_EQ(Read(), rows);
    m_model.SetRunning(false);
    // The same call now works, which shows that the running flag and nothing in the rows caused
    // the refusal.
    EXPECT_TRUE(m_model.LeaveCell(5, 1));
    EXPECT_NE(Read(), rows);
}

} // namespace
