// CBillListDlg: the list and totals grids, the layout of the page, the rights on its
// buttons and columns, the row highlight and the row buttons (delete, open).

#include "BillListDlg.h"

#include "BillTransaction.h"
#include "FunctionPage.h"
#include "MessageIds.h"
#include "MsgBoxDlg.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "PurBLL.h"
#include "QtText.h"
#include "SaleBLL.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SkinLabel.h"
#include "SpreadGrid.h"
#include "Util.h"

#include <QApplication>
#include <QDateEdit>

#include <algorithm>

namespace {

// Sets up the bill grid and the one-row totals grid under it, lays out the page and carries out
// what the user does on a row. InitGrids prepares the cells, then LayoutControls sizes both grids,
// applies the user's rights and has the rows in view filled. Rows are read in pages as they are
// needed, so code that wants a bill's ID asks RowBillID instead of reading the cell. Deleting runs
// here in a transaction, while opening a bill is handed to the parent page with
// WM_BILL_SWITCHVIEW. Row 0 is the header; bills start at row 1.
constexpr int kHeaderHeight = 26;
constexpr int kRowHeight = 22;
constexpr int kTotalHeight = 25;
constexpr int kBarWidth = 15;
constexpr int kBarCap = 18;
constexpr double kMoneyLimit = 999999999999.0;
// A COLORREF keeps blue in its highest colour byte, so this is dark blue (red 0, green 0, blue
// 128), not dark red.
constexpr COLORREF kButtonText = 0x800000;

void Place(QWidget* widget, int left, int top, int width, int height) {
    // Sizes computed from a very small page can come out negative, such as the bar between its two
    // caps; they are cut to 0 here so callers need not check.
    widget->setGeometry(left, top, std::max(0, width), std::max(0, height));
}

CSpreadCellType MoneyCell(int decimals) {
    return CSpreadCellType::Currency(decimals, -kMoneyLimit, kMoneyLimit, true, false);
}

} // namespace

// Gives both grids the same columns and the same money cells, so that each sum can stand under its
// column. Sale or purchase only changes the captions of columns 3, 4 and 6.
void CBillListDlg::InitGrids() {
    const bool purchase = IsPurchase();
    const int lastCol = kColumns - 1;
    const int moneyDecimals = m_context.m_nMoneyDecimal;

    CSpreadGrid* grid = m_pGridBills;
    CUtil::InitGridStyle(grid, FALSE, FALSE);
    grid->SetMaxCols(lastCol);
    grid->SetColHeaderRows(1);
    grid->SetMaxRows(m_nVisibleRows);
    grid->SetRowHeight(0, kHeaderHeight);
    grid->SetRowHeight(CSpreadGrid::AllRows, kRowHeight);
    grid->SetScrollBarPolicy(Qt::ScrollBarAlwaysOff, Qt::ScrollBarAsNeeded);
    // The two "操作" headers merge into one.
    grid->SetHeaderAutoMerge(true);
    const char16_t* const headers[kColumns] = {
        u"行号",
        u"单据日期",
        u"单据编号",
        purchase ? u"供应商名称" : u"客户名称",
        purchase ? u"进货金额" : u"销售金额",
        u"折后金额",
        purchase ? u"付款金额" : u"收款金额",
        u"结算账户",
        u"说明",
        u"制单人",
        u"ID",
        u"操作",
        u"操作",
    };
    for (int col = 0; col < kColumns; ++col) {
        grid->SetText(col, 0, CString(headers[col]));
    }
    // Text is the default for the whole grid and has to be set first; the money type then replaces
    // it in columns 4 to 6.
    grid->SetCellType(1, CSpreadGrid::AllRows, lastCol, CSpreadGrid::AllRows,
                      CSpreadCellType::StaticText());
    for (int col = 4; col <= 6; ++col) {
        grid->SetCellType(col, CSpreadGrid::AllRows, MoneyCell(moneyDecimals));
    }
    // Locks the whole grid. MarkBillRows later unlocks just the button cells of rows that hold a
    // bill.
    grid->SetLock(-1, -1, true);

    CSpreadGrid* total = m_pGridTotal;
    CUtil::InitGridStyle(total, FALSE, FALSE);
    total->SetMaxCols(lastCol);
    total->SetColHeaderRows(0);
    total->SetMaxRows(1);
    total->SetRowHeight(CSpreadGrid::AllRows, kTotalHeight);
    total->SetScrollBarPolicy(Qt::ScrollBarAlwaysOff, Qt::ScrollBarAlwaysOff);
    total->SetRowHeaderAutoNumbers(false);
    total->SetOperationMode(CSpreadGrid::OperationReadOnly);
    total->SetCellType(1, 1, lastCol, 1, CSpreadCellType::StaticText());
    total->SetText(0, 1, CString(u"合计"));
    // Merges columns 1 to 3 (date, number, partner) into one cell, since none of them has a sum;
    // the first money column, 4, follows directly.
    total->AddCellSpan(1, 1, 3, 1);
    for (int col = 4; col <= 6; ++col) {
        total->SetCellType(col, 1, MoneyCell(moneyDecimals));
    }
    total->SetLock(-1, -1, true);

    connect(grid, &CSpreadGrid::clicked, this, [this](int col, int row) { OnGridClick(col, row); });
    connect(grid, &CSpreadGrid::doubleClicked, this,
            [this](int col, int row) { OnGridDblClick(col, row); });
    connect(grid, &CSpreadGrid::buttonClicked, this,
            [this](int col, int row) { OnGridButton(col, row); });
    // Bills scrolled into view are read then.
    connect(grid, &CSpreadGrid::topLeftChanged, this, [this](int, int) { FillShownRows(); });
    connect(total, &CSpreadGrid::clicked, this, [this](int, int) {
        HidePartnerPicker();
        m_pGridTotal->SetActiveCell(0, 1);
    });
}

