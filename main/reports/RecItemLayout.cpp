// CRecPayItemDlg: the grid, the layout, the rights and the keys.

#include "RecItemDlg.h"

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

// Bound of the money cells in either direction, just under a million million.
constexpr double kLimit = 999999999999.0;

// Takes edges, not a size, and turns a negative extent into 0. Edges 80, 44, 140, 69 give a widget
// 60 wide and 25 high.
void Place(QWidget* widget, int left, int top, int right, int bottom) {
    widget->setGeometry(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

} // namespace

void CRecPayItemDlg::InitSkin() {
    m_btnTitle->SetFontStyle(800, FALSE);
    m_btnTitle->SetTextLeftAlign(TRUE);
    m_btnTitle->SetTextColors(kReportText, kReportText);
    m_btnTitle->SetBtnCursor(nullptr);
    m_btnPeriod->SetBitmaps(u"\\Skin2\\droparrow_normal.bmp", u"\\Skin2\\droparrow_on.bmp",
                            u"\\Skin2\\droparrow_press.bmp", u"\\Skin2\\droparrow_disable.bmp");
    const char16_t* pictures[] = {u"\\Skin2\\verbar\\verbar_up.bmp", u"\\Skin2\\verbar\\verbar.bmp",
                                  u"\\Skin2\\verbar\\verbar_down.bmp"};
    CSkinBtn* pieces[] = {m_btnBarUp, m_btnBar, m_btnBarDown};
    for (int i = 0; i < 3; ++i) {
        // One picture for all four button states, so the bar pieces do not react to the mouse;
        // they are decoration and take no focus either.
        pieces[i]->SetBitmaps(pictures[i], pictures[i], pictures[i], pictures[i]);
        pieces[i]->SetBtnCursor(nullptr);
        pieces[i]->setFocusPolicy(Qt::NoFocus);
    }
    // Print and preview are drawn as the two halves of one split button, which is why
    // LayoutControls puts them edge to edge at x 210.
    m_btnPrint->UsePrintSplitBitmaps(FALSE);
    m_btnPreview->UsePrintSplitBitmaps(TRUE);
    const QFont& font = SkinFontNormal();
    for (QWidget* widget :
         std::initializer_list<QWidget*>{m_editPeriod, m_dtpFrom, m_dtpTo, m_lblTo}) {
        widget->setFont(font);
    }
}

// Sets up what no load changes: columns, captions, cell types and locks. Column 0 is the row
// number, 1 to 3 date, code and note, 4 to 6 the amounts and balance with captions from the
// traits, 7 and 8 the ID and kind of the line.
void CRecPayItemDlg::InitGrid() {
    // Kept hidden while it is built; ApplyRights shows it at the end of the first layout.
    m_pGrid->hide();
    CUtil::InitGridStyle(m_pGrid, FALSE, TRUE);
    m_pGrid->SetMaxCols(kLastCol);
    m_pGrid->SetColHeaderRows(1);
    m_pGrid->SetHeaderAutoMerge(false);
    m_pGrid->SetRowHeaderAutoNumbers(false);
    m_pGrid->SetMaxRows(16);
    m_pGrid->SetRowHeight(CSpreadGrid::AllRows, kReportRowHeight);
    m_pGrid->SetRowHeight(0, kReportHeaderHeight);
    // The totals row is as high as the header, which the height sum in LayoutControls counts on.
    m_pGrid->SetRowHeight(1, kReportHeaderHeight);
    m_pGrid->SetScrollBarPolicy(Qt::ScrollBarAlwaysOff, Qt::ScrollBarAsNeeded);
    const char16_t* captions[] = {u"行号", u"业务日期", u"业务编号", u"摘要"};
    for (int col = 0; col < 4; ++col) {
        m_pGrid->SetText(col, 0, CString(captions[col]));
    }
    for (int col = 4; col <= 6; ++col) {
        m_pGrid->SetText(col, 0, CString(m_traits.captions[col - 4]));
    }
    m_pGrid->SetText(7, 0, CString(u"ID"));
    m_pGrid->SetText(8, 0, CString(u"ProjectType"));
    // Joins columns 1 to 3 of the totals row, which has no date, code or note of its own.
    m_pGrid->AddCellSpan(1, 1, 3, 1);
    m_pGrid->SetCellType(1, CSpreadGrid::AllRows, 3, CSpreadGrid::AllRows,
                         CSpreadCellType::StaticText());
    m_pGrid->SetCellType(4, CSpreadGrid::AllRows, 6, CSpreadGrid::AllRows,
                         CSpreadCellType::Currency(m_context.m_nMoneyDecimal, -kLimit, kLimit));
    m_pGrid->SetLock(1, CSpreadGrid::AllRows, kLastCol, CSpreadGrid::AllRows, true);
    NumberRows(16);
}

// Sets the row count and rewrites the row header. Row 1 is the total, so numbering starts at row
// 2: the opening balance is 1, the first movement in row 3 is 2, and 16 rows end at 15.
void CRecPayItemDlg::NumberRows(int rows) {
    if (m_pGrid->GetMaxRows() != rows) {
        m_pGrid->SetMaxRows(rows);
    }
    m_pGrid->SetText(0, 1, CString(u"合计"));
    for (int row = 2; row <= rows; ++row) {
        m_pGrid->SetText(0, row, QString::number(row - 1));
    }
}

void CRecPayItemDlg::resizeEvent(QResizeEvent* event) {
    CReportLedgerPage::resizeEvent(event);
    // Resize events can arrive before OnInitDialog has made m_pPeriod, and a minimized window has
    // no useful size to lay out for.
    if (m_pPeriod != nullptr && !isMinimized()) {
        LayoutControls();
    }
}

// Computes the rows that fit, gives the grid at least that many, then places everything from the
// window's width. The order is needed: the visible rows decide the row count, and both decide
// whether the drawn bar shows and how wide the columns are.
void CRecPayItemDlg::LayoutControls() {
    const int W = width();
    const int H = height();
    m_pGrid->hide();
    // Takes the fixed heights off the window and never goes below 16 rows. If a row were 20 high,
    // a height of 642 would leave 500 and give 26.
    m_nVisibleRows = std::max(16, (H - 10 - 80 - 52) / kReportRowHeight + 1);
    if (m_nVisibleRows < m_pGrid->GetMaxRows() && m_nVisibleRows > 16) {
        ++m_nVisibleRows;
    }
    NumberRows(std::max(m_nVisibleRows, m_nLastRow));
    // The grid's top is 80. The header and the totals row are both of header height, hence the 2,
    // and the other visible rows, one fewer than m_nVisibleRows, are of normal height.
    const int gridBottom =
        80 + 2 * kReportHeaderHeight + (m_nVisibleRows - 1) * kReportRowHeight + kReportGridFrame;
    Place(m_pGrid, 0, 80, W, gridBottom);
    // True when NumberRows had no need to exceed the visible rows: 26 visible and a last row of 12
    // fit, a last row of 40 does not.
    const bool fits = m_nVisibleRows >= m_pGrid->GetMaxRows();
    Place(m_btnBarUp, W - 15, 80, W, 98);
    Place(m_btnBar, W - 15, 98, W, gridBottom - 18);
    Place(m_btnBarDown, W - 15, gridBottom - 18, W, gridBottom);
    for (CSkinBtn* piece : {m_btnBarUp, m_btnBar, m_btnBarDown}) {
        piece->setVisible(fits);
        // The pieces lie over the grid's right edge and have to be above it in the stacking order.
        piece->raise();
    }
    // Nine ratios for columns 0 to 8. ID and kind get 0 and so take no room, though
    // UpdateSelection still reads them. The 15 px of the drawn bar are left out of the width only
    // while it shows.
    CUtil::SetColWidthsByRatio(m_pGrid, W - (fits ? 15 : 0), 9, 0.06, 0.09, 0.2, 0.2, 0.15, 0.15,
                               -1, 0, 0);

    Place(m_btnTitle, 15, 5, 320, 29);
    int right = W - 10;
    // Places a widget with its right edge at the running position, then moves that position left
    // by the width and the gap. For W of 1000 the statistics button takes 930 to 990 and the next
    // widget ends at 920, so the order of the calls is the order on screen from right to left.
    auto leftwards = [&](QWidget* widget, int width, int gap) {
        Place(widget, right - width, 5, right, 29);
        right -= width + gap;
    };
    leftwards(m_btnStat, 60, 10);
    // "至" keeps 2 px clear of either picker.
    leftwards(m_dtpTo, 84, 2);
    leftwards(m_lblTo, 12, 2);
    leftwards(m_dtpFrom, 84, 0);
    PlaceDropButton(m_btnPeriod, right - 25, 5, right, 29);
    right -= 25;
    leftwards(m_editPeriod, 50, 10);
    const int nav = m_traits.navWidth;
    Place(m_btnNext, right - nav, 5, right, 30);
    right -= nav + 10;
    Place(m_btnPrev, right - nav, 5, right, 30);
    Place(m_btnReturn, 10, 44, 70, 69);
    Place(m_btnExport, 80, 44, 140, 69);
    Place(m_btnPrint, 150, 44, 210, 69);
    Place(m_btnPreview, 210, 44, 250, 69);

    // Each layout puts the active cell back on the opening row, so the selection has to be read
    // again.
    m_pGrid->SetActiveCell(1, 2);
    UpdateSelection();
    ApplyRights();
    m_pGrid->update();
}

// Shows the widgets that need no right, and shows print, preview and export only with the print
// right of this ledger. Visibility alone is set here; whether print and preview are enabled is up
// to LoadLedger.
void CRecPayItemDlg::ApplyRights() {
    for (QWidget* widget : std::initializer_list<QWidget*>{
             m_pGrid, m_editPeriod, m_btnPeriod, m_dtpFrom, m_dtpTo, m_lblTo, m_btnStat,
             m_btnReturn, m_btnNext, m_btnPrev, m_btnTitle}) {
        widget->show();
    }
    const bool output = m_context.CheckRight(m_traits.printRight);
    for (QWidget* widget : std::initializer_list<QWidget*>{m_btnPrint, m_btnPreview, m_btnExport}) {
        widget->setVisible(output);
    }
}

// Wraps at both ends over the whole grid, blank rows included: with 16 rows, a step down from 16
// lands on 1 and a step up from 1 on 16. The selection is read again, as moving the cell from code
// does not go through the clicked signal.
void CRecPayItemDlg::MoveActiveRow(int step) {
    const int rows = m_pGrid->GetMaxRows();
    int row = m_pGrid->GetActiveRow() + step;
    if (row > rows) {
        row = 1;
    } else if (row < 1) {
        row = rows;
    }
    m_pGrid->SetActiveCell(std::max(0, m_pGrid->GetActiveCol()), row);
    m_pGrid->ShowCell(0, row);
    HideBalloons();
    UpdateSelection();
}

bool CRecPayItemDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_editPeriod && event->type() == QEvent::FocusIn && m_pPeriod != nullptr) {
        // Focus leaves the field before the popup opens. If the field kept it, clicking there
        // again would raise no new FocusIn and the popup would not open a second time.
        m_btnPeriod->setFocus();
        m_pPeriod->ShowPopup();
    }
    return CReportLedgerPage::eventFilter(watched, event);
}

void CRecPayItemDlg::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on the preview button is consumed here and does not reach the base class; all other
    // keys do.
    if (enter && focusWidget() == m_btnPreview) {
        event->accept();
        return;
    }
    CReportLedgerPage::keyPressEvent(event);
}

void CRecPayItemDlg::mouseReleaseEvent(QMouseEvent* event) {
    // Only the ledger whose traits ask for it hides the hint on release; the base class gets the
    // event either way.
    if (m_traits.releaseHidesBalloon) {
        ShortTip()->HideHint();
    }
    CReportLedgerPage::mouseReleaseEvent(event);
}
