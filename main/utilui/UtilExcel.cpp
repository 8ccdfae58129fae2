// CUtil: the Excel exports (written as .xlsx with libxlsxwriter) and the cell reader of the
// import dialog.

#include "Util.h"

#include "CppSQLite3.h"
#include "ExcelSheet.h"
#include "MsgBoxDlg.h"
#include "ProgramFolder.h"
#include "SpreadGrid.h"
#include "SuperLog.h"
#include "SysBLL.h"
#include "UtilUiHooks.h"

#include <QApplication>
#include <QCursor>

#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// Label and pattern are separated by a bar, and a double bar ends the list.
const char16_t* const kExcelFilter = u"Excel 文件(*.xlsx)|*.xlsx||";

// The wait pointer from the choice of the path to the end of the export.
class CWaitPointer {
public:
    // Override cursors need a QApplication; under a plain QCoreApplication, or with no application
    // object, the pointer is left alone.
    CWaitPointer() : m_shown(qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
        if (m_shown) {
            QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        }
    }
    // Override cursors are a stack, so the one pushed in the constructor is popped here, on
    // whichever return the export leaves by.
    ~CWaitPointer() {
        if (m_shown) {
            QApplication::restoreOverrideCursor();
        }
    }
    CWaitPointer(const CWaitPointer&) = delete;
    CWaitPointer& operator=(const CWaitPointer&) = delete;

private:
    bool m_shown;
};

// The current time without its separators: 20110926143015.
CString TimeStamp() {
    CString stamp = CSysBLL().GetTimeNowLong();
    stamp.Remove(u'-');
    stamp.Remove(u':');
    stamp.Remove(u' ');
    return stamp;
}

// The exports take an empty result as no file chosen and write nothing.
CString AskPath(const CString& proposed, const CString& title, bool confirmOverwrite) {
    SaveFileRequest request;
    request.proposedName = proposed;
    request.filter = kExcelFilter;
    request.title = title;
    request.confirmOverwrite = confirmOverwrite;
    CString path = AskSaveFilePath(request);
    path.Remove(u'*');
    return path;
}

// Number format of a number column: "0", "0.00" ...
std::string DecimalsFormat(int decimals, bool thousands) {
    // DecimalsFormat(2, true) gives "#,##0.00"; with decimals of 0 or less there is no point part.
    std::string format = thousands ? "#,##0" : "0";
    if (decimals > 0) {
        format += "." + std::string(static_cast<std::size_t>(decimals), '0');
    }
    return format;
}

// A figure as a grid shows it in a text cell: "150.00", "-3", "1,234.5". Codes such as
// "00123" and anything else are no figure. Gives the value, its decimals and whether it
// groups thousands.
bool ParseFigure(const QString& shown, double* value, int* decimals, bool* thousands) {
    // The three results are set at the end, once the text has passed the checks on its form; an
    // earlier refusal leaves them as they were.
    const QString text = shown.trimmed();
    int i = 0;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        ++i;
    }
    const int first = i;
    int groupDigits = -1; // digits since the last comma, -1 before any comma
    bool grouped = false;
    for (; i < text.size() && text[i] != u'.'; ++i) {
        if (text[i] == u',') {
            // A comma may not come first, nor after more than three leading digits, nor after a
            // later group that is not three long: "1,234,567" passes, "1234,567" and "1,23,456" do
            // not.
            if (i == first || (groupDigits >= 0 && groupDigits != 3) ||
                (groupDigits < 0 && i - first > 3)) {
                return false;
            }
            grouped = true;
            groupDigits = 0;
        } else if (text[i].isDigit() && text[i].unicode() < 128) {
            // The count stays at -1 until a comma has set it to 0. isDigit also accepts digits of
            // other scripts, hence the limit to ASCII.
            groupDigits = groupDigits >= 0 ? groupDigits + 1 : -1;
        } else {
            return false;
        }
    }
    const int intEnd = i;
    // ".5" has no integer digits and "1,23" ends in a short group; both are refused.
    if (intEnd == first || (grouped && groupDigits != 3)) {
        return false;
    }
    // A leading zero before another digit marks a code, not a figure.
    if (intEnd - first > 1 && text[first] == u'0') {
        // A single zero before the point is no code: "0" and "0.50" pass, "007" and "-05" do not.
        return false;
    }
    int places = 0;
    if (i < text.size()) {
        ++i; // the point
        for (; i < text.size(); ++i, ++places) {
            if (!text[i].isDigit() || text[i].unicode() >= 128) {
                return false;
            }
        }
        // A point with nothing after it, as in "12.", is refused.
        if (places == 0) {
            return false;
        }
    }
    QString plain = text;
    plain.remove(u',');
    bool ok = false;
    *value = plain.toDouble(&ok);
    *decimals = places;
    *thousands = grouped;
    return ok;
}

