// The Excel exports, read back from the written .xlsx files, and the cell reader of the
// import dialog. The save dialog, the message box and the desktop's opening are scripted.

#include "BiffFixture.h"
#include "CppSQLite3.h"
#include "ExcelSheet.h"
#include "ProgramFolderFixture.h"
#include "QtTestApplication.h"
#include "ScriptedMsgBox.h"
#include "SpreadGrid.h"
#include "Util.h"
#include "UtilUiHooks.h"

#include <QFileDialog>
#include <QTimer>

#include <xlsxwriter.h>
#include <zip.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace {

// One entry of a zip archive, "" when missing.
std::string ZipEntry(const std::string& path, const char* name) {
    // Reads the package with libzip directly, because merged ranges and number formats are checked
    // in the raw XML.
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (archive == nullptr) {
        return std::string();
    }
    std::string bytes;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(archive, name, 0, &stat) == 0) {
        if (zip_file_t* file = zip_fopen(archive, name, 0)) {
            // stat.size is the unpacked size. The buffer is made that large and then cut to what
            // was really read, so a read error gives an empty string.
            bytes.resize(static_cast<std::size_t>(stat.size));
            const zip_int64_t read = zip_fread(file, bytes.data(), bytes.size());
            bytes.resize(read < 0 ? 0 : static_cast<std::size_t>(read));
            zip_fclose(file);
        }
    }
    // Closes the archive without writing anything back.
    zip_discard(archive);
    return bytes;
}

// Stands in for the user and the desktop. The save hook answers with m_answer, the open hook with
// m_openResult, and both record what they were asked. A test sets the answers before it calls an
// export and looks at the records afterwards.
class UtilExcelTest : public ProgramFolderTest {
protected:
    // The exports use Qt dialogs, which need an application object; one is made ready before the
    // first test of the suite.
    static void SetUpTestSuite() { EnsureTestApplication(); }

    void SetUp() override {
        ProgramFolderTest::SetUp();
        m_previousSave = SetSaveFileDialogHook([this](const SaveFileRequest& request) {
            m_requests.push_back(request);
            return m_answer;
        });
        m_previousOpen = SetShellOpenHook([this](const CString& target) {
            m_opened.push_back(target);
            return m_openResult;
        });
    }
    void TearDown() override {
        // Both hooks hold a pointer to this fixture, so they have to be gone before it is
        // destroyed.
        SetSaveFileDialogHook(m_previousSave);
        SetShellOpenHook(m_previousOpen);
    }

    // Plain joining, so the folder string has to end with a separator.
    std::string Path(const char* name) const { return m_folder.str() + name; }

    // A sheet read back; fails the test when it cannot be read.
    CExcelSheet Read(const std::string& path) {
        CExcelSheet sheet;
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. After a failure the caller gets the unopened sheet and its own checks fail as
        // well.
        EXPECT_TRUE(sheet.Open(CString(path))) << sheet.GetLastError().ToUtf8();
        return sheet;
    }

    static CString Text(const CExcelSheet& sheet, int row, int col) {
        return sheet.GetCell(row, col).text;
    }

    // An empty path is the answer of a user who cancels the dialog.
    CString m_answer;
    BOOL m_openResult = TRUE;
    std::vector<SaveFileRequest> m_requests;
    // Recorded even when the answer is FALSE, so the count gives the attempts, not the successes.
    std::vector<CString> m_opened;
    SaveFileDialogHook m_previousSave;
    ShellOpenHook m_previousOpen;
};

