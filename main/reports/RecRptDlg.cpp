// CRecPayRptDlg: controls, the statistics run, the ledger hand-off, print and export.

#include "RecRptDlg.h"

#include "ControlId.h"
#include "GrapRadioBox.h"
#include "MSChart.h"
#include "MessageIds.h"
#include "MsgBoxDlg.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "QtText.h"
#include "RecItemDlg.h"
#include "ReportFrame.h"
#include "ReportPartnerFilter.h"
#include "ReportPeriod.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SkinLabel.h"
#include "SpreadGrid.h"
#include "Util.h"

#include <QDateEdit>

#include <memory>

namespace {

// Runs the debt statistics and passes the result to the grid, the chart, the ledger page, print
// and export; what differs between receivables and payables comes from the traits table. The
// constructor only creates the controls, and OnInitDialog then fills them, connects the signals
// and makes the first run. RunStatistics is the centre: it reads the filters, fills the grid and
// leaves the partner ids, the row count and the number of positive balances in members. DrawChart
// relies on that positive count and OpenLedger on the grid texts and the id list, so neither works
// before a run.
enum Id {
    IdLabel,
    IdEdit,
    IdDrop,
    IdPeriod,
    IdPeriodDrop,
    IdFrom,
    IdTo,
    IdToPicker,
    IdStat,
    IdPrint,
    IdChartMode,
    IdListMode,
    IdGrid,
    IdBarDown,
    IdTopBefore,
    IdTopN,
    IdTopNDrop,
    IdTopAfter,
    IdBarRadio
};

} // namespace

// The traits are kept by reference, so the table must outlive the page. The grid has no columns
// and m_pPeriod is not yet set when this returns; OnInitDialog must follow before the page is
// used.
CRecPayRptDlg::CRecPayRptDlg(CPageContext& context, const RecRptTraits& traits,
                             CRecPayItemDlg* ledger, QWidget* parent)
    : CReportChartPage(context, parent), m_pLedger(ledger), m_traits(traits) {
    CreateControls();
}

CRecPayRptDlg::~CRecPayRptDlg() = default;

void CRecPayRptDlg::CreateControls() {
    // The Id enumerators index this array, so their order and the order of the ids in the traits
    // table must stay the same. Ids written as plain numbers below are the same in both reports.
    const int* ids = m_traits.ids;
    m_btnTitle = Control<CSkinBtn>(this, 1587);
    m_btnTitle->setFocusPolicy(Qt::NoFocus);
    m_lblPartner = Control<CSkinLabel>(this, ids[IdLabel]);
    m_editPartner = Control<CSkinEdit>(this, ids[IdEdit]);
    m_btnPartner = Control<CSkinBtn>(this, ids[IdDrop]);
    m_editPeriod = Control<CSkinEdit>(this, ids[IdPeriod]);
    // Read-only, because the period is chosen in a pop-up; eventFilter opens it as soon as the
    // field gets the focus.
    m_editPeriod->setReadOnly(true);
    m_btnPeriod = Control<CSkinBtn>(this, ids[IdPeriodDrop]);
    m_dtpFrom = Control<QDateEdit>(this, ids[IdFrom]);
    m_lblTo = Control<CSkinLabel>(this, ids[IdTo]);
    m_lblTo->setText(QStringLiteral("至"));
    m_dtpTo = Control<QDateEdit>(this, ids[IdToPicker]);
    m_btnStat = Button(this, ids[IdStat], u"统计(&S)");
    m_btnExport = Button(this, 1909, u"导出(&E)");
    m_btnPrint = Button(this, ids[IdPrint], u"打印(&P)");
    m_btnPreview = Button(this, 1530, u"预览");
    m_btnChartMode = Control<CSkinBtn>(this, ids[IdChartMode]);
    m_btnListMode = Control<CSkinBtn>(this, ids[IdListMode]);
    m_lblMode = Control<CSkinLabel>(this, 2089);
    m_lblMode->setText(QStringLiteral("列表模式"));
    m_pGrid = Control<CSpreadGrid>(this, ids[IdGrid]);
    m_btnBarUp = Control<CSkinBtn>(this, 2189);
    m_btnBar = Control<CSkinBtn>(this, 2190);
    m_btnBarDown = Control<CSkinBtn>(this, ids[IdBarDown]);
    m_chart = Control<CMSChart>(this, 1445);
    m_chart->hide();
    m_lblTopBefore = Control<CSkinLabel>(this, ids[IdTopBefore]);
    m_lblTopBefore->setText(QStringOf(CString(m_traits.topBefore)));
    m_editTopN = Control<CSkinEdit>(this, ids[IdTopN]);
    m_editTopN->setReadOnly(true);
    m_btnTopN = Control<CSkinBtn>(this, ids[IdTopNDrop]);
    m_lblTopAfter = Control<CSkinLabel>(this, ids[IdTopAfter]);
    m_lblTopAfter->setText(QStringOf(CString(m_traits.topAfter)));
    m_radBar = Control<CGrapRadioBox>(this, ids[IdBarRadio]);
    m_radBar->setText(QStringLiteral("柱状图"));
    // The pie button's id is derived from the bar button's: bar 1460 goes with pie 1457, and any
    // other bar id with pie 1468. A new traits table with another bar id would therefore get 1468.
    m_radPie = Control<CGrapRadioBox>(this, ids[IdBarRadio] == 1460 ? 1457 : 1468);
    m_radPie->setText(QStringLiteral("饼图"));
}

