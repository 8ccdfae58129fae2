// CBillRptTotalDlg: controls, the statistics run, drill-down, print and export.

#include "BillRptTotalDlg.h"

#include "CStringArray.h"
#include "ControlId.h"
#include "MessageIds.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "QtText.h"
#include "ReportFrame.h"
#include "ReportPartnerFilter.h"
#include "ReportPeriod.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SkinLabel.h"
#include "SpreadGrid.h"
#include "SuperLog.h"
#include "Util.h"

#include <QDateEdit>
#include <QMouseEvent>

CBillRptTotalDlg::CBillRptTotalDlg(CPageContext& context, QWidget* parent)
    : CReportPage(context, parent) {
    CreateControls();
}

CBillRptTotalDlg::~CBillRptTotalDlg() = default;

void CBillRptTotalDlg::CreateControls() {
    m_btnTitle = new CSkinBtn(this);
    SetDlgCtrlID(m_btnTitle, 2182);
    m_btnTitle->setFocusPolicy(Qt::NoFocus);
    m_editPartner = new CSkinEdit(this);
    SetDlgCtrlID(m_editPartner, 2330);
    m_btnPartner = new CSkinBtn(this);
    SetDlgCtrlID(m_btnPartner, 2331);
    m_editPeriod = new CSkinEdit(this);
    SetDlgCtrlID(m_editPeriod, 2332);
    m_editPeriod->setReadOnly(true);
    m_btnPeriod = new CSkinBtn(this);
    SetDlgCtrlID(m_btnPeriod, 2333);
    m_dtpFrom = new QDateEdit(this);
    SetDlgCtrlID(m_dtpFrom, 2334);
    m_lblTo = new CSkinLabel(this);
    SetDlgCtrlID(m_lblTo, 2335);
    m_lblTo->setText(QStringLiteral("至"));
    m_dtpTo = new QDateEdit(this);
    SetDlgCtrlID(m_dtpTo, 2336);
    m_btnStat = Button(this, 2337, u"统计(&S)");
    m_btnPrint = Button(this, 2208, u"打印(&P)");
    m_btnPreview = Button(this, 1587, u"预览");
    m_btnExport = Button(this, 2338, u"导出(&E)");
    m_btnExpand = Button(this, 2339, u"展开明细(&R)");
    m_pGrid = new CSpreadGrid(this);
    SetDlgCtrlID(m_pGrid, 2340);
}

bool CBillRptTotalDlg::OnInitDialog() {
    m_nColCount = HasCodes() ? 6 : 5;
    m_pPeriod =
        new CReportPeriod(this, ReportDateRule::BillStatistics(), m_editPeriod, m_dtpFrom, m_dtpTo);
    m_pPeriod->InitThisMonth(m_context.m_sysBll.GetTimeNowShort());
    m_btnTitle->setText(QStringOf(ReportName()));
    InitSkin();
    InitGrid();
    // The hint names all customers or all suppliers and is handed to the partner filter, together
    // with kind 1 for sales and 2 for everything else.
    m_strHint = IsSale() ? CString(u"全部客户")
                         : (m_strType == u"进货" ? CString(u"全部供应商") : CString());
    m_pPartner =
        new CReportPartnerFilter(this, m_editPartner, m_btnPartner, IsSale() ? 1 : 2, m_strHint);
    RunTip()->SetAutoHideTime(5000);
    // Print, preview, export and expand have nothing to work on until a run has found rows;
    // RunStatistics switches them on.
    EnableButtons(false);
    m_pPeriod->ReadPickers();

    connect(m_btnStat, &QAbstractButton::clicked, this, [this] { OnStatistics(); });
    connect(m_btnExport, &QAbstractButton::clicked, this, [this] { OnExport(); });
    connect(m_btnPrint, &QAbstractButton::clicked, this, [this] { OnPrint(); });
    connect(m_btnPreview, &QAbstractButton::clicked, this, [this] { OnPreview(); });
    connect(m_btnExpand, &QAbstractButton::clicked, this, [this] { OnExpandDetail(); });
    connect(m_btnPeriod, &QAbstractButton::clicked, this, [this] { m_pPeriod->ShowPopup(); });
    connect(m_pGrid, &CSpreadGrid::clicked, this,
            [this](int col, int row) { OnGridClick(col, row); });
    connect(m_pGrid, &CSpreadGrid::doubleClicked, this,
            [this](int col, int row) { OnGridDblClick(col, row); });
    connect(m_pGrid, &CSpreadGrid::buttonClicked, this,
            [this](int col, int row) { OnGridButton(col, row); });
    m_editPeriod->installEventFilter(this);
    RelayToBalloons();
    LayoutControls();
    return true;
}