void CBillListDlg::MarkBillRows(int first, int last) {
    // An empty range, such as 1 to 0 for a list without bills, leaves the grid untouched, so blank
    // rows get no buttons.
    if (first < 1 || last < first) {
        return;
    }
    for (const auto& [col, caption] : {std::pair<int, const char*>{kColDelete, "删除"},
                                       std::pair<int, const char*>{kColEdit, "修改"}}) {
        CSpreadCellType type = CSpreadCellType::Button(QString::fromUtf8(caption));
        const QColor white = CSpreadGrid::ColorFromRef(0xFFFFFF);
        type.SetButtonColors(CSpreadGrid::ColorFromRef(kButtonText), white, white, white, white);
        m_pGridBills->SetCellType(col, first, col, last, type);
        // A locked button takes no click.
        m_pGridBills->SetLock(col, first, col, last, false);
    }
}

// Returns the ID of the bill in a row, or 0 for the header, a row past the end and a blank row,
// whose empty text converts to 0. A listed row may not have been read yet, so its page is filled
// first; rows count from 1 and pages from 0, which is why row 1 belongs to page 0.
int CBillListDlg::RowBillID(int row) {
    if (row < 1 || row > m_pGridBills->GetMaxRows()) {
        return 0;
    }
    if (row <= m_nListedBills) {
        FillPage((row - 1) / kPageRows);
    }
    return _wtoi(CUtil::GetCellText(m_pGridBills, kColID, row));
}

// ---- Layout and rights ----