// The order matters. The grid needs its columns before their types are set, the period must hold
// dates before RunStatistics reads the pickers, and LayoutControls comes before the run so that
// m_nVisibleRows already fits the window.
bool CRecPayRptDlg::OnInitDialog() {
    InitSkin();
    InitGrid();
    SetColumnTypes();
    // m_nTopN and the text of the edit are two copies of one value and are set together; later the
    // number is read back from the edit in OnMessage.
    m_nTopN = 5;
    m_editTopN->setText(QStringLiteral("5"));
    m_radBar->SetCheckState(1);
    m_radPie->SetCheckState(0);
    m_pPartner = new CReportPartnerFilter(this, m_editPartner, m_btnPartner, m_traits.partnerKind,
                                          m_traits.allPartners);
    m_pPeriod = new CReportPeriod(this, ReportDateRule::Common(), m_editPeriod, m_dtpFrom, m_dtpTo);
    m_pPeriod->InitThisMonth(m_context.m_sysBll.GetTimeNowShort());
    EnableOutput(false);

    connect(m_btnStat, &QAbstractButton::clicked, this, [this] { OnStatistics(); });
    connect(m_btnExport, &QAbstractButton::clicked, this, [this] { OnExport(); });
    connect(m_btnPrint, &QAbstractButton::clicked, this, [this] { PrintReport(2); });
    connect(m_btnPreview, &QAbstractButton::clicked, this, [this] { PrintReport(4); });
    connect(m_btnPeriod, &QAbstractButton::clicked, this, [this] { m_pPeriod->ShowPopup(); });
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
    // Both fields are watched for focus only, to open their pop-ups; see eventFilter.
    m_editPeriod->installEventFilter(this);
    m_editTopN->installEventFilter(this);
    RelayToBalloons();
    // A show value other than 0 means list mode, 0 means chart mode. This call also makes the grid
    // visible, which InitGrid had hidden.
    LayoutControls(5);
    RunStatistics();
    return true;
}

QWidget* CRecPayRptDlg::FocusTarget() {
    return m_pGrid;
}

// Formats with the context's money format, which must take one double. RunStatistics also compares
// these texts, so the format decides which amounts count as zero.
CString CRecPayRptDlg::Money(double value) const {
    CString text;
    text.Format(m_context.m_strMoneyFmt.GetString(), value);
    return text;
}

