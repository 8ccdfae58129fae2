// CStockLedgerDlg: the grid, the layout and the keys.

#include "StockLedgerDlg.h"

#include "PageContext.h"
#include "ReportFrame.h"
#include "ReportPeriod.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SkinFonts.h"
#include "SkinLabel.h"
#include "SpreadGrid.h"
#include "Util.h"

#include <QDateEdit>
#include <QEvent>

#include <algorithm>

namespace {

// The bound is used with both signs, because a balance goes below zero when more is issued than
// was there.
constexpr double kLimit = 999999999999.0;
// Row 1 holds the total, so the numbered rows start at 2.
constexpr int kFirstRow = 2;

// Takes edges, while setGeometry wants a size: 15, 5, 335, 29 becomes 320 by 24. A window too
// narrow for its controls gives a size of 0, not a negative one.
void Place(QWidget* widget, int left, int top, int right, int bottom) {
    widget->setGeometry(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

// One picture for all four states keeps the piece from changing under the mouse, and without focus
// it is no stop for the Tab key. It is a button by type but serves as decoration.
void SkinBar(CSkinBtn* piece, const char16_t* picture) {
    piece->SetBitmaps(picture, picture, picture, picture);
    piece->SetBtnCursor(nullptr);
    piece->setFocusPolicy(Qt::NoFocus);
}

} // namespace

// Works on the controls made by CreateControls. The title is a button too, so it gets the same
// text colour twice and no cursor of its own, and reads as a plain caption.
void CStockLedgerDlg::InitSkin() {
    m_btnTitle->SetFontStyle(800, FALSE);
    m_btnTitle->SetTextLeftAlign(TRUE);
    m_btnTitle->SetTextColors(kReportText, kReportText);
    m_btnTitle->SetBtnCursor(nullptr);
    m_btnPeriod->SetBitmaps(u"\\Skin2\\droparrow_normal.bmp", u"\\Skin2\\droparrow_on.bmp",
                            u"\\Skin2\\droparrow_press.bmp", u"\\Skin2\\droparrow_disable.bmp");
    m_btnPrint->UsePrintSplitBitmaps(FALSE);
    m_btnPreview->UsePrintSplitBitmaps(TRUE);
    SkinBar(m_btnBarUp, u"\\Skin2\\verbar\\verbar_up.bmp");
    SkinBar(m_btnBar, u"\\Skin2\\verbar\\verbar.bmp");
    SkinBar(m_btnBarDown, u"\\Skin2\\verbar\\verbar_down.bmp");
    // Three characters fill the narrow period edit; its side margins would cut them.
    for (CSkinEdit* edit : {m_editPeriod}) {
        edit->setTextMargins(0, 0, 0, 0);
    }
    const QFont& font = SkinFontNormal();
    for (QWidget* widget :
         std::initializer_list<QWidget*>{m_editPeriod, m_dtpFrom, m_dtpTo, m_lblTo}) {
        widget->setFont(font);
    }
}

// The grid is hidden while it is built and LayoutControls shows it again. The column count is set
// before anything addresses a column.
void CStockLedgerDlg::InitGrid() {
    m_pGrid->hide();
    CUtil::InitGridStyle(m_pGrid, TRUE, TRUE);
    m_pGrid->SetMaxCols(kLastCol);
    m_pGrid->SetColHeaderRows(2);
    m_pGrid->SetHeaderAutoMerge(true);
    m_pGrid->SetRowHeaderAutoNumbers(false);
    m_pGrid->SetMaxRows(m_nMinRows);
    // The general height comes first and the exceptions after it; the other way round it would
    // overwrite the taller total row.
    m_pGrid->SetRowHeight(CSpreadGrid::AllRows, kReportRowHeight);
    m_pGrid->SetRowHeight(0, kReportHeaderHeight);
    m_pGrid->SetRowHeight(CSpreadGrid::HeaderRow(2), kReportRowHeight);
    m_pGrid->SetRowHeight(1, kReportHeaderHeight);
    m_pGrid->SetScrollBarPolicy(Qt::ScrollBarAlwaysOff, Qt::ScrollBarAsNeeded);
    // Equal neighbouring captions merge: each group over its three columns, the single
    // captions down both header rows.
    const char16_t* const top[] = {u"行号",           u"业务类型",       u"业务日期",
                                   u"交易单位",       u"日常进货",       u"日常进货",
                                   u"日常进货",       u"日常出货(成本)", u"日常出货(成本)",
                                   u"日常出货(成本)", u"期末结存(成本)", u"期末结存(成本)",
                                   u"期末结存(成本)", u"ProductID"};
    const char16_t* const second[] = {u"行号", u"业务类型", u"业务日期", u"交易单位", u"数量",
                                      u"单价", u"金额",     u"数量",     u"单价",     u"金额",
                                      u"数量", u"单价",     u"金额",     u"ProductID"};
    // Both caption arrays need kLastCol + 1 entries, 14 now. A new column needs a caption in each,
    // and a ratio in LayoutControls.
    for (int col = 0; col <= kLastCol; ++col) {
        m_pGrid->SetText(col, CSpreadGrid::HeaderRow(1), CString(top[col]));
        m_pGrid->SetText(col, CSpreadGrid::HeaderRow(2), CString(second[col]));
    }
    for (int col = 0; col <= 3; ++col) {
        m_pGrid->SetColMerge(col, CSpreadGrid::MergeRestricted);
    }
    // The total has no type, date or trading partner, so its columns 1 to 3 are joined into one
    // cell.
    m_pGrid->AddCellSpan(1, 1, 3, 1);
    NumberRows();
}

// Goes from the general to the particular: all columns become wrapped text first, then single
// columns are given their own type. The general call would undo the others if it came later.
void CStockLedgerDlg::SetColumnTypes() {
    const bool amounts = ShowsAmounts();
    const CSpreadCellType text = CSpreadCellType::StaticText().SetWordWrap(true);
    m_pGrid->SetCellType(1, CSpreadGrid::AllRows, kLastCol, CSpreadGrid::AllRows, text);
    m_pGrid->SetCellType(
        3, CSpreadGrid::AllRows,
        CSpreadCellType::StaticText().SetWordWrap(true).SetAlignment(Qt::AlignCenter));
    CSpreadCellType right =
        CSpreadCellType::StaticText().SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (int col : {4, 7, 10}) {
        m_pGrid->SetCellType(col, CSpreadGrid::AllRows, right);
    }
    // Prices and amounts are currency cells only when the figures may be seen. Otherwise they hold
    // "***", which is no number, and are right-aligned text. The amount columns below follow the
    // same rule.
    for (int col : {5, 8, 11}) {
        m_pGrid->SetCellType(
            col, CSpreadGrid::AllRows,
            amounts ? CSpreadCellType::Currency(m_context.m_nPriceDecimal, -kLimit, kLimit)
                    : right);
    }
    for (int col : {6, 9, 12}) {
        m_pGrid->SetCellType(
            col, CSpreadGrid::AllRows,
            amounts ? CSpreadCellType::Currency(m_context.m_nMoneyDecimal, -kLimit, kLimit)
                    : right);
    }
    // The ledger is for reading, so no cell can be edited.
    m_pGrid->SetLock(1, CSpreadGrid::AllRows, kLastCol, CSpreadGrid::AllRows, true);
}

// The automatic numbers are off, since row 1 carries the total's caption and row 2 has to read 1.
// Call this after the row count has grown, or the new rows have no number.
void CStockLedgerDlg::NumberRows() {
    m_pGrid->SetText(0, 1, CString(u"合计"));
    for (int row = kFirstRow; row <= m_pGrid->GetMaxRows(); ++row) {
        CString number;
        number.Format(u"%d", row - 1);
        m_pGrid->SetText(0, row, number);
    }
}

// Column 0 is left out, so the row numbers survive. The total row is cleared as well, and
// LoadLedger writes it anew.
void CStockLedgerDlg::ClearGrid() {
    m_pGrid->ClearRange(1, 1, kLastCol, m_pGrid->GetMaxRows(), CSpreadGrid::ClearText);
}

// The pieces fill the strip at the right edge while there is nothing to scroll. With 15 visible
// rows they show for 15 grid rows and give way to the grid's own scroll bar at 16.
void CStockLedgerDlg::ShowBarPieces() {
    const bool fits = m_nVisibleRows >= m_pGrid->GetMaxRows();
    for (CSkinBtn* piece : {m_btnBarUp, m_btnBar, m_btnBarDown}) {
        piece->setVisible(fits);
    }
}

// Runs round at both ends: with 20 rows, down from 20 goes to 1 and up from 1 goes to 20. The
// total row and the blank padding rows are part of the round.
void CStockLedgerDlg::MoveActiveRow(int delta) {
    const int last = m_pGrid->GetMaxRows();
    int row = m_pGrid->GetActiveRow() + delta;
    if (row > last) {
        row = 1;
    } else if (row < 1) {
        row = last;
    }
    HideBalloons();
    m_pGrid->SetActiveCell(0, row);
}

bool CStockLedgerDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_editPeriod && event->type() == QEvent::FocusIn && m_pPeriod != nullptr) {
        // The focus leaves the edit before the popup opens. If it stayed, the next click on the
        // edit would bring no FocusIn and the popup would not open again.
        m_btnPeriod->setFocus();
        m_pPeriod->ShowPopup();
    }
    return CReportLedgerPage::eventFilter(watched, event);
}

