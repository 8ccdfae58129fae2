// CStockLedgerDlg: controls, the load, the step buttons, the costing run, print and export.

#include "StockLedgerDlg.h"

#include "ControlId.h"
#include "MsgBoxDlg.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "ProductsBLL.h"
#include "QtText.h"
#include "ReportFrame.h"
#include "ReportPeriod.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SkinLabel.h"
#include "SpreadGrid.h"
#include "StockRptShared.h"
#include "SuperLog.h"
#include "Util.h"

#include <QDateEdit>
#include <QSignalBlocker>

#include <algorithm>

namespace {

// The ledger's columns the page reads, by their index in the result.
struct LedgerColumns {
    // The indexes follow the column order of the query handed in, so an object serves that one
    // result and must not be kept for another query.
    explicit LedgerColumns(const CppSQLite3Query& query)
        : productName(query.fieldIndex(u"ProductName")), billType(query.fieldIndex(u"BillType")),
          billDate(query.fieldIndex(u"BillDate")), companyName(query.fieldIndex(u"CompanyName")),
          inCount(query.fieldIndex(u"InCount")), inPrice(query.fieldIndex(u"InPrice")),
          inAmount(query.fieldIndex(u"InAmount")), outCount(query.fieldIndex(u"OutCount")),
          outPrice(query.fieldIndex(u"OutPrice")), outAmount(query.fieldIndex(u"OutAmount")),
          lastCount(query.fieldIndex(u"LastCount")), lastPrice(query.fieldIndex(u"LastPrice")),
          lastAmount(query.fieldIndex(u"LastAmount")) {}
    int productName, billType, billDate, companyName, inCount, inPrice, inAmount, outCount,
        outPrice, outAmount, lastCount, lastPrice, lastAmount;
};

// The ledger's pickers: no year bound; a date the pickers cannot give becomes today and the
// changed bound goes back to the other one.
ReportDateRule LedgerDateRule() {
    ReportDateRule rule = ReportDateRule::Common();
    rule.firstYear = 0;
    return rule;
}

} // namespace

// Construction creates the controls and nothing more. OnInitDialog must run before the page is
// used: it makes m_pPeriod, wires the buttons and does the first layout. Until then m_pPeriod is
// null, which is why LayoutControls and eventFilter test it.
CStockLedgerDlg::CStockLedgerDlg(CPageContext& context, QWidget* parent)
    : CReportLedgerPage(context, parent) {
    CreateControls();
}

CStockLedgerDlg::~CStockLedgerDlg() = default;

// The number handed to each control is its id within this page. The stock report uses some of the
// same numbers for other controls: 1192 is the statistics button here and the list mode button
// there, so an id means nothing without its page.
void CStockLedgerDlg::CreateControls() {
    m_btnTitle = Control<CSkinBtn>(this, 1623);
    m_btnTitle->setFocusPolicy(Qt::NoFocus);
    m_btnTitle->setText(QStringLiteral("库存统计报告"));
    m_btnPrev = Button(this, 1076, u"上一货品(&B)");
    m_btnNext = Button(this, 1077, u"下一货品(&N)");
    m_editPeriod = Control<CSkinEdit>(this, 1507);
    m_editPeriod->setReadOnly(true);
    m_btnPeriod = Control<CSkinBtn>(this, 1471);
    m_dtpFrom = Control<QDateEdit>(this, 1084);
    m_lblTo = Control<CSkinLabel>(this, 1085);
    m_lblTo->setText(QStringLiteral("至"));
    m_dtpTo = Control<QDateEdit>(this, 1086);
    m_btnStat = Button(this, 1192, u"统计(&S)");
    m_btnReturn = Button(this, 1073, u"返回(&R)");
    m_btnExport = Button(this, 1909, u"导出(&E)");
    m_btnPrint = Button(this, 1078, u"打印(&P)");
    m_btnPreview = Button(this, 1530, u"预览");
    m_btnRecalc = Button(this, 1587, u"重新核算");
    m_pGrid = Control<CSpreadGrid>(this, 1087);
    m_btnBarUp = Control<CSkinBtn>(this, 2189);
    m_btnBar = Control<CSkinBtn>(this, 2190);
    m_btnBarDown = Control<CSkinBtn>(this, 2191);
}