int CRecPayRptDlg::ChartType() const {
    return m_bPieChart ? CMSChart::ChartTypePie : CMSChart::ChartTypeBar;
}

void CRecPayRptDlg::Refresh() {
    OnStatistics();
    m_pGrid->setFocus();
}

// The run renews m_nPositiveCount, which DrawChart uses as its upper limit, so the chart has to be
// drawn after it.
void CRecPayRptDlg::OnStatistics() {
    RunStatistics();
    if (m_bChartMode) {
        DrawChart(m_nTopN, ChartType());
    }
}

// Takes the filters from the controls into m_strPartner, m_strFrom and m_strTo. Statistics,
// recount, chart and print each call it first, so they work with what the controls show at that
// moment.
void CRecPayRptDlg::ReadFilters() {
    m_strPartner = m_pPartner->FilterText();
    m_strPartner.Trim();
    // The caption for all partners is only a display text. It is turned into an empty filter here
    // so that it is not passed to the queries as a partner name.
    if (m_strPartner == m_traits.allPartners) {
        m_strPartner.Empty();
    }
    m_pPeriod->ReadPickers();
    m_strFrom = m_pPeriod->FromText();
    m_strTo = m_pPeriod->ToText();
}

// Clears the old result, runs the list query and fills the grid from row 2, one row per partner,
// while adding up the totals for row 1. The state members are reset first and again after a
// failure, so grid, id list and counts describe the same run.
void CRecPayRptDlg::RunStatistics() {
    ReadFilters();
    m_bHasRows = false;
    ClearGrid();
    m_strError.Empty();
    long count = 0;
    double sumInit = 0;
    double sumAdd = 0;
    double sumGet = 0;
    m_nPositiveCount = 0;
    m_arrCompanyID.clear();
    // Amounts are compared with zero as formatted text, not as numbers, so one that would print as
    // zero is left blank too. With a two-decimal format, 0.004 gives 0.00 and the cell stays
    // empty.
    const CString zero = Money(0.0);
    const bool done = RunReportCall(this, [&] {
        CppSQLite3Query query = (m_recPay.*m_traits.lists)(
            m_context.m_db, m_strFrom, m_strTo, m_strPartner, m_strPartner, count, m_strError);
        // A null query has no rows to read. Whether this is an empty report or a failure is
        // decided after the call, by m_strError.
        if (query.isNull()) {
            count = 0;
            return;
        }
        // One row more than the count, for the totals in row 1, and never fewer than fit on the
        // page. With 16 visible rows, 3 partners give 16 rows and 40 partners give 41.
        m_pGrid->SetMaxRows(std::max<int>(m_nVisibleRows, static_cast<int>(count) + 1));
        int row = 2;
        for (; !query.eof(); query.nextRow(), ++row) {
            // The count came from the query call, the rows come from the cursor. If the cursor
            // delivers more, the grid grows row by row instead of writing past its end.
            if (row > m_pGrid->GetMaxRows()) {
                m_pGrid->SetMaxRows(row);
            }
            m_bHasRows = true;
            const double init = query.getFloatField(u"InitAmount", 0.0);
            const double add = query.getFloatField(u"AddAmount", 0.0);
            const double got = query.getFloatField(u"GetAmount", 0.0);
            // Opening 100, additions 50 and 30 received give a closing balance of 120. Only
            // balances above zero are counted, as just those can appear in the chart; a partner at
            // 0 or below is listed but not counted.
            const double closing = init + add - got;
            if (closing > 0) {
                ++m_nPositiveCount;
            }
            sumInit += init;
            sumAdd += add;
            sumGet += got;
            m_pGrid->SetText(1, row, CString(query.getStringField(u"CompanyCode")));
            m_pGrid->SetText(2, row, CString(query.getStringField(u"CompanyName")));
            m_pGrid->SetText(3, row, Money(init));
            if (Money(add) != zero) {
                m_pGrid->SetText(4, row, Money(add));
            }
            if (Money(got) != zero) {
                m_pGrid->SetText(5, row, Money(got));
            }
            m_pGrid->SetText(6, row, Money(closing));
            const int id = query.getIntField(u"CompanyID", 0);
            CString idText;
            idText.Format(u"%d", id);
            // The id goes into column 7 as text. OpenLedger and the double-click read it back from
            // there, and a row without it counts as having no partner.
            m_pGrid->SetText(7, row, idText);
            m_pGrid->SetCellType(8, row, CSpreadCellType::Button(QStringLiteral("明细")));
            m_pGrid->SetLock(8, row, false);
            // Ids are added in row order, so grid row r belongs to index r - 2; the ledger steps
            // through partners in this order.
            m_arrCompanyID.push_back(id);
        }
        // The number of rows actually written replaces the query's count: after 3 partners row
        // stands at 5, which gives 3.
        count = row - 2;
    });
    // Two kinds of failure meet here: the call did not finish, or it finished and left an error
    // text. The message box is for the second kind only. Rows already written before the failure
    // are removed in both cases.
    if (!done || !m_strError.IsEmpty()) {
        // A failed query is no empty report: say why, and show nothing of it.
        if (done) {
            ShowMsgBox(CString(m_traits.title).GetString(), m_strError.GetString(), 48, 0, this);
        }
        ClearGrid();
        count = 0;
        m_bHasRows = false;
        m_nPositiveCount = 0;
        m_arrCompanyID.clear();
        sumInit = sumAdd = sumGet = 0;
    }
    // Counts the totals row as well, so 3 partners give 4. LayoutGrid uses it as the least number
    // of rows when the window size changes.
    m_nRowCount = static_cast<int>(count) + 1;
    NumberRows();
    EnableOutput(m_bHasRows);
    // The three bar pieces fill the place of the scroll bar while the rows fit without scrolling;
    // in chart mode they stay hidden.
    const bool fits = m_pGrid->GetMaxRows() <= m_nVisibleRows;
    for (CSkinBtn* piece : {m_btnBarUp, m_btnBar, m_btnBarDown}) {
        piece->setVisible(fits && !m_bSideBarOff && !m_bChartMode);
    }
    // The totals are written last, because ClearGrid wipes row 1 too. After a failure the sums are
    // 0 and the row shows formatted zeros.
    m_pGrid->SetText(3, 1, Money(sumInit));
    m_pGrid->SetText(4, 1, Money(sumAdd));
    m_pGrid->SetText(5, 1, Money(sumGet));
    m_pGrid->SetText(6, 1, Money(sumInit + sumAdd - sumGet));
    m_nHighlightRow = HighlightReportRow(m_pGrid, m_nHighlightRow,
                                         std::max(1, m_pGrid->GetActiveRow()), kLastCol);
    m_pGrid->setFocus();
}

