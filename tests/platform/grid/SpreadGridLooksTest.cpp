// Looks set over ranges and texts handed in as UTF-16: what a list page fills ten thousand rows
// with must read back per cell exactly as if each cell had been set on its own.

#include "GridTestApp.h"

#include "CString.h"
#include "QtText.h"

#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kText = 0x3C3C3C;
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kBlue = 0xFFEBE1;

class SpreadGridLooksTest : public GridFixture {
protected:
    COLORREF Back(int col, int row) const {
        return CSpreadGrid::ColorToRef(grid->GetBackColor(col, row));
    }
    COLORREF Fore(int col, int row) const {
        return CSpreadGrid::ColorToRef(grid->GetForeColor(col, row));
    }
};

struct CellChange {
    const char* name;
    std::function<void(CSpreadGrid&)> change;
    // True when a cell shows the change; checked on (3, 4) and on its neighbours.
    std::function<bool(const CSpreadGrid&, int col, int row)> shows;
    // The colours of (3, 4) afterwards: the range's, but for the one changed.
    COLORREF back;
    COLORREF fore;
};

// A range coloured in one call, then one cell of it changed in another way: only that cell
// shows the change, its neighbours keep the range's look.
TEST_F(SpreadGridLooksTest, OneCellOfAColouredRangeChangesAlone) {
    const QFont bold = [] {
        QFont font = QApplication::font();
        font.setBold(true);
        return font;
    }();
    const CellChange changes[] = {
        {"back colour", [](CSpreadGrid& g) { g.SetColor(3, 4, kRed, CSpreadGrid::ColorNone); },
         [](const CSpreadGrid& g, int c, int r) {
             return CSpreadGrid::ColorToRef(g.GetBackColor(c, r)) == kRed;
         },
         kRed, kText},
        {"text colour", [](CSpreadGrid& g) { g.SetColor(3, 4, CSpreadGrid::ColorNone, kRed); },
         [](const CSpreadGrid& g, int c, int r) {
             return CSpreadGrid::ColorToRef(g.GetForeColor(c, r)) == kRed;
         },
         kWhite, kRed},
        {"font", [&](CSpreadGrid& g) { g.SetCellFont(3, 4, bold); },
         [](const CSpreadGrid& g, int c, int r) { return g.GetCellFont(c, r).bold(); }, kWhite,
         kText},
        {"cell type",
         [](CSpreadGrid& g) {
             g.SetCellType(3, 4, CSpreadCellType::Button(QStringLiteral("删除")));
         },
         [](const CSpreadGrid& g, int c, int r) {
             return g.GetCellType(c, r).GetKind() == CSpreadCellType::Kind::Button;
         },
         kWhite, kText},
        {"lock", [](CSpreadGrid& g) { g.SetLock(3, 4, true); },
         [](const CSpreadGrid& g, int c, int r) { return g.GetLock(c, r); }, kWhite, kText},
    };
    for (const CellChange& c : changes) {
        SCOPED_TRACE(c.name);
        SetUp();
        grid->SetColorRange(1, 1, 6, 10, kWhite, kText);
        c.change(*grid);
        EXPECT_TRUE(c.shows(*grid, 3, 4));
        const std::pair<int, int> neighbours[] = {{2, 4}, {4, 4}, {3, 3}, {3, 5}, {6, 10}, {1, 1}};
        for (const auto& [col, row] : neighbours) {
            SCOPED_TRACE(testing::Message() << "cell " << col << "," << row);
            EXPECT_FALSE(c.shows(*grid, col, row));
            EXPECT_EQ(Back(col, row), kWhite);
            EXPECT_EQ(Fore(col, row), kText);
        }
        // The changed cell keeps what the range gave it besides the change.
        EXPECT_EQ(Back(3, 4), c.back);
        EXPECT_EQ(Fore(3, 4), c.fore);
    }
}

