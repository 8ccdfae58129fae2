// CStatementDlg: the grid, the layout and the keys.

#include "StatementDlg.h"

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
#include <QKeyEvent>

#include <algorithm>

namespace {

// The number cells take this bound in both directions, since a balance can fall below zero.
constexpr double kLimit = 999999999999.0;

// Takes edges, not sizes. On a narrow page the right edge can end up left of the left one; the
// size is then 0 instead of negative: 15 to 95 is 80 wide, 15 to 5 is 0.
void Place(QWidget* widget, int left, int top, int right, int bottom) {
    widget->setGeometry(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

} // namespace

void CStatementDlg::InitSkin() {
    m_btnTitle->SetFontStyle(800, FALSE);
    m_btnTitle->SetTextLeftAlign(TRUE);
    m_btnTitle->SetTextColors(kReportText, kReportText);
    m_btnTitle->SetBtnCursor(nullptr);
    for (CSkinBtn* button : {m_btnPartner, m_btnPeriod}) {
        button->SetBitmaps(u"\\Skin2\\droparrow_normal.bmp", u"\\Skin2\\droparrow_on.bmp",
                           u"\\Skin2\\droparrow_press.bmp", u"\\Skin2\\droparrow_disable.bmp");
    }
    // Same order as pieces below: the loop pairs the two arrays by index.
    const char16_t* pictures[] = {u"\\Skin2\\verbar\\verbar_down.bmp",
                                  u"\\Skin2\\verbar\\verbar.bmp",
                                  u"\\Skin2\\verbar\\verbar_up.bmp"};
    CSkinBtn* pieces[] = {m_picDown, m_picBar, m_picUp};
    for (int i = 0; i < 3; ++i) {
        // One picture for all four states, so the pieces do not react to the mouse; they are only
        // decoration.
        pieces[i]->SetBitmaps(pictures[i], pictures[i], pictures[i], pictures[i]);
        pieces[i]->SetBtnCursor(nullptr);
        pieces[i]->setFocusPolicy(Qt::NoFocus);
    }
    m_btnPrint->UsePrintSplitBitmaps(FALSE);
    m_btnPreview->UsePrintSplitBitmaps(TRUE);
    const QFont& font = SkinFontNormal();
    for (QWidget* widget : std::initializer_list<QWidget*>{m_editPeriod, m_dtpFrom, m_dtpTo,
                                                           m_editPartner, m_lblTo, m_lblPartner}) {
        widget->setFont(font);
    }
}

// Leaves the grid hidden, with the starting 16 rows; LayoutControls works out the real number and
// shows it.
void CStatementDlg::InitGrid() {
    m_pGrid->hide();
    CUtil::InitGridStyle(m_pGrid, FALSE, FALSE);
    m_pGrid->SetMaxCols(kLastCol);
    m_pGrid->SetColHeaderRows(1);
    m_pGrid->SetHeaderAutoMerge(false);
    // The numbers are plain texts from NumberRows, which therefore has to run again after each
    // change of the row count.
    m_pGrid->SetRowHeaderAutoNumbers(false);
    m_pGrid->SetMaxRows(m_nVisibleRows);
    m_pGrid->SetRowHeight(CSpreadGrid::AllRows, kReportRowHeight);
    m_pGrid->SetRowHeight(0, kReportHeaderHeight);
    m_pGrid->SetScrollBarPolicy(Qt::ScrollBarAlwaysOff, Qt::ScrollBarAsNeeded);
    const bool payable = IsPayable();
    // Needs kLastCol + 1 = 12 entries, as the loop below reads columns 0 to 11. RunStatement fills
    // the columns by number, so a new order here needs the same change there.
    const char16_t* headers[] = {u"行号",
                                 u"货品代码",
                                 u"品名规格",
                                 u"单位",
                                 u"数量",
                                 u"单价",
                                 u"金额",
                                 u"折扣额",
                                 payable ? u"增加应付款" : u"增加应收款",
                                 payable ? u"支付应付款" : u"收回应收款",
                                 payable ? u"期末应付款" : u"期末应收款",
                                 u"BillID"};
    for (int col = 0; col <= kLastCol; ++col) {
        m_pGrid->SetText(col, 0, CString(headers[col]));
    }
    m_pGrid->SetCellType(1, CSpreadGrid::AllRows, 3, CSpreadGrid::AllRows,
                         CSpreadCellType::StaticText());
    m_pGrid->SetCellType(4, CSpreadGrid::AllRows,
                         CSpreadCellType::Number(m_context.m_nCountDecimal, -kLimit, kLimit));
    m_pGrid->SetCellType(5, CSpreadGrid::AllRows,
                         CSpreadCellType::Number(m_context.m_nPriceDecimal, -kLimit, kLimit));
    m_pGrid->SetCellType(6, CSpreadGrid::AllRows, 10, CSpreadGrid::AllRows,
                         CSpreadCellType::Currency(m_context.m_nMoneyDecimal, -kLimit, kLimit));
    m_pGrid->SetCellType(11, CSpreadGrid::AllRows, CSpreadCellType::StaticText());
    m_pGrid->SetLock(1, CSpreadGrid::AllRows, kLastCol, CSpreadGrid::AllRows, true);
    NumberRows();
}

// Numbers each row of the grid, empty ones included, so the opening is number 1 and the first
// record number 2.
void CStatementDlg::NumberRows() {
    for (int row = 1; row <= m_pGrid->GetMaxRows(); ++row) {
        CString number;
        number.Format(u"%d", row);
        m_pGrid->SetText(0, row, number);
    }
}

void CStatementDlg::resizeEvent(QResizeEvent* event) {
    CReportPage::resizeEvent(event);
    // Before OnInitDialog has made the period the grid may not be set up yet, and a minimized size
    // would give a useless row count.
    if (m_pPeriod != nullptr && !isMinimized()) {
        LayoutControls();
    }
}

// Places the top row from the right edge leftwards, so the order of the calls is the order on
// screen. At a width of 1000 the statistics button takes 930 to 990, the end picker 836 to 920,
// "至" 822 to 834 and the start picker 736 to 820. The row count and the grid's height then follow
// from the page's height.
void CStatementDlg::LayoutControls() {
    const int W = width();
    const int H = height();
    Place(m_btnTitle, 15, 3, 95, 27);
    int right = W - 10;
    auto leftwards = [&](QWidget* widget, int width, int gap) {
        Place(widget, right - width, 3, right, 27);
        right -= width + gap;
    };
    leftwards(m_btnStat, 60, 10);
    // "至" keeps 2 px clear of either picker.
    leftwards(m_dtpTo, 84, 2);
    leftwards(m_lblTo, 12, 2);
    leftwards(m_dtpFrom, 84, 0);
    // A drop button takes 25 px and its edit is placed next, ending where the button begins, with
    // no gap.
    PlaceDropButton(m_btnPeriod, right - 25, 3, right, 27);
    right -= 25;
    leftwards(m_editPeriod, 50, 10);
    PlaceDropButton(m_btnPartner, right - 25, 3, right, 27);
    right -= 25;
    leftwards(m_editPartner, 200, 0);
    leftwards(m_lblPartner, 50, 0);
    Place(m_btnExport, 10, 42, 60, 67);
    Place(m_btnPrint, 70, 42, 130, 67);
    Place(m_btnPreview, 130, 42, 170, 67);
    // The rights are asked for at each layout and differ by mode; preview shares the right of
    // printing.
    m_btnExport->setVisible(m_context.CheckRight(IsPayable() ? u"2002" : u"1902"));
    const bool print = m_context.CheckRight(IsPayable() ? u"2001" : u"1901");
    m_btnPrint->setVisible(print);
    m_btnPreview->setVisible(print);

    // However low the page, one row shows.
    const int room = H - 15 - m_nGridTop - kReportHeaderHeight;
    m_nVisibleRows = std::max(1, room / kReportRowHeight);
    // With more rows in the grid than fit, and more than 16 fitting, one extra row is counted: 20
    // fitting and 30 in the grid give 21.
    if (m_nVisibleRows < m_pGrid->GetMaxRows() && m_nVisibleRows > 16) {
        ++m_nVisibleRows;
    }
    // Never fewer rows than the last run filled, or making the window smaller would cut off the
    // end of the statement.
    m_pGrid->SetMaxRows(std::max(m_nVisibleRows, m_nRunRows));
    NumberRows();
    // The grid ends on a whole row, not at the page's lower edge.
    const int bottom =
        m_nGridTop + kReportHeaderHeight + m_nVisibleRows * kReportRowHeight + kReportGridFrame;
    Place(m_pGrid, 0, m_nGridTop, W, bottom);
    const bool fits = m_pGrid->GetMaxRows() <= m_nVisibleRows;
    // The pieces stand on the rightmost 15 px of the grid: 18 px at each end and the bar between
    // them. They overlap the grid, hence the raise() below.
    Place(m_picUp, W - 15, m_nGridTop, W, m_nGridTop + 18);
    Place(m_picBar, W - 15, m_nGridTop + 18, W, bottom - 18);
    Place(m_picDown, W - 15, bottom - 18, W, bottom);
    for (CSkinBtn* picture : {m_picDown, m_picBar, m_picUp}) {
        picture->setVisible(fits);
        picture->raise();
    }
    const double code = m_context.m_bProdCode ? 0.08 : 0.0;
    // 12 ratios, one for each of the columns 0 to 11; the last, for BillID, is 0. While the
    // pictures show, their 15 px are taken off the width.
    CUtil::SetColWidthsByRatio(m_pGrid, W - (fits ? 15 : 0), 12, 0.05, code, -1, 0.06, 0.08, 0.08,
                               0.08, 0.08, 0.1, 0.1, 0.1, 0);
    m_pGrid->show();
    update();
}

void CStatementDlg::MoveActiveRow(int step) {
    const int rows = m_pGrid->GetMaxRows();
    int row = m_pGrid->GetActiveRow() + step;
    // Wraps at both ends: with 16 rows, a step down from 16 goes to 1 and a step up from 1 goes to
    // 16. Empty rows below the totals count too.
    if (row > rows) {
        row = 1;
    } else if (row < 1) {
        row = rows;
    }
    // A negative active column is raised to 0, so the arrows also work before a cell was chosen.
    m_pGrid->SetActiveCell(std::max(0, m_pGrid->GetActiveCol()), row);
    m_pGrid->ShowCell(0, row);
    HideBalloons();
}

bool CStatementDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_editPeriod && event->type() == QEvent::FocusIn && m_pPeriod != nullptr) {
        m_pPeriod->ShowPopup();
    }
    // The event is passed on even after the pop-up was opened, so the edit still gets its focus
    // change.
    return CReportPage::eventFilter(watched, event);
}

void CStatementDlg::keyPressEvent(QKeyEvent* event) {
    CReportPage::keyPressEvent(event);
}
