// CProfitRptDlg: controls, the view kind, the statistics run and the query, summary and
// ledger, grid clicks, the search and category pickers.

#include "ProfitRptDlg.h"

#include "FiguresWatch.h"

#include "ControlId.h"
#include "CppSQLite3.h"
#include "DatePeriodDlg.h"
#include "GrapRadioBox.h"
#include "ListPickerDlg.h"
#include "MSChart.h"
#include "MessageIds.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "PopupHost.h"
#include "ProdSelectDlg.h"
#include "QtText.h"
#include "ReportFrame.h"
#include "ReportPeriod.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SkinLabel.h"
#include "SpreadGrid.h"
#include "StockRptShared.h"
#include "SysBLL.h"

#include <QDateEdit>
#include <QGuiApplication>

namespace {

// These texts are also compared, not just shown: OnViewKindChanged tests the view field against
// kByProduct, and OnToggleLedger reads its direction from the button text. A picker entry worded
// differently from kByProduct would select the partner view.
const char16_t* const kByPartner = u"按往来单位";
const char16_t* const kByProduct = u"按货品";
const char16_t* const kToLedger = u"明细账(&V)";
const char16_t* const kToSummary = u"汇总帐(&V)";

// Ties the wait cursor to a scope, so it is restored on every way out, exceptions included. Qt
// stacks override cursors; a copy would restore one too many, so copying is ruled out.
class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

// Only builds the controls. OnInitDialog has to follow before the page is used, because it creates
// m_pPeriod, which HidePopups and RunQuery use without a null test.
CProfitRptDlg::CProfitRptDlg(CPageContext& context, QWidget* parent)
    : CReportChartPage(context, parent) {
    CReportPage::m_nGridTop = 70;
    CreateControls();
}

CProfitRptDlg::~CProfitRptDlg() = default;

// The numbers are control ids. OnMessage compares the id a picker reports with those of the view,
// top-N and period fields, so the ids must differ from each other.
void CProfitRptDlg::CreateControls() {
    m_btnTitle = Control<CSkinBtn>(this, 1870);
    m_btnTitle->setFocusPolicy(Qt::NoFocus);
    m_editView = Control<CSkinEdit>(this, 1868);
    m_editView->setReadOnly(true);
    m_btnView = Control<CSkinBtn>(this, 1869);
    m_editType = Control<CSkinEdit>(this, 1871);
    m_btnType = Control<CSkinBtn>(this, 1874);
    m_editSearch = Control<CSkinEdit>(this, 1859);
    m_btnSearch = Control<CSkinBtn>(this, 1860);
    m_editPeriod = Control<CSkinEdit>(this, 1861);
    m_editPeriod->setReadOnly(true);
    m_btnPeriod = Control<CSkinBtn>(this, 1862);
    m_dtpFrom = Control<QDateEdit>(this, 1288);
    m_lblTo = Control<CSkinLabel>(this, 1532);
    m_lblTo->setText(QStringLiteral("至"));
    m_dtpTo = Control<QDateEdit>(this, 1545);
    m_btnStat = Button(this, 1003, u"统计(&S)");
    m_btnLedger = Button(this, 1863, kToLedger);
    m_btnReturn = Button(this, 1872, u"返回(&R)");
    m_btnExport = Button(this, 1873, u"导出(&E)");
    m_btnPrint = Button(this, 1192, u"打印(&P)");
    m_btnPreview = Button(this, 1530, u"预览");
    m_pGrid = Control<CSpreadGrid>(this, 1864);
    m_pExportGrid = Control<CSpreadGrid>(this, 1912);
    m_pExportGrid->hide();
    m_chart = Control<CMSChart>(this, 1445);
    m_chart->hide();
    m_radBar = Control<CGrapRadioBox>(this, 1517);
    m_radBar->setText(QStringLiteral("柱状图"));
    m_radPie = Control<CGrapRadioBox>(this, 1448);
    m_radPie->setText(QStringLiteral("饼图"));
    m_lblTopBefore = Control<CSkinLabel>(this, 1856);
    m_lblTopBefore->setText(QStringLiteral("利润前"));
    m_editTopN = Control<CSkinEdit>(this, 1292);
    m_editTopN->setReadOnly(true);
    m_btnTopN = Control<CSkinBtn>(this, 1858);
    m_lblTopAfter = Control<CSkinLabel>(this, 1857);
    m_lblMode = Control<CSkinLabel>(this, 2089);
    m_lblMode->setText(QStringLiteral("列表模式"));
    m_btnChartMode = Control<CSkinBtn>(this, 1587);
    m_btnListMode = Control<CSkinBtn>(this, 2190);
    m_btnBarUp = Control<CSkinBtn>(this, 2206);
    m_btnBar = Control<CSkinBtn>(this, 2207);
    m_btnBarDown = Control<CSkinBtn>(this, 2208);
}

bool CProfitRptDlg::OnInitDialog() {
    m_strNameFilter.Empty();
    InitSkin();
    m_editType->setEnabled(false);
    m_btnType->setEnabled(false);
    m_btnTitle->setText(QStringLiteral("利润统计报告"));
    m_btnLedger->show();
    m_btnReturn->hide();
    m_pPeriod = new CReportPeriod(this, ReportDateRule::Common(), m_editPeriod, m_dtpFrom, m_dtpTo);
    m_pPeriod->InitThisMonth(m_context.m_sysBll.GetTimeNowShort());
    m_editTopN->setText(QStringLiteral("5"));
    m_radBar->SetCheckState(1);
    m_radPie->SetCheckState(0);
    // The fields are filled before the signals are connected, so setting the category text here
    // does not start a query.
    m_editView->setText(QStringOf(CString(kByPartner)));
    m_editType->setText(QStringOf(m_strAllTypes));
    RunTip()->SetAutoHideTime(5000);
    EnableOutput(false);
    m_btnListMode->setEnabled(false);

    connect(m_btnStat, &QAbstractButton::clicked, this, [this] { OnStatistics(); });
    connect(m_btnLedger, &QAbstractButton::clicked, this, [this] { OnToggleLedger(); });
    connect(m_btnReturn, &QAbstractButton::clicked, this, [this] { OnReturn(); });
    connect(m_btnExport, &QAbstractButton::clicked, this, [this] { OnExport(); });
    connect(m_btnPrint, &QAbstractButton::clicked, this, [this] { PrintReport(2); });
    connect(m_btnPreview, &QAbstractButton::clicked, this, [this] { PrintReport(4); });
    connect(m_btnSearch, &QAbstractButton::clicked, this, [this] { OnSearchDrop(); });
    // textEdited fires for typing only. The setText calls in OnToggleLedger and OnMessage
    // therefore do not open the picker.
    connect(m_editSearch, &QLineEdit::textEdited, this, [this] { OnSearchChange(); });
    connect(m_btnType, &QAbstractButton::clicked, this, [this] { ShowTypePicker(); });
    // textChanged also fires when a program sets the text, so choosing a category reruns the query
    // at once. m_bInQuery keeps a change made during a query from starting a second one inside it.
    connect(m_editType, &QLineEdit::textChanged, this, [this] {
        if (!m_bInQuery && m_nViewKind != 0) {
            RunQuery();
        }
    });
    connect(m_btnView, &QAbstractButton::clicked, this, [this] {
        HidePopups();
        // Created on first use and then shared by the view field and the top-N field; the type
        // passed to ShowBelow selects what it offers.
        if (m_pPeriodPopup == nullptr) {
            m_pPeriodPopup = new CDatePeriodDlg(this);
        }
        m_pPeriodPopup->ShowBelow(m_editView, nullptr, nullptr, CPopupHost::MainWindow(),
                                  CDatePeriodDlg::TypeGrouping);
    });
    connect(m_btnPeriod, &QAbstractButton::clicked, this, [this] {
        HidePopups();
        m_pPeriod->ShowPopup();
    });
    connect(m_btnTopN, &QAbstractButton::clicked, this, [this] {
        HidePopups();
        if (m_pPeriodPopup == nullptr) {
            m_pPeriodPopup = new CDatePeriodDlg(this);
        }
        m_pPeriodPopup->ShowBelow(m_editTopN, nullptr, nullptr, CPopupHost::MainWindow(),
                                  CDatePeriodDlg::TypeCount);
    });
    connect(m_btnChartMode, &QAbstractButton::clicked, this, [this] { ToggleChart(true); });
    connect(m_btnListMode, &QAbstractButton::clicked, this, [this] { ToggleChart(false); });
    connect(m_radBar, &QAbstractButton::clicked, this, [this] { OnBarChart(); });
    connect(m_radPie, &QAbstractButton::clicked, this, [this] { OnPieChart(); });
    connect(m_pGrid, &CSpreadGrid::clicked, this, [this](int, int row) { OnGridClick(row); });
    connect(m_pGrid, &CSpreadGrid::doubleClicked, this,
            [this](int, int row) { OnGridDblClk(row); });
    MoveRowsByArrows(m_pGrid, [this](int step) { MoveActiveRow(step); });
    for (QWidget* watched : std::initializer_list<QWidget*>{m_editPeriod, m_editView, m_editTopN,
                                                            m_editType, m_editSearch}) {
        watched->installEventFilter(this);
    }
    RelayToBalloons();
    // Runs after the view text is set, since it derives m_nViewKind and the hint texts from it. It
    // also does the first layout.
    OnViewKindChanged();
    // Bills, receipts and payments change the profit: a report run is run again.
    new CFiguresWatch(m_context, this, u"利润统计报告", CPageContext::FiguresAll, [this] {
        if (m_bStatisticsRun) {
            OnStatistics();
        }
    });
    return true;
}

bool CProfitRptDlg::ShowsFigures() {
    return m_context.CheckRight(u"0100");
}

// Turns the filter into the query argument, where an empty name means no restriction. The trimming
// works on a copy, so m_strNameFilter keeps its text. Both "all" texts are recognised in either
// view.
CString CProfitRptDlg::QueryName() const {
    CString name = m_strNameFilter;
    name.Trim();
    if (name == m_strAllPartners || name == m_strAllProducts) {
        name.Empty();
    }
    return name;
}

CString CProfitRptDlg::QueryCategory() const {
    const CString type = CStringOf(m_editType->text());
    return type == m_strAllTypes ? CString() : type;
}

void CProfitRptDlg::EnableOutput(bool enable) {
    for (CSkinBitmapButton* button : {m_btnPrint, m_btnPreview, m_btnExport}) {
        button->setEnabled(enable);
    }
}

// Every picker but the period one is created on demand, so each may still be null. Clearing
// m_pChoiceAnchor also drops the field remembered by OnMessage for a pop-up that was closing.
void CProfitRptDlg::HidePopups() {
    m_pChoiceAnchor = nullptr;
    for (QWidget* popup :
         std::initializer_list<QWidget*>{m_pPartnerPicker, m_pTypePicker, m_pPeriodPopup}) {
        if (popup != nullptr) {
            popup->hide();
        }
    }
    if (m_pProdPicker != nullptr) {
        m_pProdPicker->hide();
    }
    m_pPeriod->HidePopup();
}

void CProfitRptDlg::mouseReleaseEvent(QMouseEvent* event) {
    CReportPage::mouseReleaseEvent(event);
    HidePopups();
    HideBalloons();
}

// Derives the view kind from the field text: 2 for kByProduct, 1 for anything else. The category
// field is usable in the product view only. No figures are read here; OnMessage follows up with
// OnStatistics.
void CProfitRptDlg::OnViewKindChanged() {
    m_nVisibleRows = 14;
    m_nGridRows = 0;
    m_bViewChanged = true;
    m_strViewText = CStringOf(m_editView->text());
    const bool product = m_strViewText == kByProduct;
    m_editType->setEnabled(product);
    m_btnType->setEnabled(product);
    m_nViewKind = product ? 2 : 1;
    m_editSearch->SetHintText(product ? m_strAllProducts : m_strAllPartners);
    m_lblTopAfter->setText(product ? QStringLiteral("名货品") : QStringLiteral("名往来单位"));
    // The summary has its columns set up again for the new kind; in the ledger only the chart and
    // list buttons are hidden and the page is laid out.
    if (m_nLedgerMode == 1) {
        ClearGrid(m_pGrid);
        SetupGrid(m_pGrid, m_nViewKind);
        LayoutPage();
    } else {
        m_btnChartMode->hide();
        m_btnListMode->hide();
        LayoutPage();
    }
    m_lblTopAfter->RedrawInParent();
    m_editSearch->update();
    m_editType->update();
}

// The full run: costing first, then the query, so that the figures read already rest on the new
// costs. RunQuery alone skips the costing.
void CProfitRptDlg::OnStatistics() {
    m_bStatisticsRun = true;
    m_pGrid->hide();
    {
        WaitCursor wait;
        CostStocksIfNew(m_context, this, m_stocks);
    }
    // Takes whatever stands in the search field, so a name typed without picking it from the list
    // counts too. It replaces a name taken from a clicked row.
    m_strNameFilter = CStringOf(m_editSearch->text());
    RunQuery();
    m_pGrid->setVisible(!m_bChartShown);
}

// The three ranges differ: texts go from column 1, which spares the row numbers, spans from column
// 0, and colours from row 2, which leaves the 合计 row as it is.
void CProfitRptDlg::ClearGrid(CSpreadGrid* grid) {
    grid->ClearRange(1, 1, m_nMaxCols, grid->GetMaxRows(), CSpreadGrid::ClearText);
    grid->ClearRange(0, 1, m_nMaxCols, grid->GetMaxRows(), CSpreadGrid::ClearSpans);
    grid->SetColorRange(0, 2, m_nMaxCols, grid->GetMaxRows(), kReportRowBack, kReportText);
}

// Fills the given grid for the current mode and view and tells whether there are rows. The period
// comes from m_pPeriod, so its pickers must have been read before.
bool CProfitRptDlg::QueryInto(CSpreadGrid* grid) {
    const CString name = QueryName();
    const CString category = QueryCategory();
    const CString from = m_pPeriod->FromText();
    const CString to = m_pPeriod->ToText();
    // Stays false if the call below ends before the grid is filled.
    bool rows = false;
    grid->SetRedraw(false);
    RunReportCall(this, [&] {
        long count = 0;
        if (m_nLedgerMode == 1) {
            CppSQLite3Query query =
                m_nViewKind == 1
                    ? m_stocks.GetProfitSumByCust(m_context.m_db, name, from, to, count)
                    : m_stocks.GetProfitSumByProd(m_context.m_db, name, category, from, to, count);
            FillSummary(grid, query, count);
            // FillSummary reports through m_bHasData, while FillLedger returns its result. Callers
            // need m_bHasData cleared beforehand, as RunQuery does, or an old value could be taken
            // for a new one.
            rows = m_bHasData;
        } else {
            CppSQLite3Query query = m_stocks.GetProfitDetailByCustProd(
                m_context.m_db, m_nViewKind, name, category, from, to, count);
            rows = FillLedger(grid, query, count) == TRUE;
        }
    });
    // Comes after the fill, because the numbers run up to the grid's row count at that time.
    NumberRows(grid);
    grid->SetRedraw(true);
    return rows;
}

// Reads the figures again with the present filter, period, mode and view, then brings buttons,
// chart and grid in line with the result. m_bInQuery is set throughout, so a category change
// meanwhile is ignored.
void CProfitRptDlg::RunQuery() {
    m_bInQuery = true;
    m_pPeriod->ReadPickers();
    m_pGrid->hide();
    m_bHasData = false;
    ClearGrid(m_pGrid);
    SetupGrid(m_pGrid, m_nViewKind);
    m_btnChartMode->setVisible(m_nLedgerMode == 1);
    m_btnListMode->setVisible(m_nLedgerMode == 1);
    m_bHasData = QueryInto(m_pGrid);
    if (m_nLedgerMode == 1 && m_bChartShown) {
        DrawChart(m_nTopN, m_nChartType == 1 ? 14 : 1);
    }
    // Printing and export are offered only for a list with rows; while the chart is shown they
    // stay disabled.
    EnableOutput(m_bHasData && !m_bChartShown);
    // The bar pieces are for a list that fits without scrolling: 14 rows with 14 visible show
    // them, 15 rows do not.
    ShowBarPieces(m_pGrid->GetMaxRows() <= m_nVisibleRows && !m_bChartShown);
    m_pGrid->setVisible(!m_bChartShown);
    // A hidden grid is not given the focus.
    if (!m_bChartShown) {
        m_pGrid->setFocus();
    }
    m_bInQuery = false;
}

// Row 1 is the total, so the numbering starts one row later: row 2 gets 1 and row 15 gets 14.
void CProfitRptDlg::NumberRows(CSpreadGrid* grid) {
    grid->SetText(0, 1, CString(u"合计"));
    for (int row = 2; row <= grid->GetMaxRows(); ++row) {
        CString number;
        number.Format(u"%d", row - 1);
        grid->SetText(0, row, number);
    }
}

// Switches between summary and ledger. The direction comes from the text of m_btnLedger, which is
// kept up to date even while the button is hidden; that is how OnReturn can use the same method
// for the way back.
void CProfitRptDlg::OnToggleLedger() {
    HidePopups();
    const bool toLedger = m_btnLedger->text() == QStringOf(CString(kToLedger));
    m_btnLedger->setText(QStringOf(CString(toLedger ? kToSummary : kToLedger)));
    // The two share one slot: 返回(&R) in the ledger, 明细账(&V) in the summary.
    m_btnReturn->setVisible(toLedger);
    m_btnLedger->setVisible(!toLedger && m_context.CheckRight(u"0901"));
    // An empty filter is replaced by the "all" text so that the search field shows it; QueryName
    // turns it back into an empty name for the query.
    if (QueryName().IsEmpty()) {
        m_strNameFilter = m_nViewKind == 1 ? m_strAllPartners : m_strAllProducts;
    }
    m_editSearch->setText(QStringOf(m_strNameFilter));
    m_pGrid->hide();
    // Set before the layout and the query, as QueryInto picks the summary or ledger query by it.
    m_nLedgerMode = toLedger ? 2 : 1;
    if (toLedger && m_bChartShown) {
        // The ledger has no chart: it shows as a list.
        m_bChartShown = false;
        m_chart->hide();
    }
    m_btnChartMode->setVisible(!toLedger);
    m_btnListMode->setVisible(!toLedger);
    LayoutPage();
    int uncosted = 0;
    RunReportCall(this, [&] { uncosted = m_stocks.IsHaveNewData(m_context.m_db); });
    // With uncosted data the switch does no costing and reads no figures: both grids are emptied,
    // output is disabled and the hint asks for a run. If the check itself fails, uncosted stays 0
    // and the query goes ahead.
    if (uncosted != 0) {
        ClearGrid(m_pGrid);
        ClearGrid(m_pExportGrid);
        m_nGridRows = 0;
        m_pGrid->SetMaxRows(m_nVisibleRows);
        m_bHasData = false;
        EnableOutput(false);
        SetupGrid(m_pGrid, m_nViewKind);
        NumberRows(m_pGrid);
        ShowRunHint();
        m_pGrid->show();
        return;
    }
    ClearGrid(m_pExportGrid);
    RunQuery();
    m_pGrid->show();
    m_lblMode->hide();
}

void CProfitRptDlg::OnReturn() {
    // Cleared before the switch, so the summary comes back for all names and not just for the one
    // whose ledger was open.
    m_strNameFilter.Empty();
    OnToggleLedger();
    m_lblMode->show();
}

// Makes the row's name the filter for the next switch to the ledger. The name stands in column 1
// in the partner view and column 2 in the product view. The 合计 row and rows without a name select
// everything.
void CProfitRptDlg::TakeRowName(int row) {
    const int col = m_nViewKind == 1 ? 1 : 2;
    const CString name = row < 2 ? CString() : CStringOf(m_pGrid->GetText(col, row));
    m_strNameFilter =
        name.IsEmpty() ? (m_nViewKind == 1 ? m_strAllPartners : m_strAllProducts) : name;
}

void CProfitRptDlg::OnGridClick(int row) {
    if (row <= 0) {
        m_pGrid->SetActiveCell(1, 1);
        return;
    }
    m_pGrid->SetActiveCell(0, row);
    // Ledger rows leave the filter alone, as it still names the partner or product whose ledger is
    // shown.
    if (m_nLedgerMode == 1) {
        TakeRowName(row);
    }
}

void CProfitRptDlg::OnGridDblClk(int row) {
    if (row <= 0) {
        return;
    }
    m_pGrid->SetActiveCell(0, row);
    // The same right guards the 明细账 button, so a double-click cannot open a ledger the button
    // would not offer.
    if (m_nLedgerMode != 1 || !m_context.CheckRight(u"0901")) {
        return;
    }
    TakeRowName(row);
    // With rows shown, the double-click opens the ledger of that row. On an empty summary it runs
    // the statistics instead, with the name in the search field.
    if (m_bHasData) {
        OnToggleLedger();
    } else {
        OnStatistics();
    }
}

void CProfitRptDlg::OnSearchDrop() {
    m_strNameFilter = CStringOf(m_editSearch->text());
    m_strTypeFilter = CStringOf(m_editType->text());
    if (m_nViewKind == 1) {
        if (m_pPartnerPicker == nullptr) {
            m_pPartnerPicker = new CListPickerDlg(this);
        }
        // The drop button passes an empty filter, so the list is not narrowed by the text already
        // in the field. OnSearchChange passes the typed text.
        m_pPartnerPicker->ShowPartners(CString(), 0, m_editSearch, CPopupHost::MainWindow(), FALSE,
                                       FALSE, FALSE);
    } else {
        if (m_pProdPicker == nullptr) {
            m_pProdPicker = new CProdSelectDlg(this);
        }
        // The "all" text is no real category, so it is emptied before it reaches the picker.
        if (m_strTypeFilter == m_strAllTypes) {
            m_strTypeFilter.Empty();
        }
        m_pProdPicker->ShowForEdit(CString(), m_editSearch, &m_context, m_strTypeFilter, FALSE);
    }
    // The focus returns to the field, so typing can go on while the picker is open.
    m_editSearch->setFocus();
}

void CProfitRptDlg::OnSearchChange() {
    m_strNameFilter = CStringOf(m_editSearch->text());
    CString filter = m_strNameFilter;
    // Only the copy is changed; m_strNameFilter keeps the text exactly as typed.
    CSysBLL::GetSafeString(filter);
    if (m_nViewKind == 1) {
        if (m_pPartnerPicker == nullptr) {
            m_pPartnerPicker = new CListPickerDlg(this);
        }
        if (filter == m_strAllPartners) {
            filter.Empty();
        }
        m_pPartnerPicker->ShowPartners(filter, 1, m_editSearch, CPopupHost::MainWindow(), FALSE,
                                       FALSE, FALSE);
    } else {
        if (m_pProdPicker == nullptr) {
            m_pProdPicker = new CProdSelectDlg(this);
        }
        if (filter == m_strAllProducts) {
            filter.Empty();
        }
        if (m_strTypeFilter == m_strAllTypes) {
            m_strTypeFilter.Empty();
        }
        m_pProdPicker->ShowForEdit(filter, m_editSearch, &m_context, m_strTypeFilter, FALSE);
    }
    m_editSearch->setFocus();
}

// Only opens the list. A choice that changes the field's text triggers the query through the
// textChanged connection.
void CProfitRptDlg::ShowTypePicker() {
    if (m_pTypePicker == nullptr) {
        m_pTypePicker = new CListPickerDlg(this);
    }
    m_pTypePicker->ShowProductTypes(m_editType);
    m_editType->selectAll();
}

LRESULT CProfitRptDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PICKER_CHOSEN) {
        if (lParam == GetDlgCtrlID(m_editView)) {
            // The view kind has to be updated first, because OnStatistics chooses its query by it.
            OnViewKindChanged();
            OnStatistics();
        } else if (lParam == GetDlgCtrlID(m_editTopN)) {
            // _wtoi yields 0 for a text without a leading number. The count affects the chart
            // only, so a plain query without costing is enough.
            m_nTopN = _wtoi(CStringOf(m_editTopN->text()));
            RunQuery();
            ShowBarPieces(false);
        }
        for (QWidget* edit :
             std::initializer_list<QWidget*>{m_editView, m_editTopN, m_editPeriod}) {
            // The pop-up, still showing, gives the focus back to its field next.
            CDatePeriodDlg* popup = PopupOf(edit);
            // Remembers the field only while its pop-up is still visible, so that the focus coming
            // back can be told from a new click into the field.
            if (lParam == GetDlgCtrlID(edit) && popup != nullptr && popup->isVisible()) {
                m_pChoiceAnchor = edit;
            }
        }
        return 0;
    }
    if (message == WM_PRODUCTS_PICKED) {
        // The pointer is only read during this call; the string stays with the sender.
        const auto* result = reinterpret_cast<const CString*>(lParam);
        if (result != nullptr) {
            // "name,name,unit,0~" per row: the first row's name.
            CString name = *result;
            // Cuts at the first separator: "Pen,Pen,box,0~" has it at index 3, which leaves "Pen".
            // A text without a separator is taken whole.
            const int end = name.FindOneOf(u",~");
            if (end >= 0) {
                name = name.Left(end);
            }
            m_editSearch->setText(QStringOf(name));
            // Set by hand, because setText does not emit textEdited and OnSearchChange does not
            // run.
            m_strNameFilter = name;
        }
        return 0;
    }
    return CReportPage::OnMessage(message, wParam, lParam);
}