// One range call over cells that had different looks gives each the new setting on top of
// its own earlier one; no cell takes another's.
TEST_F(SpreadGridLooksTest, ARangeCallKeepsEachCellsEarlierLook) {
    grid->SetColor(1, 2, kRed, CSpreadGrid::ColorNone);
    grid->SetCellType(2, 2, CSpreadCellType::Button(QStringLiteral("修改")));
    grid->SetLock(3, 2, true);
    grid->SetColor(4, 2, kRed, CSpreadGrid::ColorNone);
    grid->SetColorRange(1, 2, 5, 2, CSpreadGrid::ColorNone, kBlue);

    for (int col = 1; col <= 5; ++col) {
        SCOPED_TRACE(col);
        EXPECT_EQ(Fore(col, 2), kBlue);
        EXPECT_EQ(Back(col, 2), col == 1 || col == 4 ? kRed : kWhite);
        EXPECT_EQ(grid->GetCellType(col, 2).GetKind() == CSpreadCellType::Kind::Button, col == 2);
        EXPECT_EQ(grid->GetLock(col, 2), col == 3);
    }
    EXPECT_NE(Fore(6, 2), kBlue) << "outside the range";
    EXPECT_NE(Fore(1, 3), kBlue) << "outside the range";

    // A second range over the same cells again leaves each its own.
    grid->SetColorRange(1, 2, 5, 2, kWhite, CSpreadGrid::ColorNone);
    for (int col = 1; col <= 5; ++col) {
        SCOPED_TRACE(col);
        EXPECT_EQ(Back(col, 2), kWhite);
        EXPECT_EQ(Fore(col, 2), kBlue);
        EXPECT_EQ(grid->GetLock(col, 2), col == 3);
    }
}

struct LookCheck {
    int col;
    int row;
    COLORREF back;
    CSpreadCellType::Kind kind;
    bool locked;
};

struct LookSequence {
    const char* name;
    std::function<void(CSpreadGrid&)> calls;
    std::vector<LookCheck> cells;
};

