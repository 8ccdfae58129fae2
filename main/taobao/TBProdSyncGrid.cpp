// CTBProdSyncDlg: the item grid, its link rules and the product quick-pick.

#include "TBProdSyncDlg.h"

#include "MessageIds.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "ProdSelectDlg.h"
#include "QtText.h"
#include "SkinFonts.h"
#include "SpreadGrid.h"
#include "Util.h"

namespace {

constexpr COLORREF kActiveRow = RGB(225, 235, 255);
constexpr COLORREF kOtherRow = RGB(255, 255, 255);
constexpr COLORREF kPickerMark = RGB(128, 138, 135);
constexpr int kLastCol = TBColValue;

} // namespace

int CTBProdSyncDlg::CGridAdapter::RowCount() const {
    return m_page.m_grid->GetMaxRows();
}

CString CTBProdSyncDlg::CGridAdapter::Text(int col, int row) const {
    return CUtil::GetCellText(m_page.m_grid, col, row);
}

void CTBProdSyncDlg::CGridAdapter::SetText(int col, int row, const CString& text) {
    m_page.m_grid->SetText(col, row, text);
}

void CTBProdSyncDlg::InitGrid() {
    CSpreadGrid* grid = m_grid;
    grid->SetMaxCols(kLastCol);
    grid->SetColHeaderRows(2);
    CUtil::InitGridStyle(grid, TRUE, FALSE);
    grid->SetRowHeaderAutoNumbers(true);
    // Equal neighbouring captions merge: the two groups over their columns, 行号 and the
    // name caption over both header rows or both columns.
    const int upper = CSpreadGrid::HeaderRow(1);
    const int lower = CSpreadGrid::HeaderRow(2);
    const char16_t* top[] = {u"行号",   u"淘宝网", u"淘宝网", u"淘宝网", u"淘宝网", u"Lumaro",
                             u"Lumaro", u"Lumaro", u"Lumaro", u"Lumaro", u"",       u""};
    const char16_t* titles[] = {u"行号",     u"num_iid",  u"商品状态", u"商家编码",
                                u"商品标题", u"货品代码", u"品名规格", u"品名规格",
                                u"同步状态", u"货品ID",   u"关联ID",   u"Value"};
    for (int col = 0; col <= kLastCol; ++col) {
        grid->SetText(col, upper, QStringOf(top[col]));
        grid->SetText(col, lower, QStringOf(titles[col]));
    }
    grid->SetRowHeight(CSpreadGrid::AllRows, 23);
    grid->SetRowHeight(upper, 26);
    grid->SetRowHeight(lower, 23);
    // Only the code and the name are typed; the rest is the shop's or the page's.
    grid->SetLock(CSpreadGrid::AllCols, CSpreadGrid::AllRows, true);
    grid->SetLock(TBColCode, CSpreadGrid::AllRows, false);
    grid->SetLock(TBColName, CSpreadGrid::AllRows, false);
    grid->SetCellType(TBColPicker, CSpreadGrid::AllRows, CSpreadCellType::StaticText());
    QFont kai(QStringLiteral("楷体_GB2312"));
    kai.setPixelSize(16);
    kai.setWeight(QFont::Light);
    grid->SetCellFont(TBColPicker, CSpreadGrid::AllRows, kai);
    grid->SetCellBorder(TBColName, CSpreadGrid::AllRows, TBColSync, CSpreadGrid::AllRows,
                        CSpreadGrid::BorderLeft | CSpreadGrid::BorderRight,
                        CSpreadGrid::BorderStyleSolid, RGB(190, 190, 190));
    grid->SetCellBorder(TBColName, CSpreadGrid::AllRows, TBColSync, CSpreadGrid::AllRows,
                        CSpreadGrid::BorderTop | CSpreadGrid::BorderBottom,
                        CSpreadGrid::BorderStyleSolid, RGB(255, 255, 255));
}

void CTBProdSyncDlg::SetColumnWidths() {
    // Shares of the grid's width less the scroll bar; 0 hides the column.
    CUtil::SetColWidthsByRatioEx(m_grid, m_grid->width(), kLastCol + 1, 0.03, 0, 0.08, 0.10, -1,
                                 0.08, 0.25, 0.05, 0.10, 0, 0, 0, 16);
}

void CTBProdSyncDlg::ResetGrid() {
    if (m_grid->GetMaxRows() > 0) {
        m_grid->ClearRange(1, 1, kLastCol, m_grid->GetMaxRows());
    }
    m_grid->SetMaxRows(kEmptyRows);
    m_grid->SetRowHeight(CSpreadGrid::AllRows, 23);
    m_grid->SetRowHeight(1, 26);
    m_nPrevActiveRow = 0;
}

void CTBProdSyncDlg::ConnectGrid() {
    connect(m_grid, &CSpreadGrid::leaveCell, this,
            [this](int col, int row, int newCol, int newRow, bool* /*cancel*/) {
                OnLeaveCell(col, row, newCol, newRow);
            });
    connect(
        m_grid, &CSpreadGrid::keyPressed, this,
        [this](int key, Qt::KeyboardModifiers, bool* handled) { OnGridKeyPressed(key, handled); });
    connect(m_grid, &CSpreadGrid::keyUp, this,
            [this](int key, Qt::KeyboardModifiers, int col, int row, const QString& text) {
                OnGridKeyUp(key, col, row, text);
            });
    connect(m_grid, &CSpreadGrid::clicked, this,
            [this](int col, int row) { OnGridClicked(col, row); });
    connect(m_grid, &CSpreadGrid::activeCellChanged, this, [this](int col, int /*row*/) {
        if (!m_bRunning && col == TBColName) {
            m_grid->SetEditMode(true, true); // the whole name selected
        }
    });
    connect(m_grid, &CSpreadGrid::focusChanged, this, [this](bool hasFocus) {
        if (!hasFocus && PickerVisible() && !m_pProdSelect->isActiveWindow()) {
            HidePicker();
        }
    });
}