// Column 0 is not cleared, since NumberRows owns its texts.
void CRecPayRptDlg::ClearGrid() {
    const int rows = m_pGrid->GetMaxRows();
    m_pGrid->ClearRange(1, 1, kLastCol, rows, CSpreadGrid::ClearText);
    // Turns the detail buttons of the previous run back into plain cells; otherwise they would
    // remain on rows that no longer hold a partner.
    m_pGrid->SetCellType(8, CSpreadGrid::AllRows, CSpreadCellType::StaticText());
    m_pGrid->SetLock(1, CSpreadGrid::AllRows, kLastCol, CSpreadGrid::AllRows, true);
    m_pGrid->SetColorRange(1, 1, kLastCol, rows, kReportRowBack, kReportText);
    // The colours were just reset over the whole grid, so there is no highlighted row left to
    // restore.
    m_nHighlightRow = 0;
}

void CRecPayRptDlg::EnableOutput(bool enable) {
    for (CSkinBitmapButton* button : {m_btnPrint, m_btnPreview, m_btnExport}) {
        button->setEnabled(enable);
    }
}

// Moves the highlight to the clicked row. A click on an amount or on the button column then sends
// the active cell to column 0, so that it does not rest there; row and highlight stay.
void CRecPayRptDlg::OnGridClick() {
    m_nActiveCol = m_pGrid->GetActiveCol();
    m_nActiveRow = m_pGrid->GetActiveRow();
    if (m_nActiveCol < 0 || m_nActiveRow < 1) {
        return;
    }
    m_nHighlightRow = HighlightReportRow(m_pGrid, m_nHighlightRow, m_nActiveRow, kLastCol);
    if ((m_nActiveCol >= 3 && m_nActiveCol <= 6) || m_nActiveCol == 8) {
        m_pGrid->SetActiveCell(0, m_nActiveRow);
    }
}