// An unknown type gives an empty name, which PrintReport takes as nothing to print. The detail
// page differs here and falls back to the purchase name.
CString CBillRptTotalDlg::ReportName() const {
    if (IsSale()) {
        return u"销售统计报告";
    }
    return m_strType == u"进货" ? CString(u"进货统计报告") : CString();
}

bool CBillRptTotalDlg::HasCodes() const {
    return m_context.m_bProdCode != FALSE;
}

// Only a page that is not for sales can hide amounts. FillGrid then writes "***", and PrintReport
// does nothing.
bool CBillRptTotalDlg::AmountsHidden() {
    return !IsSale() && !m_context.CheckRight(u"0100");
}

void CBillRptTotalDlg::HidePopups() {
    m_pPeriod->HidePopup();
    m_pPartner->HidePicker();
    HideBalloons();
}

// A release of the mouse on the page itself closes whatever popup, picker or balloon is still
// open.
void CBillRptTotalDlg::mouseReleaseEvent(QMouseEvent* event) {
    CReportPage::mouseReleaseEvent(event);
    HidePopups();
}

// Closing the popups is kept apart from the run, because the container calls RunStatistics
// directly on a refresh and that should not shut a list the user has open.
void CBillRptTotalDlg::OnStatistics() {
    HidePopups();
    RunStatistics();
}

void CBillRptTotalDlg::RunStatistics() {
    // Set before the query, so a failed run still counts and the container tries it again at the
    // next change of figures.
    m_bStatisticsRun = true;
    // Partner and period are copied out of the controls at each run. Drill-down, print and export
    // use the copies, so they keep matching the rows shown when the controls are edited
    // afterwards.
    m_strPartner = m_pPartner->FilterText();
    m_pPeriod->ReadPickers();
    m_strFrom = m_pPeriod->FromText();
    m_strTo = m_pPeriod->ToText();
    ClearGrid();
    m_lRowCount = 0;
    const bool done = RunReportCall(this, [this] {
        CppSQLite3Query query = m_stocks.QueryBillRptTotal(
            m_context.m_db, QueryType(), m_strPartner, m_strFrom, m_strTo, m_lRowCount);
        if (!query.eof()) {
            FillGrid(query);
        }
    });
    if (!done) {
        // What was written before the failure is no report.
        ClearGrid();
        m_lRowCount = 0;
    }
    EnableButtons(m_bHasRows != 0);
    // Row 1 is the total, so row 2 is the first product.
    m_pGrid->SetActiveCell(0, 2);
}

void CBillRptTotalDlg::EnableButtons(bool enable) {
    for (CSkinBitmapButton* button : {m_btnPrint, m_btnPreview, m_btnExport, m_btnExpand}) {
        button->setEnabled(enable);
    }
}

