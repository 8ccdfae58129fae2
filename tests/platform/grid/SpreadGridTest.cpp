// CSpreadGrid driven through its API: addressing, cell types, spans and header merges, hidden
// columns, colours, tags, ranges, row moves and sorting.

#include "GridTestApp.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using SpreadGridTest = GridFixture;

// Decodes UTF-8 literals for the expected and stored texts. It sits in an unnamed namespace, so
// the same name in another test source does not clash at link time.
QString Text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The fixture's grid is taken to have 6 data columns and 10 rows, so (6, 10) is the last cell, and
// column 7 and row 11 lie outside. Row 0 and HeaderRow(1) name the same header row: the text
// written through one is read through the other.
TEST_F(SpreadGridTest, AddressesDataHeaderAndRowHeaderCells) {
    grid->SetColHeaderRows(2);
    grid->SetText(1, 1, "a");
    grid->SetText(6, 10, CString(u"末行"));
    grid->SetText(2, 0, "top header");
    grid->SetText(2, CSpreadGrid::HeaderRow(2), "second header");
    grid->SetText(0, 3, Text("合计"));
    // Outside the sheet nothing is stored and nothing breaks.
    grid->SetText(7, 1, "beyond");
    grid->SetText(1, 11, "beyond");

    EXPECT_EQ(grid->GetText(1, 1), "a");
    EXPECT_EQ(grid->GetData(6, 10), CString(u"末行"));
    EXPECT_EQ(grid->GetText(2, CSpreadGrid::HeaderRow(1)), "top header");
    EXPECT_EQ(grid->GetText(2, CSpreadGrid::HeaderRow(2)), "second header");
    EXPECT_EQ(grid->GetText(0, 3), Text("合计"));
    EXPECT_EQ(grid->GetText(7, 1), "");
    EXPECT_EQ(grid->GetText(1, 11), "");
    // The count is the number of the last row with data, not the number of filled rows: rows 1 and
    // 10 alone have data, and the result is 10.
    EXPECT_EQ(grid->GetDataRowCount(), 10);

    grid->SetMaxRows(5);
    EXPECT_EQ(grid->GetMaxRows(), 5);
    // Row 10 is gone and row 3 has text in its row header alone, which does not count, so row 1 is
    // the last one with data.
    EXPECT_EQ(grid->GetDataRowCount(), 1);
    grid->SetMaxRows(8);
    EXPECT_EQ(grid->GetText(6, 8), "") << "rows that come back start empty";
}

// A number cell has two readings: GetText gives the plain number for calculating, GetDisplayText
// the form with group separators. Both keep the two decimals of the type.
TEST_F(SpreadGridTest, NumberCellsReadBackPlainNumbers) {
    grid->SetCellType(3, -1, CSpreadCellType::Number(2, -1e15, 1e15, true));
    grid->SetText(3, 2, "1,234.50");
    EXPECT_EQ(grid->GetText(3, 2), "1234.50");
    EXPECT_EQ(grid->GetDisplayText(3, 2), "1,234.50");
    double value = 0.0;
    ASSERT_TRUE(grid->GetFloat(3, 2, &value));
    EXPECT_DOUBLE_EQ(value, 1234.5);

    // Rows added later take the column's type.
    grid->SetMaxRows(12);
    grid->SetText(3, 12, "7");
    EXPECT_EQ(grid->GetDisplayText(3, 12), "7.00");

    // Text that is no number leaves the cell empty, and GetFloat then reports false, so callers
    // can tell an empty cell from a zero.
    grid->SetText(3, 3, "abc");
    EXPECT_EQ(grid->GetText(3, 3), "");
    EXPECT_FALSE(grid->GetFloat(3, 3, &value));

    grid->SetFloat(3, 4, 0.125);
    // 0.125 is exact in binary, so this is a true tie, and it is rounded away from zero to 0.13.
    EXPECT_EQ(grid->GetText(3, 4), "0.13");
    long integer = 0;
    ASSERT_TRUE(grid->GetInteger(3, 2, &integer));
    // The fraction of 1234.5 is dropped, not rounded up to 1235.
    EXPECT_EQ(integer, 1234);
}