// A grid as the report pages build it: two header rows, "商品" over code and name, "数量"
// over both header rows, a hidden cost column, a number column and a spanned total row.
void BuildGrid(CSpreadGrid& grid) {
    grid.SetMaxCols(4);
    grid.SetMaxRows(3);
    grid.SetColHeaderRows(2);
    for (int col = 1; col <= 4; ++col) {
        grid.SetColWidth(col, 70);
    }
    // Width 0 hides the column. Its header and the text "secret" are filled in below to show that
    // they do not reach the export.
    grid.SetColWidth(3, 0);
    grid.SetHeaderAutoMerge(false);
    // The grid takes the column before the row, the reverse of CExcelSheet::GetCell. AddCellSpan
    // goes on with columns, then rows: 2, 1 is two cells side by side, 1, 2 two cells on top of
    // each other.
    grid.SetText(1, CSpreadGrid::HeaderRow(1), CString(u"商品"));
    grid.AddCellSpan(1, CSpreadGrid::HeaderRow(1), 2, 1);
    grid.SetText(1, CSpreadGrid::HeaderRow(2), CString(u"编码"));
    grid.SetText(2, CSpreadGrid::HeaderRow(2), CString(u"名称"));
    grid.SetText(3, CSpreadGrid::HeaderRow(1), CString(u"成本"));
    grid.SetText(4, CSpreadGrid::HeaderRow(1), CString(u"数量"));
    grid.AddCellSpan(4, CSpreadGrid::HeaderRow(1), 1, 2);
    // The type is set for the column as a whole, with two decimals and a thousands separator. It
    // is what makes the export write numbers here, and it leads to the format #,##0.00.
    grid.SetCellType(4, -1, CSpreadCellType::Number(2, 0, 0, true));
    grid.SetText(1, 1, CString(u"00123"));
    grid.SetText(2, 1, CString(u"螺丝 M3"));
    grid.SetText(3, 1, CString(u"secret"));
    grid.SetText(4, 1, CString(u"1,234.5"));
    grid.SetText(1, 2, CString(u"0042"));
    grid.SetText(2, 2, CString(u"垫片"));
    grid.SetText(4, 2, CString(u"3"));
    grid.SetText(1, 3, CString(u"合计"));
    grid.AddCellSpan(1, 3, 2, 1);
    grid.SetText(4, 3, CString(u"1237.5"));
}

} // namespace

TEST_F(UtilExcelTest, GridExportReadsBack) {
    CSpreadGrid grid;
    BuildGrid(grid);
    m_answer = CString(Path("report")); // no extension: ".xlsx" is added
    CScriptedMsgBox box;
    // The title holds a slash and a colon, which do not belong in a file name; the proposal has an
    // underscore for each, then 14 digits.
    ASSERT_EQ(CUtil::ExportGridToExcel(&grid, u"库存/报表:2024"), TRUE);

    ASSERT_EQ(m_requests.size(), 1u);
    const std::string proposed = m_requests[0].proposedName.ToUtf8();
    EXPECT_TRUE(std::regex_match(proposed, std::regex("库存_报表_2024_[0-9]{14}\\.xlsx")))
        << proposed;
    EXPECT_EQ(m_requests[0].filter, CString(u"Excel 文件(*.xlsx)|*.xlsx||"));
    EXPECT_EQ(m_requests[0].title, CString(u"请选择导出文件的保存位置"));
    // This export asks about overwriting itself, so the dialog must not ask as well.
    EXPECT_FALSE(m_requests[0].confirmOverwrite);
    EXPECT_TRUE(box.Calls().empty());
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(m_opened[0], CString(Path("report.xlsx")));

    const CExcelSheet sheet = Read(Path("report.xlsx"));
    EXPECT_EQ(sheet.GetColCount(), 3); // the hidden column is left out
    // Two header rows and three data rows. Grid row n therefore lands in sheet row n + 2, and grid
    // column 4 moves to sheet column 3 behind the hidden one.
    EXPECT_EQ(sheet.GetRowCount(), 5);
    EXPECT_EQ(Text(sheet, 1, 1), CString(u"商品"));
    EXPECT_EQ(Text(sheet, 2, 1), CString(u"编码"));
    EXPECT_EQ(Text(sheet, 2, 2), CString(u"名称"));
    EXPECT_EQ(Text(sheet, 1, 3), CString(u"数量"));
    // Codes stay text with their leading zeros; numbers stay numbers.
    EXPECT_EQ(sheet.GetCell(3, 1).kind, CExcelSheet::CellKind::Text);
    EXPECT_EQ(Text(sheet, 3, 1), CString(u"00123"));
    EXPECT_EQ(Text(sheet, 4, 1), CString(u"0042"));
    EXPECT_EQ(Text(sheet, 3, 2), CString(u"螺丝 M3"));
    EXPECT_EQ(sheet.GetCell(3, 3).kind, CExcelSheet::CellKind::Number);
    // The grid holds the text "1,234.5"; the separator has to be removed before it can become a
    // number.
    EXPECT_DOUBLE_EQ(sheet.GetCell(3, 3).number, 1234.5);
    EXPECT_DOUBLE_EQ(sheet.GetCell(5, 3).number, 1237.5);
    EXPECT_EQ(Text(sheet, 5, 1), CString(u"合计"));

    const std::string xml = ZipEntry(Path("report.xlsx"), "xl/worksheets/sheet1.xml");
    // The merges follow the moved cells: the span of grid column 4 becomes C1:C2, and the total in
    // grid row 3 becomes A5:B5.
    EXPECT_NE(xml.find("<mergeCell ref=\"A1:B1\"/>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<mergeCell ref=\"C1:C2\"/>"), std::string::npos);
    EXPECT_NE(xml.find("<mergeCell ref=\"A5:B5\"/>"), std::string::npos);
    EXPECT_EQ(xml.find("secret"), std::string::npos);
    const std::string styles = ZipEntry(Path("report.xlsx"), "xl/styles.xml");
    EXPECT_NE(styles.find("formatCode=\"#,##0.00\""), std::string::npos);
}

