#pragma once

// One worksheet of an Excel file, read whole into memory for the import dialog: .xls
// (BIFF) through freexl, .xlsx through libzip and the XML document class. Rows and columns
// count from 1, as the import templates are read. No Qt.

#include "CString.h"

#include <map>
#include <utility>

class CExcelSheet {
public:
    enum class CellKind { Empty, Text, Number, Boolean, Error };
    struct Cell {
        CellKind kind = CellKind::Empty;
        // Text cells (also dates of .xls files, as "YYYY-MM-DD"); the error code of errors.
        CString text;
        // Number cells; 1 or 0 for booleans.
        double number = 0.0;
    };

    // Open's index of the sheet the workbook shows when opened: the active tab of the
    // workbook view in .xlsx, the first sheet in .xls (freexl reports none).
    static constexpr int ActiveSheet = -1;

    // Reads sheet sheetIndex (from 0, in the workbook's order) of the file; the kind is
    // found from the content, not the name. False with GetLastError when it cannot be read.
    bool Open(const CString& path, int sheetIndex = 0);
    void Close();
    bool IsOpen() const { return m_open; }
    const CString& GetLastError() const { return m_error; }
    CString GetSheetName() const { return m_name; }

    // The last row and column holding a cell; 0 for an empty sheet.
    int GetRowCount() const { return m_rows; }
    int GetColCount() const { return m_cols; }
    // The used range: the first row and column holding a cell, and the rows from the first
    // to the last one holding a cell; all 0 for an empty sheet.
    int GetUsedFirstRow() const { return m_firstRow; }
    int GetUsedFirstCol() const { return m_firstCol; }
    int GetUsedRowCount() const { return m_rows == 0 ? 0 : m_rows - m_firstRow + 1; }
    // An empty cell for positions without one.
    const Cell& GetCell(int row, int col) const;

    // For the readers: stores one cell.
    void SetCell(int row, int col, Cell cell);

private:
    bool OpenXls(const std::string& path, int sheetIndex);
    bool OpenXlsx(const std::string& path, int sheetIndex);

    std::map<std::pair<int, int>, Cell> m_cells;
    int m_rows = 0;
    int m_cols = 0;
    int m_firstRow = 0;
    int m_firstCol = 0;
    bool m_open = false;
    CString m_name;
    CString m_error;
};

// The cell range object of the cell reader: the sheet's cell read last.
class CExcelRange {
public:
    void Attach(const CExcelSheet* sheet) { m_sheet = sheet; }
    const CExcelSheet* GetSheet() const { return m_sheet; }
    // Selects the cell; false when no sheet is attached or the position is outside.
    bool SelectCell(int row, int col);
    const CExcelSheet::Cell& GetValue() const;
    int GetRow() const { return m_row; }
    int GetCol() const { return m_col; }

private:
    const CExcelSheet* m_sheet = nullptr;
    int m_row = 0;
    int m_col = 0;
};