// Calls over cells, columns, the sheet and rows in turn: each cell reads what the latest
// setting that reaches it says, inside a range, on its edges and outside it, whatever looks
// the cells shared before.
TEST_F(SpreadGridLooksTest, EachCellReadsTheLatestSettingThatReachesIt) {
    using Kind = CSpreadCellType::Kind;
    const auto button = CSpreadCellType::Button(QStringLiteral("删除"));
    const LookSequence sequences[] = {
        {"a range colour then one cell's own",
         [](CSpreadGrid& g) {
             g.SetColorRange(2, 2, 5, 8, kBlue, CSpreadGrid::ColorNone);
             g.SetColor(3, 4, kRed, CSpreadGrid::ColorNone);
         },
         {{3, 4, kRed, Kind::Edit, false},
          {2, 2, kBlue, Kind::Edit, false},
          {5, 8, kBlue, Kind::Edit, false},
          {3, 5, kBlue, Kind::Edit, false},
          {1, 2, kWhite, Kind::Edit, false},
          {6, 8, kWhite, Kind::Edit, false},
          {2, 9, kWhite, Kind::Edit, false}}},
        {"a cell colour, its column's, then the same colour on a cell like the first",
         [](CSpreadGrid& g) {
             g.SetColor(2, 3, kRed, CSpreadGrid::ColorNone);
             g.SetColorRange(2, -1, 2, -1, kBlue, CSpreadGrid::ColorNone);
             g.SetColor(2, 5, kRed, CSpreadGrid::ColorNone);
         },
         {{2, 5, kRed, Kind::Edit, false},
          {2, 3, kBlue, Kind::Edit, false},
          {2, 4, kBlue, Kind::Edit, false},
          {3, 5, kWhite, Kind::Edit, false}}},
        {"a cell type, a column type, then the cell type again below",
         [&](CSpreadGrid& g) {
             g.SetCellType(4, 2, button);
             g.SetCellType(4, -1, CSpreadCellType::StaticText());
             g.SetCellType(4, 6, button);
         },
         {{4, 6, kWhite, Kind::Button, false},
          {4, 2, kWhite, Kind::StaticText, false},
          {4, 4, kWhite, Kind::StaticText, false},
          {3, 6, kWhite, Kind::Edit, false}}},
        {"a column type, then cell types row by row and as a range",
         [&](CSpreadGrid& g) {
             g.SetCellType(1, -1, 6, -1, CSpreadCellType::StaticText());
             for (int row = 1; row <= 4; ++row) {
                 g.SetCellType(5, row, button);
             }
             g.SetCellType(6, 1, 6, 4, button);
         },
         {{5, 1, kWhite, Kind::Button, false},
          {5, 4, kWhite, Kind::Button, false},
          {6, 4, kWhite, Kind::Button, false},
          {5, 5, kWhite, Kind::StaticText, false},
          {6, 5, kWhite, Kind::StaticText, false},
          {4, 1, kWhite, Kind::StaticText, false}}},
        {"a cell colour, the sheet's, then the cell colour on another cell",
         [](CSpreadGrid& g) {
             g.SetColor(1, 1, kRed, CSpreadGrid::ColorNone);
             g.SetColor(-1, -1, kBlue, CSpreadGrid::ColorNone);
             g.SetColor(1, 2, kRed, CSpreadGrid::ColorNone);
         },
         {{1, 2, kRed, Kind::Edit, false},
          {1, 1, kBlue, Kind::Edit, false},
          {6, 10, kBlue, Kind::Edit, false}}},
        {"one colour on cells of different looks",
         [](CSpreadGrid& g) {
             g.SetLock(3, 3, true);
             g.SetColor(3, 3, kRed, CSpreadGrid::ColorNone);
             g.SetColor(3, 5, kRed, CSpreadGrid::ColorNone);
             g.SetColorRange(3, 2, 3, 6, CSpreadGrid::ColorNone, kText);
         },
         {{3, 3, kRed, Kind::Edit, true},
          {3, 5, kRed, Kind::Edit, false},
          {3, 4, kWhite, Kind::Edit, false}}},
        {"a whole row's colour and a row's cells one by one",
         [&](CSpreadGrid& g) {
             g.SetColor(-1, 4, kBlue, CSpreadGrid::ColorNone);
             g.SetCellType(2, 4, button);
             g.SetCellType(2, 5, button);
             g.SetColor(-1, 5, kRed, CSpreadGrid::ColorNone);
         },
         {{2, 4, kBlue, Kind::Button, false},
          {6, 4, kBlue, Kind::Edit, false},
          {2, 5, kRed, Kind::Button, false},
          {1, 5, kRed, Kind::Edit, false},
          {2, 6, kWhite, Kind::Edit, false}}},
        {"rows inserted and deleted after a range colour",
         [](CSpreadGrid& g) {
             g.SetColorRange(1, 2, 6, 4, kBlue, CSpreadGrid::ColorNone);
             g.InsertRows(3, 1);
             g.DeleteRows(2, 1);
         },
         {{1, 2, kWhite, Kind::Edit, false},
          {1, 3, kBlue, Kind::Edit, false},
          {6, 4, kBlue, Kind::Edit, false},
          {1, 5, kWhite, Kind::Edit, false},
          {1, 1, kWhite, Kind::Edit, false}}},
    };
    for (const LookSequence& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        SetUp();
        sequence.calls(*grid);
        for (const LookCheck& cell : sequence.cells) {
            SCOPED_TRACE(testing::Message() << "cell " << cell.col << "," << cell.row);
            EXPECT_EQ(Back(cell.col, cell.row), cell.back);
            EXPECT_EQ(grid->GetCellType(cell.col, cell.row).GetKind(), cell.kind);
            EXPECT_EQ(grid->GetLock(cell.col, cell.row), cell.locked);
        }
    }
}

// Types equal in all but one setting stay apart, however often they are set.
TEST_F(SpreadGridLooksTest, NearlyEqualCellTypesStayApart) {
    const CSpreadCellType types[] = {
        CSpreadCellType::Number(2, 0, 0),
        CSpreadCellType::Number(3, 0, 0),
        CSpreadCellType::Number(2, -0.0, 0),
        CSpreadCellType::Currency(2, 0, 100),
        CSpreadCellType::Button(QStringLiteral("删除")),
        CSpreadCellType::Button(QStringLiteral("修改")),
        CSpreadCellType::Edit(10),
        CSpreadCellType::Edit(10).SetAlignment(Qt::AlignRight),
    };
    constexpr int kCount = static_cast<int>(std::size(types));
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < kCount; ++i) {
            grid->SetCellType(1 + i % 6, 1 + i / 6 + pass * 4, types[i]);
        }
    }
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < kCount; ++i) {
            SCOPED_TRACE(testing::Message() << "type " << i << " pass " << pass);
            const CSpreadCellType read = grid->GetCellType(1 + i % 6, 1 + i / 6 + pass * 4);
            EXPECT_TRUE(read == types[i]);
            EXPECT_EQ(std::signbit(read.GetMin()), std::signbit(types[i].GetMin()));
            EXPECT_EQ(std::signbit(read.GetMax()), std::signbit(types[i].GetMax()));
        }
    }
}