TEST_F(UtilExcelTest, GridExportAsksBeforeOverwriting) {
    CSpreadGrid grid;
    BuildGrid(grid);
    const std::string path = Path("old.xlsx");
    // The content need not be a workbook; it is there to be recognised again after the refusal.
    // The temporary stream closes the file at once.
    std::ofstream(path) << "old";
    m_answer = CString(path);
    {
        CScriptedMsgBox box({MSGBOX_RESULT_CANCEL});
        EXPECT_EQ(CUtil::ExportGridToExcel(&grid, u"报表"), FALSE);
        ASSERT_EQ(box.Calls().size(), 1u);
        EXPECT_EQ(box.Calls()[0].caption, CString(u"提示"));
        EXPECT_EQ(box.Calls()[0].text, CString(path) + u"已存在，是否覆盖？");
        EXPECT_EQ(box.Calls()[0].iconKind, 32);
        EXPECT_EQ(box.Calls()[0].buttonSet, 1);
    }
    std::ifstream kept(path);
    // The question has to come before the file is opened for writing, or the old content would be
    // lost even on Cancel.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "old");
    EXPECT_TRUE(m_opened.empty());
    {
        CScriptedMsgBox box({MSGBOX_RESULT_OK});
        EXPECT_EQ(CUtil::ExportGridToExcel(&grid, u"报表"), TRUE);
    }
    EXPECT_EQ(Text(Read(path), 3, 1), CString(u"00123"));

    // Cancelled dialog, a missing grid, a folder that does not exist.
    m_answer = CString();
    EXPECT_EQ(CUtil::ExportGridToExcel(&grid, u"报表"), FALSE);
    EXPECT_EQ(CUtil::ExportGridToExcel(nullptr, u"报表"), FALSE);
    // The folder "none" was never created, so the file cannot be written.
    m_answer = CString(Path("none/x.xlsx"));
    EXPECT_EQ(CUtil::ExportGridToExcel(&grid, u"报表"), FALSE);
    // Still the one opening from the accepted overwrite; the refusals and failures added none.
    EXPECT_EQ(m_opened.size(), 1u);
}