// One workbook with one sheet, written when closed; failures are logged.
class CXlsxFile {
public:
    explicit CXlsxFile(const CString& path)
        : m_path(ResolveProgramPathUtf8(path)), m_book(workbook_new(m_path.c_str())),
          m_sheet(m_book != nullptr ? workbook_add_worksheet(m_book, nullptr) : nullptr) {}
    // Covers an export that returns without calling Close. The workbook is then still written; a
    // failure shows in the log alone.
    ~CXlsxFile() {
        if (m_book != nullptr) {
            Close();
        }
    }
    CXlsxFile(const CXlsxFile&) = delete;
    CXlsxFile& operator=(const CXlsxFile&) = delete;

    // To be asked before anything is written: Text, Number and Merge use the sheet without a check
    // of their own.
    bool IsReady() const { return m_sheet != nullptr; }
    lxw_worksheet* Sheet() const { return m_sheet; }

    // Rows and columns count from 0 here, as libxlsxwriter does. For empty text no cell is written
    // at all.
    void Text(int row, int col, const CString& text) {
        if (!text.IsEmpty()) {
            worksheet_write_string(m_sheet, static_cast<lxw_row_t>(row),
                                   static_cast<lxw_col_t>(col), text.ToUtf8().c_str(), nullptr);
        }
    }
    void Number(int row, int col, double value, int decimals, bool thousands = false) {
        worksheet_write_number(m_sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col),
                               value, NumberFormat(decimals, thousands));
    }
    void Merge(int row, int col, int lastRow, int lastCol, const CString& text) {
        worksheet_merge_range(m_sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col),
                              static_cast<lxw_row_t>(lastRow), static_cast<lxw_col_t>(lastCol),
                              text.ToUtf8().c_str(), Centred());
    }

    // Writes the file; false (logged) when it could not be written.
    bool Close() {
        // workbook_close writes the file and frees the workbook, also when it fails. The pointers
        // are cleared so that the destructor does not close it again; nothing may be written
        // through this object afterwards.
        const lxw_error result = workbook_close(m_book);
        m_book = nullptr;
        m_sheet = nullptr;
        if (result != LXW_NO_ERROR) {
            CString line;
            line.Format(u"Excel导出: 文件写入失败(%s)", CString(lxw_strerror(result)));
            CSuperLog::WriteLog(line.GetString(), enLogLevelInfo, true);
            return false;
        }
        return true;
    }

private:
    lxw_format* NumberFormat(int decimals, bool thousands) {
        const std::string text = DecimalsFormat(decimals, thousands);
        // A reference to the map's entry, which is null the first time a format text is asked for.
        // Filling it here lets the cells of one look share one format instead of adding one per
        // cell to the workbook.
        lxw_format*& format = m_formats[text];
        if (format == nullptr) {
            format = workbook_add_format(m_book);
            format_set_num_format(format, text.c_str());
        }
        return format;
    }
    // Made on the first merge and shared by the later ones.
    lxw_format* Centred() {
        if (m_centred == nullptr) {
            m_centred = workbook_add_format(m_book);
            format_set_align(m_centred, LXW_ALIGN_CENTER);
            format_set_align(m_centred, LXW_ALIGN_VERTICAL_CENTER);
        }
        return m_centred;
    }

    // The order of these three matters: members are initialised as declared, m_book is built from
    // m_path, and m_sheet from m_book.
    std::string m_path;
    lxw_workbook* m_book;
    lxw_worksheet* m_sheet;
    // The formats belong to the workbook and go with it in workbook_close, so these pointers are
    // not freed here.
    std::map<std::string, lxw_format*> m_formats;
    lxw_format* m_centred = nullptr;
};