// Cell (2, 3) receives a sheet, a cell, a column and a row setting in turn, and after each of the
// later ones the newest value is read. The order of the calls decides, not how narrow the target
// is, so moving a call changes the expected colours.
TEST_F(SpreadGridTest, LatestOfCellColumnAndSheetSettingWins) {
    const COLORREF white = 0xFFFFFF;
    const COLORREF blue = 0xFFEBE1;
    const COLORREF red = 0x0000FF;
    grid->SetColor(-1, -1, white, 0x3C3C3C);
    grid->SetColor(2, 3, red, red);
    COLORREF back = 0;
    COLORREF fore = 0;
    grid->GetColor(2, 3, &back, &fore);
    EXPECT_EQ(back, red);

    // Rows -1 to -1 mean whole columns, and the end column -1 means up to the last one, so this
    // covers columns 1 to 6.
    grid->SetColorRange(1, -1, -1, -1, blue, CSpreadGrid::ColorNone);
    grid->GetColor(2, 3, &back, &fore);
    EXPECT_EQ(back, blue) << "a later column setting overrides the cell";
    EXPECT_EQ(fore, red) << "ColorNone leaves the text colour";

    grid->SetColor(-1, 3, white, 0x3C3C3C);
    grid->GetColor(2, 3, &back, &fore);
    EXPECT_EQ(back, white) << "a later row setting overrides the column";
    // Row 4 was not touched by the row setting, so the column's blue is still on top there.
    grid->GetColor(2, 4, &back, &fore);
    EXPECT_EQ(back, blue);

    // Header cells keep the header look whatever the sheet says.
    EXPECT_EQ(CSpreadGrid::ColorToRef(grid->GetBackColor(2, 0)), 0xF0F0F0u);
    EXPECT_EQ(CSpreadGrid::ColorToRef(grid->GetBackColor(0, 2)), 0xF0F0F0u);
    // The low byte is red: 0x6F5033 splits into blue 6F, green 50 and red 33.
    EXPECT_EQ(CSpreadGrid::ColorFromRef(0x6F5033), QColor(0x33, 0x50, 0x6F));
}

// Types obey the same rule as colours: the button set after its column's type wins, and a
// sheet-wide type set last replaces both. Column 5 gets no type at first and reads as Edit, the
// default.
TEST_F(SpreadGridTest, CellTypesFollowTheSameStamps) {
    grid->SetCellType(4, -1, CSpreadCellType::StaticText());
    grid->SetCellType(4, 2, CSpreadCellType::Button(Text("删除")));
    EXPECT_EQ(grid->GetCellType(4, 2).GetKind(), CSpreadCellType::Kind::Button);
    EXPECT_EQ(grid->GetCellType(4, 3).GetKind(), CSpreadCellType::Kind::StaticText);
    EXPECT_EQ(grid->GetCellType(5, 3).GetKind(), CSpreadCellType::Kind::Edit);
    // No text was stored in this cell; what it shows is the caption of its button type.
    EXPECT_EQ(grid->GetDisplayText(4, 2), Text("删除"));

    grid->SetCellType(-1, -1, CSpreadCellType::Edit(10));
    EXPECT_EQ(grid->GetCellType(4, 2).GetKind(), CSpreadCellType::Kind::Edit);
    EXPECT_EQ(grid->GetCellType(4, 2).GetMaxLength(), 10);
}

// Width 0 is how a column is hidden. Its texts stay readable, which lets a form keep ids in it,
// but it has no valid rectangle until it gets a width again.
TEST_F(SpreadGridTest, HiddenColumnsKeepTheirTexts) {
    grid->SetText(2, 1, "hidden id");
    grid->SetColWidth(2, 0);
    EXPECT_TRUE(grid->IsColHidden(2));
    EXPECT_EQ(grid->GetColWidth(2), 0);
    EXPECT_FALSE(grid->GetCellRect(2, 1).isValid());
    EXPECT_EQ(grid->GetText(2, 1), "hidden id");
    // Column 3 moves left into the hidden column's place.
    EXPECT_EQ(grid->GetCellRect(3, 1).left(), grid->GetCellRect(1, 1).right() + 1);

    grid->SetColWidth(2, 45);
    EXPECT_FALSE(grid->IsColHidden(2));
    EXPECT_EQ(grid->GetColWidth(2), 45);
    EXPECT_EQ(grid->GetCellRect(2, 1).width(), 45);

    // A hidden row header leaves the data cells at the left edge.
    grid->SetColWidth(0, 0);
    EXPECT_EQ(grid->GetColWidth(0), 0);
}