TEST_F(UtilExcelTest, QueryRowsExport) {
    CppSQLite3DB db;
    db.open(CString(Path("rows.db")));
    db.execDML(u"create table Goods (Code text, Name text, Price numeric, Qty numeric)");
    db.execDML(u"insert into Goods values ('00123', '螺丝', 12.3, null)");
    db.execDML(u"insert into Goods values ('A-7', '', 0.125, 3)");
    m_answer = CString(Path("rows.xlsx"));
    // Titles, fields and decimals are lists matched by position. -1 makes a text column, 0 or more
    // a number column with that many decimals. The field "qty" finds the column Qty in spite of
    // its small letter.
    const int result = CUtil::ExportRowsToExcelFile(
        u"月 报:表", db.execQuery(u"select Code, Name, Price, Qty from Goods order by rowid"),
        u"编码,名称,单价,数量", u"Code,Name,Price,qty", u"-1,-1,2,0");
    EXPECT_EQ(result, 1);
    ASSERT_EQ(m_requests.size(), 1u);
    // Unlike the grid export, this one drops the space and the colon instead of replacing them,
    // and adds no digits.
    EXPECT_EQ(m_requests[0].proposedName, CString(u"月报表.xlsx"));
    EXPECT_EQ(m_requests[0].title, CString(u"请选择文件保存位置"));
    // Here the question about overwriting is left to the dialog.
    EXPECT_TRUE(m_requests[0].confirmOverwrite);

    const CExcelSheet sheet = Read(Path("rows.xlsx"));
    EXPECT_EQ(Text(sheet, 1, 1), CString(u"编码"));
    EXPECT_EQ(Text(sheet, 1, 4), CString(u"数量"));
    EXPECT_EQ(sheet.GetCell(2, 1).kind, CExcelSheet::CellKind::Text);
    EXPECT_EQ(Text(sheet, 2, 1), CString(u"00123"));
    EXPECT_DOUBLE_EQ(sheet.GetCell(2, 3).number, 12.3);
    EXPECT_EQ(sheet.GetCell(2, 4).kind, CExcelSheet::CellKind::Number); // empty is 0
    EXPECT_DOUBLE_EQ(sheet.GetCell(2, 4).number, 0.0);
    // An empty string in a text column writes no cell, whereas the null in the number column above
    // became 0.
    EXPECT_EQ(sheet.GetCell(3, 2).kind, CExcelSheet::CellKind::Empty);
    // 0.125 is exact in binary, so this is a true tie: it goes up to 0.13, where rounding to even
    // would give 0.12. The stored value is rounded, not merely its display.
    EXPECT_DOUBLE_EQ(sheet.GetCell(3, 3).number, 0.13); // rounded to its 2 decimals
    EXPECT_DOUBLE_EQ(sheet.GetCell(3, 4).number, 3.0);
    // 12.3 in a two-decimal column shows as 12.30.
    EXPECT_NE(ZipEntry(Path("rows.xlsx"), "xl/styles.xml").find("formatCode=\"0.00\""),
              std::string::npos);

    // A query without a result still gives a saved, empty workbook; the desktop declining
    // to open it gives 0, and the user is told where the file is.
    m_answer = CString(Path("empty.xlsx"));
    m_openResult = FALSE;
    {
        CScriptedMsgBox box;
        EXPECT_EQ(CUtil::ExportRowsToExcelFile(u"空", CppSQLite3Query(), u"a", u"a", u"-1"), 0);
        ASSERT_EQ(box.Calls().size(), 1u);
        EXPECT_EQ(box.Calls()[0].caption, CString(u"导出提示"));
        EXPECT_NE(box.Calls()[0].text.Find(CString(Path("empty.xlsx"))), -1)
            << box.Calls()[0].text.ToUtf8();
    }
    // Without a result not even the title row is written.
    EXPECT_EQ(Read(Path("empty.xlsx")).GetRowCount(), 0);

    m_answer = CString();
    // -1 means that no file was chosen.
    EXPECT_EQ(CUtil::ExportRowsToExcelFile(u"x", CppSQLite3Query(), u"a", u"a", u"-1"), -1);
    m_answer = CString(Path("none/x.xlsx"));
    m_openResult = TRUE;
    const std::size_t openedBefore = m_opened.size();
    // The same 0 as for a desktop that declines, although here the file could not be written at
    // all. The unchanged count of openings tells the two apart.
    EXPECT_EQ(CUtil::ExportRowsToExcelFile(u"x", CppSQLite3Query(), u"a", u"a", u"-1"), 0);
    EXPECT_EQ(m_opened.size(), openedBefore);
}

