// CBillEditDlg: the line operations of the row menu (insert, copy, delete, clear), the
// copying of a new product's data between lines that name it twice, and the stock tip
// of the active line in the footer.

#include "BillEditDlg.h"
#include "BillEditLookup.h"

#include "PageContext.h"
#include "ProductsBLL.h"
#include "SpreadGrid.h"
#include "Util.h"

#include <algorithm>

namespace {

// COLORREF keeps red in its lowest byte, so 0x0000FF is red here and not blue as it would be in an
// RGB hex triple.
constexpr COLORREF kNoStockText = 0x0000FF; // red
// Stock at or below this counts as none, which covers zero, negative stock and the tiny remainder
// that adding and subtracting doubles can leave.
constexpr double kNoStock = 1e-9;

} // namespace

// ---- Rows ----

void CBillEditDlg::CopyRowContent(int from, int to) {
    CSpreadGrid* grid = m_pGridLines;
    // Each column from 1 up to kColumnCount - 1 is copied, not just the visible figures, so the
    // product ID and the other cells stay together. Whatever the target row held is overwritten.
    for (int col = 1; col < kColumnCount; ++col) {
        grid->SetText(col, to, grid->GetText(col, from));
    }
    // A price warning goes with its line.
    grid->SetColor(m_nColShowPrice, to, QColor(), grid->GetForeColor(m_nColShowPrice, from));
}

// Empties the cells but keeps the row itself. The price cell takes its text colour back from
// column 1 of the same row, otherwise a price warning would stay behind on an empty line.
void CBillEditDlg::EmptyRow(int row) {
    m_pGridLines->ClearRange(1, row, kColumnCount - 1, row);
    m_pGridLines->SetColor(m_nColShowPrice, row, QColor(), m_pGridLines->GetForeColor(1, row));
}

// Searches from the bottom up, so empty rows between filled ones do not matter. Returns 0 when no
// line is filled, which makes LastNamedRow() + 1 the first row of an empty grid.
int CBillEditDlg::LastNamedRow() const {
    for (int row = m_pGridLines->GetMaxRows(); row >= 1; --row) {
        if (!IsLineEmpty(row)) {
            return row;
        }
    }
    return 0;
}

void CBillEditDlg::GrowGrid() {
    m_pGridLines->SetMaxRows(m_pGridLines->GetMaxRows() + 1);
}

