// The import's view of a workbook: the active sheet, the used range and the cell texts of
// the import, the same for one sheet saved as .xls and as .xlsx. The fixtures are written
// by sheets/make_import_sheets.py.

#include "ExcelSheet.h"
#include "Util.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Opens prepared workbooks from the folder LUMARO_SHEETS_DIR, set at build time, and checks where
// their used range lies and what CUtil::GetExcelCellText returns. Rows and columns passed to it
// count from the sheet's first cell, not from the start of the used range. Where a fixture exists
// as .xls and .xlsx, one set of expectations serves both, so a difference between the two readers
// fails a test. The last test needs no file and fills a sheet through SetCell.
std::string Fixture(const char* name) {
    return std::string(LUMARO_SHEETS_DIR) + "/" + name;
}

// maxLength is the cut in characters. With asText false the value is expected as a number with
// eight decimals, or as an empty string.
struct CellCase {
    int row;
    int col;
    int maxLength;
    bool asText;
    const char* expected;
};

// The limit 45 has to count characters: as UTF-8 bytes it would end after 15 of the three-byte
// ones.
const CellCase kValueCells[] = {
    {2, 1, 30, true, "A01"},
    {2, 2, 300, true, "螺丝钉 M3"},
    {2, 3, 30, true, "10"},
    {2, 4, 0, false, "2.50000000"},
    // A telephone number typed as a number keeps all its digits.
    {3, 1, 30, true, "13800138000"},
    // Cut to the column's length, counted in characters.
    {3, 2, 45, true,
     "长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长ABCDE"},
    {3, 3, 0, false, "0.00000000"},
    {3, 4, 0, false, ""},
    {4, 2, 50, true, "中文测试：货品（大）"},
    {4, 3, 0, false, "0.12500000"},
    {4, 4, 0, false, "-3.00000000"},
};

TEST(ExcelSheetRangeTest, XlsAndXlsxGiveTheSameCells) {
    for (const char* file : {"import_values.xls", "import_values.xlsx"}) {
        SCOPED_TRACE(file);
        CExcelSheet sheet;
        ASSERT_TRUE(sheet.Open(CString(Fixture(file)), CExcelSheet::ActiveSheet))
            << sheet.GetLastError().ToUtf8();
        EXPECT_EQ(sheet.GetUsedFirstRow(), 1);
        EXPECT_EQ(sheet.GetUsedFirstCol(), 1);
        EXPECT_EQ(sheet.GetUsedRowCount(), 4);
        CExcelRange range;
        for (const CellCase& cell : kValueCells) {
            // Packs the position into one number: 302 is row 3, column 2.
            SCOPED_TRACE(cell.row * 100 + cell.col);
            EXPECT_EQ(CUtil::GetExcelCellText(sheet, range, cell.row, cell.col, cell.maxLength,
                                              cell.asText ? TRUE : FALSE)
                          .ToUtf8(),
                      cell.expected);
        }
    }
}

TEST(ExcelSheetRangeTest, UsedRangeStartsAtTheFirstFilledCell) {
    for (const char* file : {"import_range.xls", "import_range.xlsx"}) {
        SCOPED_TRACE(file);
        CExcelSheet sheet;
        ASSERT_TRUE(sheet.Open(CString(Fixture(file)), CExcelSheet::ActiveSheet));
        EXPECT_EQ(sheet.GetUsedFirstRow(), 3);
        EXPECT_EQ(sheet.GetUsedFirstCol(), 3);
        // Rows 3 to 12, since 3 + 10 - 1 = 12. That last row is asked for below by its sheet
        // number.
        EXPECT_EQ(sheet.GetUsedRowCount(), 10);
        CExcelRange range;
        EXPECT_EQ(CUtil::GetExcelCellText(sheet, range, 12, 3, 30, TRUE).ToUtf8(), "r12");
    }
}

TEST(ExcelSheetRangeTest, ActiveSheetIsTheShownOne) {
    CExcelSheet sheet;
    ASSERT_TRUE(sheet.Open(CString(Fixture("import_active.xlsx")), CExcelSheet::ActiveSheet));
    EXPECT_EQ(sheet.GetSheetName().ToUtf8(), "第二");
    CExcelRange range;
    EXPECT_EQ(CUtil::GetExcelCellText(sheet, range, 2, 1, 30, TRUE).ToUtf8(), "second");
    // Index 0 still names the first sheet.
    ASSERT_TRUE(sheet.Open(CString(Fixture("import_active.xlsx")), 0));
    // The sheet object is the one used before, so the second Open has to replace the cells of the
    // first.
    EXPECT_EQ(CUtil::GetExcelCellText(sheet, range, 2, 1, 30, TRUE).ToUtf8(), "first");
}

TEST(ExcelSheetRangeTest, EmptySheetHasNoUsedRange) {
    CExcelSheet sheet;
    EXPECT_EQ(sheet.GetUsedFirstRow(), 0);
    EXPECT_EQ(sheet.GetUsedRowCount(), 0);
    sheet.SetCell(5, 4, {CExcelSheet::CellKind::Text, u"x", 0.0});
    sheet.SetCell(3, 6, {CExcelSheet::CellKind::Number, CString(), 1.0});
    // The corner is made of two different cells, row 3 from one and column 4 from the other; cell
    // (3, 4) itself is empty. The row count is 5 - 3 + 1 = 3.
    EXPECT_EQ(sheet.GetUsedFirstRow(), 3);
    EXPECT_EQ(sheet.GetUsedFirstCol(), 4);
    EXPECT_EQ(sheet.GetUsedRowCount(), 3);
    sheet.Close();
    EXPECT_EQ(sheet.GetUsedFirstCol(), 0);
}

} // namespace
