// CStockRptDlg: controls, the statistics run, the grid fill, the filters and the drill-down.

#include "StockRptDlg.h"

#include "ControlId.h"
#include "DatePeriodDlg.h"
#include "GrapRadioBox.h"
#include "MSChart.h"
#include "MessageIds.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "ProdTypeTreeDlg.h"
#include "ProductsBLL.h"
#include "QtText.h"
#include "ReportFrame.h"
#include "ReportPeriod.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SkinLabel.h"
#include "SpreadGrid.h"
#include "StockLedgerDlg.h"
#include "StockRptShared.h"
#include "SysBLL.h"
#include "Util.h"

#include <QApplication>
#include <QDateEdit>
#include <QGuiApplication>

#include <algorithm>

namespace {

// These captions stand in the edits for "no filter". QueryKeyword and QueryTypeName compare
// against them and hand an empty string to the queries.
const char16_t* const kAllProducts = u"全部货品";
const char16_t* const kAllTypes = u"全部类别";

// The wait cursor for the span of a run.
class WaitCursor {
public:
    // Qt keeps override cursors on a stack, so instances may nest: Refresh holds one while
    // RunStatistics takes another. The destructor also restores the cursor when a run is left
    // early.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor twice and take away one that an outer run had set.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

// The ledger page belongs to someone else and may be null, in which case OnDetailLedger opens
// nothing. OnInitDialog has to follow before the page is used.
CStockRptDlg::CStockRptDlg(CPageContext& context, CStockLedgerDlg* ledger, QWidget* parent)
    : CReportChartPage(context, parent), m_pLedger(ledger) {
    CreateControls();
}

CStockRptDlg::~CStockRptDlg() = default;

// There are two grids: m_pGrid is what the user sees, and m_pExportGrid stays hidden and has the
// columns of the export. FillGrid serves both.
void CStockRptDlg::CreateControls() {
    m_btnTitle = Control<CSkinBtn>(this, 1623);
    m_btnTitle->setFocusPolicy(Qt::NoFocus);
    m_btnTitle->setText(QStringLiteral("库存统计报告"));
    m_editType = Control<CSkinEdit>(this, 1601);
    m_btnType = Control<CSkinBtn>(this, 1587);
    m_editProduct = Control<CSkinEdit>(this, 1375);
    m_btnProduct = Control<CSkinBtn>(this, 1471);
    m_editPeriod = Control<CSkinEdit>(this, 1507);
    m_editPeriod->setReadOnly(true);
    m_btnPeriod = Control<CSkinBtn>(this, 1506);
    m_dtpFrom = Control<QDateEdit>(this, 1067);
    m_lblTo = Control<CSkinLabel>(this, 1068);
    m_lblTo->setText(QStringLiteral("至"));
    m_dtpTo = Control<QDateEdit>(this, 1069);
    m_btnStat = Button(this, 1064, u"统计(&S)");
    m_btnExport = Button(this, 1909, u"导出(&E)");
    m_btnPrint = Button(this, 1062, u"打印(&P)");
    m_btnPreview = Button(this, 1530, u"预览");
    m_btnZeroStock = Button(this, 2515, u"隐藏零库存");
    m_btnZeroMovement = Button(this, 2516, u"隐藏零发生额");
    m_lblMode = Control<CSkinLabel>(this, 2089);
    m_lblMode->setText(QStringLiteral("列表模式"));
    m_btnChartMode = Control<CSkinBtn>(this, 1193);
    m_btnListMode = Control<CSkinBtn>(this, 1192);
    m_pGrid = Control<CSpreadGrid>(this, 1070);
    m_pExportGrid = Control<CSpreadGrid>(this, 1910);
    m_pExportGrid->hide();
    m_btnBarUp = Control<CSkinBtn>(this, 2189);
    m_btnBar = Control<CSkinBtn>(this, 2190);
    m_btnBarDown = Control<CSkinBtn>(this, 2191);
    m_chart = Control<CMSChart>(this, 1445);
    m_chart->hide();
    m_radBar = Control<CGrapRadioBox>(this, 1517);
    m_radBar->setText(QStringLiteral("柱状图"));
    m_radPie = Control<CGrapRadioBox>(this, 1448);
    m_radPie->setText(QStringLiteral("饼图"));
    m_lblTopBefore = Control<CSkinLabel>(this, 1520);
    m_lblTopBefore->setText(QStringLiteral("金额前"));
    m_editTopN = Control<CSkinEdit>(this, 1521);
    m_editTopN->setReadOnly(true);
    m_btnTopN = Control<CSkinBtn>(this, 1519);
    m_lblTopAfter = Control<CSkinLabel>(this, 1522);
    m_lblTopAfter->setText(QStringLiteral("名货品"));
}

// Sets the start state, then connects the signals, and lays the page out last, when the period
// helper and both grids exist.
bool CStockRptDlg::OnInitDialog() {
    InitSkin();
    m_radBar->SetCheckState(1);
    m_radPie->SetCheckState(0);
    m_pPeriod = new CReportPeriod(this, ReportDateRule::Common(), m_editPeriod, m_dtpFrom, m_dtpTo);
    m_pPeriod->InitThisMonth(m_context.m_sysBll.GetTimeNowShort());
    m_nVisibleRows = 15;
    // m_nTopN and m_strTopN are the same choice as number and text and have to change together, as
    // they do in OnMessage.
    m_nTopN = 5;
    m_strTopN = u"5";
    m_strTypeName = kAllTypes;
    InitGrid(m_pGrid, false);
    InitGrid(m_pExportGrid, true);
    m_editTopN->setText(QStringOf(m_strTopN));
    m_editType->setText(QStringOf(m_strTypeName));
    EnableOutput(false);
    // The page starts in list mode, so the button that leads there has nothing to do yet.
    m_btnListMode->setEnabled(false);
    RunTip()->SetAutoHideTime(5000);

    connect(m_btnStat, &QAbstractButton::clicked, this, [this] { OnStatistics(); });
    connect(m_btnExport, &QAbstractButton::clicked, this, [this] { OnExport(); });
    connect(m_btnPrint, &QAbstractButton::clicked, this, [this] { OnPrint(); });
    connect(m_btnPreview, &QAbstractButton::clicked, this, [this] { OnPreview(); });
    connect(m_btnZeroStock, &QAbstractButton::clicked, this, [this] { OnHideZeroStock(); });
    connect(m_btnZeroMovement, &QAbstractButton::clicked, this, [this] { OnHideZeroMovement(); });
    connect(m_btnType, &QAbstractButton::clicked, this, [this] { OnCategoryDrop(); });
    connect(m_btnProduct, &QAbstractButton::clicked, this, [this] { OnProductDrop(false); });
    // textEdited is sent for typing but not for setText, so filling the edit from code, as Refresh
    // does, does not open the product list.
    connect(m_editProduct, &QLineEdit::textEdited, this, [this] { OnProductDrop(true); });
    connect(m_btnPeriod, &QAbstractButton::clicked, this, [this] {
        // The other drop-downs are closed before the period popup opens, so that they do not lie
        // over each other.
        HidePopups();
        m_pPeriod->ShowPopup();
    });
    connect(m_btnTopN, &QAbstractButton::clicked, this, [this] { OnTopNDrop(); });
    connect(m_btnChartMode, &QAbstractButton::clicked, this, [this] { OnChartMode(); });
    connect(m_btnListMode, &QAbstractButton::clicked, this, [this] { OnListMode(); });
    connect(m_radBar, &QAbstractButton::clicked, this, [this] { OnBarChart(); });
    connect(m_radPie, &QAbstractButton::clicked, this, [this] { OnPieChart(); });
    connect(m_pGrid, &CSpreadGrid::clicked, this, [this](int, int) { OnGridClick(); });
    connect(m_pGrid, &CSpreadGrid::doubleClicked, this, [this](int, int) { OnGridDblClick(); });
    connect(m_pGrid, &CSpreadGrid::buttonClicked, this,
            [this](int col, int row) { OnGridButton(col, row); });
    connect(m_pGrid, &CSpreadGrid::topLeftChanged, this, [this](int, int) { HideBalloons(); });
    MoveRowsByArrows(m_pGrid, [this](int step) { MoveActiveRow(step); });
    // The edits and pickers named here pass their events through eventFilter of this page first.
    for (QWidget* watched : std::initializer_list<QWidget*>{m_editPeriod, m_editType, m_editTopN,
                                                            m_editProduct, m_dtpFrom, m_dtpTo}) {
        watched->installEventFilter(this);
    }
    RelayToBalloons();
    LayoutPage(false);
    return true;
}

// Without this right FillGrid still sums the real amounts and puts stars in the cells.
bool CStockRptDlg::ShowsAmounts() {
    return m_context.CheckRight(u"0100");
}

// The format must take exactly one double.
CString CStockRptDlg::Format(const CString& format, double value) const {
    CString text;
    text.Format(format.GetString(), value);
    return text;
}

CStocksBLL::StockRowFilter CStockRptDlg::RowFilter() const {
    // The toggles keep at most one on; zero stock wins should both be set.
    CStocksBLL::StockRowFilter filter;
    filter.bHideZeroStock = m_bHideZeroStock;
    filter.bHideZeroMovement = !m_bHideZeroStock && m_bHideZeroMovement;
    return filter;
}

// The caption for all products would find nothing as a keyword, so it becomes an empty string.
CString CStockRptDlg::QueryKeyword() const {
    return m_strKeyword == kAllProducts ? CString() : m_strKeyword;
}

CString CStockRptDlg::QueryTypeName() const {
    return m_strTypeName == kAllTypes ? CString() : m_strTypeName;
}

// Carries the edits into the members that the queries use. Refresh goes the other way, so a run
// started by the user has to read the controls first.
void CStockRptDlg::ReadControls() {
    m_strKeyword = CStringOf(m_editProduct->text());
    m_strTypeName = CStringOf(m_editType->text());
    m_pPeriod->ReadPickers();
}

// The category tree and the top-N list can be null while they have not been opened. The period
// helper is there from OnInitDialog on.
void CStockRptDlg::HidePopups() {
    if (m_pTypeTree != nullptr) {
        m_pTypeTree->hide();
    }
    m_pPeriod->HidePopup();
    if (m_pTopNDlg != nullptr) {
        m_pTopNDlg->hide();
    }
    HideProductPick();
}

void CStockRptDlg::mouseReleaseEvent(QMouseEvent* event) {
    CReportPage::mouseReleaseEvent(event);
    HidePopups();
    ShortTip()->HideHint();
}

void CStockRptDlg::EnableOutput(bool enable) {
    for (CSkinBitmapButton* button : {m_btnPrint, m_btnPreview, m_btnExport}) {
        button->setEnabled(enable);
    }
}

// The user's own run: it reads the controls and sets m_bStatisticsRun, after which Refresh repeats
// the run and no longer just checks for new data.
void CStockRptDlg::OnStatistics() {
    if (m_pTypeTree != nullptr) {
        m_pTypeTree->hide();
    }
    EnableOutput(false);
    ReadControls();
    m_bStatisticsRun = true;
    RunStatistics();
}

// Uses the filters held in the members, without reading the edits. Costing comes before the read,
// because the amounts shown rest on it. In chart mode the rows for the chart are gathered by the
// same fill and drawn afterwards.
void CStockRptDlg::RunStatistics() {
    ChartRead chart;
    {
        // The block ends the wait cursor before the chart is drawn.
        WaitCursor wait;
        EnableOutput(false);
        // True when the costing step did not succeed. It holds for the fill and the drawing below
        // and is cleared at the end, so that the next run starts afresh.
        m_bCostingTold = !CostStocksIfNew(m_context, this, m_stocks);
        // In list mode no chart is asked for, and FillGrid takes the plain query.
        FillGrid(m_pGrid, false, m_bChartMode ? &chart : nullptr);
    }
    if (m_bChartMode) {
        DrawChart(m_nTopN, ChartType(), &chart);
    }
    m_bCostingTold = false;
}

// Fills either grid: row 1 is the total and the products start at row 2. With a chart given, one
// query feeds grid and chart together; without one, or when that query reports uncalculated,
// GetStocks supplies the grid alone. Both kinds of fill change m_bHasRows, m_nRowsNeeded and
// m_nChartRows, but only the visible grid goes on to set the buttons, the bar pieces and the
// focus.
void CStockRptDlg::FillGrid(CSpreadGrid* grid, bool exportGrid, ChartRead* chart) {
    const int lastCol = exportGrid ? kExportLastCol : kLastCol;
    m_bHasRows = false;
    ClearData(grid, lastCol);
    // Works on the member in place, so it has to come before QueryKeyword takes its copy.
    CSysBLL::GetSafeString(m_strKeyword);
    const CString keyword = QueryKeyword();
    const CString typeName = QueryTypeName();
    const CStocksBLL::StockRowFilter filter = RowFilter();
    const CSpreadCellType button = CSpreadCellType::Button(QStringLiteral("明细"))
                                       .SetButtonColors(CSpreadGrid::ColorFromRef(0x6F5033),
                                                        Qt::white, Qt::white, Qt::white, Qt::white);
    const bool amounts = ShowsAmounts();
    const CString stars = u"***";
    const CString& countFmt = m_context.m_strCountFmt;
    const CString& moneyFmt = m_context.m_strMoneyFmt;
    // Grid totals: amounts and the closing quantity as shown, other quantities unrounded;
    // the export sums everything unrounded.
    double sum[12] = {};
    bool haveResult = false;
    long count = 0;
    // One repaint after the fill, not one per cell.
    grid->SetRedraw(false);
    if (chart != nullptr) {
        *chart = ChartRead();
    }
    const bool done = RunReportCall(this, [&] {
        CppSQLite3Query query;
        // Starts as true so that a fill without a chart goes straight to GetStocks.
        bool uncalculated = true;
        if (chart != nullptr) {
            query =
                m_stocks.GetStocksWithChart(m_context.m_db, keyword, m_pPeriod->FromText(),
                                            m_pPeriod->ToText(), typeName, filter, uncalculated);
            // The count is read from the first row, before the loop moves on. An empty result has
            // no row to read it from and counts as 0.
            count = uncalculated || query.eof() ? 0 : query.getIntField(u"ShownTotal", 0);
            chart->valid = !uncalculated;
        }
        // Also the way back when the combined read was no use: its query is replaced, and
        // chart->valid stays false.
        if (!chart || uncalculated) {
            query = m_stocks.GetStocks(m_context.m_db, keyword, m_pPeriod->FromText(),
                                       m_pPeriod->ToText(), count, typeName, filter);
        }
        // In the combined read a row can be meant for the chart, for the grid or for both; the two
        // flags in the loop tell them apart.
        const bool oneRead = chart != nullptr && chart->valid;
        // One row more than the products, for the total, and never fewer than the window shows: 15
        // visible rows and 8 products give 15, 30 products give 31.
        grid->SetMaxRows(std::max<int>(m_nVisibleRows, static_cast<int>(count) + 1));
        m_nRowsNeeded = static_cast<int>(count) + 1;
        m_nChartRows = 0;
        if (query.isNull()) {
            return;
        }
        haveResult = true;
        int row = 1;
        for (; !query.eof(); query.nextRow()) {
            if (oneRead) {
                if (query.getIntField(u"ChartRanked", 0) == 1) {
                    chart->rows.push_back(ChartRowOf(query));
                }
                // A row for the chart alone is left before row is raised, so the grid gets no gap
                // and the numbering runs on.
                if (query.getIntField(u"Shown", 0) != 1) {
                    continue;
                }
            }
            ++row;
            // Covers a result with more rows than count announced.
            if (row > grid->GetMaxRows()) {
                grid->SetMaxRows(row);
            }
            m_bHasRows = true;
            CString number;
            number.Format(u"%d", row - 1);
            grid->SetText(0, row, number);
            // The export writes the code as a text cell already; no leading "'" is needed.
            grid->SetText(1, row, CString(query.getStringField(u"ProductCode")));
            grid->SetText(2, row, CString(query.getStringField(u"ProductName")));
            grid->SetText(3, row, CString(query.getStringField(u"UnitName")));
            const double pre[2] = {query.getFloatField(u"PreCount", 0.0),
                                   query.getFloatField(u"PreAmount", 0.0)};
            const double in[2] = {query.getFloatField(u"InCount", 0.0),
                                  query.getFloatField(u"InAmount", 0.0)};
            const double out[2] = {query.getFloatField(u"OutCount", 0.0),
                                   query.getFloatField(u"OutAmount", 0.0)};
            // The closing figures are worked out from the row itself: an opening of 10, 5 in and 3
            // out give 12.
            const double last[2] = {pre[0] + in[0] - out[0], pre[1] + in[1] - out[1]};
            // One pair of columns: the quantity and the amount, each summed.
            auto pair = [&](int col, const double* value, bool shownQuantity, bool write) {
                // A pair that is not written stays blank and is left out of the column total as
                // well.
                if (!write) {
                    return;
                }
                const CString quantity = Format(countFmt, value[0]);
                const CString amount = Format(moneyFmt, value[1]);
                grid->SetText(col, row, quantity);
                grid->SetText(col + 1, row, amounts ? amount : stars);
                const int at = col - 4;
                // With a two-decimal format two closing quantities of 1.004 total 2.00 on the
                // page, matching the cells, and 2.01 in the export, which adds 2.008 and rounds
                // once.
                sum[at] += exportGrid || !shownQuantity ? value[0] : _wtof(quantity);
                // Reads the formatted amount and not the cell, which may hold stars.
                sum[at + 1] += exportGrid ? value[1] : _wtof(amount);
            };
            // The export writes the opening whenever it holds something, so that its rows
            // add up to their closing figures.
            pair(4, pre, false, !exportGrid || pre[0] != 0 || pre[1] != 0);
            pair(6, in, false, in[0] != 0);
            pair(8, out, false, out[0] != 0);
            pair(10, last, true, true);
            if (!exportGrid) {
                CString id;
                id.Format(u"%d", query.getIntField(u"ProductID", 0));
                // Column 12 ties the row to its product. OnDetailLedger reads the id back from
                // here, and OnGridDblClick takes an empty cell as a row without a product.
                grid->SetText(12, row, id);
                grid->SetCellType(13, row, button);
                // The detail button has to be unlocked to take a click.
                grid->SetLock(13, row, false);
            }
            if (query.getFloatField(u"LastAmount", 0.0) >= 0) {
                // Counts the rows written to the grid whose stored closing amount is not negative.
                ++m_nChartRows;
            }
        }
    });
    grid->SetRedraw(true);
    // A failure can leave some rows behind, so grid, counters and chart all go back to empty and
    // the total row stays blank.
    if (!done) {
        ClearData(grid, lastCol);
        m_bHasRows = false;
        m_nChartRows = 0;
        if (chart != nullptr) {
            *chart = ChartRead();
        }
        haveResult = false;
    }
    NumberRows(grid);
    if (haveResult) {
        for (int col = 4; col <= 11; ++col) {
            // Amounts stand in the odd columns 5, 7, 9 and 11, each to the right of its quantity.
            const bool money = col % 2 == 1;
            const CString text = Format(money ? moneyFmt : countFmt, sum[col - 4]);
            grid->SetText(col, 1, money && !amounts ? stars : text);
        }
        if (exportGrid) {
            grid->SetText(1, 1, CString(u"合计："));
            grid->SetText(2, 1, CString(u"合计："));
        }
    }
    // The hidden grid must not change the buttons, the bar pieces or the focus of the visible
    // page.
    if (exportGrid) {
        return;
    }
    EnableOutput(m_bHasRows);
    ShowBarPieces();
    // Colours the active row again, since the fill has replaced the rows under the old selection.
    OnGridClick();
    m_pGrid->setFocus();
}

// Switching one filter on switches the other off, so at most one is in force. The run that follows
// reads the edits too, so text changed in the meantime takes effect with it.
void CStockRptDlg::OnHideZeroStock() {
    m_bHideZeroStock = !m_bHideZeroStock;
    m_bHideZeroMovement = false;
    UpdateToggleCaptions();
    OnStatistics();
}

void CStockRptDlg::OnHideZeroMovement() {
    m_bHideZeroMovement = !m_bHideZeroMovement;
    m_bHideZeroStock = false;
    UpdateToggleCaptions();
    OnStatistics();
}

void CStockRptDlg::UpdateToggleCaptions() {
    // Each caption tells what a click does.
    m_btnZeroStock->setText(m_bHideZeroStock ? QStringLiteral("显示零库存")
                                             : QStringLiteral("隐藏零库存"));
    m_btnZeroMovement->setText(m_bHideZeroMovement ? QStringLiteral("显示零发生额")
                                                   : QStringLiteral("隐藏零发生额"));
}

// The tree is made at the first use and kept for later ones. The product list is closed first, so
// that the two are not open together.
void CStockRptDlg::OnCategoryDrop() {
    HideProductPick();
    if (m_pTypeTree == nullptr) {
        m_pTypeTree = new CProdTypeTreeDlg(m_context, this);
    }
    m_pTypeTree->ShowBelow(m_editType);
}

// Once the statistics have been run they are simply run again. Before that the page only asks
// whether there is new data and, if so, clears both grids.
void CStockRptDlg::Refresh() {
    WaitCursor wait;
    // The members are written to the edits, so text that was typed but not yet read into them is
    // replaced.
    m_editType->setText(QStringOf(m_strTypeName));
    m_editProduct->setText(QStringOf(m_strKeyword));
    if (m_bStatisticsRun) {
        // Run again with the last query, as the other reports do: the figures shown are new.
        RunStatistics();
        return;
    }
    // Stays 0 when the call fails, and the grid is then left as it is.
    int changed = 0;
    RunReportCall(this, [&] { changed = m_stocks.IsHaveNewData(m_context.m_db); });
    if (changed == 1) {
        // The figures shown are out of date: the user runs the statistics again.
        ClearData(m_pGrid, kLastCol);
        ClearData(m_pExportGrid, kExportLastCol);
        // Cut back to the rows that fit, so nothing is left to scroll and the bar pieces may show,
        // except in chart mode.
        m_pGrid->SetMaxRows(m_nVisibleRows);
        NumberRows(m_pGrid);
        for (CSkinBtn* piece : {m_btnBarUp, m_btnBar, m_btnBarDown}) {
            piece->setVisible(!m_bChartMode);
        }
        m_bHasRows = false;
    }
    ShowRunHint();
}

// Also called from code, after a fill and after the arrow keys, so it goes by the active cell and
// takes no arguments.
void CStockRptDlg::OnGridClick() {
    if (m_pTypeTree != nullptr) {
        m_pTypeTree->hide();
    }
    const int col = m_pGrid->GetActiveCol();
    const int row = m_pGrid->GetActiveRow();
    if (col < 0 || row < 1) {
        return;
    }
    m_nActiveCol = col;
    m_nActiveRow = row;
    // All rows get the plain colour first, which removes the old selection, and then the active
    // row is marked. The order cannot be turned round.
    m_pGrid->SetColorRange(1, 1, kLastCol, m_pGrid->GetMaxRows(), kReportRowBack, kReportText);
    m_pGrid->SetColorRange(1, row, kLastCol, row, kReportSelectedBack, kReportText);
    // From an amount column the active cell goes to column 0 of the same row; the quantity and
    // text columns keep it.
    if (col == 5 || col == 7 || col == 9 || col == 11) {
        m_pGrid->SetActiveCell(0, row);
    }
}

// There are three outcomes. A row with a product opens its ledger, a row without one in a filled
// grid brings up the hint, and an empty grid starts the statistics.
void CStockRptDlg::OnGridDblClick() {
    const int col = m_pGrid->GetActiveCol();
    const int row = m_pGrid->GetActiveRow();
    // Column and row are read before this line moves the active cell. OnDetailLedger reads the
    // active cell again and refuses column 0, hence column 1.
    m_pGrid->SetActiveCell(1, row);
    if (col <= 0 || row <= 0) {
        return;
    }
    if (!CUtil::GetCellText(m_pGrid, 12, row).IsEmpty()) {
        OnDetailLedger();
        return;
    }
    // Row 2 is the first product row, so an id there means the grid is filled and the click hit
    // the total or a blank row.
    if (!CUtil::GetCellText(m_pGrid, 12, 2).IsEmpty()) {
        m_pGrid->SetActiveCell(0, row);
        ShowCellTip(u"请选择一个货品！\r\n", 1, row);
        return;
    }
    // Nothing run yet, or nothing found.
    OnStatistics();
}

void CStockRptDlg::OnGridButton(int col, int row) {
    if (col != 13 || row <= 0) {
        return;
    }
    // OnDetailLedger takes its row from the active cell, so the button's cell is made active
    // first. Afterwards the active cell goes to column 0.
    m_pGrid->SetActiveCell(col, row);
    OnDetailLedger();
    m_pGrid->SetActiveCell(0, row);
}

// Opens the ledger for the active row, after checking in turn that a product is chosen, that the
// user holds right 0501 and that there is a ledger page.
void CStockRptDlg::OnDetailLedger() {
    if (m_pTypeTree != nullptr) {
        m_pTypeTree->hide();
    }
    const int col = m_pGrid->GetActiveCol();
    const int row = m_pGrid->GetActiveRow();
    // An empty cell gives 0, which the test below treats as no product. That covers the total row
    // and the padding rows.
    const int productID = _wtoi(CUtil::GetCellText(m_pGrid, 12, row));
    if (col <= 0 || row <= 0 || productID <= 0) {
        // The hint needs a real cell to stand at, so a row below 1 becomes row 1.
        ShowCellTip(u"请选择一个货品！\r\n", 1, std::max(row, 1));
        return;
    }
    if (!m_context.CheckRight(u"0501")) {
        ShowCellTip(u"您没有查看库存明细账的权限！\r\n", 1, row);
        return;
    }
    if (m_pLedger == nullptr) {
        return;
    }
    m_pPeriod->ReadPickers();
    // Set before the load, because LoadLedger shows this text as the caption of the period.
    m_pLedger->m_strPeriod = CStringOf(m_editPeriod->text());
    // SendMessage returns after the message has been handled, so the frame has its turn before the
    // ledger is loaded and takes the focus.
    SendMessage(parentWidget(), WM_RPT_SHOWLEDGER, 0, 1);
    ShortTip()->HideHint();
    m_pLedger->LoadLedger(productID, m_pPeriod->FromText(), m_pPeriod->ToText(), m_strTypeName,
                          m_strKeyword, 0, 0);
}

// The cell's rectangle is in grid coordinates and the hint wants a screen position. It starts 20
// pixels in from the left of the cell and 10 above its bottom edge.
void CStockRptDlg::ShowCellTip(const CString& text, int col, int row) {
    const QRect cell = m_pGrid->GetCellRect(col, row);
    const QPoint at = m_pGrid->mapToGlobal(QPoint(cell.left() + 20, cell.bottom() - 10));
    ShortTip()->ShowHint(text, at, 3000);
}

// Asks the user to run the statistics, but stays silent when rows are shown, when the page is
// hidden, or when there are no products to count. A failed call leaves products false and so gives
// no hint either.
void CStockRptDlg::ShowRunHint() {
    if (m_bHasRows || !isVisible()) {
        return;
    }
    bool products = false;
    RunReportCall(this, [&] { products = CProductsBLL().HaveLocalData(m_context.m_db); });
    if (!products) {
        return;
    }
    RunTip()->ShowHint(u"请点击统计货品库存！", m_btnStat->mapToGlobal(QPoint(10, 10)), 5000);
}

// Runs round at both ends, total row included: with 15 rows, down from 15 goes to 1. Column -1, no
// active cell, is taken as column 0.
void CStockRptDlg::MoveActiveRow(int delta) {
    const int last = m_pGrid->GetMaxRows();
    int row = m_pGrid->GetActiveRow() + delta;
    if (row > last) {
        row = 1;
    } else if (row < 1) {
        row = last;
    }
    ShortTip()->HideHint();
    m_pGrid->SetActiveCell(std::max(0, m_pGrid->GetActiveCol()), row);
    // Setting the active cell does not colour the row; OnGridClick does that and records the
    // position.
    OnGridClick();
}

// Takes the answers of the pop-up lists and passes other messages on to the base class.
LRESULT CStockRptDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PRODUCTS_PICKED) {
        OnProductsPicked(reinterpret_cast<const CString*>(lParam));
        return 0;
    }
    if (message == WM_PICKER_CHOSEN) {
        // Only the top-N edit needs action here. A choice for another edit also returns 0 and goes
        // no further.
        if (lParam == GetDlgCtrlID(m_editTopN)) {
            const CString text = CStringOf(m_editTopN->text());
            // An empty choice keeps the last number. Otherwise text and number change together
            // before the chart is drawn again.
            if (!text.IsEmpty()) {
                m_strTopN = text;
                m_nTopN = _wtoi(text);
                RedrawChart();
            }
        }
        return 0;
    }
    return CReportPage::OnMessage(message, wParam, lParam);
}