// GetCellSpan can be asked through a covered cell and answers with the top-left cell and the size
// of the span. Here (2, 3) leads back to (1, 3) with 3 columns and 1 row.
TEST_F(SpreadGridTest, DataSpansJoinCellsAndMoveWithInsertedRows) {
    grid->AddCellSpan(1, 3, 3, 1);
    int col = 0;
    int row = 0;
    int cols = 0;
    int rows = 0;
    ASSERT_TRUE(grid->GetCellSpan(2, 3, &col, &row, &cols, &rows));
    EXPECT_EQ(col, 1);
    EXPECT_EQ(row, 3);
    EXPECT_EQ(cols, 3);
    EXPECT_EQ(rows, 1);
    // The rectangle of the first cell covers the whole span: three columns of 60 pixels.
    EXPECT_EQ(grid->GetCellRect(1, 3).width(), 3 * 60);
    // Null out pointers are accepted when the yes or no answer is enough.
    EXPECT_FALSE(grid->GetCellSpan(4, 3, nullptr, nullptr, nullptr, nullptr));

    // A new span over the old one replaces it.
    grid->AddCellSpan(2, 3, 2, 2);
    // The new span does not touch (1, 3), yet that cell is no longer joined: an overlapped span
    // goes as a whole and is not trimmed.
    EXPECT_FALSE(grid->GetCellSpan(1, 3, nullptr, nullptr, nullptr, nullptr));
    ASSERT_TRUE(grid->GetCellSpan(3, 4, &col, &row, &cols, &rows));
    EXPECT_EQ(col, 2);
    EXPECT_EQ(row, 3);
    EXPECT_EQ(grid->GetCellRect(2, 3).height(), 2 * grid->GetRowHeight(3));

    // Row 2 lies above the span, so its start moves from row 3 to row 4. An insert has to shift
    // spans together with the texts.
    grid->InsertRows(2, 1);
    EXPECT_EQ(grid->GetMaxRows(), 11);
    ASSERT_TRUE(grid->GetCellSpan(2, 4, &col, &row, &cols, &rows));
    EXPECT_EQ(row, 4);

    grid->RemoveCellSpan(2, 4);
    EXPECT_FALSE(grid->GetCellSpan(2, 4, nullptr, nullptr, nullptr, nullptr));
}