// Opens the written file on the desktop; when nothing there opens it, the user is told
// where it is. True when the desktop opened it.
bool OpenExported(const CString& path) {
    if (ShellOpen(path)) {
        return true;
    }
    ShowMsgBox(u"导出提示",
               u"文件已导出到：\r\n" + path + u"\r\n无法自动打开，请用表格软件打开它。",
               MSGBOX_ICON_HINT, MSGBOX_BUTTONS_OK);
    return false;
}

// 1 when the desktop opened the written file, 0 when it did not or nothing was written.
int OpenWritten(bool written, const CString& path) {
    // The callers pass the result of file.Close(), so the file is complete on disk before the
    // desktop is asked to open it.
    if (!written) {
        return 0;
    }
    return OpenExported(path) ? 1 : 0;
}

// The column of the query named name, -1 when there is none.
int FieldColumn(const CppSQLite3Query& query, const CString& name) {
    // Case is ignored; of two columns with the same name the first is taken.
    for (int i = 0; i < query.numFields(); ++i) {
        if (name.CompareNoCase(query.fieldName(i)) == 0) {
            return i;
        }
    }
    return -1;
}

// Grid export: the visible columns from 1, their header rows, then the data rows; spans
// become merged ranges, numbers stay numbers and every other cell is written as text.
class CGridSheetWriter {
public:
    // Numbers the visible columns without gaps. With grid column 3 of 4 hidden, m_cols is {1, 2,
    // 4} and m_sheetCol maps 4 to sheet column 2. A width of 0 counts as hidden.
    CGridSheetWriter(CSpreadGrid& grid, CXlsxFile& file) : m_grid(grid), m_file(file) {
        for (int col = 1; col <= grid.GetMaxCols(); ++col) {
            if (!grid.IsColHidden(col) && grid.GetColWidth(col) > 0) {
                m_sheetCol[col] = static_cast<int>(m_cols.size());
                m_cols.push_back(col);
            }
        }
    }

    void Write() {
        const int headerRows = m_grid.GetColHeaderRows();
        for (std::size_t i = 0; i < m_cols.size(); ++i) {
            // Excel widths are in characters of about 7 pixels.
            worksheet_set_column(m_file.Sheet(), static_cast<lxw_col_t>(i),
                                 static_cast<lxw_col_t>(i), m_grid.GetColWidth(m_cols[i]) / 7.0,
                                 nullptr);
        }
        for (int n = 1; n <= headerRows; ++n) {
            WriteRow(CSpreadGrid::HeaderRow(n), n - 1, true);
        }
        for (int row = 1; row <= m_grid.GetDataRowCount(); ++row) {
            // Grid rows count from 1 and sheet rows from 0: below two header rows, grid row 1 goes
            // to sheet row 2. SheetRow must give the same result, or spans would land beside their
            // cells.
            WriteRow(row, headerRows + row - 1, false);
        }
    }

private:
    // The sheet row of a grid row (header rows first).
    int SheetRow(int gridRow) const {
        // Header rows have grid row numbers of their own, so they are told apart before the
        // formula for data rows applies.
        if (gridRow == CSpreadGrid::HeaderRow(1)) {
            return 0;
        }
        if (gridRow == CSpreadGrid::HeaderRow(2)) {
            return 1;
        }
        return m_grid.GetColHeaderRows() + gridRow - 1;
    }

    void WriteRow(int gridRow, int sheetRow, bool header) {
        for (std::size_t i = 0; i < m_cols.size(); ++i) {
            const int col = m_cols[i];
            int anchorCol = col;
            int anchorRow = gridRow;
            int spanCols = 1;
            int spanRows = 1;
            // A span of one column and one row is written as an ordinary cell, which keeps its
            // number or text.
            if (m_grid.GetCellSpan(col, gridRow, &anchorCol, &anchorRow, &spanCols, &spanRows) &&
                (spanCols > 1 || spanRows > 1)) {
                WriteSpan(col, gridRow, anchorCol, anchorRow, spanCols, spanRows, header);
                continue;
            }
            WriteCell(col, gridRow, sheetRow, static_cast<int>(i), header);
        }
    }