// The order matters. CReportPeriod comes first because WritePeriod reads through it, InitGrid sets
// the column count before SetColumnTypes addresses the columns, and LayoutControls comes last
// because it shows the grid that InitGrid hid.
bool CStockLedgerDlg::OnInitDialog() {
    m_pPeriod = new CReportPeriod(this, LedgerDateRule(), m_editPeriod, m_dtpFrom, m_dtpTo);
    const CTime now = CTime::GetCurrentTime();
    // Today stands in both pickers until LoadLedger writes the period it is given.
    WritePeriod(now, now);
    InitSkin();
    // A start value for InitGrid; LayoutControls replaces it with the number of rows that fit,
    // which is at least 15.
    m_nMinRows = 13;
    InitGrid();
    SetColumnTypes();
    // Both stay disabled until LoadLedger has a result to print.
    m_btnPrint->setEnabled(false);
    m_btnPreview->setEnabled(false);

    connect(m_btnStat, &QAbstractButton::clicked, this, [this] { OnButtonStatistics(); });
    connect(m_btnPrev, &QAbstractButton::clicked, this, [this] { OnButtonPrevProduct(); });
    connect(m_btnNext, &QAbstractButton::clicked, this, [this] { OnButtonNextProduct(); });
    connect(m_btnRecalc, &QAbstractButton::clicked, this, [this] { OnButtonRecalc(); });
    connect(m_btnExport, &QAbstractButton::clicked, this, [this] { OnButtonExport(); });
    // The number becomes the print job's action: 2 from the print button, 4 from the preview
    // button.
    connect(m_btnPrint, &QAbstractButton::clicked, this, [this] { PrintLedger(2); });
    connect(m_btnPreview, &QAbstractButton::clicked, this, [this] { PrintLedger(4); });
    connect(m_btnReturn, &QAbstractButton::clicked, this, [this] { ReturnToReport(); });
    connect(m_btnPeriod, &QAbstractButton::clicked, this, [this] { m_pPeriod->ShowPopup(); });
    connect(m_pGrid, &CSpreadGrid::clicked, this, [this](int, int) { OnGridClick(); });
    connect(m_pGrid, &CSpreadGrid::doubleClicked, this, [this](int, int) { OnGridClick(); });
    // A balloon stands at a fixed place, so it would point at the wrong row once the grid has
    // scrolled.
    connect(m_pGrid, &CSpreadGrid::topLeftChanged, this, [this](int, int) { HideBalloons(); });
    MoveRowsByArrows(m_pGrid, [this](int step) { MoveActiveRow(step); });
    // eventFilter waits for the focus to enter this edit and then opens the period popup.
    m_editPeriod->installEventFilter(this);
    RelayToBalloons();
    LayoutControls();
    return true;
}

// The right is asked again at each call. LoadLedger and PrintLedger therefore follow its present
// state, while SetColumnTypes has applied it once, in OnInitDialog.
bool CStockLedgerDlg::ShowsAmounts() {
    return m_context.CheckRight(u"0100");
}

// The format must take exactly one double, as the count, price and money formats of the context do
// here.
CString CStockLedgerDlg::Format(const CString& format, double value) const {
    CString text;
    text.Format(format.GetString(), value);
    return text;
}

// The caption is m_strPeriod as it stands and is not worked out from the dates, so a caller that
// wants another caption sets that member first, as the stock report does before it loads the
// ledger.
void CStockLedgerDlg::WritePeriod(CTime from, CTime to) {
    // Without the blockers the first setter would announce a change while the second picker still
    // holds the old bound. As no signal goes out, ReadPickers is called by hand below.
    const QSignalBlocker blockFrom(m_dtpFrom);
    const QSignalBlocker blockTo(m_dtpTo);
    SetPickerTime(m_dtpFrom, from);
    SetPickerTime(m_dtpTo, to);
    m_pPeriod->ReadPickers();
    m_editPeriod->setText(QStringOf(m_strPeriod));
}

void CStockLedgerDlg::LoadLedger() {
    // The caption is taken over first, because the load writes m_strPeriod back into the edit and
    // would otherwise restore the older text.
    m_strPeriod = CStringOf(m_editPeriod->text());
    m_pPeriod->ReadPickers();
    LoadLedger(m_nProductID, m_pPeriod->FromText(), m_pPeriod->ToText(), m_strTypeName,
               m_strKeyword, 0, 0);
}

