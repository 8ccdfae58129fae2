// CRecPayRptDlg: the grid, the layout, list and chart mode, the top-N pop-up and the keys.

#include "RecRptDlg.h"

#include "ControlId.h"
#include "DatePeriodDlg.h"
#include "GrapRadioBox.h"
#include "MSChart.h"
#include "MessageIds.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "PopupHost.h"
#include "QtText.h"
#include "ReportFrame.h"
#include "ReportPartnerFilter.h"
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

// Builds the grid and places the controls, switches between list and chart mode, and handles the
// top-N pop-up, the keys and the focus. LayoutControls does the whole placement from the window
// size and calls LayoutGrid, which decides how many rows are visible and whether grid, chart and
// bar pieces show. Both take a show value that is 0 in chart mode. SetMode sets the mode flags
// before it lays out and runs the statistics, because those steps read the flags. A new top number
// or chart type recounts the positive balances and then redraws the chart.
constexpr double kLimit = 999999999999.0;

// Takes edges, not a size, and cuts a negative width or height to 0. In a narrow window a left
// edge of 20 with a right edge of 10 gives width 0.
void Place(QWidget* widget, int left, int top, int right, int bottom) {
    widget->setGeometry(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

// One picture serves all four states and the piece takes no focus, so it looks the same under the
// mouse and when pressed.
void SkinBar(CSkinBtn* piece, const char16_t* picture) {
    piece->SetBitmaps(picture, picture, picture, picture);
    piece->SetBtnCursor(nullptr);
    piece->setFocusPolicy(Qt::NoFocus);
}

} // namespace

void CRecPayRptDlg::InitSkin() {
    m_btnTitle->setText(QStringOf(CString(m_traits.title)));
    m_btnTitle->SetFontStyle(800, FALSE);
    m_btnTitle->SetTextLeftAlign(TRUE);
    m_btnTitle->SetTextColors(kReportText, kReportText);
    m_btnTitle->SetBtnCursor(nullptr);
    m_lblPartner->setText(QStringOf(CString(m_traits.partnerLabel)));
    m_btnChartMode->SetBitmaps(
        u"\\Skin2\\chartmode\\chartmode_normal.bmp", u"\\Skin2\\chartmode\\chartmode_on.bmp",
        u"\\Skin2\\chartmode\\chartmode_press.bmp", u"\\Skin2\\chartmode\\chartmode_disable.bmp");
    m_btnListMode->SetBitmaps(
        u"\\Skin2\\chartmode\\gridmode_normal.bmp", u"\\Skin2\\chartmode\\gridmode_on.bmp",
        u"\\Skin2\\chartmode\\gridmode_press.bmp", u"\\Skin2\\chartmode\\gridmode_disable.bmp");
    SkinBar(m_btnBarUp, u"\\Skin2\\verbar\\verbar_up.bmp");
    SkinBar(m_btnBar, u"\\Skin2\\verbar\\verbar.bmp");
    SkinBar(m_btnBarDown, u"\\Skin2\\verbar\\verbar_down.bmp");
    for (CSkinBtn* button : {m_btnPartner, m_btnPeriod, m_btnTopN}) {
        button->SetBitmaps(u"\\Skin2\\droparrow_normal.bmp", u"\\Skin2\\droparrow_on.bmp",
                           u"\\Skin2\\droparrow_press.bmp", u"\\Skin2\\droparrow_disable.bmp");
    }
    m_btnPrint->UsePrintSplitBitmaps(FALSE);
    m_btnPreview->UsePrintSplitBitmaps(TRUE);
    const QFont& font = SkinFontNormal();
    for (QWidget* widget : std::initializer_list<QWidget*>{
             m_editPeriod, m_editPartner, m_dtpFrom, m_dtpTo, m_editTopN, m_lblTo, m_lblPartner,
             m_lblMode, m_lblTopBefore, m_lblTopAfter, m_radBar, m_radPie}) {
        widget->setFont(font);
    }
}

// Sets up the fixed row scheme that the other methods count on: row 0 holds the captions, row 1
// the totals, and partners start at row 2. The grid stays hidden until LayoutGrid shows it.
void CRecPayRptDlg::InitGrid() {
    m_pGrid->hide();
    CUtil::InitGridStyle(m_pGrid, TRUE, TRUE);
    m_pGrid->SetMaxCols(kLastCol);
    m_pGrid->SetColHeaderRows(1);
    m_pGrid->SetHeaderAutoMerge(false);
    // NumberRows writes the row numbers itself, because they start below the totals row.
    m_pGrid->SetRowHeaderAutoNumbers(false);
    m_pGrid->SetMaxRows(m_nVisibleRows);
    m_pGrid->SetRowHeight(CSpreadGrid::AllRows, kReportRowHeight);
    m_pGrid->SetRowHeight(0, kReportHeaderHeight);
    // The totals row is as high as the caption row; LayoutGrid counts two header heights for this
    // reason.
    m_pGrid->SetRowHeight(1, kReportHeaderHeight);
    m_pGrid->SetSelColor(kReportSelectedBack, kReportText);
    m_pGrid->SetScrollBarPolicy(Qt::ScrollBarAlwaysOff, Qt::ScrollBarAsNeeded);
    m_pGrid->SetText(0, 0, CString(u"行号"));
    // The traits hold six captions, counted from 0, for columns 1 to 6.
    for (int col = 1; col <= 6; ++col) {
        m_pGrid->SetText(col, 0, CString(m_traits.captions[col - 1]));
    }
    m_pGrid->SetText(7, 0, CString(u"CompanyID"));
    m_pGrid->SetText(8, 0, CString(u"操作"));
    NumberRows();
}

// Columns 1 and 2 are plain text, 3 to 6 are currency cells with the context's decimals, limited
// to kLimit in both directions. Column 8 gets its buttons row by row in RunStatistics, which also
// unlocks them, as this lock covers the full width.
void CRecPayRptDlg::SetColumnTypes() {
    m_pGrid->SetCellType(1, CSpreadGrid::AllRows, 2, CSpreadGrid::AllRows,
                         CSpreadCellType::StaticText());
    m_pGrid->SetCellType(3, CSpreadGrid::AllRows, 6, CSpreadGrid::AllRows,
                         CSpreadCellType::Currency(m_context.m_nMoneyDecimal, -kLimit, kLimit));
    m_pGrid->SetLock(1, CSpreadGrid::AllRows, kLastCol, CSpreadGrid::AllRows, true);
}

// Labels column 0: the totals caption in row 1, then 1 for row 2, 2 for row 3 and so on, blank
// rows included. It must run again whenever the number of rows may have grown, or new rows have no
// number.
void CRecPayRptDlg::NumberRows() {
    m_pGrid->SetText(0, 1, CString(u"合计"));
    for (int row = 2; row <= m_pGrid->GetMaxRows(); ++row) {
        CString number;
        number.Format(u"%d", row - 1);
        m_pGrid->SetText(0, row, number);
    }
}

void CRecPayRptDlg::resizeEvent(QResizeEvent* event) {
    CReportPage::resizeEvent(event);
    // A resize can arrive before OnInitDialog has created the period helper; the layout waits
    // until then, and it also skips a minimized window.
    if (m_pPeriod == nullptr || isMinimized()) {
        return;
    }
    LayoutControls(m_bChartMode ? 0 : 5);
    m_pGrid->update();
}

// The filter row is laid from right to left, so its fields stay at the right edge as the window
// grows.
void CRecPayRptDlg::LayoutControls(int show) {
    const int W = width();
    const int H = height();
    Place(m_btnTitle, 15, 3, 215, 27);
    Place(m_btnStat, W - 70, 3, W - 10, 27);
    // The running right edge. With W = 1000 it starts at 920: the end date takes 836 to 920, the
    // label between the dates 822 to 834, and the start date 736 to 820.
    int right = W - 80;
    auto leftwards = [&](QWidget* widget, int width, int gap) {
        Place(widget, right - width, 3, right, 27);
        right -= width + gap;
    };
    // "至" keeps 2 px clear of either picker.
    leftwards(m_dtpTo, 84, 2);
    leftwards(m_lblTo, 12, 2);
    leftwards(m_dtpFrom, 84, 0);
    // A drop button touches its field, so these are placed by hand: the button takes 25 px and the
    // field then ends where the button begins.
    PlaceDropButton(m_btnPeriod, right - 25, 3, right, 27);
    right -= 25;
    leftwards(m_editPeriod, 50, 10);
    PlaceDropButton(m_btnPartner, right - 25, 3, right, 27);
    right -= 25;
    leftwards(m_editPartner, 120, 0);
    leftwards(m_lblPartner, 50, 0);
    Place(m_btnExport, 10, 42, 70, 67);
    // Print and preview share the edge at x = 140, while export keeps a gap of 10.
    Place(m_btnPrint, 80, 42, 140, 67);
    Place(m_btnPreview, 140, 42, 180, 67);
    Place(m_btnListMode, W - 37, 42, W - 10, 66);
    Place(m_btnChartMode, W - 65, 42, W - 37, 66);
    Place(m_lblMode, W - 135, 42, W - 75, 66);
    // The top-N row also runs leftwards, but the width of its last label and of the drop button
    // come from the traits, since the texts of the two reports differ.
    const int afterLeft = W - m_traits.topAfterWidth;
    Place(m_lblTopAfter, afterLeft, 86, W - 10, 108);
    int x = afterLeft - 2;
    PlaceDropButton(m_btnTopN, x - m_traits.topDropWidth, 86, x, 108);
    x -= m_traits.topDropWidth;
    Place(m_editTopN, x - 25, 86, x, 108);
    x -= 25;
    Place(m_lblTopBefore, x - 40, 86, x, 108);
    x -= 40 + 10;
    Place(m_radPie, x - 45, 92, x, 114);
    x -= 45 + 5;
    Place(m_radBar, x - 60, 92, x, 114);
    Place(m_chart, 0, 118, W, H - 10);

    LayoutGrid(show);
    // Each layout puts the active cell and the highlight back on row 2, the first partner row, so
    // a resize gives up the user's selected row.
    m_pGrid->SetActiveCell(1, 2);
    m_nHighlightRow = HighlightReportRow(m_pGrid, m_nHighlightRow, 2, kLastCol);
    const bool chart = show == 0;
    for (QWidget* widget : std::initializer_list<QWidget*>{m_radBar, m_radPie, m_lblTopBefore,
                                                           m_lblTopAfter, m_editTopN, m_btnTopN}) {
        widget->setVisible(chart);
    }
    // The buttons follow m_bChartMode, not show, so the flag has to be set before this method is
    // called. Just the button for the other mode can be pressed.
    m_btnChartMode->setEnabled(!m_bChartMode);
    m_btnListMode->setEnabled(m_bChartMode);
    ApplyRights();
}

void CRecPayRptDlg::LayoutGrid(int show) {
    const int W = width();
    const int H = height();
    // The height left for the grid is passed on without its top offset and margins: a window 700
    // high gives 558.
    m_nVisibleRows = ReportVisibleRows(H - 10 - 80 - 52, 16, m_pGrid->GetMaxRows());
    // At least as many rows as the last run filled, so that shrinking the window cuts off no
    // partner.
    m_pGrid->SetMaxRows(std::max(m_nVisibleRows, m_nRowCount));
    NumberRows();
    // The grid starts at y = 80. Its height is the caption and totals rows at header height, plus
    // the other visible rows, which are one fewer than m_nVisibleRows because that number includes
    // the totals row.
    Place(m_pGrid, 0, 80, W,
          80 + 2 * kReportHeaderHeight + (m_nVisibleRows - 1) * kReportRowHeight +
              kReportGridFrame);
    // If the rows fit, 15 px at the right are kept free for the bar pieces; otherwise the columns
    // share the full width.
    const int width = W - (m_pGrid->GetMaxRows() > m_nVisibleRows ? 0 : 15);
    // Nine ratios for columns 0 to 8. The code in column 1 and the id in column 7 have ratio 0,
    // yet their texts stay in the grid, where OpenLedger reads them.
    CUtil::SetColWidthsByRatio(m_pGrid, width, 9, 0.06, 0, -1, 0.15, 0.15, 0.15, 0.15, 0, 0.06);
    m_pGrid->setVisible(show != 0);
    // Leaving chart mode hides the chart, so that it never lies over the grid.
    if (show != 0 || m_nPositiveCount == 0) {
        m_chart->hide();
    }
    const bool bar = show != 0 && m_pGrid->GetMaxRows() <= m_nVisibleRows && !m_bSideBarOff;
    const QRect grid = m_pGrid->geometry();
    Place(m_btnBarUp, W - 15, grid.top(), W, grid.top() + 18);
    Place(m_btnBar, W - 15, grid.top() + 18, W, grid.bottom() - 18);
    Place(m_btnBarDown, W - 15, grid.bottom() - 18, W, grid.bottom());
    for (CSkinBtn* piece : {m_btnBarUp, m_btnBar, m_btnBarDown}) {
        piece->setVisible(bar);
        // The pieces are siblings of the grid and share its area, so they must be raised to be
        // seen.
        piece->raise();
    }
}

// Hides print, preview and export when the user lacks the print right. This is visibility only;
// EnableOutput separately decides whether the buttons can be pressed, so both must agree before
// output is possible.
void CRecPayRptDlg::ApplyRights() {
    for (QWidget* widget : std::initializer_list<QWidget*>{
             m_editPartner, m_btnPartner, m_lblPartner, m_editPeriod, m_btnPeriod, m_dtpFrom,
             m_dtpTo, m_lblTo, m_btnStat, m_btnChartMode, m_btnListMode, m_lblMode, m_btnTitle}) {
        widget->show();
    }
    const bool output = m_context.CheckRight(m_traits.printRight);
    for (QWidget* widget : std::initializer_list<QWidget*>{m_btnPrint, m_btnPreview, m_btnExport}) {
        widget->setVisible(output);
    }
}

void CRecPayRptDlg::SetMode(bool chart) {
    if (chart) {
        m_lblMode->setText(QStringLiteral("图形模式"));
        m_context.PostRedrawControl(this, m_lblMode);
        // Both flags are set before the layout and the run: LayoutControls enables the mode
        // buttons by one, and the other keeps the bar pieces hidden.
        m_bChartMode = true;
        m_bSideBarOff = true;
        LayoutControls(0);
        // Supplies the positive count that DrawChart needs next.
        RunStatistics();
        DrawChart(m_nTopN, ChartType());
        // Comes last because RunStatistics has just enabled the output buttons if there were rows.
        EnableOutput(false);
        return;
    }
    m_lblMode->setText(QStringLiteral("列表模式"));
    m_context.PostRedrawControl(this, m_lblMode);
    m_bChartMode = false;
    m_bSideBarOff = false;
    LayoutControls(5);
    // Going back to the list makes no new run; the grid still holds the last one, and m_bHasRows
    // tells whether it has anything to print.
    EnableOutput(m_bHasRows);
}

void CRecPayRptDlg::ToggleChartMode() {
    SetMode(!m_bChartMode);
}

void CRecPayRptDlg::OnChartMode() {
    if (!m_bChartMode) {
        ToggleChartMode();
    }
}

void CRecPayRptDlg::OnListMode() {
    if (m_bChartMode) {
        ToggleChartMode();
    }
}

// The type is stored for later redraws, which ask ChartType. The balances are recounted first
// because the filters may have changed since the last count.
void CRecPayRptDlg::OnBarChart() {
    m_bPieChart = false;
    CountPositiveBalances();
    DrawChart(m_nTopN, CMSChart::ChartTypeBar);
    m_radBar->SetCheckState(1);
    m_radPie->SetCheckState(0);
}

void CRecPayRptDlg::OnPieChart() {
    m_bPieChart = true;
    CountPositiveBalances();
    DrawChart(m_nTopN, CMSChart::ChartTypePie);
    m_radPie->SetCheckState(1);
    m_radBar->SetCheckState(0);
}

// The pop-up is created at the first use, as a child of this page, and reused afterwards. Its
// choice comes back as WM_PICKER_CHOSEN in OnMessage.
void CRecPayRptDlg::OnTopNDrop() {
    if (m_pTopNPopup == nullptr) {
        m_pTopNPopup = new CDatePeriodDlg(this);
    }
    m_pTopNPopup->ShowBelow(m_editTopN, nullptr, nullptr, CPopupHost::MainWindow(),
                            CDatePeriodDlg::TypeCount);
}

LRESULT CRecPayRptDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PICKER_CHOSEN) {
        // lParam carries the id of the field the choice belongs to. Choices for other fields
        // change nothing here but are still answered with 1, without reaching the base class.
        if (lParam == GetDlgCtrlID(m_editTopN)) {
            const CString text = m_editTopN->GetWindowText();
            if (!text.IsEmpty()) {
                // A text that is not a number gives 0, and DrawChart then hides the chart.
                m_nTopN = _wtoi(text);
                CountPositiveBalances();
                DrawChart(m_nTopN, ChartType());
            }
        }
        return 1;
    }
    return CReportPage::OnMessage(message, wParam, lParam);
}

