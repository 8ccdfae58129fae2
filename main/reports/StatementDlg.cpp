// CStatementDlg: controls, the statistics run, print and export.

#include "StatementDlg.h"

#include "FiguresWatch.h"

#include "AccountBLL.h"
#include "ControlId.h"
#include "MsgBoxDlg.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "PrintData.h"
#include "QtText.h"
#include "RecPayBLL.h"
#include "RecRptTraits.h"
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

#include <algorithm>

// Only the controls are made here. m_pPeriod and m_pPartner stay null until OnInitDialog, and
// resizeEvent tests m_pPeriod so that an early resize lays nothing out.
CStatementDlg::CStatementDlg(CPageContext& context, const CString& mode, QWidget* parent)
    : CReportPage(context, parent), m_nMode(mode == u"应付" ? 2 : 1) {
    // The lower button row ends at 67 in LayoutControls, so the grid starts 10 px below it.
    m_nGridTop = 77;
    CreateControls();
}

CStatementDlg::~CStatementDlg() = default;

CString CStatementDlg::Title() const {
    return IsPayable() ? u"应付对账单" : u"应收对账单";
}

CString CStatementDlg::Hint() const {
    return IsPayable() ? u"请选择供应商" : u"请选择客户";
}

void CStatementDlg::CreateControls() {
    m_btnTitle = Control<CSkinBtn>(this, 1587);
    // The title is a button used as a label; without this it would take the focus on a click or
    // Tab.
    m_btnTitle->setFocusPolicy(Qt::NoFocus);
    m_lblPartner = Control<CSkinLabel>(this, 2432);
    m_editPartner = Control<CSkinEdit>(this, 2132);
    m_btnPartner = Control<CSkinBtn>(this, 2133);
    m_lblDate = Control<CSkinLabel>(this, 2088);
    m_lblDate->setText(QStringLiteral("日期："));
    // LayoutControls gives this label no place, so it has to stay hidden.
    m_lblDate->hide();
    m_editPeriod = Control<CSkinEdit>(this, 1493);
    m_editPeriod->setReadOnly(true);
    m_btnPeriod = Control<CSkinBtn>(this, 1492);
    m_dtpFrom = Control<QDateEdit>(this, 1052);
    m_lblTo = Control<CSkinLabel>(this, 1059);
    m_lblTo->setText(QStringLiteral("至"));
    m_dtpTo = Control<QDateEdit>(this, 1053);
    m_btnStat = Button(this, 1051, u"统计(&S)");
    m_btnExport = Button(this, 1193, u"导出(&E)");
    m_btnPrint = Button(this, 1990, u"打印(&P)");
    m_btnPreview = Button(this, 1991, u"预览");
    m_pGrid = Control<CSpreadGrid>(this, 1055);
    m_picDown = Control<CSkinBtn>(this, 2201);
    m_picBar = Control<CSkinBtn>(this, 2202);
    m_picUp = Control<CSkinBtn>(this, 2203);
}