// Row 1 of the grid is the total, row 2 the opening balance and the movements follow from row 3.
// The rows are filled first, then the total is written from the sums gathered on the way, and last
// the step buttons are set for the new m_nProductID.
void CStockLedgerDlg::LoadLedger(int productID, CString from, CString to, CString typeName,
                                 CString keyword, int, int) {
    m_strTypeName = typeName;
    m_strKeyword = keyword;
    WritePeriod(ReportTimeFromText(from), ReportTimeFromText(to));
    // Old text has to go first: the fill skips cells without a value, such as the quantity of a
    // zero movement, and they would keep the figures of the product shown before.
    ClearGrid();
    m_nProductID = productID;

    const bool amounts = ShowsAmounts();
    const CString stars = u"***";
    const CString& countFmt = m_context.m_strCountFmt;
    const CString& priceFmt = m_context.m_strPriceFmt;
    const CString& moneyFmt = m_context.m_strMoneyFmt;
    // The right was read once above, so the figures of one load are either all shown or all
    // starred.
    auto amount = [&](const CString& format, double value) {
        return amounts ? Format(format, value) : stars;
    };
    double openCount = 0;
    double openAmount = 0;
    double inCount = 0;
    double inAmount = 0;
    double outCount = 0;
    double outAmount = 0;
    bool haveResult = false;
    int row = 1;
    long count = 0;
    // One repaint after the fill, not one per cell.
    m_pGrid->SetRedraw(false);
    const bool done = RunReportCall(this, [&] {
        CppSQLite3Query query =
            m_stocks.GetStocksByProduct(m_context.m_db, m_nProductID, from, to, count);
        // One row more than the result, for the total. Short results are padded to m_nMinRows:
        // with 15 of those, 4 result rows give 15 grid rows and 20 give 21.
        m_pGrid->SetMaxRows(std::max<int>(static_cast<int>(count) + 1, m_nMinRows));
        // LayoutControls keeps at least this many rows when the window is resized, so that no data
        // row is cut off.
        m_nDataRows = static_cast<int>(count) + 1;
        if (query.isNull()) {
            return;
        }
        haveResult = true;
        // An empty result is still a result: haveResult stays true, row stays 1 and the sums stay
        // 0.
        if (query.eof()) {
            return;
        }
        // The columns are looked up by name once, not in every row.
        const LedgerColumns col(query);
        for (; !query.eof(); query.nextRow()) {
            ++row;
            // Guards against more rows arriving than count announced.
            if (row > m_pGrid->GetMaxRows()) {
                m_pGrid->SetMaxRows(row);
            }
            // The first result row is the opening balance. It also supplies the product name for
            // the title and for the export.
            if (row == 2) {
                m_strProductName = query.getStringField(col.productName);
                CString title;
                title.Format(u"货品库存报告>>“%s” 明细账", m_strProductName);
                m_btnTitle->setText(QStringOf(title));
                m_pGrid->SetText(1, row, CString(u"期初"));
                const CString lastCount = Format(countFmt, query.getFloatField(col.lastCount, 0));
                // The sums are built from the shown text, so that the column adds up by eye. With
                // a two-decimal format two values of 1.004 show as 1.00 each and sum to 2.00,
                // where the unrounded sum would show 2.01. The formats must therefore give text
                // that _wtof can read whole.
                openCount = _wtof(lastCount);
                m_pGrid->SetText(10, row, lastCount);
                // The test is on the rounded count, so a remainder too small to be shown also gets
                // a price of 0.
                const double price = openCount == 0 ? 0.0 : query.getFloatField(col.lastPrice, 0);
                m_pGrid->SetText(11, row, amount(priceFmt, price));
                const CString lastAmount =
                    Format(moneyFmt, query.getFloatField(col.lastAmount, 0.0));
                openAmount = _wtof(lastAmount);
                // The amount is hidden in the cell only; openAmount above keeps the real figure
                // for the running balance.
                m_pGrid->SetText(12, row, amounts ? lastAmount : stars);
                continue;
            }
            const CString type = query.getStringField(col.billType);
            m_pGrid->SetText(1, row, type);
            m_pGrid->SetText(2, row, CString(query.getStringField(col.billDate)));
            m_pGrid->SetText(3, row, CString(query.getStringField(col.companyName)));
            // Receipts are the types that contain "进货"; every other type is an issue.
            const bool receipt = type.Find(u"进货") >= 0;
            // Quantity, price and amount stand side by side: columns 4 to 6 for a receipt, 7 to 9
            // for an issue.
            const int first = receipt ? 4 : 7;
            const double quantity = query.getFloatField(receipt ? col.inCount : col.outCount, 0);
            double& sumCount = receipt ? inCount : outCount;
            double& sumAmount = receipt ? inAmount : outAmount;
            // A zero quantity leaves the quantity and amount cells blank and adds nothing to the
            // sums, so the running amount stays put on that row. The price is written all the
            // same.
            if (quantity != 0) {
                const CString text = Format(countFmt, quantity);
                m_pGrid->SetText(first, row, text);
                sumCount += _wtof(text);
            }
            m_pGrid->SetText(
                first + 1, row,
                amount(priceFmt, query.getFloatField(receipt ? col.inPrice : col.outPrice, 0.0)));
            if (quantity != 0) {
                const CString text = Format(
                    moneyFmt, query.getFloatField(receipt ? col.inAmount : col.outAmount, 0.0));
                m_pGrid->SetText(first + 2, row, amounts ? text : stars);
                sumAmount += _wtof(text);
            }
            // Count and price of the balance come from the query, but the amount is summed here.
            // An opening of 100, a receipt of 50 and then an issue of 30 give 150 and 120.
            m_pGrid->SetText(10, row, Format(countFmt, query.getFloatField(col.lastCount, 0.0)));
            m_pGrid->SetText(11, row, amount(priceFmt, query.getFloatField(col.lastPrice, 0.0)));
            m_pGrid->SetText(12, row, amount(moneyFmt, openAmount + inAmount - outAmount));
        }
    });
    // Stands outside the call so that painting is switched on again after a failure too.
    m_pGrid->SetRedraw(true);
    // A failure may come after some rows were written. Grid, sums and row go back to the empty
    // state, so that half a ledger is not shown with a total under its name.
    if (!done) {
        haveResult = false;
        ClearGrid();
        m_nDataRows = 1;
        openCount = openAmount = inCount = inAmount = outCount = outAmount = 0;
        row = 1;
    }
    if (row == 1) {
        // Nothing in or before the period: no product shown before may be named here.
        m_strProductName.Empty();
        m_btnTitle->setText(QStringLiteral("库存统计报告"));
    }
    m_btnPrint->setEnabled(haveResult);
    m_btnPreview->setEnabled(haveResult);

    m_pGrid->SetText(0, 1, CString(u"合计"));
    m_pGrid->SetText(4, 1, Format(countFmt, inCount));
    m_pGrid->SetText(7, 1, Format(countFmt, outCount));
    m_pGrid->SetText(10, 1, Format(countFmt, openCount + inCount - outCount));
    m_pGrid->SetText(6, 1, amount(moneyFmt, inAmount));
    m_pGrid->SetText(9, 1, amount(moneyFmt, outAmount));
    m_pGrid->SetText(12, 1, amount(moneyFmt, openAmount + inAmount - outAmount));
    ShowBarPieces();
    NumberRows();
    UpdatePrevNextButtons();
    m_pGrid->setFocus();
}