// Headers are joined in two ways: by equal neighbouring texts, worked out by the grid, and by
// AddCellSpan. GetCellSpan reports both alike, and the end of the test separates them by switching
// the first off.
TEST_F(SpreadGridTest, TwoHeaderRowsSpanAndMergeEqualTexts) {
    grid->SetColHeaderRows(2);
    grid->SetRowHeight(0, 26);
    grid->SetRowHeight(CSpreadGrid::HeaderRow(2), 24);
    const int top = CSpreadGrid::HeaderRow(1);
    const int second = CSpreadGrid::HeaderRow(2);
    // 行号 written in both rows merges down; 期初结存 written twice merges across.
    grid->SetText(0, top, Text("行号"));
    grid->SetText(0, second, Text("行号"));
    grid->SetText(1, top, Text("期初结存"));
    grid->SetText(2, top, Text("期初结存"));
    grid->SetText(1, second, Text("数量"));
    grid->SetText(2, second, Text("金额"));
    // An explicit span over both header rows.
    grid->SetText(3, top, Text("操作"));
    grid->AddCellSpan(3, top, 2, 2);
    grid->SetText(5, top, Text("备注"));

    int col = 0;
    int row = 0;
    int cols = 0;
    int rows = 0;
    // Asked through the lower cell, the merge still reports the top header row as its start.
    ASSERT_TRUE(grid->GetCellSpan(0, second, &col, &row, &cols, &rows));
    EXPECT_EQ(col, 0);
    EXPECT_EQ(row, top);
    EXPECT_EQ(cols, 1);
    EXPECT_EQ(rows, 2);
    ASSERT_TRUE(grid->GetCellSpan(2, top, &col, &row, &cols, &rows));
    EXPECT_EQ(col, 1);
    EXPECT_EQ(cols, 2);
    EXPECT_EQ(rows, 1);
    // The texts below the merged heading differ, so they stay two cells.
    EXPECT_FALSE(grid->GetCellSpan(1, second, nullptr, nullptr, nullptr, nullptr));
    ASSERT_TRUE(grid->GetCellSpan(4, second, &col, &row, &cols, &rows));
    EXPECT_EQ(col, 3);
    EXPECT_EQ(rows, 2);
    EXPECT_FALSE(grid->GetCellSpan(5, top, nullptr, nullptr, nullptr, nullptr))
        << "a header with empty text below does not merge down";

    const QRect merged = grid->GetCellRect(1, top);
    EXPECT_EQ(merged.width(), 120);
    EXPECT_EQ(merged.height(), 26);
    // Both header rows together: 26 + 24 = 50.
    EXPECT_EQ(grid->GetCellRect(0, top).height(), 50);
    EXPECT_EQ(grid->GetCellRect(1, second).top(), merged.bottom() + 1);
    EXPECT_EQ(grid->GetCellRect(1, 1).top(), grid->GetCellRect(1, second).bottom() + 1)
        << "data rows start below both header rows";

    grid->SetHeaderAutoMerge(false);
    // Without automatic merging the equal texts stand apart again, while the explicit span on the
    // next line stays.
    EXPECT_FALSE(grid->GetCellSpan(2, top, nullptr, nullptr, nullptr, nullptr));
    EXPECT_TRUE(grid->GetCellSpan(4, top, nullptr, nullptr, nullptr, nullptr));

    const int firstRowTop = grid->GetCellRect(1, 1).top();
    grid->SetColHeaderRows(0);
    // With no header rows the data moves up by the full 50 pixels, and the header cells have no
    // valid rectangle.
    EXPECT_EQ(grid->GetCellRect(1, 1).top(), firstRowTop - 50) << "no header, no header room";
    EXPECT_FALSE(grid->GetCellRect(1, top).isValid());
}