// Kind 1 inserts an empty row, 2 copies the row below the last filled one, 3 deletes it and 4
// clears it in place. FALSE does not always mean that nothing happened: deleting at or below the
// last filled line empties the row and still returns FALSE. The result decides here only whether
// the row is highlighted again; totals are left to the callers.
BOOL CBillEditDlg::RowOperation(int row, int kind) {
    CSpreadGrid* grid = m_pGridLines;
    if (row < 1 || row > grid->GetMaxRows()) {
        return FALSE;
    }
    m_bLineEdited = TRUE;
    // A grid shorter than the rows that fit would leave a gap under it.
    const int floor = std::max(m_nMinRows, m_nVisibleRows);
    // Drawing stays off while rows move. Each case must leave by break, because a return inside
    // the switch would skip SetRedraw(true) and leave the grid frozen.
    grid->SetRedraw(false);
    BOOL result = TRUE;
    switch (kind) {
    case 1: {
        // The shift below overwrites the last row, so a filled last row needs one more under it.
        // With 10 full rows and an insert at 3, the grid grows to 11, rows 3 to 10 move to 4 to
        // 11, and row 3 is emptied.
        if (!IsLineEmpty(grid->GetMaxRows())) {
            GrowGrid();
        }
        // Runs from the bottom up so that each row is read before the one above it is written over
        // it.
        for (int r = grid->GetMaxRows(); r > row; --r) {
            CopyRowContent(r - 1, r);
        }
        EmptyRow(row);
        break;
    }
    case 2: {
        if (IsLineEmpty(row)) {
            result = FALSE;
            break;
        }
        // With the last grid row filled, LastNamedRow() + 1 would lie outside the grid, so a row
        // is added first.
        if (!IsLineEmpty(grid->GetMaxRows())) {
            GrowGrid();
        }
        CopyRowContent(row, LastNamedRow() + 1);
        break;
    }
    case 3: {
        int last = LastNamedRow();
        if (last == 0) {
            last = grid->GetMaxRows();
        }
        // Nothing filled lies below this row, so there is nothing to pull up. The grid loses its
        // last row only while it is longer than the floor and that row is not the one just
        // emptied.
        if (row >= last) {
            EmptyRow(row);
            if (grid->GetMaxRows() > floor && row != grid->GetMaxRows()) {
                grid->SetMaxRows(grid->GetMaxRows() - 1);
            }
            result = FALSE;
            break;
        }
        // Runs from the top down, the reverse of inserting, so that each row is read before it is
        // overwritten. The last grid row keeps its old content until the steps below cut it off or
        // empty it.
        for (int r = row; r < grid->GetMaxRows(); ++r) {
            CopyRowContent(r + 1, r);
        }
        // Filled lines now end at last - 1 at the latest. With floor 8, 12 rows, last 10 and row 4
        // deleted, the grid goes to 11 rows and rows 10 and 11 are emptied. With last 6 it goes
        // straight to 8, and rows 6 to 8 are emptied.
        grid->SetMaxRows(last <= floor ? floor : std::max(floor, grid->GetMaxRows() - 1));
        for (int r = last; r <= grid->GetMaxRows(); ++r) {
            EmptyRow(r);
        }
        break;
    }
    case 4:
        EmptyRow(row);
        break;
    default:
        result = FALSE;
        break;
    }
    grid->SetRedraw(true);
    if (result) {
        HighlightRow();
    }
    return result;
}

void CBillEditDlg::OnRowInsert() {
    // RowOperation leaves the footer alone, so each menu handler recalculates the totals after it.
    RowOperation(m_pGridLines->GetActiveRow(), 1);
    CalcTotals();
    m_bLineEdited = TRUE;
}

void CBillEditDlg::OnRowCopy() {
    RowOperation(m_pGridLines->GetActiveRow(), 2);
    CalcTotals();
    m_bLineEdited = TRUE;
}

void CBillEditDlg::OnRowDelete() {
    RowOperation(m_pGridLines->GetActiveRow(), 3);
    CalcTotals();
    m_bLineEdited = TRUE;
}

void CBillEditDlg::OnRowClear() {
    RowOperation(m_pGridLines->GetActiveRow(), 4);
    CalcTotals();
    m_bLineEdited = TRUE;
}

// ---- New products named twice ----

BOOL CBillEditDlg::CopyNewProductByName(int row) {
    // A line with a name but no product ID is a new product. The first pass frees this row from a
    // code that another new product already uses; the second takes over the data of a new product
    // with the same name. FALSE means nothing was taken over, though the first pass may still have
    // reset the row.
    const int rows = m_pGridLines->GetMaxRows();
    const CString code = CellText(m_nColCode, row);
    const CString name = CellText(m_nColName, row);
    if (!code.IsEmpty()) {
        // The code belongs to another new product typed on another line.
        for (int other = 1; other <= rows; ++other) {
            if (other != row && CellText(m_nColCode, other) == code &&
                CellText(m_nColName, other) != name && CellText(m_nColID, other).IsEmpty()) {
                for (int col : {m_nColCode, m_nColUnit, m_nColPrice, m_nColAmount, m_nColShowUnit,
                                m_nColShowPrice, m_nColID}) {
                    m_pGridLines->SetText(col, row, CString());
                }
                for (int col : {m_nColCount, m_nColCoeff, m_nColShowCount}) {
                    m_pGridLines->SetText(col, row, CString(u"1"));
                }
                break;
            }
        }
    }
    if (name.IsEmpty()) {
        return FALSE;
    }
    for (int other = 1; other <= rows; ++other) {
        if (other == row || CellText(m_nColName, other) != name ||
            !CellText(m_nColID, other).IsEmpty()) {
            continue;
        }
        // The source line has an empty ID, so copying that column too turns this row into a new
        // product, whatever ID it had. The first match from the top is used.
        for (int col :
             {m_nColCode, m_nColUnit, m_nColPrice, m_nColShowUnit, m_nColShowPrice, m_nColID}) {
            m_pGridLines->SetText(col, row, CellText(col, other));
        }
        for (int col : {m_nColCount, m_nColCoeff, m_nColShowCount}) {
            m_pGridLines->SetText(col, row, CString(u"1"));
        }
        m_pGridLines->SetText(m_nColAmount, row, CString(u"0"));
        CalcTotals();
        return TRUE;
    }
    return FALSE;
}

