// CStockRptDlg: the two grids, the layout, list and chart mode, the pop-ups and the keys.

#include "StockRptDlg.h"

#include "DatePeriodDlg.h"
#include "GrapRadioBox.h"
#include "MSChart.h"
#include "PageContext.h"
#include "PopupHost.h"
#include "ProdTypeTreeDlg.h"
#include "QtText.h"
#include "ReportFrame.h"
#include "ReportPeriod.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SkinFonts.h"
#include "SkinLabel.h"
#include "SpreadGrid.h"
#include "StockRptShared.h"
#include "Util.h"

#include <QDateEdit>
#include <QEvent>
#include <QGuiApplication>

#include <algorithm>

namespace {

// Bounds an amount cell in both directions: SetColumnTypes passes it as minimum, negated, and as
// maximum.
constexpr double kLimit = 999999999999.0;

// Takes the four edges, not a size: 15, 3, 142, 27 gives a widget 127 wide and 24 high. Edges that
// cross on a small page give size 0 instead of a negative one.
void Place(QWidget* widget, int left, int top, int right, int bottom) {
    widget->setGeometry(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

// One picture serves all four button states, so the piece looks the same under the mouse or
// pressed, and it takes no focus from the filters.
void SkinBar(CSkinBtn* piece, const char16_t* picture) {
    piece->SetBitmaps(picture, picture, picture, picture);
    piece->SetBtnCursor(nullptr);
    piece->setFocusPolicy(Qt::NoFocus);
}

} // namespace

void CStockRptDlg::InitSkin() {
    m_btnTitle->SetFontStyle(800, FALSE);
    m_btnTitle->SetTextLeftAlign(TRUE);
    m_btnTitle->SetTextColors(kReportText, kReportText);
    m_btnTitle->SetBtnCursor(nullptr);
    m_btnChartMode->SetBitmaps(
        u"\\Skin2\\chartmode\\chartmode_normal.bmp", u"\\Skin2\\chartmode\\chartmode_on.bmp",
        u"\\Skin2\\chartmode\\chartmode_press.bmp", u"\\Skin2\\chartmode\\chartmode_disable.bmp");
    m_btnListMode->SetBitmaps(
        u"\\Skin2\\chartmode\\gridmode_normal.bmp", u"\\Skin2\\chartmode\\gridmode_on.bmp",
        u"\\Skin2\\chartmode\\gridmode_press.bmp", u"\\Skin2\\chartmode\\gridmode_disable.bmp");
    SkinBar(m_btnBarUp, u"\\Skin2\\verbar\\verbar_up.bmp");
    SkinBar(m_btnBar, u"\\Skin2\\verbar\\verbar.bmp");
    SkinBar(m_btnBarDown, u"\\Skin2\\verbar\\verbar_down.bmp");
    for (CSkinBtn* button : {m_btnType, m_btnProduct, m_btnPeriod, m_btnTopN}) {
        button->SetBitmaps(u"\\Skin2\\droparrow_normal.bmp", u"\\Skin2\\droparrow_on.bmp",
                           u"\\Skin2\\droparrow_press.bmp", u"\\Skin2\\droparrow_disable.bmp");
    }
    m_btnPrint->UsePrintSplitBitmaps(FALSE);
    m_btnPreview->UsePrintSplitBitmaps(TRUE);
    // Three characters fill the narrow period edit; its side margins would cut them.
    for (CSkinEdit* edit : {m_editPeriod, m_editTopN}) {
        edit->setTextMargins(0, 0, 0, 0);
    }
    const QFont& font = SkinFontNormal();
    for (QWidget* widget : std::initializer_list<QWidget*>{
             m_editProduct, m_editPeriod, m_editTopN, m_editType, m_dtpFrom, m_dtpTo, m_lblTo,
             m_radBar, m_radPie, m_lblTopBefore, m_lblTopAfter, m_lblMode}) {
        widget->setFont(font);
    }
}

void CStockRptDlg::InitGrid(CSpreadGrid* grid, bool exportGrid) {
    grid->hide();
    CUtil::InitGridStyle(grid, exportGrid ? TRUE : FALSE, exportGrid ? FALSE : TRUE);
    grid->SetMaxCols(exportGrid ? kExportLastCol : kLastCol);
    grid->SetColHeaderRows(2);
    grid->SetHeaderAutoMerge(true);
    // Automatic numbers stay off because NumberRows writes column 0 itself, with 合计 in the first
    // row.
    grid->SetRowHeaderAutoNumbers(false);
    grid->SetMaxRows(m_nVisibleRows);
    // The height for all rows is set first; the single rows after it then get their own, among
    // them the total row 1 with the header height. Setting it last would undo that.
    grid->SetRowHeight(CSpreadGrid::AllRows, kReportRowHeight);
    grid->SetRowHeight(0, kReportHeaderHeight);
    grid->SetRowHeight(CSpreadGrid::HeaderRow(2), kReportRowHeight);
    grid->SetRowHeight(1, kReportHeaderHeight);
    grid->SetSelColor(kReportSelectedBack, kReportText);
    grid->SetScrollBarPolicy(Qt::ScrollBarAlwaysOff, Qt::ScrollBarAsNeeded);
    WriteHeaders(grid, exportGrid);
    // The total row has no code, name or unit, so its columns 1 to 3 become one cell.
    grid->AddCellSpan(1, 1, 3, 1);
    NumberRows(grid);
    SetColumnTypes(grid, exportGrid ? kExportLastCol : kLastCol);
}

// Both caption arrays are indexed by grid column, 0 to kLastCol, so a new column needs an entry in
// each, and the column numbers in SetColumnTypes and the ratios in SetColumnWidths must move with
// it.
void CStockRptDlg::WriteHeaders(CSpreadGrid* grid, bool exportGrid) {
    // Equal neighbouring captions merge: each pair's caption over its two columns, the
    // single captions down both header rows.
    const char16_t* const top[] = {
        u"行号",      u"货品代码", u"品名规格",       u"单位",           u"期初结存", u"期初结存",
        u"日常进货",  u"日常进货", u"日常出货(成本)", u"日常出货(成本)", u"期末结存", u"期末结存",
        u"ProductID", u""};
    const char16_t* const second[] = {u"行号", u"货品代码", u"品名规格",  u"单位", u"数量",
                                      u"金额", u"数量",     u"金额",      u"数量", u"金额",
                                      u"数量", u"金额",     u"ProductID", u"操作"};
    const int last = exportGrid ? kExportLastCol : kLastCol;
    for (int col = 0; col <= last; ++col) {
        // Column 12 carries the product id. The export form keeps the column but leaves both its
        // captions empty.
        const bool blank = exportGrid && col == 12;
        grid->SetText(col, CSpreadGrid::HeaderRow(1), CString(blank ? u"" : top[col]));
        grid->SetText(col, CSpreadGrid::HeaderRow(2), CString(blank ? u"" : second[col]));
    }
}

// Works from the general to the special: every column becomes plain wrapped text, then the unit is
// centred, then quantities (even columns 4 to 10) and amounts (odd columns 5 to 11) get their
// types. The range call must stay first or it would overwrite the others.
void CStockRptDlg::SetColumnTypes(CSpreadGrid* grid, int lastCol) {
    const bool amounts = ShowsAmounts();
    const CSpreadCellType text = CSpreadCellType::StaticText().SetWordWrap(true);
    const CSpreadCellType right = CSpreadCellType::StaticText().SetWordWrap(true).SetAlignment(
        Qt::AlignRight | Qt::AlignVCenter);
    grid->SetCellType(1, CSpreadGrid::AllRows, lastCol, CSpreadGrid::AllRows, text);
    grid->SetCellType(
        3, CSpreadGrid::AllRows,
        CSpreadCellType::StaticText().SetWordWrap(true).SetAlignment(Qt::AlignCenter));
    for (int col : {4, 6, 8, 10}) {
        grid->SetCellType(col, CSpreadGrid::AllRows, right);
    }
    // Without the right to see amounts the cells are right-aligned text, since a currency cell is
    // meant for numbers and these then show "***".
    for (int col : {5, 7, 9, 11}) {
        grid->SetCellType(
            col, CSpreadGrid::AllRows,
            amounts ? CSpreadCellType::Currency(m_context.m_nMoneyDecimal, -kLimit, kLimit)
                    : right);
    }
    grid->SetLock(1, CSpreadGrid::AllRows, lastCol, CSpreadGrid::AllRows, true);
}

// Row 1 is the total, so product numbers lag the grid row by one: row 2 reads 1, and 15 rows end
// at 14. Call it again after each SetMaxRows, or added rows have no number.
void CStockRptDlg::NumberRows(CSpreadGrid* grid) {
    grid->SetText(0, 1, CString(u"合计"));
    for (int row = 2; row <= grid->GetMaxRows(); ++row) {
        CString number;
        number.Format(u"%d", row - 1);
        grid->SetText(0, row, number);
    }
}

void CStockRptDlg::ClearData(CSpreadGrid* grid, int lastCol) {
    grid->ClearRange(1, 1, lastCol, grid->GetMaxRows(), CSpreadGrid::ClearText);
    // Only the list grid has the 操作 column 13. Its cells go back to locked plain text, so an
    // emptied row offers nothing to press there.
    if (lastCol == kLastCol) {
        grid->SetCellType(13, CSpreadGrid::AllRows, CSpreadCellType::StaticText());
        grid->SetLock(13, CSpreadGrid::AllRows, true);
    }
}

// The pieces stand in for the scroll bar while all rows fit and the grid itself shows none. With
// 20 visible rows they show for a grid of 20 rows and hide for one of 40.
void CStockRptDlg::ShowBarPieces() {
    const bool fits = m_nVisibleRows >= m_pGrid->GetMaxRows();
    for (CSkinBtn* piece : {m_btnBarUp, m_btnBar, m_btnBarDown}) {
        piece->setVisible(fits && !m_bChartMode);
    }
}

int CStockRptDlg::ChartType() const {
    return m_bPie ? CMSChart::ChartTypePie : CMSChart::ChartTypeBar;
}

// The counts 14 and 13 include column 0. The fixed ratios of the list add up to 0.81 with the
// product code and 0.73 without, which leaves 0.19 or 0.27 for the name in column 2, passed as -1.
// Column 12 has width 0 in both grids.
void CStockRptDlg::SetColumnWidths() {
    const double code = m_context.m_bProdCode ? 0.08 : 0.0;
    CUtil::SetColWidthsByRatio(m_pGrid, m_nGridWidth, 14, 0.06, code, -1, 0.06, 0.06, 0.08, 0.06,
                               0.08, 0.06, 0.08, 0.06, 0.08, 0, 0.05);
    CUtil::SetColWidthsByRatio(m_pExportGrid, m_nGridWidth, 13, 0.06, code, -1, 0.06, 0.06, 0.08,
                               0.06, 0.08, 0.06, 0.08, 0.06, 0.08, 0);
}

void CStockRptDlg::resizeEvent(QResizeEvent* event) {
    CReportPage::resizeEvent(event);
    // A resize can arrive before the period object exists, and a minimized window has no size
    // worth laying out.
    if (m_pPeriod == nullptr || isMinimized()) {
        return;
    }
    LayoutPage(m_bChartMode);
    ShowRunHint();
}

void CStockRptDlg::LayoutPage(bool chartMode) {
    if (m_pPeriod == nullptr) {
        return;
    }
    const int R = width();
    const int H = height();
    m_pGrid->hide();

    // Filter row, from the right.
    Place(m_btnTitle, 15, 3, 142, 27);
    // x is the right edge still free; left and drop place a widget against it and move it on. At a
    // width of 1000 the 统计 button takes 930 to 990, and after the gap of 10 the end date takes 836
    // to 920.
    int x = R - 10;
    auto left = [&](QWidget* widget, int w) {
        Place(widget, x - w, 3, x, 27);
        x -= w;
    };
    auto drop = [&](QWidget* button) {
        PlaceDropButton(button, x - 25, 3, x, 27);
        x -= 25;
    };
    left(m_btnStat, 60);
    x -= 10;
    // "至" keeps 2 px clear of either picker.
    left(m_dtpTo, 84);
    x -= 2;
    left(m_lblTo, 12);
    x -= 2;
    left(m_dtpFrom, 84);
    x -= 1;
    drop(m_btnPeriod);
    left(m_editPeriod, 40);
    x -= 10;
    drop(m_btnProduct);
    left(m_editProduct, 103);
    x -= 10;
    drop(m_btnType);
    left(m_editType, 68);

    // Button row; without the print right the toggles move to the left.
    const bool output = m_context.CheckRight(u"0502");
    Place(m_btnExport, 10, 42, 75, 67);
    Place(m_btnPrint, 85, 42, 145, 67);
    Place(m_btnPreview, 145, 42, 185, 67);
    if (output) {
        Place(m_btnZeroStock, 195, 42, 290, 67);
        Place(m_btnZeroMovement, 300, 42, 395, 67);
    } else {
        Place(m_btnZeroStock, 10, 42, 105, 67);
        Place(m_btnZeroMovement, 115, 42, 210, 67);
    }
    Place(m_btnListMode, R - 37, 42, R - 10, 66);
    Place(m_btnChartMode, R - 65, 42, R - 37, 66);
    Place(m_lblMode, R - 135, 42, R - 75, 66);

    // Chart settings.
    x = R - 10;
    Place(m_lblTopAfter, R - 50, 86, R - 10, 110);
    x = R - 52;
    PlaceDropButton(m_btnTopN, x - 25, 86, x, 110);
    x -= 25;
    Place(m_editTopN, x - 25, 86, x, 110);
    x -= 27;
    Place(m_lblTopBefore, x - 40, 86, x, 110);
    x -= 50;
    Place(m_radPie, x - 45, 92, x, 116);
    x -= 55;
    Place(m_radBar, x - 65, 92, x, 116);
    Place(m_chart, 0, 118, R, H - 10);
    for (QWidget* widget : std::initializer_list<QWidget*>{m_lblTopAfter, m_btnTopN, m_editTopN,
                                                           m_lblTopBefore, m_radPie, m_radBar}) {
        widget->setVisible(chartMode);
    }
    // The chart is only hidden here, never shown; OnChartMode calls DrawChart after the layout.
    if (!chartMode) {
        m_chart->hide();
    }

    // The grid.
    int visible = std::max((H - 165) / kReportRowHeight + 1, 15);
    // GetMaxRows still gives the row count from before this layout, so this test must precede
    // SetMaxRows. When rows overflow, one more is counted as visible, 20 becoming 21, but the
    // minimum of 15 stays.
    if (visible < m_pGrid->GetMaxRows() && visible > 15) {
        ++visible;
    }
    m_nVisibleRows = visible;
    // The grid never has fewer rows than fit the page: 20 visible and 8 needed gives 20 rows, the
    // rest blank, while 40 needed gives 40 and scrolling.
    m_pGrid->SetMaxRows(visible >= m_nRowsNeeded ? visible : m_nRowsNeeded);
    NumberRows(m_pGrid);
    // visible includes the total row, which has its own height, so only visible - 1 rows are
    // multiplied by the row height.
    const int gridHeight = chartMode ? 0 : (visible - 1) * kReportRowHeight + 75 + kReportGridFrame;
    Place(m_pGrid, 0, m_nGridTop, R, m_nGridTop + gridHeight);
    const int bottom = m_nGridTop + gridHeight;
    Place(m_btnBarUp, R - 15, m_nGridTop, R, m_nGridTop + 18);
    // The middle piece fills the space between two ends of 18 pixels. In chart mode the grid
    // height is 0, the edges cross and Place makes it 0 high.
    Place(m_btnBar, R - 15, m_nGridTop + 18, R, bottom - 18);
    Place(m_btnBarDown, R - 15, bottom - 18, R, bottom);
    // Needs the new m_nVisibleRows and row count, so it follows both.
    ShowBarPieces();
    m_nGridWidth = R;
    SetColumnWidths();
    m_pGrid->setVisible(!chartMode);
    // The pieces lie over the grid's right edge and would be covered by it if not raised.
    for (CSkinBtn* piece : {m_btnBarUp, m_btnBar, m_btnBarDown}) {
        piece->raise();
    }
    // Every layout, also one from a resize, puts the active cell back on the first product row;
    // row 1 is the total.
    m_pGrid->SetActiveCell(1, 2);
    OnGridClick();
    for (QWidget* widget : std::initializer_list<QWidget*>{m_btnPrint, m_btnPreview, m_btnExport}) {
        widget->setVisible(output);
    }
    update();
}

void CStockRptDlg::OnChartMode() {
    HidePopups();
    // Set before LayoutPage, because ShowBarPieces reads this member and not the chartMode
    // argument.
    m_bChartMode = true;
    m_btnChartMode->setEnabled(false);
    m_btnListMode->setEnabled(true);
    LayoutPage(true);
    // The grid and the chart from one read of the summary where it serves both.
    ChartRead chart;
    {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // Holds a failed costing until DrawChart is done, so that the same run need not tell it
        // twice; it is cleared right after.
        m_bCostingTold = !CostStocksIfNew(m_context, this, m_stocks);
        FillGrid(m_pGrid, false, &chart);
        QGuiApplication::restoreOverrideCursor();
    }
    // If the grid's read could not supply the chart rows, chart.valid is still false and DrawChart
    // reads the ranking itself.
    DrawChart(m_nTopN, ChartType(), &chart);
    m_bCostingTold = false;
    for (CSkinBtn* piece : {m_btnBarUp, m_btnBar, m_btnBarDown}) {
        piece->hide();
    }
    m_pGrid->hide();
    m_lblMode->setText(QStringLiteral("图形模式"));
    m_context.PostRedrawControl(this, m_lblMode);
    EnableOutput(false);
}

// Reads no data: the grid shows again with the rows of its last fill, and LayoutPage hides the
// chart.
void CStockRptDlg::OnListMode() {
    HidePopups();
    m_bChartMode = false;
    m_btnChartMode->setEnabled(true);
    m_btnListMode->setEnabled(false);
    LayoutPage(false);
    m_lblMode->setText(QStringLiteral("列表模式"));
    m_context.PostRedrawControl(this, m_lblMode);
    EnableOutput(true);
}

void CStockRptDlg::OnTopNDrop() {
    HidePopups();
    // Made on first use as a child of the page and kept, so later calls reuse it.
    if (m_pTopNDlg == nullptr) {
        m_pTopNDlg = new CDatePeriodDlg(this);
    }
    m_pTopNDlg->ShowBelow(m_editTopN, nullptr, nullptr, CPopupHost::MainWindow(),
                          CDatePeriodDlg::TypeCount);
}

// The period, category and top-N edits work as triggers: focus goes on to the button beside them,
// then the pop-up opens. If the edit kept the focus, a second click on it would bring no FocusIn
// and open nothing.
bool CStockRptDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && m_pPeriod != nullptr) {
        if (watched == m_editPeriod) {
            m_btnPeriod->setFocus();
            m_pPeriod->ShowPopup();
        } else if (watched == m_editType) {
            m_btnType->setFocus();
            OnCategoryDrop();
        } else if (watched == m_editTopN) {
            m_btnTopN->setFocus();
            OnTopNDrop();
        } else if ((watched == m_editProduct || watched == m_dtpFrom || watched == m_dtpTo) &&
                   m_pTypeTree != nullptr) {
            // The product and date edits keep their focus, so an open category tree is put away
            // here. It is null until first used.
            m_pTypeTree->hide();
        }
    }
    // Also runs from within the FocusIn branch above: moving the focus to m_btnType sends this
    // event at once, so m_strTypeName is current before OnCategoryDrop starts. The text is taken
    // as it stands, the placeholder included.
    if (event->type() == QEvent::FocusOut && watched == m_editType) {
        m_strTypeName = CStringOf(m_editType->text());
    }
    return CReportPage::eventFilter(watched, event);
}