// Column 1 merges wherever texts are equal, giving rows 1 to 3, 4 to 5 and 6. Column 2 holds "y"
// from row 3 to row 6 but is bound by the breaks of column 1, so row 3 stands alone, rows 4 and 5
// join, and row 6 is cut off by the change from B to C. A run of one cell is not reported as a
// span.
TEST_F(SpreadGridTest, MergesEqualDataCellsDownColumns) {
    const char* names[] = {"A", "A", "A", "B", "B", "C"};
    const char* units[] = {"x", "x", "y", "y", "y", "y"};
    for (int r = 1; r <= 6; ++r) {
        grid->SetText(1, r, names[r - 1]);
        grid->SetText(2, r, units[r - 1]);
    }
    grid->SetColMerge(1, CSpreadGrid::MergeAlways);
    grid->SetColMerge(2, CSpreadGrid::MergeRestricted);
    int row = 0;
    int rows = 0;
    ASSERT_TRUE(grid->GetCellSpan(1, 2, nullptr, &row, nullptr, &rows));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(rows, 3);
    // Column 2 may not merge across the break of column 1 between rows 3 and 4.
    ASSERT_TRUE(grid->GetCellSpan(2, 4, nullptr, &row, nullptr, &rows));
    EXPECT_EQ(row, 4);
    EXPECT_EQ(rows, 2);
    EXPECT_FALSE(grid->GetCellSpan(2, 3, nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(grid->GetCellSpan(1, 6, nullptr, nullptr, nullptr, nullptr));
}

// Text, tag and tip are separate parts of a cell. The default clear removes the text, a move takes
// all three along, and ClearTags removes the tags and leaves the text.
TEST_F(SpreadGridTest, TagsAndTipsTravelWithTheirCells) {
    grid->SetCellTag(1, 2, Text("客户|货品|单位|2024-01-01|2024-01-31"));
    grid->SetCellTag(2, 2, CString(u"tag"));
    grid->SetText(1, 2, "row two");
    grid->SetCellTip(1, 2, "tip");

    grid->ClearRange(1, 1, -1, -1);
    EXPECT_EQ(grid->GetText(1, 2), "");
    EXPECT_EQ(grid->GetCellTag(1, 2), Text("客户|货品|单位|2024-01-01|2024-01-31"))
        << "clearing texts keeps the tags";

    grid->SetText(1, 2, "row two");
    // Moves row 2, from column 1 to the last column, to row 5. The source loses its contents, as
    // the empty tag at (2, 2) shows.
    grid->MoveRange(1, 2, -1, 2, 1, 5);
    EXPECT_EQ(grid->GetText(1, 5), "row two");
    EXPECT_EQ(grid->GetCellTag(2, 5), "tag");
    // The tip was set before the first ClearRange, so finding it here also shows that the default
    // clear keeps tips.
    EXPECT_EQ(grid->GetCellTip(1, 5), "tip");
    EXPECT_EQ(grid->GetCellTag(2, 2), "");

    grid->ClearRange(1, -1, -1, -1, CSpreadGrid::ClearTags);
    EXPECT_EQ(grid->GetCellTag(2, 5), "");
    EXPECT_EQ(grid->GetText(1, 5), "row two");
}

// Each data cell holds its own "column,row", so a cleared or shifted cell can be told at once. The
// cells checked as unchanged lie right beside the cleared block of columns 2 to 3 and rows 2 to 4.
TEST_F(SpreadGridTest, ClearRangeLeavesHeadersRowHeadersAndOtherCells) {
    for (int r = 1; r <= 10; ++r) {
        grid->SetText(0, r, QString::number(r));
        for (int c = 1; c <= 6; ++c) {
            grid->SetText(c, r, QStringLiteral("%1,%2").arg(c).arg(r));
        }
    }
    grid->SetText(1, 0, "header");
    grid->SetColor(2, 2, 0x0000FF, 0x0000FF);

    grid->ClearRange(2, 2, 3, 4);
    EXPECT_EQ(grid->GetText(2, 2), "");
    EXPECT_EQ(grid->GetText(3, 4), "");
    EXPECT_EQ(grid->GetText(1, 2), "1,2");
    EXPECT_EQ(grid->GetText(4, 4), "4,4");
    EXPECT_EQ(grid->GetText(2, 5), "2,5");
    EXPECT_EQ(CSpreadGrid::ColorToRef(grid->GetBackColor(2, 2)), 0x0000FFu)
        << "texts only by default";

    // ClearAll also drops the cell's red, so the background is white again. The range starts at
    // (1, 1), which keeps the column and row headers out of it.
    grid->ClearRange(1, 1, -1, -1, CSpreadGrid::ClearAll);
    // The row header texts are still there, but they do not count as data.
    EXPECT_EQ(grid->GetDataRowCount(), 0);
    EXPECT_EQ(grid->GetText(1, 0), "header");
    EXPECT_EQ(grid->GetText(0, 7), "7");
    EXPECT_EQ(CSpreadGrid::ColorToRef(grid->GetBackColor(2, 2)), 0xFFFFFFu);
}

// The texts name their original line and column, so L2C1 can be followed through all steps. The
// steps build on one another: each starts from the rows the previous one left, so their order
// matters.
TEST_F(SpreadGridTest, RowOperationsMoveWholeLines) {
    for (int r = 1; r <= 4; ++r) {
        for (int c = 1; c <= 6; ++c) {
            grid->SetText(c, r, QStringLiteral("L%1C%2").arg(r).arg(c));
        }
    }
    grid->SetText(0, 2, "2");

    // Insert a blank line at row 2 the way the bill form does: lines 2 to 4 move down.
    grid->MoveRange(1, 2, -1, 4, 1, 3);
    EXPECT_EQ(grid->GetText(1, 2), "");
    EXPECT_EQ(grid->GetText(6, 2), "");
    EXPECT_EQ(grid->GetText(1, 3), "L2C1");
    EXPECT_EQ(grid->GetText(6, 5), "L4C6");
    EXPECT_EQ(grid->GetText(0, 2), "2") << "the row header stays";

    // Copy a line below the last one; the source stays.
    grid->CopyRange(1, 1, -1, 1, 1, 6);
    EXPECT_EQ(grid->GetText(3, 6), "L1C3");
    EXPECT_EQ(grid->GetText(3, 1), "L1C3");

    grid->DeleteRows(1, 2);
    EXPECT_EQ(grid->GetMaxRows(), 8);
    EXPECT_EQ(grid->GetText(1, 1), "L2C1");
    grid->InsertRows(1, 2);
    EXPECT_EQ(grid->GetMaxRows(), 10);
    EXPECT_EQ(grid->GetText(1, 1), "");
    EXPECT_EQ(grid->GetText(1, 3), "L2C1");

    // A block moved past the last row is cut off there.
    grid->MoveRange(1, 9, 1, 10, 1, 10);
    // Row 10 of the block would land on row 11. A move does not add rows, unlike InsertRows.
    EXPECT_EQ(grid->GetMaxRows(), 10);
}

// The values 9, 10 and 100 show which comparison is used: as texts the order would be 10, 100, 9.
// The row "none" has no value and has to come last in both directions, ahead of the unused rows 5
// to 10.
TEST_F(SpreadGridTest, SortsNumbersAsNumbersAndKeepsFillerRowsLast) {
    grid->SetCellType(2, -1, CSpreadCellType::Number(0, 0, 1000));
    const char* names[] = {"ten", "nine", "hundred", "none"};
    const char* values[] = {"10", "9", "100", ""};
    for (int r = 1; r <= 4; ++r) {
        grid->SetText(0, r, QString::number(r));
        grid->SetText(1, r, names[r - 1]);
        grid->SetText(2, r, values[r - 1]);
        grid->SetCellTag(1, r, names[r - 1]);
    }
    grid->SortByColumn(2, true);
    const std::vector<QString> ascending = {"nine", "ten", "hundred", "none"};
    for (int r = 1; r <= 4; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(grid->GetText(1, r), ascending[r - 1]);
        // Tags are checked as well as texts, because a tag left behind would end up on another
        // line's data.
        EXPECT_EQ(grid->GetCellTag(1, r), ascending[r - 1]);
        EXPECT_EQ(grid->GetText(0, r), QString::number(r)) << "row numbers stay";
    }
    EXPECT_EQ(grid->GetColUserSortIndicator(2), CSpreadGrid::SortIndicatorAscending);
    // The sort mark is on the sorted column; column 1 shows none.
    EXPECT_EQ(grid->GetColUserSortIndicator(1), CSpreadGrid::SortIndicatorNone);

    grid->SortByColumn(2, false);
    // Not simply the ascending list reversed: the row without a value stays at the end.
    const std::vector<QString> descending = {"hundred", "ten", "nine", "none"};
    for (int r = 1; r <= 4; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(grid->GetText(1, r), descending[r - 1]);
    }
    EXPECT_EQ(grid->GetText(1, 5), "") << "filler rows stay below the data";
    EXPECT_EQ(grid->GetColUserSortIndicator(2), CSpreadGrid::SortIndicatorDescending);
}

// The height for all rows is set first and single rows after it, so row 2 keeps its own 30. Row 3
// then starts 23 + 30 pixels below row 1.
TEST_F(SpreadGridTest, RowHeightsAndScreenRectangles) {
    grid->SetRowHeight(-1, 23);
    grid->SetRowHeight(0, 26);
    grid->SetRowHeight(2, 30);
    EXPECT_EQ(grid->GetRowHeight(1), 23);
    EXPECT_EQ(grid->GetRowHeight(2), 30);
    EXPECT_EQ(grid->GetRowHeight(0), 26);
    EXPECT_EQ(grid->GetCellRect(1, 3).top(), grid->GetCellRect(1, 1).top() + 23 + 30);
    EXPECT_EQ(grid->GetCellRect(1, 1).top(), grid->GetCellRect(1, 0).bottom() + 1);

    const QRect local = grid->GetCellRect(2, 3);
    // Screen rectangles are the widget rectangles shifted by the widget's position on the screen.
    EXPECT_EQ(grid->GetCellScreenRect(2, 3), local.translated(grid->mapToGlobal(QPoint(0, 0))));
    int col = 0;
    int row = 0;
    // The reverse of GetCellRect: the centre of a cell's rectangle leads back to the same column
    // and row, for header cells too.
    ASSERT_TRUE(grid->GetCellFromPoint(local.center(), &col, &row));
    EXPECT_EQ(col, 2);
    EXPECT_EQ(row, 3);
    ASSERT_TRUE(grid->GetCellFromPoint(grid->GetCellRect(4, 0).center(), &col, &row));
    EXPECT_EQ(col, 4);
    EXPECT_EQ(row, 0);

    // Height 0 hides a row in the way width 0 hides a column, and it has no valid rectangle
    // either.
    grid->SetRowHeight(4, 0);
    EXPECT_EQ(grid->GetRowHeight(4), 0);
    EXPECT_FALSE(grid->GetCellRect(1, 4).isValid());
}

// A page that changes the grid's rows or sizes with the redraw off scrolls as soon as it
// turns the redraw on, before any event is handled; a fill of texts and colours alone
// keeps the view where it was.
TEST_F(SpreadGridTest, TurningTheRedrawOnLaysOutWhatChangedMeanwhile) {
    // One way of changing the grid while the redraw is off, with the top row that must be
    // reachable right afterwards.
    struct Case {
        const char* name;
        std::function<void(CSpreadGrid&)> change;
        int top; // asked for, and then shown
    };
    // The first three rows to scroll to depend on the change: 150 needs the 200 rows, 90 needs the
    // 10 + 100 rows, and 6 needs rows of 80 pixels, as ten rows of 23 leave little to scroll. The
    // last case changes no size and stays at row 1.
    const Case cases[] = {
        {"more rows", [](CSpreadGrid& g) { g.SetMaxRows(200); }, 150},
        {"rows inserted", [](CSpreadGrid& g) { g.InsertRows(5, 100); }, 90},
        {"taller rows", [](CSpreadGrid& g) { g.SetRowHeight(-1, 80); }, 6},
        {"texts and colours only",
         [](CSpreadGrid& g) {
             g.SetText(1, 8, "text");
             g.SetColorRange(1, 1, 6, 10, 0xFFEBE1, 0x0000FF);
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Called again for each case so that the rows and heights of one case do not carry over
        // into the next.
        SetUp();
        grid->SetRowHeight(-1, 23);
        // Finishes the pending layout of the starting state, so that what is laid out later comes
        // from the change under test.
        QCoreApplication::processEvents();
        grid->SetRedraw(false);
        c.change(*grid);
        grid->SetRedraw(true);
        // No events are processed between the redraw and this call. A scroll range still waiting
        // for an event would hold the view at the old limit.
        grid->SetTopRow(c.top);
        EXPECT_EQ(c.top, grid->GetTopRow());
        // The name is compared as a std::string, because comparing two char pointers would compare
        // addresses. The last case alone colours (1, 1); in the others it must still be white.
        EXPECT_EQ(c.name == std::string("texts and colours only") ? 0xFFEBE1u : 0xFFFFFFu,
                  CSpreadGrid::ColorToRef(grid->GetBackColor(1, 1)));
    }
}

// Checks filling, sorting and scrolling on a large sheet, with the redraw off during the 20,000
// text calls.
TEST_F(SpreadGridTest, TenThousandRowsFillAndSort) {
    grid->SetRedraw(false);
    grid->SetMaxRows(10000);
    grid->SetCellType(3, -1, CSpreadCellType::Currency(2, -1e15, 1e15));
    for (int r = 1; r <= 10000; ++r) {
        grid->SetText(1, r, QString::number(r));
        // 7919 shares no factor with 10000, so the remainders are a shuffle of 0 to 9999 without
        // repeats: row 1 gets 7919, row 2 gets 5838, row 10000 gets 0. The largest product,
        // 79,190,000, fits a 32-bit int.
        grid->SetText(3, r, QString::number((r * 7919) % 10000));
    }
    grid->SetRedraw(true);
    EXPECT_EQ(grid->GetDataRowCount(), 10000);
    grid->SortByColumn(3, true);
    // Starts below the smallest value, 0, so the first row passes the comparison.
    double previous = -1.0;
    for (int r = 1; r <= 10000; ++r) {
        double value = 0.0;
        ASSERT_TRUE(grid->GetFloat(3, r, &value));
        ASSERT_GE(value, previous) << r;
        previous = value;
    }
    grid->SetActiveCell(1, 9999);
    // The bound is loose on purpose of size: the exact top row depends on how many rows fit in the
    // view.
    EXPECT_GT(grid->GetTopRow(), 9000) << "the active cell is scrolled into view";
}

} // namespace