void CRecPayRptDlg::OnGridDblClick() {
    const int row = m_pGrid->GetActiveRow();
    bool partners = false;
    if (!RunReportCall(this,
                       [&] { partners = (m_customers.*m_traits.existence)(m_context.m_db); })) {
        return;
    }
    // With no partner on file there is nothing to open, so the active cell just goes to the first
    // column, without a tip.
    if (!partners) {
        m_pGrid->SetActiveCell(1, row);
        return;
    }
    // The totals row and blank rows have no id text; _wtoi gives 0 for them and they end here with
    // a tip.
    if (_wtoi(CUtil::GetCellText(m_pGrid, 7, row)) < 1) {
        ShowCellTip(m_traits.noPartner, 1, row);
        m_pGrid->SetActiveCell(1, row);
        return;
    }
    OpenLedger();
}

void CRecPayRptDlg::OnGridButton(int col, int row) {
    if (col == 8 && row > 0) {
        // OpenLedger takes its row from the active cell, so the button's row must be made active
        // first.
        m_pGrid->SetActiveCell(col, row);
        OpenLedger();
    }
    m_pGrid->SetActiveCell(0, row);
}

void CRecPayRptDlg::ShowCellTip(const CString& text, int col, int row) {
    const QRect cell = m_pGrid->GetCellRect(col, row);
    const QPoint at = m_pGrid->mapToGlobal(QPoint(cell.left() + 20, cell.bottom() - 10));
    ShortTip()->SetAutoHideTime(3000);
    ShortTip()->ShowHelpTooltip(text, at);
}

// Collects the partner from the active grid row, checks the id and the right, then shows the
// ledger page and loads it. A missing id or right ends in a tip at the row, before the ledger page
// is touched.
void CRecPayRptDlg::OpenLedger() {
    const int row = m_pGrid->GetActiveRow();
    m_strLedgerCode = CUtil::GetCellText(m_pGrid, 1, row);
    m_strLedgerName = CUtil::GetCellText(m_pGrid, 2, row);
    m_strLedgerOpening = CUtil::GetCellText(m_pGrid, 3, row);
    const int id = _wtoi(CUtil::GetCellText(m_pGrid, 7, row));
    if (id <= 0) {
        ShowCellTip(m_traits.noPartner, 1, row);
        return;
    }
    if (!m_context.CheckRight(m_traits.ledgerRight)) {
        ShowCellTip(m_traits.noLedgerRight, 1, row);
        return;
    }
    HideBalloons();
    if (m_pLedger != nullptr) {
        m_pLedger->m_strPeriod = m_editPeriod->GetWindowText();
        // SendMessage returns only after the container has handled the message, so the switch to
        // the ledger page is done before the page is loaded below.
        SendMessage(parentWidget(), WM_RPT_SHOWLEDGER, 0, 1);
        m_pPeriod->ReadPickers();
        // The opening balance was read as formatted cell text; its money characters are removed
        // before it is passed on.
        CUtil::StripMoneyChars(m_strLedgerOpening);
        m_pLedger->m_arrCompanyID = m_arrCompanyID;
        // Finds where the ledger's stepping starts: with ids 4, 7, 9 and partner 7 the index is 1.
        // If an id occurs twice the last place wins, and without a match it stays 0.
        int index = 0;
        for (size_t i = 0; i < m_arrCompanyID.size(); ++i) {
            if (m_arrCompanyID[i] == id) {
                index = static_cast<int>(i);
            }
        }
        m_pLedger->m_nCurIndex = index;
        // Called after the id list and the index are set, as these define the position among the
        // partners.
        m_pLedger->UpdateNavButtons();
        m_pLedger->LoadLedger(m_pPeriod->FromText(), m_pPeriod->ToText(), m_strLedgerName,
                              m_strLedgerName, m_strLedgerOpening);
    }
    m_pGrid->SetActiveCell(0, row);
}