// To be called once, after the constructor: a second call would make new helpers and connect each
// signal twice. The grid is set up before m_pPeriod exists, because from then on a resize runs
// LayoutControls, which works on the grid.
bool CStatementDlg::OnInitDialog() {
    InitSkin();
    m_pPartner =
        new CReportPartnerFilter(this, m_editPartner, m_btnPartner, IsPayable() ? 2 : 1, Hint());
    m_btnTitle->setText(QStringOf(Title()));
    m_lblPartner->setText(IsPayable() ? QStringLiteral("供应商：") : QStringLiteral("客  户："));
    InitGrid();
    m_pPeriod = new CReportPeriod(this, ReportDateRule::Common(), m_editPeriod, m_dtpFrom, m_dtpTo);
    m_pPeriod->InitThisMonth(m_context.m_sysBll.GetTimeNowShort());

    connect(m_btnStat, &QAbstractButton::clicked, this, [this] { OnStatistics(); });
    connect(m_btnExport, &QAbstractButton::clicked, this, [this] { OnExport(); });
    // Print and preview run the same job and differ only in the action number, 2 or 4.
    connect(m_btnPrint, &QAbstractButton::clicked, this, [this] { PrintStatement(2); });
    connect(m_btnPreview, &QAbstractButton::clicked, this, [this] { PrintStatement(4); });
    connect(m_btnPeriod, &QAbstractButton::clicked, this, [this] { m_pPeriod->ShowPopup(); });
    // The signal's own column and row are ignored: the active row stays and the active cell moves
    // to its name column.
    connect(m_pGrid, &CSpreadGrid::doubleClicked, this,
            [this](int, int) { m_pGrid->SetActiveCell(2, m_pGrid->GetActiveRow()); });
    connect(m_pGrid, &CSpreadGrid::buttonClicked, this,
            [this](int, int row) { m_pGrid->SetActiveCell(0, row); });
    connect(m_pGrid, &CSpreadGrid::topLeftChanged, this, [this](int, int) { HideBalloons(); });
    MoveRowsByArrows(m_pGrid, [this](int step) { MoveActiveRow(step); });
    // Lets eventFilter see the edit gain the focus, which opens the period pop-up without the drop
    // button.
    m_editPeriod->installEventFilter(this);
    RelayToBalloons();
    LayoutControls();
    // Bills, receipts and payments change a statement: the one shown is run again.
    new CFiguresWatch(m_context, this, IsPayable() ? u"应付对账单" : u"应收对账单",
                      CPageContext::FiguresAll, [this] {
                          // Nothing is run before the first statement. Later the partner of the
                          // last run is used, not the text now in the box, while the dates are
                          // read from the pickers again.
                          if (!m_strRunPartner.IsEmpty()) {
                              RunStatement(m_strRunPartner);
                          }
                      });
    return true;
}

// The format comes from the context and must hold exactly one conversion for a double; "%.2f"
// would turn 1234.5 into "1234.50".
CString CStatementDlg::Money(double value) const {
    CString text;
    text.Format(m_context.m_strMoneyFmt.GetString(), value);
    return text;
}

// An edit showing the hint counts as empty. Any other text passes as it stands, without a lookup.
// After false, partner may hold the hint, so callers must not use it.
bool CStatementDlg::ChosenPartner(CString& partner) {
    partner = m_editPartner->GetWindowText();
    if (!partner.IsEmpty() && partner != Hint()) {
        return true;
    }
    const QRect box = m_editPartner->geometry();
    // geometry() is in the page's coordinates, so the page, not the edit, maps the point to the
    // screen.
    const QPoint at = mapToGlobal(QPoint(box.left() + 10, box.bottom() - 10));
    ShortTip()->SetAutoHideTime(1500);
    ShortTip()->ShowHelpTooltip(IsPayable() ? u"请选择供应商！" : u"请选择客户！", at);
    m_editPartner->setFocus();
    // With the text selected, the next key typed replaces it.
    m_editPartner->selectAll();
    return false;
}

void CStatementDlg::OnStatistics() {
    CString partner;
    if (ChosenPartner(partner)) {
        RunStatement(partner);
    }
}

// Returns true with an opening of 0 when the partner has no row, and false when the query or the
// call failed, so that the caller can tell a real zero from a missing figure.
bool CStatementDlg::ReadOpening(const CString& from, const CString& to, const CString& partner,
                                double& opening) {
    // The list matches by "contains": the partner's own row, or none (nothing before the
    // period), never the first row of another name.
    opening = 0;
    m_strError.Empty();
    bool failed = false;
    const bool ran = RunReportCall(this, [&] {
        CRecPayBLL recPay;
        long count = 0;
        CppSQLite3Query query =
            IsPayable()
                ? recPay.GetPayLists(m_context.m_db, from, to, partner, partner, count, m_strError)
                : recPay.GetRecLists(m_context.m_db, from, to, partner, partner, count, m_strError);
        // A null query without an error text counts as an empty list; only one with a text is a
        // failure.
        if (query.isNull() && !m_strError.IsEmpty()) {
            failed = true;
            return;
        }
        for (; !query.isNull() && !query.eof(); query.nextRow()) {
            if (CString(query.getStringField(u"CompanyName")) == partner) {
                opening = query.getFloatField(u"InitAmount", 0.0);
                break;
            }
        }
    });
    if (failed) {
        ShowMsgBox(Title().GetString(), m_strError.GetString(), 48, 0, this);
    }
    return ran && !failed;
}