// Moves by step and wraps at both ends: with 16 rows, down from 16 goes to 1 and up from 1 goes to
// 16. The totals row and blank rows take part, as the limit is the grid's row count.
void CRecPayRptDlg::MoveActiveRow(int step) {
    const int rows = m_pGrid->GetMaxRows();
    int row = m_pGrid->GetActiveRow() + step;
    if (row > rows) {
        row = 1;
    } else if (row < 1) {
        row = rows;
    }
    // The column is kept, but not below 0, in case no cell is active.
    m_pGrid->SetActiveCell(std::max(0, m_pGrid->GetActiveCol()), row);
    m_pGrid->ShowCell(0, row);
    HideBalloons();
    m_nHighlightRow = HighlightReportRow(m_pGrid, m_nHighlightRow, row, kLastCol);
}

bool CRecPayRptDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_editPeriod && m_pPeriod != nullptr) {
            // The focus moves on to the button before the pop-up opens. Left in the field, it
            // could come back there when the pop-up closes and open it again.
            m_btnPeriod->setFocus();
            m_pPeriod->ShowPopup();
        } else if (watched == m_editTopN) {
            m_btnTopN->setFocus();
            OnTopNDrop();
        }
    }
    return CReportPage::eventFilter(watched, event);
}

void CRecPayRptDlg::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on the preview button is swallowed, so it neither starts a preview nor reaches the
    // base class.
    if (enter && focusWidget() == m_btnPreview) {
        event->accept();
        return;
    }
    // Only where the traits ask for it does Enter on the partner button open the picker for the
    // typed text; otherwise the key takes the base class's path.
    if (enter && focusWidget() == m_btnPartner && m_traits.dropEnterFilters) {
        m_pPartner->ShowForTypedText();
        event->accept();
        return;
    }
    CReportPage::keyPressEvent(event);
}

// A mouse release that reaches the page itself closes the partner picker and the short tip. It
// uses m_pPartner without a test, so OnInitDialog must have run.
void CRecPayRptDlg::mouseReleaseEvent(QMouseEvent* event) {
    CReportPage::mouseReleaseEvent(event);
    m_pPartner->HidePicker();
    ShortTip()->HideHint();
}