void CRecPayRptDlg::PrintReport(int action) {
    ReadFilters();
    ReportPrintJob job;
    job.noteFile = m_traits.noteFile;
    job.noteType = m_traits.reportName;
    job.caption = m_traits.printCaption;
    job.action = action;
    RunDebtPrint(m_context, this, m_traits.stagingCaption, job,
                 [this](long& count, CString& error) {
                     // The staging call takes the partner before the dates, while the list and
                     // chart calls take the dates first. These are all strings, so a swap would
                     // compile unnoticed.
                     return (m_recPay.*m_traits.staging)(m_context.m_db, m_strPartner, m_strPartner,
                                                         m_strFrom, m_strTo, 1, m_traits.reportName,
                                                         count, error);
                 });
}

void CRecPayRptDlg::OnExport() {
    ExportReportGrid(m_pGrid, m_traits.exportTitle);
}

// Repeats the list query only to count closing balances above zero, leaving grid and totals alone.
// The test must stay the same as in RunStatistics, because both set the limit for DrawChart.
void CRecPayRptDlg::CountPositiveBalances() {
    ReadFilters();
    long count = 0;
    CString error;
    int positive = 0;
    RunReportCall(this, [&] {
        CppSQLite3Query query = (m_recPay.*m_traits.lists)(
            m_context.m_db, m_strFrom, m_strTo, m_strPartner, m_strPartner, count, error);
        for (; !query.isNull() && !query.eof(); query.nextRow()) {
            const double closing = query.getFloatField(u"InitAmount", 0.0) +
                                   query.getFloatField(u"AddAmount", 0.0) -
                                   query.getFloatField(u"GetAmount", 0.0);
            positive += closing > 0 ? 1 : 0;
        }
    });
    m_nPositiveCount = positive;
}

// Draws at most topN partners, and no more than have a positive balance: topN 5 with 3 positive
// balances gives n = 3. With none, the chart is hidden and no query is made.
void CRecPayRptDlg::DrawChart(int topN, int type) {
    const int n = std::min(topN, m_nPositiveCount);
    if (n <= 0) {
        m_chart->hide();
        return;
    }
    ReadFilters();
    // One pair of strings per partner, exactly n of them; the same n goes to the query and to
    // ShowReportChart, so the three must change together.
    auto pairs = std::make_unique<CString[][2]>(static_cast<size_t>(n));
    CString error;
    // Starts as a failure, so only a result the call really returned can lead to a chart.
    int result = -1;
    const bool done = RunReportCall(this, [&] {
        result = (m_recPay.*m_traits.chart)(m_context.m_db, n, m_strFrom, m_strTo, m_strPartner,
                                            m_strPartner, pairs.get(), error);
    });
    if (!done || result < 0) {
        // No chart of unlabelled zeros: the reason instead.
        m_chart->hide();
        if (done) {
            ShowMsgBox(CString(m_traits.title).GetString(), error.GetString(), 48, 0, this);
        }
        return;
    }
    m_chart->show();
    ShowReportChart(m_chart, pairs.get(), n, type, m_context.m_nMoneyDecimal);
}