// Copied and moved cells carry their looks; changing the copy leaves the original.
TEST_F(SpreadGridLooksTest, CopiedLooksChangeApart) {
    grid->SetColorRange(1, 1, 6, 1, kBlue, kRed);
    grid->CopyRange(1, 1, 6, 1, 1, 5);
    EXPECT_EQ(Back(3, 5), kBlue);
    EXPECT_EQ(Fore(3, 5), kRed);

    grid->SetColor(3, 5, kWhite, kText);
    EXPECT_EQ(Back(3, 5), kWhite);
    EXPECT_EQ(Back(3, 1), kBlue) << "the original keeps its look";
    EXPECT_EQ(Back(4, 5), kBlue) << "the rest of the copy too";

    grid->SetColor(3, 1, kRed, CSpreadGrid::ColorNone);
    EXPECT_EQ(Back(3, 5), kWhite) << "the copy keeps its own";

    // Cleared looks go back to the sheet's while the other cells keep theirs.
    grid->ClearRange(2, 1, 2, 1, CSpreadGrid::ClearStyles);
    EXPECT_EQ(Back(2, 1), kWhite);
    EXPECT_EQ(Back(4, 1), kBlue);
}

// A list fill hands its result-set texts over as UTF-16; they land as the program's own
// conversion (QStringOf) makes them, marks and broken pairs included.
TEST_F(SpreadGridLooksTest, ResultSetTextsLandAsTheProgramConvertsThem) {
    const std::u16string texts[] = {
        u"",
        u"供应商00001",
        u"G00001 联系人 13900000000",
        std::u16string(u"\uFEFF") + u"名称",        // a leading byte-order mark
        std::u16string(u"\uFFFE") + u"\u4100",      // a swapped one
        u"名\uFEFF称",                              // a mark inside the text
        std::u16string(1, char16_t(0xD800)) + u"x", // a broken surrogate pair
        std::u16string(300, u'长'),
    };
    for (const std::u16string& text : texts) {
        SCOPED_TRACE(CString(text).ToUtf8());
        const QString expected = QStringOf(CString(text));
        grid->SetText(1, 1, text.c_str());
        EXPECT_EQ(grid->GetText(1, 1), expected);
        grid->SetText(2, 1, CString(text));
        EXPECT_EQ(grid->GetText(2, 1), expected);
    }
    grid->SetText(1, 1, static_cast<const char16_t*>(nullptr));
    EXPECT_EQ(grid->GetText(1, 1), QString());
}

// The bars' colours and the gray area set before a grid is first shown reach it when it shows
// (the last of each), and a change on a shown grid shows at once.
TEST(SpreadGridSheetTest, BarAndAreaColoursSetBeforeOrAfterShowingReachTheGrid) {
    EnsureGridTestApp();
    constexpr COLORREF kGreen = 0x00C000;
    constexpr COLORREF kPurple = 0x800080;
    CSpreadGrid grid;
    grid.resize(300, 200);
    grid.SetMaxCols(2);
    grid.SetMaxRows(40);
    grid.SetColWidth(-1, 60);
    grid.SetScrollBarColors(kRed, kRed);
    grid.SetScrollBarColors(kGreen, kGreen);
    grid.SetGrayAreaColor(kPurple, kPurple);
    grid.show();
    QCoreApplication::processEvents();
    // Low in the vertical bar stands its track; right of the few columns the gray area.
    const auto pixel = [&grid](int x, int y) {
        return CSpreadGrid::ColorToRef(grid.grab().toImage().pixelColor(x, y));
    };
    const QPoint track(grid.width() - 9, grid.height() - 12);
    const QPoint area(grid.width() - 60, grid.height() - 40);
    EXPECT_EQ(kGreen, pixel(track.x(), track.y()));
    EXPECT_EQ(kPurple, pixel(area.x(), area.y()));
    grid.SetScrollBarColors(kBlue, kBlue);
    grid.SetGrayAreaColor(kWhite, kWhite);
    QCoreApplication::processEvents();
    EXPECT_EQ(kBlue, pixel(track.x(), track.y()));
    EXPECT_EQ(kWhite, pixel(area.x(), area.y()));
}

} // namespace
