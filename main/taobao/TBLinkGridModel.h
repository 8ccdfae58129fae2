#pragma once

// The link rules of the item grid: what typing a code or a name, Enter, the arrow keys, a
// quick-pick choice and 直接复制 do to a row. Works on any ITBLinkGrid; the page moves the
// active cell where a rule says and keeps the quick-pick. While a worker runs (SetRunning)
// every rule refuses and changes nothing.

#include "CString.h"
#include "CppSQLite3.h"
#include "TBLinkGrid.h"

struct TBCell {
    int col = 0;
    int row = 0;
    bool IsSet() const { return row > 0; }
};

class CTBLinkGridModel {
public:
    // Neither is owned; both outlive the model.
    CTBLinkGridModel(ITBLinkGrid& grid, CppSQLite3DB& db);

    void SetRunning(bool running) { m_bRunning = running; }
    bool IsRunning() const { return m_bRunning; }

    // The cell (col, row) is being left. False when refused.
    bool LeaveCell(int col, int row);
    // Enter in the editor of (col, row): where the active cell goes (not set: it stays).
    TBCell EnterKey(int col, int row);
    // The arrow keys: Down from the last row goes to row 1, Up on row 1 stays.
    TBCell DownKey(int col, int row) const;
    TBCell UpKey(int col, int row) const;
    // A key released in the name cell: true when the quick-pick is to search this name, that
    // is when the name or the row differs from the last search (which it then becomes).
    bool TakePickerSearch(const CString& name, int row);
    void ForgetPickerSearch() { m_strPickerKey.Empty(); }
    CString PickerKey() const { return m_strPickerKey; }
    // The quick-pick's answer for the row ("name,name,unit,0~..."): the name cell and, for a
    // known product, its code. Where the active cell goes (not set: nothing taken).
    TBCell ProductPicked(const CString& selection, int row);
    // 直接复制: every row with a title and no name takes the shop's code and title. The
    // number of rows filled; -1 when refused.
    int CopyUnlinkedDirect();

private:
    void Clear(int row, std::initializer_list<int> cols);
    // Another row than row with that text in column col (and, when otherCol > 0, a
    // non-empty text in otherCol); 0 when none.
    int OtherRowWith(int row, int col, const CString& text, int otherCol = 0) const;
    void LeaveCode(int row, const CString& code, const CString& name);
    void LeaveName(int row, const CString& code, const CString& name);
    bool HasItem(int row) const { return !m_grid.Text(TBColNumIid, row).IsEmpty(); }

    ITBLinkGrid& m_grid;
    CppSQLite3DB& m_db;
    bool m_bRunning = false;
    CString m_strPickerKey; // "%s_%d" of the name searched last and its row
};
