#include "TBLinkGrid.h"

CTBGridRows::CTBGridRows(const ITBLinkGrid& grid)
    : m_rows(static_cast<std::size_t>(grid.RowCount())) {
    for (int row = 1; row <= RowCount(); ++row) {
        for (int col = 0; col < TBItemColCount; ++col) {
            At(row)[static_cast<std::size_t>(col)] = grid.Text(col, row);
        }
    }
}

CString CTBGridRows::Text(int col, int row) const {
    if (row < 1 || row > RowCount() || col < 0 || col >= TBItemColCount) {
        return CString();
    }
    return At(row)[static_cast<std::size_t>(col)];
}

void CTBGridRows::SetText(int col, int row, const CString& text) {
    if (row < 1 || row > RowCount() || col < 0 || col >= TBItemColCount) {
        return;
    }
    CString trimmed = text;
    trimmed.TrimRight();
    At(row)[static_cast<std::size_t>(col)] = trimmed;
}
