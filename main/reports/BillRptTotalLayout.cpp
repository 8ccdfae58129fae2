// CBillRptTotalDlg: the grid, the layout, the row highlight and the run hint.

#include "BillRptTotalDlg.h"

#include "PPToolTip.h"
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

// Bounds the 数量 and 金额 cells on both sides of zero, so a negative figure has the same range as a
// positive one.
constexpr double kLimit = 1e15;
constexpr int kFirstRows = 100;

// Takes the four edges instead of a size: (20, 5, 220, 29) becomes 200 px wide and 24 px high.
// Edges that cross in a very small window give a size of 0, never a negative one.
void Place(QWidget* widget, int left, int top, int right, int bottom) {
    widget->setGeometry(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

} // namespace

void CBillRptTotalDlg::InitSkin() {
    m_btnTitle->SetFontStyle(800, FALSE);
    m_btnTitle->SetTextLeftAlign(TRUE);
    m_btnTitle->SetTextColors(kReportText, kReportText);
    m_btnTitle->SetBtnCursor(nullptr);
    m_btnPrint->UsePrintSplitBitmaps(FALSE);
    m_btnPreview->UsePrintSplitBitmaps(TRUE);
    for (CSkinBtn* button : {m_btnPartner, m_btnPeriod}) {
        button->SetBitmaps(u"\\Skin2\\droparrow_normal.bmp", u"\\Skin2\\droparrow_on.bmp",
                           u"\\Skin2\\droparrow_press.bmp", u"\\Skin2\\droparrow_disable.bmp");
    }
    const QFont& font = SkinFontNormal();
    for (QWidget* widget : std::initializer_list<QWidget*>{m_editPartner, m_editPeriod, m_dtpFrom,
                                                           m_dtpTo, m_lblTo}) {
        widget->setFont(font);
    }
}

// Builds the grid hidden; LayoutControls shows it once its size and column widths are known.
void CBillRptTotalDlg::InitGrid() {
    m_pGrid->hide();
    CUtil::InitGridStyle(m_pGrid, FALSE, FALSE);
    m_pGrid->SetMaxCols(m_nColCount);
    m_pGrid->SetColHeaderRows(1);
    m_pGrid->SetHeaderAutoMerge(false);
    m_pGrid->SetRowHeaderAutoNumbers(false);
    m_pGrid->SetMaxRows(kFirstRows);
    m_pGrid->SetRowHeight(0, kReportHeaderHeight);
    m_pGrid->SetRowHeight(CSpreadGrid::AllRows, kReportRowHeight);
    m_pGrid->SetSelColor(kReportSelectedBack, kReportText);
    m_pGrid->SetScrollBarPolicy(Qt::ScrollBarAlwaysOff, Qt::ScrollBarAsNeeded);
    m_pGrid->SetMaxRows(m_nVisibleRows);
    // Comes after the last change of the row count, because the row numbers are written up to
    // GetMaxRows().
    ApplyHeaders();
}

// Has to run again whenever rows are added, since it types, locks and numbers the rows that exist
// at the time. InitGrid, ClearGrid and LayoutControls call it for that reason.
void CBillRptTotalDlg::ApplyHeaders() {
    const bool hidden = AmountsHidden();
    const int last = m_nColCount;
    // With product codes the columns are code 1, name 2, unit 3, quantity 4, amount 5, button 6.
    // Without them each later column moves one to the left, so name is 1 and button is 5.
    if (HasCodes()) {
        m_pGrid->SetText(ColCode(), 0, CString(u"货品代码"));
    }
    m_pGrid->SetText(0, 0, CString(u"行号"));
    m_pGrid->SetText(ColName(), 0, CString(u"品名规格"));
    m_pGrid->SetText(ColUnit(), 0, CString(u"单位"));
    m_pGrid->SetText(ColCount(), 0, CString(u"数量"));
    m_pGrid->SetText(ColAmount(), 0, CString(u"金额"));
    m_pGrid->SetText(ColButton(), 0, CString(u"操作"));
    m_pGrid->SetCellType(1, CSpreadGrid::AllRows, ColUnit(), CSpreadGrid::AllRows,
                         CSpreadCellType::StaticText());
    m_pGrid->SetCellType(ColCount(), CSpreadGrid::AllRows,
                         CSpreadCellType::Number(m_context.m_nCountDecimal, -kLimit, kLimit));
    // A hidden amount is shown as text, which a currency cell is not made for, so the column
    // becomes static text.
    m_pGrid->SetCellType(
        ColAmount(), CSpreadGrid::AllRows,
        hidden ? CSpreadCellType::StaticText()
               : CSpreadCellType::Currency(m_context.m_nMoneyDecimal, -kLimit, kLimit));
    // The order matters: everything is locked first, then the loop reopens the button cells of
    // rows 2 to m_nDiscountRow - 1. While m_nDiscountRow is 0 the loop does not run and the whole
    // grid stays locked.
    m_pGrid->SetLock(1, CSpreadGrid::AllRows, last, CSpreadGrid::AllRows, true);
    // The "明细" buttons of the product rows keep their type and stay clickable.
    for (int row = 2; row < m_nDiscountRow; ++row) {
        m_pGrid->SetLock(ColButton(), row, false);
    }
    m_pGrid->SetText(0, 1, CString(u"合计"));
    for (int row = 2; row <= m_pGrid->GetMaxRows(); ++row) {
        CString number;
        number.Format(u"%d", row - 1);
        m_pGrid->SetText(0, row, number);
    }
}

// Needs m_nGridWidth and m_nVisibleRows to be current. When there are more rows than fit, 16 px
// are kept free for the vertical scroll bar. The name column gets -1 instead of a share; the other
// shares add up to 0.5 with codes and 0.4 without.
void CBillRptTotalDlg::ApplyColumnWidths() {
    const int reserved = m_pGrid->GetMaxRows() > m_nVisibleRows ? 16 : 1;
    if (HasCodes()) {
        CUtil::SetColWidthsByRatioEx(m_pGrid, m_nGridWidth, 7, 0.05, 0.1, -1, 0.1, 0.1, 0.1, 0.05,
                                     reserved);
    } else {
        CUtil::SetColWidthsByRatioEx(m_pGrid, m_nGridWidth, 6, 0.05, -1, 0.1, 0.1, 0.1, 0.05,
                                     reserved);
    }
}

// Empties the rows but keeps their number.
void CBillRptTotalDlg::ClearGrid() {
    const int last = m_nColCount;
    const int rows = m_pGrid->GetMaxRows();
    m_pGrid->ClearRange(1, 1, last, rows,
                        CSpreadGrid::ClearText | CSpreadGrid::ClearTags | CSpreadGrid::ClearSpans);
    // Turns the button column back into plain text, so no button of an earlier run is left on an
    // empty row.
    m_pGrid->SetCellType(ColButton(), CSpreadGrid::AllRows, CSpreadCellType::StaticText());
    m_pGrid->SetColorRange(0, 1, last, rows, kReportRowBack, kReportText);
    // Follows the general colouring, which also covers column 0, and takes the background off the
    // number column again.
    m_pGrid->SetColorRange(0, 1, 0, rows, CSpreadGrid::ColorNone, kReportText);
    // Reset before ApplyHeaders, which reads m_nDiscountRow to decide which button cells to
    // unlock.
    m_nDiscountRow = 0;
    m_bHasRows = 0;
    m_nHighlightRow = 0;
    ApplyHeaders();
}

void CBillRptTotalDlg::OnGridClick(int /*col*/, int row) {
    if (row < 1) {
        return;
    }
    m_pGrid->SetActiveCell(0, row);
    HighlightRow(row);
}

// The old row is kept in previous because m_nHighlightRow is overwritten first. Going from row 1
// to row 5 restores the total look of row 1; going from row 5 to row 7 needs no such step. An
// empty grid has no total rows, hence the m_bHasRows test.
void CBillRptTotalDlg::HighlightRow(int row) {
    const int previous = m_nHighlightRow;
    m_nHighlightRow = HighlightReportRow(m_pGrid, previous, row, m_nColCount);
    if (previous != m_nHighlightRow && m_bHasRows != 0 &&
        (previous == 1 || previous == m_nDiscountRow)) {
        SetReportTotalRow(m_pGrid, previous);
    }
}

bool CBillRptTotalDlg::eventFilter(QObject* watched, QEvent* event) {
    // m_pPeriod starts as null, so focus that arrives earlier opens nothing. The event is still
    // passed on, and the field gets its focus as usual.
    if (watched == m_editPeriod && event->type() == QEvent::FocusIn && m_pPeriod != nullptr) {
        m_pPeriod->ShowPopup();
    }
    return CReportPage::eventFilter(watched, event);
}

void CBillRptTotalDlg::resizeEvent(QResizeEvent* event) {
    CReportPage::resizeEvent(event);
    LayoutControls();
}

void CBillRptTotalDlg::LayoutControls() {
    // Resize events can arrive before m_pPeriod is set, and a minimised window has no useful size
    // to lay out.
    if (m_pPeriod == nullptr || isMinimized()) {
        return;
    }
    const int W = width();
    const int H = height();
    m_pGrid->hide();
    Place(m_btnTitle, 20, 5, 220, 29);
    // The controls and gaps placed below add up to 620 px, which leaves a margin of 10 px: at a
    // width of 1000 they run from 370 to 990.
    int x = W - 630;
    const int top = 5;
    const int bottom = top + 24;
    // Both helpers move x on, so the order of the calls is the order on the screen.
    auto next = [&](QWidget* widget, int width) {
        Place(widget, x, top, x + width, bottom);
        x += width;
    };
    auto drop = [&](QWidget* button) {
        PlaceDropButton(button, x, top, x + 25, bottom);
        x += 25;
    };
    next(m_editPartner, 234);
    drop(m_btnPartner);
    x += 5;
    next(m_editPeriod, 50);
    drop(m_btnPeriod);
    // "至" keeps 2 px clear of either picker.
    next(m_dtpFrom, 88);
    x += 2;
    next(m_lblTo, 12);
    x += 2;
    next(m_dtpTo, 88);
    x += 5;
    next(m_btnStat, 84);

    const bool printing = !AmountsHidden() && !ReportName().IsEmpty();
    m_btnPrint->setVisible(printing);
    m_btnPreview->setVisible(printing);
    Place(m_btnPrint, 10, 40, 94, 65);
    Place(m_btnPreview, 94, 40, 153, 65);
    Place(m_btnExport, 163, 40, 247, 65);
    Place(m_btnExpand, 257, 40, 352, 65);

    const int room = H - m_nBottomMargin - m_nGridTop - 49;
    // Rows are only added here, never removed, so a long report keeps its rows when the window
    // shrinks. Added rows need ApplyHeaders for their cell types, locks and numbers.
    m_nVisibleRows = ReportVisibleRows(room, m_nMinRows, m_pGrid->GetMaxRows());
    if (m_pGrid->GetMaxRows() < m_nVisibleRows) {
        m_pGrid->SetMaxRows(m_nVisibleRows);
        ApplyHeaders();
    }
    Place(m_pGrid, 0, m_nGridTop, W,
          m_nGridTop + m_nVisibleRows * kReportRowHeight + kReportHeaderHeight + kReportGridFrame);
    // Set before ApplyColumnWidths, which divides this width among the columns.
    m_nGridWidth = W;
    ApplyColumnWidths();
    m_pGrid->show();
    update();
    ShowRunHint();
}

void CBillRptTotalDlg::ShowRunHint() {
    // Every layout pass ends here, so the hint comes back on a resize until a run has brought
    // rows.
    if (m_bHasRows != 0 || !isVisible()) {
        return;
    }
    const QPoint at = m_btnStat->mapToGlobal(QPoint(10, 10));
    RunTip()->ShowHelpTooltip(u"请点击统计报表！\r\n", at);
}