    // A span is written once, from its first visible cell, over the visible columns it covers.
    void WriteSpan(int col, int gridRow, int anchorCol, int anchorRow, int spanCols, int spanRows,
                   bool header) {
        // The lower rows of a span are already covered by the range written from its anchor row.
        if (anchorRow != gridRow) {
            return;
        }
        int first = -1;
        int last = -1;
        // Hidden columns are not in m_sheetCol and drop out. A span over grid columns 2 to 4 with
        // 3 hidden becomes sheet columns 1 to 2, side by side since m_cols is in ascending order.
        for (int c = anchorCol; c < anchorCol + spanCols; ++c) {
            const auto found = m_sheetCol.find(c);
            if (found != m_sheetCol.end()) {
                first = first < 0 ? found->second : first;
                last = found->second;
            }
        }
        // WriteRow comes here for each visible column of the span. Comparing with the first
        // visible one, not with the anchor, writes the range once even when the anchor's own
        // column is hidden.
        if (first < 0 || m_cols[static_cast<std::size_t>(first)] != col) {
            return;
        }
        const int top = SheetRow(anchorRow);
        int bottom = top;
        if (header) {
            // A header span is cut at the last header row so that it does not run into the data:
            // from row 0 over 3 rows with 2 header rows, min(0 + 3 - 1, 2 - 1) gives 1.
            bottom =
                spanRows > 1 ? std::min(top + spanRows - 1, m_grid.GetColHeaderRows() - 1) : top;
        } else {
            bottom = top + spanRows - 1;
        }
        // The text comes from the anchor, which may itself lie in a hidden column.
        const CString text = CSpreadGrid::ToCString(m_grid.GetText(anchorCol, anchorRow));
        // libxlsxwriter refuses to merge a single cell, and hiding columns can shrink a span to
        // one.
        if (first == last && top == bottom) {
            m_file.Text(top, first, text);
        } else {
            m_file.Merge(top, first, bottom, last, text);
        }
    }

    void WriteCell(int col, int gridRow, int sheetRow, int sheetCol, bool header) {
        if (header) {
            m_file.Text(sheetRow, sheetCol, CSpreadGrid::ToCString(m_grid.GetText(col, gridRow)));
            return;
        }
        const CSpreadCellType type = m_grid.GetCellType(col, gridRow);
        double value = 0.0;
        // A numeric cell whose value cannot be had as a number goes on to the text handling below.
        if (type.IsNumeric() && m_grid.GetFloat(col, gridRow, &value)) {
            m_file.Number(sheetRow, sheetCol, value, type.GetDecimals(), type.HasThousands());
            return;
        }
        const QString text = type.GetKind() == CSpreadCellType::Kind::Button
                                 ? m_grid.GetDisplayText(col, gridRow)
                                 : m_grid.GetText(col, gridRow);
        // Figures the page wrote as text (quantities, counts) into a right-aligned column go
        // out as numbers with the decimals they were shown with; codes and names stay text.
        int decimals = 0;
        bool thousands = false;
        // In a right-aligned column "1,234.50" goes out as 1234.5 with format "#,##0.00"; the same
        // text aligned otherwise stays text. Button captions are not tried as figures.
        if (type.GetKind() != CSpreadCellType::Kind::Button &&
            (type.GetAlignment() & Qt::AlignRight) &&
            ParseFigure(text, &value, &decimals, &thousands)) {
            m_file.Number(sheetRow, sheetCol, value, decimals, thousands);
            return;
        }
        m_file.Text(sheetRow, sheetCol, CSpreadGrid::ToCString(text));
    }

    CSpreadGrid& m_grid;
    CXlsxFile& m_file;
    std::vector<int> m_cols;
    std::map<int, int> m_sheetCol;
};

// The length is compared first, as a shorter text cannot end with the tail.
bool EndsWithNoCase(const CString& text, const CString& tail) {
    return text.GetLength() >= tail.GetLength() &&
           text.Right(tail.GetLength()).CompareNoCase(tail.GetString()) == 0;
}

} // namespace