void CStockLedgerDlg::resizeEvent(QResizeEvent* event) {
    CReportLedgerPage::resizeEvent(event);
    LayoutControls();
}

// A resize can come before OnInitDialog has made m_pPeriod; the layout then waits for the call at
// the end of OnInitDialog.
void CStockLedgerDlg::LayoutControls() {
    if (m_pPeriod == nullptr || isMinimized()) {
        return;
    }
    const int W = width();
    const int H = height();
    m_pGrid->hide();
    Place(m_btnTitle, 15, 5, 335, 29);
    int x = W - 10;
    // Places the top row from right to left, with x as the right edge still free. At W = 1000 the
    // statistics button takes 930 to 990, the second picker 836 to 920, the first 736 to 820, and
    // the step back button ends up at 507 to 579.
    auto left = [&](QWidget* widget, int width, int bottom = 29) {
        Place(widget, x - width, 5, x, bottom);
        x -= width;
    };
    left(m_btnStat, 60);
    x -= 10;
    // "至" keeps 2 px clear of either picker.
    left(m_dtpTo, 84);
    x -= 2;
    left(m_lblTo, 12);
    x -= 2;
    left(m_dtpFrom, 84);
    PlaceDropButton(m_btnPeriod, x - 25, 5, x, 29);
    x -= 25;
    left(m_editPeriod, 40);
    x -= 10;
    left(m_btnNext, 72, 30);
    x -= 10;
    left(m_btnPrev, 72, 30);

    Place(m_btnReturn, 10, 44, 75, 69);
    Place(m_btnExport, 85, 44, 150, 69);
    Place(m_btnPrint, 160, 44, 220, 69);
    Place(m_btnPreview, 220, 44, 260, 69);
    Place(m_btnRecalc, W - 75, 44, W - 10, 69);

    // The division drops a row that would fit in part only, and small windows still get 15 rows.
    // Were a row 25 high, H = 700 would give 535 / 25 = 21, plus 1, so 22.
    int visible = std::max((H - 165) / kReportRowHeight + 1, 15);
    // Taken before the extra row below is added; LoadLedger pads short ledgers to this number.
    m_nMinRows = visible;
    if (visible < m_pGrid->GetMaxRows() && visible > 15) {
        ++visible;
    }
    m_nVisibleRows = visible;
    // Never fewer rows than the data needs: 22 visible and 40 data rows give 40, 22 visible and 9
    // data rows give 22.
    m_pGrid->SetMaxRows(visible >= m_nDataRows ? visible : m_nDataRows);
    NumberRows();
    const int gridHeight = (visible - 1) * kReportRowHeight + 75 + kReportGridFrame;
    Place(m_pGrid, 0, m_nGridTop, W, m_nGridTop + gridHeight);
    m_nGridWidth = W;
    // The 14 counts the values that follow, one for each of columns 0 to 13, and has to change
    // with them.
    CUtil::SetColWidthsByRatio(m_pGrid, m_nGridWidth, 14, 0.06, 0.05, 0.08, 0.10, 0.06, 0.08, 0.10,
                               0.06, 0.08, 0.10, 0.06, 0.08, -1, 0);
    const int barLeft = W - 15;
    const int gridBottom = m_nGridTop + gridHeight;
    Place(m_btnBarUp, barLeft, m_nGridTop, W, m_nGridTop + 18);
    Place(m_btnBar, barLeft, m_nGridTop + 18, W, gridBottom - 18);
    Place(m_btnBarDown, barLeft, gridBottom - 18, W, gridBottom);
    ShowBarPieces();
    // The pieces lie over the right edge of the grid and have to be raised, or the grid could
    // cover them.
    for (CSkinBtn* piece : {m_btnBarUp, m_btnBar, m_btnBarDown}) {
        piece->raise();
    }
    // Each layout, and so each resize, moves the active cell back to the opening row.
    m_pGrid->SetActiveCell(0, kFirstRow);
    // Right 0502 decides whether the buttons are seen; whether print and preview can be clicked is
    // set by LoadLedger.
    const bool output = m_context.CheckRight(u"0502");
    m_btnPrint->setVisible(output);
    m_btnPreview->setVisible(output);
    m_btnExport->setVisible(output);
    m_pGrid->show();
    update();
}