// The counterpart of CopyNewProductByName, matching by code and bringing the name along. It does
// not stop at the first match: with matches on rows 2 and 5, the data of row 5 remains.
BOOL CBillEditDlg::CopyNewProductByCode(int row) {
    const CString code = CellText(m_nColCode, row);
    if (code.IsEmpty()) {
        return FALSE;
    }
    BOOL copied = FALSE;
    for (int other = 1; other <= m_pGridLines->GetMaxRows(); ++other) {
        if (other == row || CellText(m_nColCode, other) != code ||
            !CellText(m_nColID, other).IsEmpty()) {
            continue;
        }
        for (int col :
             {m_nColName, m_nColUnit, m_nColPrice, m_nColShowUnit, m_nColShowPrice, m_nColID}) {
            m_pGridLines->SetText(col, row, CellText(col, other));
        }
        for (int col : {m_nColCount, m_nColCoeff, m_nColShowCount}) {
            m_pGridLines->SetText(col, row, CString(u"1"));
        }
        CalcTotals();
        copied = TRUE;
    }
    return copied;
}

// ---- Stock tip ----

void CBillEditDlg::ShowStockTip(int row) {
    CSpreadGrid* footer = m_pGridTotal;
    const CString id = CellText(m_nColID, row);
    // A line without a product ID has no stock to look up, so the old tip is removed instead of
    // standing under the wrong line.
    if (row < 1 || id.IsEmpty()) {
        footer->SetText(1, 1, CString());
        return;
    }
    CppSQLite3DB& db = m_context.m_db;
    CProductsBLL products;
    const int productID = _wtoi(id);
    const bool severalUnits =
        GuardedLookup(u"GetMultUnit", false, [&] { return products.GetMultUnit(db, productID); });
    CString stock = CellText(m_nColCurStock, row);
    // The stock cell serves as a cache: the database is asked only while it is empty, so moving
    // between lines does not repeat the query. An empty answer leaves it empty, counts as 0 below
    // and is asked for again next time.
    if (stock.IsEmpty()) {
        stock = GuardedLookup(u"GetCurStockByID", CString(),
                              [&] { return products.GetCurStockByID(db, productID); });
        m_pGridLines->SetText(m_nColCurStock, row, stock);
    }
    const double quantity = _wtof(stock);
    const CString stockText = CUtil::FormatDecimal(quantity, m_context.m_nCountDecimal);
    const CString unit = CellText(m_nColUnit, row);
    CString suffix;
    // The unit is named only for products with several units, where the bare number would not tell
    // which one is meant.
    if (!unit.IsEmpty() && severalUnits) {
        suffix = u"(" + unit + u")";
    }
    CString tip;
    tip.Format(u"[%s] 的当前库存: [ %s ]%s ", CellText(m_nColName, row), stockText, suffix);
    footer->SetText(1, 1, tip);
    // The colour follows the unrounded quantity, so 0.001 keeps the normal colour even when fewer
    // decimals are shown.
    footer->SetColor(1, 1, m_clrFootBack, quantity <= kNoStock ? kNoStockText : m_clrFootText);
}