// Builds the grid from the top: the opening in row 1, bills and receipts from row 2, the totals in
// the row after the last. The partner must not be empty; both callers see to that.
void CStatementDlg::RunStatement(const CString& partner) {
    // Stored before the queries, so a run that fails is also tried again when the figures change.
    m_strRunPartner = partner;
    m_pPeriod->ReadPickers();
    const CString from = m_pPeriod->FromText();
    const CString to = m_pPeriod->ToText();
    // Spans go as well as texts: a head row's merged cells from the last run could otherwise cover
    // a bill line in this one.
    m_pGrid->ClearRange(1, 1, kLastCol, m_pGrid->GetMaxRows(),
                        CSpreadGrid::ClearText | CSpreadGrid::ClearSpans);
    m_pGrid->hide();
    // The old total row gets the normal look back.
    if (m_nTotalRow > 0 && m_nTotalRow <= m_pGrid->GetMaxRows()) {
        // Font from column 0 but colours from column 1, the same ranges the total row is given
        // below.
        m_pGrid->SetCellFont(0, m_nTotalRow, kLastCol, m_nTotalRow, SkinFontNormal());
        m_pGrid->SetColorRange(1, m_nTotalRow, kLastCol, m_nTotalRow, kReportRowBack, kReportText);
    }
    // Also undoes the total row's height of 22. The header comes second so that it ends with its
    // own height.
    m_pGrid->SetRowHeight(CSpreadGrid::AllRows, kReportRowHeight);
    m_pGrid->SetRowHeight(0, kReportHeaderHeight);
    // Zero until the run succeeds: after a failure there is no total row to restore, and
    // LayoutControls sizes the grid by the visible rows alone.
    m_nTotalRow = 0;
    m_nRunRows = 0;

    // The amounts are added as stored; only the figures shown are rounded, so the closing
    // is the debt report's and the ledger's figure.
    double opening = 0;
    bool done = ReadOpening(from, to, partner, opening);
    long count = 0;
    int row = 2;
    double balance = 0;
    double sumAdd = 0;
    double sumPay = 0;
    if (done) {
        m_pGrid->SetText(1, 1, from + u" 期初");
        m_pGrid->AddCellSpan(1, 1, 5, 1);
        m_pGrid->SetText(10, 1, Money(opening));
        balance = opening;
        m_strError.Empty();
        done = RunReportCall(this, [&] {
            CAccountBLL accounts;
            CppSQLite3Query query =
                IsPayable() ? accounts.GetStatementAccountBySupply(m_context.m_db, from, to,
                                                                   partner, count, m_strError)
                            : accounts.GetStatementAccountByCust(m_context.m_db, from, to, partner,
                                                                 count, m_strError);
            // Without an error text this leaves a statement of the opening and the totals only,
            // with row still at 2.
            if (query.isNull()) {
                return;
            }
            // Two more than the count, for the opening and the totals: with 16 visible rows, 30
            // records give 32 rows and 3 records give 16.
            m_pGrid->SetMaxRows(std::max(m_nVisibleRows, static_cast<int>(count) + 2));
            for (; !query.eof(); query.nextRow(), ++row) {
                // The count is not relied on. If more records come, the grid grows as they are
                // read and keeps one row free for the totals.
                if (row + 1 > m_pGrid->GetMaxRows()) {
                    m_pGrid->SetMaxRows(row + 1);
                }
                // A receipt's code in SaleItemID reads as 0: it counts as a head row.
                const bool head = query.getIntField(u"SaleItemID", 0) == 0;
                const double add = query.getFloatField(u"AddAmount", 0.0);
                const double pay = query.getFloatField(u"PayAmount", 0.0);
                m_pGrid->SetText(1, row, CString(query.getStringField(u"ProductCode")));
                m_pGrid->SetText(2, row, CString(query.getStringField(u"ProductName")));
                if (head) {
                    m_pGrid->AddCellSpan(1, row, 5, 1);
                }
                m_pGrid->SetText(3, row, CString(query.getStringField(u"ShowUnitName")));
                m_pGrid->SetText(4, row, CString(query.getStringField(u"ShowItemCount")));
                m_pGrid->SetText(5, row, CString(query.getStringField(u"ShowPrice")));
                m_pGrid->SetText(6, row, CString(query.getStringField(u"BillAmount")));
                if (head) {
                    // Only head rows move the balance; bill lines leave columns 7 to 10 empty.
                    // From an opening of 100, a bill adding 50 with 20 paid gives 130, and a
                    // receipt of 30 then gives 100. The totals read 50, 50 and 100 + 50 - 50 =
                    // 100.
                    balance += add - pay;
                    sumAdd += add;
                    sumPay += pay;
                    m_pGrid->SetText(7, row, CString(query.getStringField(u"DisAmount")));
                    m_pGrid->SetText(8, row, CString(query.getStringField(u"AddAmount")));
                    m_pGrid->SetText(9, row, CString(query.getStringField(u"PayAmount")));
                    m_pGrid->SetText(10, row, Money(balance));
                }
                m_pGrid->SetText(11, row, CString(query.getStringField(u"SaleID")));
            }
        });
        // Tested after the call, so an error text counts even if the query was not null or some
        // rows were already written; those are cleared below.
        if (done && !m_strError.IsEmpty()) {
            ShowMsgBox(Title().GetString(), m_strError.GetString(), 48, 0, this);
            done = false;
        }
    }
    if (!done) {
        // No statement is shown rather than one without its rows or its opening.
        m_pGrid->ClearRange(1, 1, kLastCol, m_pGrid->GetMaxRows(),
                            CSpreadGrid::ClearText | CSpreadGrid::ClearSpans);
    } else {
        // The loop leaves row one past the last record: three records fill rows 2 to 4, and the
        // totals go to row 5, which is 3 + 2.
        m_nTotalRow = row;
        m_nRunRows = row;
        QFont bold = SkinFont(12, 600);
        m_pGrid->SetCellFont(0, row, kLastCol, row, bold);
        m_pGrid->SetText(1, row, CString(u"合计"));
        m_pGrid->AddCellSpan(1, row, 5, 1);
        m_pGrid->SetRowHeight(row, 22);
        m_pGrid->SetColorRange(1, row, kLastCol, row, kReportTotalBack, kReportTotalText);
        m_pGrid->SetText(8, row, Money(sumAdd));
        m_pGrid->SetText(9, row, Money(sumPay));
        // Worked out from the sums, this agrees with the last running balance up to floating-point
        // rounding, and is the opening when there were no records.
        m_pGrid->SetText(10, row, Money(opening + sumAdd - sumPay));
    }
    NumberRows();
    const bool fits = m_pGrid->GetMaxRows() <= m_nVisibleRows;
    // The three pictures fill the scroll bar's place while all rows fit; with more rows the grid
    // shows its own bar there.
    for (CSkinBtn* picture : {m_picDown, m_picBar, m_picUp}) {
        picture->setVisible(fits);
    }
    m_strError.Empty();
    m_pGrid->SetActiveCell(1, 1);
    m_pGrid->show();
    m_pGrid->update();
    m_pGrid->setFocus();
}