TEST_F(UtilExcelTest, ListExport) {
    CStringArray rows;
    {
        CScriptedMsgBox box;
        // With no rows the export stops before it asks for a file name, so there is no request.
        EXPECT_EQ(CUtil::ExportListToExcel(u"导入失败的通讯录", u"姓名,电话", rows), -1);
        ASSERT_EQ(box.Calls().size(), 1u);
        EXPECT_EQ(box.Calls()[0].caption, CString(u"导出提示"));
        EXPECT_EQ(box.Calls()[0].text, CString(u"导出的数据为空，无法本次的导出操作，请确认!"));
        EXPECT_EQ(box.Calls()[0].iconKind, 96);
        EXPECT_TRUE(m_requests.empty());
    }
    // The bar separates the fields. The rows cover one field too many, one too few and an empty
    // first field.
    rows.Add(CString(u"张三|0138001|多余"));
    rows.Add(CString(u"李四"));
    rows.Add(CString(u"|007"));
    m_answer = CString(Path("list.xlsx*"));
    EXPECT_EQ(CUtil::ExportListToExcel(u"导入失败的通讯录", u"姓名,电话", rows), 1);
    const std::string proposed = m_requests.at(0).proposedName.ToUtf8();
    EXPECT_TRUE(std::regex_match(proposed, std::regex("导入失败的通讯录_[0-9]{14}\\.xlsx")))
        << proposed;

    const CExcelSheet sheet = Read(Path("list.xlsx")); // "*" removed from the path
    // The titles set the width: the third field of the first row is dropped.
    EXPECT_EQ(sheet.GetColCount(), 2);
    EXPECT_EQ(Text(sheet, 2, 1), CString(u"张三"));
    EXPECT_EQ(sheet.GetCell(2, 2).kind, CExcelSheet::CellKind::Text);
    EXPECT_EQ(Text(sheet, 2, 2), CString(u"0138001"));
    EXPECT_EQ(Text(sheet, 3, 1), CString(u"李四"));
    EXPECT_EQ(sheet.GetCell(3, 2).kind, CExcelSheet::CellKind::Empty);
    EXPECT_EQ(Text(sheet, 4, 2), CString(u"007"));
}

TEST_F(UtilExcelTest, CellReading) {
    const std::string path = Path("cells.xlsx");
    {
        lxw_workbook* book = workbook_new(path.c_str());
        // libxlsxwriter counts rows and columns from 0 and CExcelSheet from 1, so what is written
        // at (0, 3) is read at (1, 4).
        lxw_worksheet* ws = workbook_add_worksheet(book, "导入");
        worksheet_write_string(ws, 0, 0, "00123", nullptr);
        worksheet_write_number(ws, 0, 1, 12.5, nullptr);
        worksheet_write_boolean(ws, 0, 2, 1, nullptr);
        worksheet_write_string(ws, 0, 3, " 7.25 ", nullptr);
        worksheet_write_string(ws, 0, 4, "abc", nullptr);
        std::string chinese;
        // 60 characters are 180 bytes in UTF-8, so a cut that counted bytes would not end after 50
        // characters.
        for (int i = 0; i < 60; ++i) {
            chinese += "货";
        }
        worksheet_write_string(ws, 0, 5, chinese.c_str(), nullptr);
        worksheet_write_string(ws, 0, 6, "A&B <C>", nullptr);
        worksheet_write_number(ws, 0, 7, 1234567.125, nullptr);
        lxw_format* red = workbook_add_format(book);
        format_set_font_color(red, LXW_COLOR_RED);
        // A rich string is stored as separate runs, here one red and one plain, and the list ends
        // with a null pointer. The reader has to join the runs into one text.
        lxw_rich_string_tuple first = {red, const_cast<char*>("红")};
        lxw_rich_string_tuple second = {nullptr, const_cast<char*>("色字")};
        lxw_rich_string_tuple* rich[] = {&first, &second, nullptr};
        worksheet_write_rich_string(ws, 1, 0, rich, nullptr);
        // The file is written at this point, and the workbook with its sheets and formats is
        // freed; none of them may be used afterwards.
        ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
    }
    CExcelSheet sheet;
    ASSERT_TRUE(sheet.Open(CString(path))) << sheet.GetLastError().ToUtf8();
    EXPECT_EQ(sheet.GetSheetName(), CString(u"导入"));
    CExcelRange range;
    struct Case {
        int row;
        int col;
        int maxLength;
        BOOL asText;
        std::u16string expected;
    };
    // As a number, text is converted when it can be: "00123" gives 123.00000000 and " 7.25 " loses
    // its blanks. True becomes -1, not 1. A length of 0 switches the cut off. An empty cell reads
    // as 0, but row 0 or column 0 gives an empty string even when a number is wanted.
    const std::vector<Case> cases = {
        {1, 1, 50, TRUE, u"00123"},
        {1, 1, 50, FALSE, u"123.00000000"},
        {1, 1, 3, TRUE, u"001"},
        {1, 2, 50, TRUE, u"12.5"},
        {1, 2, 50, FALSE, u"12.50000000"},
        {1, 3, 50, TRUE, u"True"},
        {1, 3, 50, FALSE, u"-1.00000000"},
        {1, 4, 50, FALSE, u"7.25000000"},
        {1, 5, 50, FALSE, u""}, // text that is no number
        {1, 6, 50, TRUE, std::u16string(50, u'货')},
        {1, 6, 0, TRUE, std::u16string(60, u'货')},
        {1, 7, 50, TRUE, u"A&B <C>"},
        {1, 8, 50, TRUE, u"1234567.125"},
        {2, 1, 50, TRUE, u"红色字"},
        {3, 1, 50, TRUE, u""},            // an empty cell
        {3, 1, 50, FALSE, u"0.00000000"}, // which is 0 as a number
        {0, 1, 50, TRUE, u""},            // no such cell
        {1, 0, 50, FALSE, u""},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::to_string(row.row) + "," + std::to_string(row.col) + " " +
                     std::to_string(row.asText));
        EXPECT_EQ(
            CUtil::GetExcelCellText(sheet, range, row.row, row.col, row.maxLength, row.asText),
            CString(row.expected));
    }
    EXPECT_EQ(CUtil::GetExcelCellText50(sheet, range, 1, 6, TRUE),
              CString(std::u16string(50, u'货')));
    // The range object is left at the cell last asked for, here by the call just above.
    EXPECT_EQ(range.GetRow(), 1);
    EXPECT_EQ(range.GetCol(), 6);
}