// Row 1 holds the total, the products follow from row 2, and a discount row closes the list. Three
// products take rows 2 to 4 and the discount takes row 5. Column 1 of the total and product rows
// carries the key for the detail page as its tag.
void CBillRptTotalDlg::FillGrid(CppSQLite3Query& query) {
    const bool hidden = AmountsHidden();
    const int countDecimals = m_context.m_nCountDecimal;
    const int moneyDecimals = m_context.m_nMoneyDecimal;
    ClearGrid();
    int rows = m_nVisibleRows;
    if (m_nVisibleRows < m_lRowCount + 1) {
        ++rows;
    }
    m_pGrid->SetMaxRows(rows);
    m_pGrid->ClearRange(1, 1, 1, m_pGrid->GetMaxRows(), CSpreadGrid::ClearTags);
    m_bHasRows = 0;
    m_nDiscountRow = 0;
    m_pGrid->AddCellSpan(1, 1, ColCount() - 1, 1);
    SetReportTotalRow(m_pGrid, 1);

    const CSpreadCellType buttonType = CSpreadCellType::Button(QStringLiteral("明细"));
    double quantityTotal = 0;
    double charged = 0;
    double discount = 0;
    CString unit;
    int row = 1;
    for (; !query.eof(); query.nextRow()) {
        m_bHasRows = 1;
        ++row;
        // One row more than the current one is always kept, so the discount row after the loop has
        // a place. At row 16 of 16 the grid grows to 17.
        if (row + 1 > m_pGrid->GetMaxRows()) {
            m_pGrid->SetMaxRows(row + 1);
        }
        const CString name = query.getStringField(u"ProductName");
        unit = query.getStringField(u"UnitName");
        // Assigned and not added up: both are taken as figures of the whole query, and the last
        // record's values go into the total and discount rows.
        charged = query.getFloatField(u"BillAmount", 0.0);
        discount = query.getFloatField(u"DiscountAmount", 0.0);
        // Rounded to the decimals shown before it is added, so the total agrees with the visible
        // rows. With two decimals, 1.004 twice counts as 1.00 + 1.00 = 2.00.
        const double quantity =
            _wtof(CUtil::FormatDecimal(query.getFloatField(u"ItemCount", 0.0), countDecimals));
        const double amount =
            _wtof(CUtil::FormatDecimal(query.getFloatField(u"ItemAmount", 0.0), moneyDecimals));
        quantityTotal += quantity;
        if (HasCodes()) {
            m_pGrid->SetText(ColCode(), row, query.getStringField(u"ProductCode"));
        }
        m_pGrid->SetText(ColName(), row, name);
        m_pGrid->SetText(ColUnit(), row, unit);
        m_pGrid->SetText(ColCount(), row, CUtil::FormatDecimal(quantity, countDecimals));
        m_pGrid->SetText(ColAmount(), row,
                         hidden ? CString(u"***") : CUtil::FormatDecimal(amount, moneyDecimals));
        m_pGrid->SetCellType(ColButton(), row, buttonType);
        // The other cells of the row stay as they are; the button cell is unlocked so that it
        // takes clicks.
        m_pGrid->SetLock(ColButton(), row, false);
        CString tag;
        // The order of the pieces is fixed by RunDetail of the detail page, which reads them by
        // position: partner, product, unit, from, to.
        tag.Format(u"%s|%s|%s|%s|%s", m_strPartner, name, unit, m_strFrom, m_strTo);
        m_pGrid->SetCellTag(1, row, tag);
    }
    if (m_bHasRows != 0) {
        ++row;
        SetReportTotalRow(m_pGrid, row);
        m_pGrid->SetText(1, row, CString(u"折扣"));
        // One column wider than the label of the total row, because there is no quantity beside a
        // discount.
        m_pGrid->AddCellSpan(1, row, ColCount(), 1);
        m_pGrid->SetText(ColAmount(), row,
                         hidden ? CString(u"***")
                                : CUtil::FormatDecimal(0.0 - discount, moneyDecimals));
        // OnGridDblClick uses this row as the lower limit of what can be opened.
        m_nDiscountRow = row;
        m_pGrid->SetText(ColCount(), 1, CUtil::FormatDecimal(quantityTotal, countDecimals));
        m_pGrid->SetText(ColAmount(), 1,
                         hidden ? CString(u"***") : CUtil::FormatDecimal(charged, moneyDecimals));
        CString tag;
        // The product piece is empty, so opening the total row gives the detail grouped by
        // product.
        tag.Format(u"%s|%s|%s|%s|%s", m_strPartner, u"", unit, m_strFrom, m_strTo);
        m_pGrid->SetCellTag(1, 1, tag);
    }
    ApplyHeaders();
    ApplyColumnWidths();
}