void CBillListDlg::LayoutControls() {
    // A resize can arrive before the grids exist; there is nothing to place then.
    if (m_pGridTotal == nullptr) {
        return;
    }
    const int W = width();
    const int H = height();
    const int top = 5;
    const int high = 24;
    Place(m_btnTitle, 20, top, 100, high);
    Place(m_lblPartner, W - 665, top, 0, high);
    // From here x runs left to right from a start measured off the right edge, so the filter
    // controls move with the window's right side while the title stays at the left.
    int x = W - 664;
    Place(m_editKeyword, x, top, 260, high);
    x += 260;
    Place(m_btnPartner, x, top, 25, high);
    x += 25 + 5;
    Place(m_lblDate, x, top, 30, high);
    x += 30 + 1;
    Place(m_editPeriod, x, top, 50, high);
    x += 50;
    Place(m_btnPeriod, x, top, 25, high);
    x += 25;
    Place(m_lblFrom, x, top, 0, high);
    x += 1;
    // "至" keeps 2 px clear of either picker.
    Place(m_dtpFrom, x, top, 89, high);
    x += 89 + 2;
    Place(m_lblTo, x, top, 12, high);
    x += 12 + 2;
    Place(m_dtpTo, x, top, 89, high);
    x += 89 + 5;
    Place(m_btnQuery, x, top, 60, high);

    ApplyRights();

    // The 51 pixels equal the header row (26) plus the totals row (25). With 500 pixels left
    // between the grid's top and the bottom margin, (500 - 51) / 22 gives 20 whole rows. A low
    // page still gets m_nMinRows.
    const int fit = (H - m_nBottomMargin - m_nGridTop - 51) / kRowHeight;
    m_nVisibleRows = std::max(fit, m_nMinRows);
    int shownRows = m_nVisibleRows;
    // With more rows than fit, the grid is made one row taller, for example 21 rows high for 20
    // that fit, but not when the page is already at its minimum.
    const bool overflow = m_pGridBills->GetMaxRows() > m_nVisibleRows;
    if (overflow && fit > m_nMinRows) {
        ++shownRows;
    }
    if (m_pGridBills->GetMaxRows() < m_nVisibleRows) {
        m_pGridBills->SetMaxRows(m_nVisibleRows);
    }
    const int gridHeight = kHeaderHeight + kRowHeight * shownRows;
    Place(m_pGridBills, 0, m_nGridTop, W, gridHeight);
    Place(m_pGridTotal, 0, m_nGridTop + gridHeight, W, kTotalHeight);
    m_nGridWidth = W;
    const int barLeft = W - kBarWidth;
    Place(m_btnBarUp, barLeft, m_nGridTop, kBarWidth, kBarCap);
    Place(m_btnBar, barLeft, m_nGridTop + kBarCap, kBarWidth, gridHeight - 2 * kBarCap);
    Place(m_btnBarDown, barLeft, m_nGridTop + gridHeight - kBarCap, kBarWidth, kBarCap);
    // The grid shows its own scroll bar only when there is something to scroll. Otherwise these
    // three controls fill its place and are raised so that the grid does not cover them.
    const bool idle = !overflow;
    for (CSkinBtn* bar : {m_btnBarUp, m_btnBar, m_btnBarDown}) {
        bar->setVisible(idle);
        bar->raise();
    }
    // Reads m_nGridWidth, so it has to follow the assignment above.
    SetColumnWidths();
    // A taller page shows more rows.
    FillShownRows();
    update();
}

// Buttons without a right are hidden and those after them close the gap. Export starts at 203 (83
// + 110 + 10) when printing is allowed, and at 93 when it is not.
void CBillListDlg::ApplyRights() {
    const bool sale = !IsPurchase();
    const bool canPrint = m_context.CheckRight(sale ? u"0303" : u"0403");
    const bool canExport = m_context.CheckRight(sale ? u"0304" : u"0404");
    m_btnPrint->setVisible(canPrint);
    m_btnPreview->setVisible(canPrint);
    m_btnExport->setVisible(canExport);
    const int top = 40;
    const int high = 25;
    Place(m_btnBack, 5, top, 78, high);
    int next = 83;
    if (canPrint) {
        Place(m_btnPrint, next + 10, top, 60, high);
        Place(m_btnPreview, next + 70, top, 40, high);
        next += 110;
    }
    if (canExport) {
        Place(m_btnExport, next + 10, top, 88, high);
    }
}

void CBillListDlg::SetColumnWidths() {
    const bool sale = !IsPurchase();
    const double remove = m_context.CheckRight(sale ? u"0302" : u"0402") ? 0.05 : 0;
    const double edit = m_context.CheckRight(sale ? u"0306" : u"0406") ? 0.05 : 0;
    // The fixed fractions add up to 0.80, and each button column adds 0.05 if the user holds its
    // right or 0 if not. The partner name carries -1 instead of a fraction. Both grids take the
    // same ratios, which keeps the totals aligned with the bills.
    const double ratios[kColumns] = {0.05, 0.10, 0.12, -1, 0.11,   0.11, 0.11,
                                     0.10, 0.10, 0,    0,  remove, edit};
    for (CSpreadGrid* grid : {m_pGridBills, m_pGridTotal}) {
        CUtil::ApplyColWidthRatios(grid, m_nGridWidth - 16, kColumns, ratios, kColumns);
    }
}

// Works from the grid's active row, so callers set the active cell first. All rows return to the
// normal colours before the one row is coloured, so no earlier highlight is left behind.
void CBillListDlg::HighlightActiveRow() {
    const int row = m_pGridBills->GetActiveRow();
    if (row <= 0) {
        return;
    }
    const int lastCol = kColumns - 1;
    m_pGridBills->SetColorRange(1, 1, lastCol, m_pGridBills->GetMaxRows(), m_clrNormalBack,
                                m_clrNormalText);
    m_pGridBills->SetColorRange(1, row, lastCol, row, m_clrHighlightBack, m_clrHighlightText);
    m_nHighlightRow = row;
}