// Compares the product with the lowest and highest id within the category and keyword. With ids
// from 3 to 9, product 3 can only step forward, product 9 only back, and product 5 both ways.
void CStockLedgerDlg::UpdatePrevNextButtons() {
    int maxID = 0;
    int minID = 0;
    const bool done = RunReportCall(this, [&] {
        CProductsBLL().GetMaxMinProductID(m_context.m_db, maxID, minID, m_strTypeName,
                                          m_strKeyword);
    });
    // No product in the filter (or no answer): nowhere to step.
    if (!done || maxID <= 0 || minID <= 0 || maxID == minID) {
        m_btnPrev->setEnabled(false);
        m_btnNext->setEnabled(false);
    } else {
        m_btnPrev->setEnabled(m_nProductID != minID);
        m_btnNext->setEnabled(m_nProductID != maxID);
    }
    m_pGrid->setFocus();
}

void CStockLedgerDlg::OnButtonStatistics() {
    m_pPeriod->ReadPickers();
    LoadLedger(m_nProductID, m_pPeriod->FromText(), m_pPeriod->ToText(), m_strTypeName,
               m_strKeyword, 0, 0);
}

// The last argument of GetPreNextProductID gives the direction, false for back and true for
// forward. If the call fails, the ledger shown stays as it is.
void CStockLedgerDlg::OnButtonPrevProduct() {
    m_pPeriod->ReadPickers();
    int id = m_nProductID;
    if (!RunReportCall(this, [&] {
            id = m_stocks.GetPreNextProductID(m_context.m_db, m_nProductID, m_strTypeName,
                                              m_strKeyword, false);
        })) {
        return;
    }
    LoadLedger(id, m_pPeriod->FromText(), m_pPeriod->ToText(), m_strTypeName, m_strKeyword, 0, 0);
}