// Only the address of the local copy travels in lParam. That works because SendMessage returns
// after the container has handled it; with a posted message the copy would be gone before it is
// read.
void CBillRptTotalDlg::SendKey(const CString& key) {
    CString copy = key;
    SendMessage(parentWidget(), WM_RPT_SWITCHPAGE, 1, reinterpret_cast<LPARAM>(&copy));
}

void CBillRptTotalDlg::OnGridDblClick(int /*col*/, int /*row*/) {
    // The row comes from the active cell and not from the signal's arguments.
    const int row = m_pGrid->GetActiveRow();
    if (row < 1) {
        return;
    }
    HighlightRow(row);
    const CString tag = CUtil::GetCellTag(m_pGrid, 1, row);
    CStringArray pieces;
    const int count = CUtil::SplitString(tag, u'|', pieces);
    // Needs a complete key and a row above the discount row. With the discount in row 5, rows 1 to
    // 4 open the detail, the total included; any other row gets the tip asking for a product.
    if (count >= 5 && row < m_nDiscountRow) {
        CString line;
        line.Format(u"Row=%d,Val=%s", row, tag);
        CSuperLog::WriteLog(line, enLogLevelInfo, true);
        SendKey(tag);
        return;
    }
    const QRect cell = m_pGrid->GetCellRect(1, row);
    // The cell rectangle is relative to the grid, while the tip is placed in screen coordinates.
    const QPoint at = m_pGrid->mapToGlobal(QPoint(cell.left() + 20, cell.bottom() - 10));
    ShortTip()->ShowHelpTooltip(u"请选择一个货品！", at);
}

void CBillRptTotalDlg::OnGridButton(int col, int row) {
    if (col != ColButton() || row < 1) {
        return;
    }
    const CString tag = CUtil::GetCellTag(m_pGrid, 1, row);
    CStringArray pieces;
    // More than four pieces is the same demand for a full key as in OnGridDblClick. Here the row
    // is that of the button pressed, whichever row is active.
    if (!tag.IsEmpty() && CUtil::SplitString(tag, u'|', pieces) > 4) {
        SendKey(tag);
    }
}

void CBillRptTotalDlg::OnExpandDetail() {
    CString key;
    // Product and unit are left empty but their separators stay, so the key still splits into five
    // pieces and the dates keep their positions.
    key.Format(u"%s|||%s|%s", m_strPartner, m_strFrom, m_strTo);
    SendKey(key);
}

CString CBillRptTotalDlg::ExportTitle() const {
    const CString name = ReportName();
    CString title;
    // Without a partner that part is dropped with its dash, so the title has no empty section.
    if (m_strPartner.IsEmpty()) {
        title.Format(u"%s-%s至%s", name, m_strFrom, m_strTo);
    } else {
        title.Format(u"%s-%s-%s至%s", name, m_strPartner, m_strFrom, m_strTo);
    }
    return title;
}

void CBillRptTotalDlg::OnExport() {
    ExportReportGrid(m_pGrid, ExportTitle());
}

void CBillRptTotalDlg::OnPrint() {
    PrintReport(2);
}

void CBillRptTotalDlg::OnPreview() {
    PrintReport(4);
}

void CBillRptTotalDlg::PrintReport(int action) {
    // The staged rows carry the amounts: no printing where they are hidden.
    if (ReportName().IsEmpty() || AmountsHidden()) {
        return;
    }
    ReportPrintJob job;
    job.noteFile = IsSale() ? u"SaleBillRpt.ndf" : u"PurBillRpt.ndf";
    job.noteType = ReportName();
    job.caption = ReportName() + u"打印";
    job.action = action;
    // Called with the filter of the last run, so the printed rows are queried again instead of
    // being taken from the grid.
    PrintReportJob(m_context, this, job, [this](long& count, CString&) {
        return m_stocks.InsertPrintBillRptTotal(m_context.m_db, QueryType(), m_strPartner,
                                                m_strFrom, m_strTo, count);
    });
}