// fields, headers and formats are comma-separated lists matched by position, and fields sets the
// number of columns. Returns -1 when no path was chosen or the workbook could not be made,
// otherwise the result of OpenWritten.
int CUtil::ExportRowsToExcelFile(const CString& title, CppSQLite3Query query,
                                 const CString& headers, const CString& fields,
                                 const CString& formats) {
    CString proposed;
    proposed.Format(u"%s.xlsx", title);
    // A colon cannot be part of a Windows file name.
    proposed.Remove(u':');
    proposed.Remove(u' ');
    const CString path = AskPath(proposed, u"请选择文件保存位置", true);
    if (path.IsEmpty()) {
        return -1;
    }
    CWaitPointer wait;
    CStringArray fieldList;
    CStringArray headerList;
    CStringArray formatList;
    const int cols = SplitString(fields, u',', fieldList);
    SplitString(headers, u',', headerList);
    SplitString(formats, u',', formatList);
    CXlsxFile file(path);
    if (!file.IsReady()) {
        ShowMsgBox(u"系统提示", u"无法使用Excel组件，建议您重装Excel再试！", 32, 0);
        return -1;
    }
    // With a null query the sheet stays empty, without even a header row, but the file is still
    // written.
    if (!query.isNull()) {
        std::vector<int> columns;
        for (int k = 0; k < cols; ++k) {
            file.Text(0, k, k < headerList.GetSize() ? headerList[k] : CString());
            // Looked up once per field instead of once per row; a field the query lacks gives -1
            // and a column without values.
            columns.push_back(FieldColumn(query, fieldList[k]));
        }
        // Row 0 holds the headers. The query already stands on its first record, so it advances
        // after the row is written.
        for (int row = 1; !query.eof(); query.nextRow(), ++row) {
            for (int k = 0; k < cols; ++k) {
                const int column = columns[static_cast<std::size_t>(k)];
                const CString text =
                    column >= 0 ? CString(query.getStringField(column)) : CString();
                // A column without an entry in formats is treated like "-1": its values go out as
                // text.
                const CString format = k < formatList.GetSize() ? formatList[k] : CString(u"-1");
                if (format == u"-1") {
                    file.Text(row, k, text);
                    continue;
                }
                const int decimals = std::atoi(format.ToUtf8().c_str());
                // An empty value is written as 0. The test also covers a field that was not found,
                // whose text is empty, so getFloatField is not called with column -1.
                const double value = text.IsEmpty() ? 0.0 : query.getFloatField(column, 0.0);
                // The value as the account set's decimals round it, shown with them.
                const double rounded =
                    std::strtod(FormatDecimal(value, decimals).ToUtf8().c_str(), nullptr);
                // The rounded text was turned back into a number so that the cell can still be
                // calculated with.
                file.Number(row, k, rounded, decimals);
            }
        }
        query.finalize();
    }
    return OpenWritten(file.Close(), path);
}

int CUtil::ExportListToExcel(const CString& title, const CString& headers,
                             const CStringArray& rows) {
    // Checked before the path is asked for, so the user does not choose a file for nothing.
    if (rows.GetSize() == 0) {
        ShowMsgBox(u"导出提示", u"导出的数据为空，无法本次的导出操作，请确认!", 96, 0);
        return -1;
    }
    CString proposed;
    proposed.Format(u"%s_%s.xlsx", title, TimeStamp());
    const CString path = AskPath(proposed, u"请选择文件保存位置", true);
    if (path.IsEmpty()) {
        return -1;
    }
    CWaitPointer wait;
    CStringArray headerList;
    const int cols = SplitString(headers, u',', headerList);
    CXlsxFile file(path);
    if (!file.IsReady()) {
        ShowMsgBox(u"系统提示", u"请确认您的电脑是否安装了Excel？", 32, 0);
        return -1;
    }
    for (int k = 0; k < cols; ++k) {
        file.Text(0, k, headerList[k]);
    }
    CStringArray parts;
    for (int row = 0; row < rows.GetSize(); ++row) {
        const int count = SplitString(rows[row], u'|', parts);
        // Each row is one string with its cells between bars. Cells beyond the headers are
        // dropped: "a|b|c" under two headers gives a and b; a shorter row leaves its last cells
        // blank.
        for (int k = 0; k < count && k < cols; ++k) {
            file.Text(row + 1, k, parts[k]);
        }
    }
    return OpenWritten(file.Close(), path);
}