TEST_F(UtilExcelTest, SheetOpenFailures) {
    // One object goes through all the attempts, so a failed Open must not hinder the next, and a
    // success must not hide a later failure.
    CExcelSheet sheet;
    EXPECT_FALSE(sheet.Open(CString(Path("missing.xlsx"))));
    EXPECT_FALSE(sheet.GetLastError().IsEmpty());
    std::ofstream(Path("text.xls")) << "name,phone\n";
    EXPECT_FALSE(sheet.Open(CString(Path("text.xls"))));
    EXPECT_FALSE(sheet.IsOpen());
    // An .xls name on an .xlsx file: the content decides.
    {
        lxw_workbook* book = workbook_new(Path("real.xlsx").c_str());
        worksheet_write_string(workbook_add_worksheet(book, nullptr), 0, 0, "x", nullptr);
        ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
    }
    std::filesystem::rename(Path("real.xlsx"), Path("named.xls"));
    ASSERT_TRUE(sheet.Open(CString(Path("named.xls"))));
    EXPECT_EQ(sheet.GetCell(1, 1).text, CString(u"x"));
    // Sheets are numbered from 0, so 1 asks for a second one.
    EXPECT_FALSE(sheet.Open(CString(Path("named.xls")), 1)); // there is one sheet only
    // A zip that is no workbook.
    {
        int error = 0;
        zip_t* archive = zip_open(Path("other.xlsx").c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        ASSERT_NE(archive, nullptr);
        // The buffer is a literal that outlives the archive, so libzip may read it as late as
        // zip_close.
        zip_source_t* source = zip_source_buffer(archive, "hello", 5, 0);
        zip_file_add(archive, "readme.txt", source, ZIP_FL_OVERWRITE);
        ASSERT_EQ(zip_close(archive), 0);
    }
    EXPECT_FALSE(sheet.Open(CString(Path("other.xlsx"))));
}

TEST_F(UtilExcelTest, XlsCellReading) {
    const std::string path = Path("template.xls");
    {
        // The block closes the stream, so all bytes are on disk before the sheet is opened.
        std::ofstream out(path, std::ios::binary);
        out << CBiffFixture::Build();
    }
    CExcelSheet sheet;
    ASSERT_TRUE(sheet.Open(CString(path))) << sheet.GetLastError().ToUtf8();
    EXPECT_EQ(sheet.GetSheetName(), CString(u"Sheet1"));
    EXPECT_EQ(sheet.GetRowCount(), 300);
    EXPECT_EQ(sheet.GetColCount(), 3);
    CExcelRange range;
    EXPECT_EQ(CUtil::GetExcelCellText50(sheet, range, 1, 1, TRUE), CString(u"00123"));
    EXPECT_EQ(CUtil::GetExcelCellText50(sheet, range, 1, 2, FALSE), CString(u"12.50000000"));
    EXPECT_EQ(CUtil::GetExcelCellText50(sheet, range, 1, 3, TRUE), CString(u"商品"));
    // As text a whole number has no decimals; as a number it would read 300.00000000.
    EXPECT_EQ(CUtil::GetExcelCellText50(sheet, range, 300, 1, TRUE), CString(u"300"));
    EXPECT_EQ(CUtil::GetExcelCellText50(sheet, range, 2, 2, TRUE), CString());
    EXPECT_FALSE(sheet.Open(CString(path), 1));
}

TEST_F(UtilExcelTest, RealSaveDialogTakesTheFilterAndItsSuffix) {
    // Without a hook AskSaveFilePath shows the real dialog. The scripted hook is kept and put back
    // below, because TearDown expects to find it in place.
    const SaveFileDialogHook scripted = SetSaveFileDialogHook(nullptr);
    QStringList filters;
    // Has to be queued before AskSaveFilePath, which does not return until the dialog closes. The
    // timer fires inside the dialog's own event loop, when the dialog is the active modal widget.
    QTimer::singleShot(0, [&]() {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        filters = dialog->nameFilters();
        dialog->selectFile(QString::fromStdString(Path("typed")));
        // Queued, so that the dialog closes after this callback has returned and not in the middle
        // of it.
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    SaveFileRequest request;
    request.proposedName = u"报表.xlsx";
    request.filter = u"Excel 文件(*.xlsx)|*.xlsx||";
    request.title = u"请选择文件保存位置";
    const CString chosen = AskSaveFilePath(request);
    SetSaveFileDialogHook(scripted);
    // The part before the bar is the label and the part after it the pattern, which Qt wants in
    // brackets. The label already shows the pattern, so it appears twice.
    EXPECT_EQ(filters, QStringList{QStringLiteral("Excel 文件(*.xlsx) (*.xlsx)")});
    EXPECT_EQ(chosen, CString(Path("typed.xlsx")));
}

TEST_F(UtilExcelTest, AnExportTheDesktopCannotOpenSaysWhereItWasWritten) {
    struct Case {
        const char* name;
        const char* file;
        std::function<void()> run;
    };
    CSpreadGrid grid;
    BuildGrid(grid);
    CStringArray rows;
    rows.Add(CString(u"张三|0138001"));
    // The functions hold grid and rows by reference; both are declared earlier and outlive them.
    const std::vector<Case> cases = {
        {"grid", "grid.xlsx", [&grid] { CUtil::ExportGridToExcel(&grid, u"报表"); }},
        {"list", "list.xlsx", [&rows] { CUtil::ExportListToExcel(u"通讯录", u"姓名,电话", rows); }},
    };
    for (const bool opens : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (opens ? ", opened" : ", not opened"));
            m_openResult = opens ? TRUE : FALSE;
            m_answer = CString(Path(c.file));
            // The file of the round before has to go. Otherwise the check below would prove
            // nothing, and the grid export would ask about overwriting and add a call to the box.
            std::filesystem::remove(Path(c.file));
            CScriptedMsgBox box;
            c.run();
            EXPECT_TRUE(std::filesystem::exists(Path(c.file)));
            if (opens) {
                EXPECT_TRUE(box.Calls().empty());
                continue;
            }
            ASSERT_EQ(box.Calls().size(), 1u);
            EXPECT_EQ(box.Calls()[0].caption, CString(u"导出提示"));
            EXPECT_NE(box.Calls()[0].text.Find(CString(Path(c.file))), -1)
                << box.Calls()[0].text.ToUtf8();
        }
    }
}