void CStockLedgerDlg::OnButtonNextProduct() {
    m_pPeriod->ReadPickers();
    int id = m_nProductID;
    if (!RunReportCall(this, [&] {
            id = m_stocks.GetPreNextProductID(m_context.m_db, m_nProductID, m_strTypeName,
                                              m_strKeyword, true);
        })) {
        return;
    }
    LoadLedger(id, m_pPeriod->FromText(), m_pPeriod->ToText(), m_strTypeName, m_strKeyword, 0, 0);
}

// The costing has its own handler, so that the error is both logged and shown. The ledger is
// loaded again after success and failure alike.
void CStockLedgerDlg::OnButtonRecalc() {
    try {
        m_stocks.CaculateCost(m_context.m_db, m_nProductID, true);
    } catch (const CppSQLite3Exception& e) {
        // Rolled back: the ledger then shows the figures as stored.
        CString line;
        line.Format(u"重新核算失败 %d,%s", e.errorCode(), e.errorMessage());
        CSuperLog::WriteLog(line, enLogLevelError, true);
        CString text;
        text.Format(u"库存成本核算失败！\r\n%s", e.errorMessage());
        ShowMsgBox(u"提示", text.GetString(), 48, 0, this);
    }
    OnButtonStatistics();
}

void CStockLedgerDlg::OnButtonExport() {
    CString title;
    title.Format(u"库存明细_%s", m_strProductName);
    ExportReportGrid(m_pGrid, title);
}

// The period is read from the pickers at the moment of printing, so it can differ from the one the
// grid was loaded with.
void CStockLedgerDlg::PrintLedger(int action) {
    m_pPeriod->ReadPickers();
    const CString from = m_pPeriod->FromText();
    const CString to = m_pPeriod->ToText();
    ReportPrintJob job;
    job.noteFile = u"CostListItem.ndf";
    job.noteType = u"库存统计明细";
    job.caption = u"库存统计明细打印";
    job.action = action;
    // The lambda holds the locals by reference and must not be called after PrintLedger has
    // returned.
    const auto staging = [&](long& count) {
        return m_stocks.InsertPrintDataByID(m_context.m_db, m_nProductID, from, to, job.noteType, 1,
                                            count);
    };
    // The printout hides the prices and amounts the grid hides.
    if (ShowsAmounts()) {
        PrintStockJob(m_context, this, job, 0, staging);
    } else {
        // These are the columns to hide. A price or amount column added to the print data has to
        // be named here too, or it would print for users without right 0100.
        PrintStockJob(m_context, this, job, 0, staging,
                      {u"InPrice", u"InAmount", u"OutPrice", u"OutAmount", u"LastPrice",
                       u"LastAmount", u"SumInAmount", u"SumOutAmount", u"SumLastAmount"});
    }
}

// A click in any column makes column 0 of that row the active cell. The header rows, below 1, are
// left alone.
void CStockLedgerDlg::OnGridClick() {
    const int row = m_pGrid->GetActiveRow();
    if (row >= 1) {
        m_pGrid->SetActiveCell(0, row);
    }
}

// A click on the page itself closes what floats above it. m_pPeriod is used directly, so
// OnInitDialog must have run.
void CStockLedgerDlg::mouseReleaseEvent(QMouseEvent* event) {
    m_pPeriod->HidePopup();
    HideBalloons();
    CReportLedgerPage::mouseReleaseEvent(event);
}