// TRUE means the file was written, whether or not the desktop could open it. FALSE covers a null
// grid, no path, a declined overwrite and a failed write.
BOOL CUtil::ExportGridToExcel(CSpreadGrid* grid, const CString& title) {
    if (grid == nullptr) {
        return FALSE;
    }
    CString cleaned = title;
    // The loop over the literal also meets its terminating zero, which is skipped. The others may
    // not stand in a Windows file name.
    for (const char16_t ch : u"\\/:*<>\"|?") {
        if (ch != 0) {
            cleaned.Replace(ch, u'_');
        }
    }
    CString proposed;
    proposed.Format(u"%s_%s.xlsx", cleaned, TimeStamp());
    // The dialog does not ask about overwriting, because ".xlsx" may still be added below:
    // "Report" becomes "Report.xlsx", and the question has to be about that final path.
    CString path = AskPath(proposed, u"请选择导出文件的保存位置", false);
    if (path.IsEmpty()) {
        return FALSE;
    }
    if (!EndsWithNoCase(path, u".xlsx")) {
        path += u".xlsx";
    }
    if (FileExists(path)) {
        const CString question = path + u"已存在，是否覆盖？";
        // Must come before the CXlsxFile exists: its destructor closes the workbook and thereby
        // writes the file, even on an early return.
        if (ShowMsgBox(u"提示", question.GetString(), 32, 1) == 2) {
            return FALSE;
        }
    }
    CWaitPointer wait;
    CXlsxFile file(path);
    if (!file.IsReady()) {
        return FALSE;
    }
    CGridSheetWriter(*grid, file).Write();
    if (!file.Close()) {
        return FALSE;
    }
    OpenExported(path);
    return TRUE;
}

// With asText the cell's content comes back as text, cut to maxLength. Without it the result is a
// number with eight decimals and maxLength has no effect. An error cell, a row or column below 1,
// and in number mode a text that is no number give an empty string.
CString CUtil::GetExcelCellText(const CExcelSheet& sheet, CExcelRange& range, int row, int col,
                                int maxLength, BOOL asText) {
    // The range keeps this pointer after the call, so the sheet must outlive any later use of the
    // range.
    range.Attach(&sheet);
    if (!range.SelectCell(row, col)) {
        return CString();
    }
    const CExcelSheet::Cell& cell = range.GetValue();
    using Kind = CExcelSheet::CellKind;
    if (asText) {
        CString text;
        switch (cell.kind) {
        case Kind::Text:
            text = cell.text;
            break;
        case Kind::Number: {
            char buffer[64];
            // 15 significant digits hide the rest of binary fractions: 0.1 + 0.2 reads "0.3".
            // Trailing zeros go, and very large values take an exponent, as in "1e+20".
            std::snprintf(buffer, sizeof(buffer), "%.15g", cell.number);
            text = CString(buffer);
            break;
        }
        case Kind::Boolean:
            text = cell.number != 0.0 ? u"True" : u"False";
            break;
        case Kind::Empty:
            break;
        case Kind::Error:
            return CString();
        }
        // A maxLength of 0 or less means no limit.
        if (maxLength > 0 && text.GetLength() > maxLength) {
            text = text.Left(maxLength);
        }
        return text;
    }
    double value = 0.0;
    switch (cell.kind) {
    case Kind::Number:
        value = cell.number;
        break;
    case Kind::Boolean:
        // As Excel's own conversion: TRUE is -1.
        value = cell.number != 0.0 ? -1.0 : 0.0;
        break;
    // An empty cell counts as zero here and gives "0.00000000", while in text mode it gives an
    // empty string.
    case Kind::Empty:
        break;
    case Kind::Text: {
        CString trimmed = cell.text;
        trimmed.Trim();
        const std::string bytes = trimmed.ToUtf8();
        char* end = nullptr;
        // strtod sets errno on a range error but does not reset it, so an old value would be taken
        // for a failure of this call.
        errno = 0;
        value = std::strtod(bytes.c_str(), &end);
        // The whole trimmed text has to be a number: " 12.5 " gives "12.50000000", "12kg" stops at
        // the k and gives an empty string, as do blank text and a value out of range.
        if (bytes.empty() || end != bytes.c_str() + bytes.size() || errno == ERANGE) {
            return CString();
        }
        break;
    }
    case Kind::Error:
        return CString();
    }
    CString text;
    text.Format(u"%0.8lf", value);
    return text;
}

CString CUtil::GetExcelCellText50(const CExcelSheet& sheet, CExcelRange& range, int row, int col,
                                  BOOL asText) {
    // The limit of 50 takes effect only with asText.
    return GetExcelCellText(sheet, range, row, col, 50, asText);
}