// ---- Row events ----

void CBillListDlg::OnGridClick(int col, int row) {
    HidePartnerPicker();
    if (row > 0) {
        m_pGridBills->SetActiveCell(col, row);
        HighlightActiveRow();
    }
    // Only the two button columns keep the active cell.
    if (row > 0 && (col < kColDelete || RowBillID(row) <= 0)) {
        m_pGridBills->SetActiveCell(0, row);
    }
}

void CBillListDlg::RefuseAtCell(int col, int row, const CString& text) {
    const QRect cell = m_pGridBills->GetCellScreenRect(col, row);
    m_tooltip->ShowHelpTooltip(text, cell.topRight());
}

void CBillListDlg::OnGridButton(int col, int row) {
    if (row > 0) {
        m_pGridBills->SetActiveCell(col, row);
        HighlightActiveRow();
    }
    const int billID = RowBillID(row);
    const bool sale = !IsPurchase();
    if (col > kColID && billID > 0) {
        if (col == kColDelete) {
            // The right is checked again at the click, with the same codes that give the column
            // its width in SetColumnWidths; a refusal appears as a tooltip at the cell.
            if (!m_context.CheckRight(sale ? u"0302" : u"0402")) {
                RefuseAtCell(col, row, u"您没有删除单据的权限!\r\n");
                return;
            }
            DeleteBill(row);
            return;
        }
        if (col == kColEdit) {
            if (m_context.CheckRight(sale ? u"0306" : u"0406")) {
                SendMessage(parentWidget(), WM_BILL_SWITCHVIEW, 2, billID);
            } else {
                RefuseAtCell(col, row, u"您没有修改单据的权限!\r\n");
            }
            return;
        }
    }
    m_pGridBills->SetActiveCell(0, row);
}

void CBillListDlg::DeleteBill(int row) {
    const int billID = RowBillID(row);
    if (ShowMsgBox(u"删除单据", u"您确认要删除该单据吗?", MSGBOX_ICON_QUESTION,
                   MSGBOX_BUTTONS_OKCANCEL, this) != MSGBOX_RESULT_OK) {
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CppSQLite3DB& db = m_context.m_db;
    CString error;
    int result = -1;
    CBillTransaction transaction(db, CBillTransaction::kList);
    try {
        transaction.Begin();
        // Only a result above 0 counts as deleted and is committed; 0 or less rolls back and is
        // reported with the text in error.
        result = IsPurchase() ? CPurBLL().DeleteBillByID(db, billID, error)
                              : CSaleBLL().DeleteBillByID(db, billID, error);
        if (result > 0) {
            transaction.Commit();
        } else {
            transaction.Rollback();
        }
    } catch (const CppSQLite3Exception& e) {
        // A failed commit counts as a failed delete: nothing of it stays.
        transaction.Rollback();
        result = -1;
        error = e.errorMessage();
    }
    QApplication::restoreOverrideCursor();
    if (result > 0) {
        QueryBills();
        m_context.NotifyFiguresChanged(CPageContext::FiguresAll,
                                       qobject_cast<CFunctionPage*>(parentWidget()));
    } else {
        CString text;
        text.Format(u"单据删除失败,原因:\r\n%s", error);
        ShowMsgBox(u"Lumaro", text, MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK, this);
    }
    // After the reload the next bill has moved up into this row. If the last one was deleted the
    // row is blank: deleting row 5 of 5 selects row 4. Row 1 stays selected even when the list is
    // empty.
    if (RowBillID(row) <= 0 && row > 1) {
        --row;
    }
    m_pGridBills->SetActiveCell(0, row);
    HighlightActiveRow();
}

void CBillListDlg::OnGridDblClick(int col, int row) {
    (void)col;
    if (row < 1) {
        return;
    }
    m_pGridBills->SetActiveCell(0, row);
    const int billID = RowBillID(row);
    // Without the edit right a double click just selects the row, with no message, unlike the edit
    // button.
    if (billID > 0 && m_context.CheckRight(IsPurchase() ? u"0406" : u"0306")) {
        SendMessage(parentWidget(), WM_BILL_SWITCHVIEW, 2, billID);
    }
}