// Works from the partner box and the pickers as they are now, not from the grid, so it needs no
// earlier run and can differ from the statement on screen.
void CStatementDlg::PrintStatement(int action) {
    CString partner;
    if (!ChosenPartner(partner)) {
        return;
    }
    m_pPeriod->ReadPickers();
    const CString from = m_pPeriod->FromText();
    const CString to = m_pPeriod->ToText();
    ReportPrintJob job;
    job.noteFile = IsPayable() ? u"PayAccountChecking.ndf" : u"RecAccountChecking.ndf";
    job.noteType = Title();
    job.caption = Title() + u"打印";
    job.action = action;
    // The lambda captures locals by reference, so it may only be called while RunDebtPrint is
    // running.
    RunDebtPrint(m_context, this, Title(), job, [&](long& count, CString& error) {
        CPrintData print;
        return IsPayable() ? print.InsertStatementAccountBySupply(m_context.m_db, from, to, partner,
                                                                  Title(), count, error)
                           : print.InsertStatementAccountByCust(m_context.m_db, from, to, partner,
                                                                Title(), count, error);
    });
}

// Takes the grid as it stands, thus the last run, even if partner or dates were changed since;
// printing reads them anew.
void CStatementDlg::OnExport() {
    ExportReportGrid(m_pGrid, Title());
}
