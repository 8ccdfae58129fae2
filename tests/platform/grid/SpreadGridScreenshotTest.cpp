// Renders a report-like grid (two spanned header rows, number and currency cells, link
// buttons, tick boxes, a total row and the row highlight) into a picture under the build
// folder, and checks the colours of the common look in it.

#include "GridTestApp.h"

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>

namespace {

// Turns a UTF-8 literal into a QString. The source strings hold Chinese text, so they must be
// decoded as UTF-8 here and not passed on as plain char pointers.
QString Text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

class SpreadGridScreenshotTest : public ::testing::Test {
protected:
    // Googletest calls this once before the first test of the suite, so the application setup is
    // done before a test constructs a grid widget.
    static void SetUpTestSuite() { EnsureGridTestApp(); }
};

// Cells are addressed as (column, row). Column 0 is the row header, and -1 stands for a whole row,
// column or sheet. Row 1 holds the totals, rows 2 to 6 the five lines and rows 7 to 9 are numbered
// filler, which is why the sheet has 9 rows. The colour checks in the test depend on this layout
// and on the active row set at the end.
void BuildStockReport(CSpreadGrid& grid) {
    grid.resize(760, 330);
    grid.SetMaxCols(10);
    grid.SetMaxRows(9);
    grid.SetColHeaderRows(2);
    grid.SetRowHeight(CSpreadGrid::HeaderRow(1), 26);
    grid.SetRowHeight(CSpreadGrid::HeaderRow(2), 26);
    grid.SetRowHeight(-1, 23);
    // Comes after the call for all rows, so the total row keeps its 26 pixels over the general 23.
    grid.SetRowHeight(1, 26);
    grid.SetOperationMode(CSpreadGrid::OperationRow);

    const int top = CSpreadGrid::HeaderRow(1);
    const int second = CSpreadGrid::HeaderRow(2);
    const char* both[] = {"行号", "货品代码", "品名规格", "单位"};
    // The same text goes into both header rows so that the two cells merge downwards by
    // themselves, without an explicit span.
    for (int c = 0; c < 4; ++c) {
        grid.SetText(c, top, Text(both[c]));
        grid.SetText(c, second, Text(both[c]));
    }
    grid.SetText(4, top, Text("期初结存"));
    // The repeated text merges columns 4 and 5 across. Columns 6 and 7 reach the same look through
    // AddCellSpan, with the text in the first cell alone.
    grid.SetText(5, top, Text("期初结存"));
    grid.SetText(6, top, Text("日常进货"));
    grid.AddCellSpan(6, top, 2, 1);
    const char* pairs[] = {"数量", "金额", "数量", "金额"};
    for (int c = 0; c < 4; ++c) {
        grid.SetText(4 + c, second, Text(pairs[c]));
    }
    grid.SetText(8, top, Text("选择"));
    grid.AddCellSpan(8, top, 1, 2);
    grid.SetText(9, top, Text("操作"));
    // Two columns by two rows: the heading covers both button columns, 9 and 10, and both header
    // rows.
    grid.AddCellSpan(9, top, 2, 2);

    // The widths add up to 758, just inside the 760 pixels of the widget, so the last column is
    // still in the picture.
    const int widths[] = {40, 80, 148, 50, 70, 90, 70, 90, 40, 40, 40};
    for (int c = 0; c <= 10; ++c) {
        grid.SetColWidth(c, widths[c]);
    }
    // The sheet-wide type has to come first. A later setting wins over an earlier one, so placed
    // after the column types it would turn them all back into static text.
    grid.SetCellType(-1, -1, CSpreadCellType::StaticText());
    grid.SetCellType(3, -1, CSpreadCellType::StaticText().SetAlignment(Qt::AlignCenter));
    grid.SetCellType(4, -1, CSpreadCellType::Number(2, -1e12, 1e12, true));
    grid.SetCellType(5, -1, CSpreadCellType::Currency(2, -1e12, 1e12, true));
    grid.SetCellType(6, -1, CSpreadCellType::Number(2, -1e12, 1e12, true));
    grid.SetCellType(7, -1, CSpreadCellType::Currency(2, -1e12, 1e12, true, true));
    // Limited to rows 2 to 6, so the total row and the filler rows show no tick box. The button
    // columns below are limited in the same way.
    grid.SetCellType(8, 2, 8, 6, CSpreadCellType::CheckBox());
    const QColor link(0x33, 0x50, 0x6F);
    grid.SetCellType(9, 2, 9, 6,
                     CSpreadCellType::Button(Text("明细"))
                         .SetButtonColors(link, Qt::white, Qt::white, Qt::white, Qt::white));
    grid.SetCellType(10, 2, 10, 6, CSpreadCellType::Button(Text("删除")));

    // One report line as UTF-8 texts, in the order of columns 1 to 8. Amounts stay texts, so the
    // grid has to parse them, including the group separator in "1,200.5".
    struct Line {
        const char* code;
        const char* name;
        const char* unit;
        const char* count;
        const char* amount;
        const char* inCount;
        const char* inAmount;
        const char* ticked;
    };
    const Line lines[] = {
        {"A001", "铅笔 HB 12支装", "盒", "120", "1440", "30", "360", "1"},
        {"A002", "中性笔 0.5mm 黑色", "支", "1,200.5", "2401", "200", "400", "0"},
        {"B010", "A4 复印纸 70g 500张/包", "包", "36", "828", "", "", "1"},
        {"C003", "订书机", "个", "-2", "-35.5", "10", "177.5", "0"},
        {"C004", "长尾夹 19mm 一盒四十八只装（超长名称）", "盒", "15", "112.5", "", "", "0"},
    };
    grid.SetText(0, 1, Text("合计"));
    grid.AddCellSpan(1, 1, 3, 1);
    for (int i = 0; i < 5; ++i) {
        const int r = i + 2;
        const Line& line = lines[i];
        grid.SetText(0, r, QString::number(i + 1));
        grid.SetText(1, r, Text(line.code));
        grid.SetText(2, r, Text(line.name));
        grid.SetText(3, r, Text(line.unit));
        grid.SetText(4, r, Text(line.count));
        grid.SetText(5, r, Text(line.amount));
        grid.SetText(6, r, Text(line.inCount));
        grid.SetText(7, r, Text(line.inAmount));
        grid.SetText(8, r, Text(line.ticked));
    }
    for (int r = 7; r <= 9; ++r) {
        grid.SetText(0, r, QString::number(r - 1));
    }
    // The totals are fixed texts, not computed by the grid. They match the lines: 120 + 1200.5 +
    // 36 - 2 + 15 = 1369.5. A change to a line needs a new total here.
    grid.SetText(4, 1, "1369.5");
    grid.SetText(5, 1, "4746");
    grid.SetText(6, 1, "240");
    grid.SetText(7, 1, "937.5");
    QFont bold = grid.GetDefaultFont();
    bold.setPixelSize(13);
    bold.setBold(true);
    grid.SetCellFont(-1, 1, bold);
    // These colours are COLORREF values with blue in the high byte: 0xFFEBE1 is red E1, green EB,
    // blue FF, which the test reads back as "#e1ebff".
    grid.SetColor(-1, 1, 0xFFEBE1, 0x3C3C3C);
    // Row 5 is the line with negative figures. 0x0000FF is red as a COLORREF, and ColorNone leaves
    // the background alone.
    grid.SetColor(4, 5, CSpreadGrid::ColorNone, 0x0000FF);
    grid.SetColor(5, 5, CSpreadGrid::ColorNone, 0x0000FF);
    grid.SetColUserSortIndicator(2, CSpreadGrid::SortIndicatorAscending);
    // In row mode the active cell decides the highlighted line, so row 3 is the one the test
    // expects in the selection colour.
    grid.SetActiveCell(0, 3);
}

TEST_F(SpreadGridScreenshotTest, ReportGridLooksLikeTheProgram) {
    CSpreadGrid grid;
    BuildStockReport(grid);
    grid.show();
    // Lets the events caused by show() be handled before the picture is taken.
    QCoreApplication::processEvents();
    const QImage image = grid.grab().toImage();
    ASSERT_FALSE(image.isNull());

    const QString folder = QStringLiteral(LUMARO_SCREENSHOT_DIR);
    // mkpath also succeeds when the folder is already there, so repeated runs pass.
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/SpreadGrid.png");
    ASSERT_TRUE(image.save(file, "PNG"));
    EXPECT_FALSE(QImage(file).isNull());

    // Reads a pixel of the picture at widget coordinates, which fits as long as one widget unit is
    // one image pixel. QColor::name() gives lower-case "#rrggbb", so the expected strings must be
    // lower case too.
    auto colourAt = [&](const QPoint& point) { return QColor(image.pixel(point)).name(); };
    // Header cells on their light background, away from the text.
    const QRect header = grid.GetCellRect(4, CSpreadGrid::HeaderRow(1));
    EXPECT_EQ(header.width(), 70 + 90) << "期初结存 merged over its two columns";
    EXPECT_EQ(colourAt(header.topLeft() + QPoint(4, 4)), "#f0f0f0");
    // The highlighted row in the selection colour; other rows white.
    EXPECT_EQ(colourAt(grid.GetCellRect(1, 3).topLeft() + QPoint(3, 3)), "#e1ebff");
    EXPECT_EQ(colourAt(grid.GetCellRect(1, 4).topLeft() + QPoint(3, 3)), "#ffffff");
    // The total row in its own colour.
    EXPECT_EQ(colourAt(grid.GetCellRect(6, 1).topLeft() + QPoint(3, 3)), "#e1ebff");
    // A plain button has its face; a link-looking one takes the row's colour.
    EXPECT_EQ(colourAt(grid.GetCellRect(10, 4).topLeft() + QPoint(4, 4)), "#f4f6f9");
    // Row 4 is not highlighted, so the link button shows white there; in the highlighted row 3 the
    // same kind of button shows the selection colour.
    EXPECT_EQ(colourAt(grid.GetCellRect(9, 4).topLeft() + QPoint(4, 4)), "#ffffff");
    EXPECT_EQ(colourAt(grid.GetCellRect(9, 3).topLeft() + QPoint(4, 4)), "#e1ebff");
    // Grid lines in light grey at the bottom of a data cell.
    const QRect cell = grid.GetCellRect(2, 4);
    // QRect::bottom() is the last pixel row inside the rectangle, so the line belongs to the cell
    // above it.
    EXPECT_EQ(colourAt(QPoint(cell.center().x(), cell.bottom())), "#dcdcdc");
}

// A bill line grid while a quantity is typed: one header row, the name cell joined with its
// "…" button cell, hidden columns, number cells and the highlighted line.
TEST_F(SpreadGridScreenshotTest, BillLinesWhileEditing) {
    CSpreadGrid grid;
    grid.resize(620, 230);
    grid.SetMaxCols(8);
    grid.SetMaxRows(8);
    grid.SetRowHeight(0, 26);
    grid.SetRowHeight(-1, 22);
    grid.SetOperationMode(CSpreadGrid::OperationRow);
    const char* headers[] = {"行号", "货品代码", "品名规格", "",  "单位",
                             "数量", "单价",     "金额",     "ID"};
    for (int c = 0; c <= 8; ++c) {
        grid.SetText(c, 0, Text(headers[c]));
    }
    // Joins the name heading with the empty heading of column 3, giving 200 + 20 = 220 pixels, as
    // checked at the end.
    grid.AddCellSpan(2, 0, 2, 1);
    const int widths[] = {34, 90, 200, 20, 50, 70, 70, 80, 0};
    for (int c = 0; c <= 8; ++c) {
        grid.SetColWidth(c, widths[c]);
    }
    grid.SetCellType(1, -1, CSpreadCellType::Edit(100));
    grid.SetCellType(2, -1, CSpreadCellType::Edit(100));
    grid.SetCellType(3, -1, CSpreadCellType::StaticText().SetAlignment(Qt::AlignCenter));
    grid.SetCellType(4, -1, CSpreadCellType::Edit(5));
    grid.SetCellType(5, -1, CSpreadCellType::Number(2, -999999.999999, 999999.999999));
    grid.SetCellType(6, -1, CSpreadCellType::Currency(2, 0, 999999.999999));
    grid.SetCellType(7, -1, CSpreadCellType::Currency(2, -1e15, 1e15));
    // A white right border on column 2 covers the grid line, so the name and the cell beside it
    // look like one field.
    grid.SetCellBorder(2, -1, 2, -1, CSpreadGrid::BorderRight, CSpreadGrid::BorderStyleSolid,
                       0xFFFFFF);
    const char* lines[][5] = {{"A001", "铅笔 HB 12支装", "盒", "2", "12"},
                              {"A002", "中性笔 0.5mm 黑色", "支", "10", "2.5"}};
    for (int r = 1; r <= 2; ++r) {
        grid.SetText(1, r, Text(lines[r - 1][0]));
        grid.SetText(2, r, Text(lines[r - 1][1]));
        grid.SetText(4, r, Text(lines[r - 1][2]));
        grid.SetText(5, r, Text(lines[r - 1][3]));
        grid.SetText(6, r, Text(lines[r - 1][4]));
        grid.SetFloat(7, r, grid.GetDisplayText(5, r).toDouble() * grid.GetText(6, r).toDouble());
    }
    grid.SetText(3, 2, Text("…"));
    grid.SetColor(3, 2, CSpreadGrid::ColorNone, 0x808A87);
    grid.show();
    grid.activateWindow();
    // The cell is made active before edit mode is switched on, because SetEditMode takes no
    // address.
    grid.SetActiveCell(5, 2);
    grid.SetEditMode(true);
    QCoreApplication::processEvents();
    ASSERT_TRUE(grid.IsEditing());
    QLineEdit* editor = nullptr;
    // The grid may own several line edits, so visibility picks the one in use. With none visible
    // the pointer stays null and the assertion below ends the test.
    for (QLineEdit* candidate : grid.findChildren<QLineEdit*>()) {
        if (candidate->isVisible()) {
            editor = candidate;
        }
    }
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "12");

    // grab() paints child widgets as well, so the open editor is part of the picture.
    const QImage image = grid.grab().toImage();
    const QString folder = QStringLiteral(LUMARO_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(image.save(folder + QStringLiteral("/SpreadGridEditing.png"), "PNG"));
    // The typed 12 replaces the stored 10 instead of being added to it, and is read back with the
    // column's two decimals although no step here ends the edit.
    EXPECT_EQ(grid.GetText(5, 2), "12.00");
    EXPECT_TRUE(grid.IsColHidden(8));
    EXPECT_EQ(grid.GetCellRect(2, 0).width(), 220);
}

} // namespace