bool CTBProdSyncDlg::PickerVisible() const {
    return m_pProdSelect != nullptr && m_pProdSelect->isVisible();
}

void CTBProdSyncDlg::HidePicker() {
    if (m_pProdSelect != nullptr && m_pProdSelect->isVisible()) {
        m_pProdSelect->hide();
        update();
    }
}

void CTBProdSyncDlg::MoveTo(const TBCell& cell) {
    if (cell.IsSet()) {
        m_grid->SetActiveCell(cell.col, cell.row);
    }
}

void CTBProdSyncDlg::OnLeaveCell(int col, int row, int newCol, int newRow) {
    if (m_bRunning) {
        return;
    }
    if (m_pProdSelect != nullptr && newCol > 0 && newRow > 0) {
        HidePicker();
    }
    m_model.LeaveCell(col, row);
}

void CTBProdSyncDlg::OnGridKeyPressed(int key, bool* handled) {
    if (m_bRunning) {
        // No edit while a worker runs; the keys that edit or move are taken here.
        if (key != Qt::Key_Left && key != Qt::Key_Right) {
            *handled = true;
        }
        return;
    }
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        *handled = true;
        OnGridEnter();
        return;
    case Qt::Key_Escape:
        *handled = true;
        return;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        *handled = true;
        if (PickerVisible()) {
            return; // the release moves the quick-pick's highlight
        }
        m_grid->SetEditMode(false);
        const int col = m_grid->GetActiveCol();
        const int row = m_grid->GetActiveRow();
        MoveTo(key == Qt::Key_Down ? m_model.DownKey(col, row) : m_model.UpKey(col, row));
        HighlightActiveRow();
        return;
    }
    default:
        return;
    }
}

void CTBProdSyncDlg::OnGridEnter() {
    if (m_pProdSelect != nullptr) {
        m_balloon->HideHint();
        if (PickerVisible() && m_pProdSelect->m_nCurSel >= 0) {
            m_pProdSelect->GetSelectedRows(); // answers with WM_PRODUCTS_PICKED first
        }
    }
    m_grid->SetEditMode(false);
    const int col = m_grid->GetActiveCol();
    const int row = m_grid->GetActiveRow();
    const TBCell to = m_model.EnterKey(col, row);
    MoveTo(to);
    if (col == TBColName) {
        HighlightActiveRow();
    }
}

void CTBProdSyncDlg::OnGridKeyUp(int key, int col, int row, const QString& text) {
    if (m_bRunning || key == Qt::Key_Left || key == Qt::Key_Right || col != TBColName) {
        return;
    }
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && PickerVisible()) {
        m_pProdSelect->MoveSelection(key == Qt::Key_Up ? -1 : 1);
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
        return;
    }
    CString name = CStringOf(text);
    name.TrimRight();
    if (m_model.TakePickerSearch(name, row)) {
        ShowProductPicker(name);
    }
}

void CTBProdSyncDlg::OnGridClicked(int col, int row) {
    if (m_bRunning || row < 1) {
        return;
    }
    if (col < TBColCode || col > TBColPicker) {
        HidePicker();
        m_grid->SetActiveCell(0, row);
    } else if (col == TBColPicker && !CUtil::GetCellText(m_grid, TBColNumIid, row).IsEmpty()) {
        ShowProductPicker(CString());
    }
    HighlightActiveRow();
}

void CTBProdSyncDlg::HighlightActiveRow() {
    const int row = m_grid->GetActiveRow();
    if (row <= 0) {
        return;
    }
    m_grid->SetRedraw(false);
    if (m_nPrevActiveRow > 0 && m_nPrevActiveRow <= m_grid->GetMaxRows()) {
        m_grid->SetColorRange(0, m_nPrevActiveRow, TBColProdID, m_nPrevActiveRow, kOtherRow,
                              CSpreadGrid::ColorNone);
        m_grid->SetText(TBColPicker, m_nPrevActiveRow, QString());
    }
    m_grid->SetColorRange(0, row, TBColProdID, row, kActiveRow, CSpreadGrid::ColorNone);
    m_grid->SetText(TBColPicker, row, QStringLiteral("…"));
    m_grid->SetColor(TBColPicker, row, kActiveRow, kPickerMark);
    m_grid->SetRedraw(true);
    m_nPrevActiveRow = row;
}

void CTBProdSyncDlg::ShowProductPicker(const CString& text) {
    if (m_pProdSelect == nullptr) {
        m_pProdSelect = new CProdSelectDlg(this);
    }
    if (m_grid->GetActiveCol() != TBColName) {
        m_grid->SetActiveCell(TBColName, m_grid->GetActiveRow());
    }
    m_pProdSelect->ShowForGrid(text, m_grid, TBColName, &m_main, FALSE);
}

void CTBProdSyncDlg::CopyUnlinkedDirect() {
    if (m_model.CopyUnlinkedDirect() < 0) {
        return;
    }
    m_grid->update();
}

LRESULT CTBProdSyncDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PRODUCTS_PICKED) {
        if (lParam != 0 && !m_bRunning) {
            const CString selection = MessageText(lParam);
            const int row = m_grid->GetActiveRow();
            MoveTo(m_model.ProductPicked(selection, row));
        }
        HighlightActiveRow();
        return 0;
    }
    return CMessageWindow<QDialog>::OnMessage(message, wParam, lParam);
}
