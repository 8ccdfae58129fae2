/*
 * Builds the cash journal page, fills its grid from the database and routes clicks, keys, focus
 * changes and messages to the actions. The constructor creates the controls; OnInitDialog then
 * sets the defaults, formats the grid, connects the signals and runs the first query. RefreshList
 * clears the grid, has ReadJournal fill it and restores the selected row. Row 1 holds the totals,
 * row 2 the opening balance, and entries start at row 3. m_nCurRow and m_nCurCol remember the last
 * real cell, because the highlight may move the active one to column 0. UpdateData copies between
 * controls and members.
 */
#include "CashJournalDlg.h"

#include "CashControls.h"
#include "ControlId.h"
#include "DatePeriodDlg.h"
#include "GrapRadioBox.h"
#include "ListPickerDlg.h"
#include "MSChart.h"
#include "MessageIds.h"
#include "MsgBoxDlg.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "ProjectSelectDlg.h"
#include "QtText.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SkinFonts.h"
#include "SkinLabel.h"
#include "SpreadGrid.h"
#include "Util.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace {

// Bound of the currency cells in both directions.
constexpr double kAmountLimit = 999999999999.0;
constexpr COLORREF kButtonText = 0x6F5033;
constexpr COLORREF kWhite = 0xFFFFFF;

// Drops the time of day, which the date boxes do not show.
QDate DateOf(CTime time) {
    return QDate(time.GetYear(), time.GetMonth(), time.GetDay());
}

// Gives midnight at the start of the day, so two picked dates compare as whole days.
CTime TimeOf(const QDateTimeEdit* picker) {
    const QDate date = picker->date();
    return CTime(date.year(), date.month(), date.day(), 0, 0, 0);
}

// The journal's link buttons: the button look that reads as a link.
CSpreadCellType LinkButton(const char* caption) {
    const QColor white = CSpreadGrid::ColorFromRef(kWhite);
    return CSpreadCellType::Button(QString::fromUtf8(caption))
        .SetButtonColors(CSpreadGrid::ColorFromRef(kButtonText), white, white, white, white);
}

} // namespace

// Only creates controls; defaults, signals and the first query wait for OnInitDialog. The context
// is held by reference and has to outlive the page.
CCashJournalDlg::CCashJournalDlg(CPageContext& context, QWidget* parent)
    : CFunctionPage(u"资金流水", parent), m_tmFrom(CTime::GetCurrentTime()),
      m_tmTo(CTime::GetCurrentTime()), m_tmEntry(CTime::GetCurrentTime()), m_context(context) {
    CreateControls();
    CreatePaneControls();
}

CCashJournalDlg::~CCashJournalDlg() {
    // The pop-ups are children of the page; they go with it, the tips first.
    m_tipHint->HideHint();
}

void CCashJournalDlg::CreateControls() {
    // Tells Qt not to erase the background before painting, so the page has to paint its whole
    // area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    auto skinButton = [this](int id, const char16_t* text) {
        return CashSkinButton(this, id, text);
    };
    auto button = [this](int id, const char16_t* text) { return CashButton(this, id, text); };
    auto edit = [this](int id) { return CashEdit(this, id); };
    auto picker = [this](int id) {
        return CashDatePicker(this, id, QDate(1970, 1, 1), QDate(2099, 12, 31));
    };
    m_btnTitle = skinButton(1587, u"资金流水");
    m_btnTitle->setFocusPolicy(Qt::NoFocus);
    m_editAccountFilter = edit(2406);
    // The text comes from the account picker, not from typing; the same goes for the period edit.
    // eventFilter opens the matching pop-up when one of them gets the focus.
    m_editAccountFilter->setReadOnly(true);
    m_btnAccountFilter = skinButton(2407, u"");
    m_editPeriod = edit(1493);
    m_editPeriod->setReadOnly(true);
    m_btnPeriod = skinButton(1492, u"");
    m_dtpFrom = picker(1052);
    m_lblTo = new CSkinLabel(QStringLiteral("至"), this);
    SetDlgCtrlID(m_lblTo, 1059);
    m_dtpTo = picker(1053);
    m_btnQuery = button(1051, u"统计(&S)");
    m_btnIncome = button(1046, u"记收入(&I)");
    m_btnExpense = button(2004, u"记支出(&Z)");
    m_btnTransfer = button(1050, u"资金转账(&M)");
    m_btnExport = button(1909, u"导出(&E)");
    m_btnPrint = button(1049, u"打印(&P)");
    m_btnPreview = button(1530, u"预览");
    m_btnListMode = skinButton(1192, u"");
    m_btnChartMode = skinButton(1193, u"");
    m_lblViewMode = new CSkinLabel(QStringLiteral("列表模式"), this);
    SetDlgCtrlID(m_lblViewMode, 2440);
    m_pGrid = new CSpreadGrid(this);
    SetDlgCtrlID(m_pGrid, 1055);
    m_chart = new CMSChart(this);
    SetDlgCtrlID(m_chart, 1445);
    // The list is the starting view; DrawChart shows the chart once it has data.
    m_chart->hide();
    m_radBar = new CGrapRadioBox(this);
    SetDlgCtrlID(m_radBar, 1447);
    m_radBar->setText(QStringLiteral("柱状图"));
    m_radPie = new CGrapRadioBox(this);
    SetDlgCtrlID(m_radPie, 1448);
    m_radPie->setText(QStringLiteral("饼图"));
    m_btnBarUp = skinButton(2189, u"");
    m_btnBar = skinButton(2190, u"");
    m_btnBarDown = skinButton(2191, u"");
    // RefreshList shows these three only while the list fits without scrolling. They take no
    // focus, so Tab passes them by.
    for (CSkinBtn* bar : {m_btnBarUp, m_btnBar, m_btnBarDown}) {
        bar->setFocusPolicy(Qt::NoFocus);
    }
    m_btnOtherCaption = skinButton(2184, u"其他相关操作");
    m_btnOtherCaption->setFocusPolicy(Qt::NoFocus);
    m_btnItemsIcon = skinButton(2003, u"");
    m_btnItems = skinButton(2005, u"收支项目");
    m_btnReportIcon = skinButton(1934, u"");
    m_btnReport = skinButton(1935, u"资金统计报告");
    m_tipHint = new CPPToolTip(this);
}

// The order matters. The default dates, period and account go into the members first and
// UpdateData(FALSE) writes them to the controls, because OnQuery starts by reading the controls
// back and would otherwise lose them. The radio states are set before ConnectControls, and the
// pane is hidden once the first list is in.
bool CCashJournalDlg::OnInitDialog() {
    m_radBar->SetBkColor(0xF0F0F0);
    m_radPie->SetBkColor(0xF0F0F0);
    InitSkin();
    m_strAccountFilter = m_strDefaultAccount;
    m_editAccount->setText(QStringOf(m_strDefaultAccount));
    m_dtpEntryTime->hide();
    m_lblEntryTime->hide();
    m_btnReport->setText(QStringLiteral("收支统计报告"));
    InitGrid();
    m_strPeriod = u"本月";
    // Keeps the first eight characters of today's date, "yyyy-MM-", and appends "01", which gives
    // the first day of the current month. This relies on the short time text starting in that
    // form.
    m_tmFrom = m_sys.CString2CTime(m_sys.GetTimeNowShort().Left(8) + u"01");
    m_tmTo = CTime::GetCurrentTime();
    UpdateData(FALSE);
    SetColumnTypes();
    m_radBar->SetCheckState(1);
    m_radPie->SetCheckState(0);
    m_nCurRow = m_nCurCol = 1;
    m_tipHint->SetAutoHideTime(3000);
    ConnectControls();
    OnQuery();
    // Bills, receipts and payments of other pages move the journal and its balance.
    WatchFigures(m_context, CPageContext::FiguresAccounts);
    ShowTransferArea(FALSE);
    ShowEntryControls(0);
    // The same two layout arguments as in ToggleChartView: 0 for the chart, 5 for the list.
    LayoutPage(m_bChartView ? 0 : 5);
    return true;
}

// Must run once only: the slots are lambdas, so a second call would connect them again and each
// click would act twice.
void CCashJournalDlg::ConnectControls() {
    connect(m_btnQuery, &QPushButton::clicked, this, [this] { OnQuery(); });
    connect(m_btnPeriod, &QPushButton::clicked, this, [this] { OnPeriodDrop(); });
    connect(m_btnAccountFilter, &QPushButton::clicked, this, [this] { OnAccountFilterDrop(); });
    connect(m_dtpFrom, &QDateTimeEdit::dateChanged, this,
            [this](const QDate&) { OnFilterDateChange(TRUE); });
    connect(m_dtpTo, &QDateTimeEdit::dateChanged, this,
            [this](const QDate&) { OnFilterDateChange(FALSE); });
    connect(m_btnIncome, &QPushButton::clicked, this, [this] { OnIncomeMode(); });
    connect(m_btnExpense, &QPushButton::clicked, this, [this] { OnExpenseMode(); });
    connect(m_btnTransfer, &QPushButton::clicked, this, [this] { OnTransferMode(); });
    connect(m_btnExport, &QPushButton::clicked, this, [this] { OnExport(); });
    connect(m_btnPrint, &QPushButton::clicked, this, [this] { PrintJournal(2); });
    connect(m_btnPreview, &QPushButton::clicked, this, [this] { PrintJournal(4); });
    connect(m_btnChartMode, &QPushButton::clicked, this, [this] { OnChartMode(); });
    connect(m_btnListMode, &QPushButton::clicked, this, [this] { OnListMode(); });
    // The choice is kept in m_bPieChart, because later refreshes redraw the chart from that flag.
    // The pair of check states is set by hand, so that exactly one of the two radios is on.
    connect(m_radBar, &QPushButton::clicked, this, [this] {
        m_bPieChart = FALSE;
        DrawChart(CMSChart::ChartTypeBar);
        m_radBar->SetCheckState(1);
        m_radPie->SetCheckState(0);
    });
    connect(m_radPie, &QPushButton::clicked, this, [this] {
        m_bPieChart = TRUE;
        DrawChart(CMSChart::ChartTypePie);
        m_radPie->SetCheckState(1);
        m_radBar->SetCheckState(0);
    });
    for (CSkinBtn* link : {m_btnItemsIcon, m_btnItems}) {
        connect(link, &QPushButton::clicked, this,
                [this] { m_context.OpenFunction(4, u"收支项目"); });
    }
    for (CSkinBtn* link : {m_btnReportIcon, m_btnReport}) {
        connect(link, &QPushButton::clicked, this,
                [this] { m_context.OpenFunction(4, u"收支统计报告"); });
    }
    // HighlightRow may itself move the active cell to column 0. A further call for that column
    // changes neither colours nor the remembered cell, so the two cannot chase each other.
    connect(m_pGrid, &CSpreadGrid::activeCellChanged, this, [this](int, int) { HighlightRow(); });
    connect(m_pGrid, &CSpreadGrid::doubleClicked, this, [this](int, int) { OnGridDblClick(); });
    connect(m_pGrid, &CSpreadGrid::buttonClicked, this,
            [this](int col, int row) { OnGridButtonClick(col, row); });
    connect(m_pGrid, &CSpreadGrid::topLeftChanged, this,
            [this](int, int) { m_tipHint->HideHint(); });
    connect(m_pGrid, &CSpreadGrid::keyPressed, this,
            [this](int key, Qt::KeyboardModifiers, bool* handled) {
                // The page moves the row itself here, so that the selection wraps at both ends of
                // the list.
                if (key == Qt::Key_Down || key == Qt::Key_Up) {
                    MoveGridRow(key == Qt::Key_Down);
                    *handled = true;
                } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                    // The cell under the remembered one.
                    m_pGrid->SetActiveCell(m_nCurCol,
                                           std::min(m_nCurRow + 1, m_pGrid->GetMaxRows()));
                    HighlightRow();
                    *handled = true;
                } else if (key == Qt::Key_Escape) {
                    *handled = true;
                }
            });
    // Keys reach the page before the control that has the focus.
    for (QWidget* child : findChildren<QWidget*>()) {
        // Covers the children that exist at this moment. The period and account filter pop-ups are
        // created on first use and do not get the filter here.
        child->installEventFilter(this);
    }
}

// Sets up the parts of the grid that stay the same between queries: headers, spans, cursors and
// row heights. ReadJournal fills in the rows later.
void CCashJournalDlg::InitGrid() {
    CSpreadGrid* grid = m_pGrid;
    CUtil::InitGridStyle(grid, FALSE, TRUE);
    grid->SetMaxCols(m_nMaxCols);
    grid->SetColHeaderRows(1);
    grid->SetOperationMode(CSpreadGrid::OperationRow);
    grid->SetScrollBarPolicy(Qt::ScrollBarAlwaysOff, Qt::ScrollBarAsNeeded);
    // One caption for each column from 0 on, in the order of the Col constants. The loop below
    // reads up to m_nMaxCols, so with these 15 captions that number must not exceed 14; a new
    // column needs its caption here.
    const char16_t* const headers[] = {u"行号",     u"业务日期", u"业务编号",    u"说明",
                                       u"往来单位", u"收支项目", u"收入",        u"支出",
                                       u"结余",     u"ID",       u"ProjectType", u"AccountType",
                                       u"操作",     u"操作",     u"结算账户"};
    for (int col = 0; col <= m_nMaxCols; ++col) {
        grid->SetText(col, 0, CString(headers[col]));
    }
    grid->SetHeaderAutoMerge(false);
    // Delete and edit share one caption, so their two header cells are joined.
    grid->AddCellSpan(ColDelete, 0, 2, 1);
    grid->SetCursorShape(CSpreadGrid::CursorDefault, Qt::ArrowCursor);
    grid->SetCursorShape(CSpreadGrid::CursorButton, Qt::PointingHandCursor);
    // At least two rows, so that the totals and the opening balance have a place even on a very
    // low page.
    grid->SetMaxRows(std::max(m_nVisibleRows, 2));
    grid->SetRowHeight(0, kHeaderHeight);
    grid->SetRowHeight(CSpreadGrid::AllRows, kRowHeight);
    // Has to follow the call for AllRows, which would otherwise overwrite the height of the totals
    // row.
    grid->SetRowHeight(1, kHeaderHeight);
    grid->SetRowHeaderAutoNumbers(false);
    grid->SetText(0, 1, CString(u"合计"));
    // Joins the totals row from the date to the item column, both ends included, hence the + 1.
    grid->AddCellSpan(ColDate, 1, ColItem - ColDate + 1, 1);
    // Row 1 carries the totals caption, so numbering starts at row 2 with 1.
    for (int row = 2; row <= grid->GetMaxRows(); ++row) {
        CString number;
        number.Format(u"%d", row - 1);
        grid->SetText(0, row, number);
    }
}

// Gives whole columns their cell type. The delete and edit columns start as plain text;
// ReadJournal turns single cells of them into buttons, depending on the row and the user's rights.
void CCashJournalDlg::SetColumnTypes() {
    m_pGrid->SetCellType(ColDate, CSpreadGrid::AllRows, ColItem, CSpreadGrid::AllRows,
                         CSpreadCellType::StaticText());
    // Two decimals and the currency sign, whatever the money decimals of the account set.
    const CSpreadCellType money =
        CSpreadCellType::Currency(2, -kAmountLimit, kAmountLimit, true, true);
    m_pGrid->SetCellType(ColIn, CSpreadGrid::AllRows, ColBalance, CSpreadGrid::AllRows, money);
    for (int col = ColID; col <= m_nMaxCols; ++col) {
        if (col != ColDelete && col != ColEdit) {
            m_pGrid->SetCellType(col, CSpreadGrid::AllRows, CSpreadCellType::StaticText());
        }
    }
    m_pGrid->SetCellType(ColDelete, CSpreadGrid::AllRows, ColEdit, CSpreadGrid::AllRows,
                         CSpreadCellType::StaticText());
    m_pGrid->SetCellFont(CSpreadGrid::AllCols, 1, SkinFont(12, 700));
}

// TRUE reads the controls into the members, FALSE writes the members to the controls. Members set
// by code are lost at the next UpdateData(TRUE) unless they were written out first.
void CCashJournalDlg::UpdateData(BOOL saveToMembers) {
    if (saveToMembers) {
        m_tmFrom = TimeOf(m_dtpFrom);
        m_tmTo = TimeOf(m_dtpTo);
        m_strPeriod = m_editPeriod->GetWindowText();
        m_strAccountFilter = m_editAccountFilter->GetWindowText();
        m_tmEntry = TimeOf(m_dtpEntry);
        return;
    }
    // Without the blockers, setting a date would fire dateChanged and run OnFilterDateChange,
    // which reads the controls while only one date is new and renames the period to 自定义.
    const QSignalBlocker fromBlock(m_dtpFrom);
    const QSignalBlocker toBlock(m_dtpTo);
    const QSignalBlocker entryBlock(m_dtpEntry);
    m_dtpFrom->setDate(DateOf(m_tmFrom));
    m_dtpTo->setDate(DateOf(m_tmTo));
    m_editPeriod->setText(QStringOf(m_strPeriod));
    m_editAccountFilter->setText(QStringOf(m_strAccountFilter));
    m_dtpEntry->setDate(DateOf(m_tmEntry));
}

// Runs the query for what the controls hold now. The chart reads its own data and is redrawn only
// while it is the current view.
void CCashJournalDlg::OnQuery() {
    if (m_pAccountFilterPicker != nullptr) {
        m_pAccountFilterPicker->hide();
    }
    UpdateData(TRUE);
    RefreshList(m_tmFrom, m_tmTo, 1);
    if (m_bChartView) {
        DrawChart(m_bPieChart ? CMSChart::ChartTypePie : CMSChart::ChartTypeBar);
    }
}

// Uses the filters as they stand in the controls, so a refresh caused by another page also picks
// up filters that were changed but not yet queried.
void CCashJournalDlg::RefreshFigures() {
    OnQuery();
}

// Empty text gives 0. _wtof stops at the first character that does not belong to a number, so the
// text must hold no grouping commas or currency sign.
double CCashJournalDlg::AmountOf(const CString& text) {
    return _wtof(text);
}

// Also rounds: the value comes back with the decimals of the account set's money format, and
// ReadJournal goes on calculating with that text.
CString CCashJournalDlg::MoneyText(double value) const {
    CString text;
    text.Format(m_context.m_strMoneyFmt, value);
    return text;
}

CString CCashJournalDlg::CellText(int col, int row) const {
    return CStringOf(m_pGrid->GetText(col, row));
}

// Fills the grid from two queries: the balance before the start date goes to row 2, the entries of
// the period follow from row 3, and the totals go to row 1 last. balance carries the running
// balance from row to row. A null query or an exception returns false, possibly with rows already
// written; RefreshList then clears them.
bool CCashJournalDlg::ReadJournal(const CString& account, CString& balance, CString& error) {
    CSpreadGrid* grid = m_pGrid;
    const CString from = m_sys.CTime2CString(m_tmFrom);
    const CString to = m_sys.CTime2CString(m_tmTo);
    try {
        CppSQLite3Query header = m_acc.GetAccountHeader(m_context.m_db, from, error, account);
        if (header.isNull()) {
            return false;
        }
        if (!header.eof()) {
            balance.Format(u"%.2f", _wtof(header.getStringField(u"Balance")));
        }
        error.Empty();
    } catch (const CppSQLite3Exception& e) {
        error = e.errorMessage();
        return false;
    }
    // No earlier balance is a normal case, and the journal then starts from zero.
    if (balance.IsEmpty()) {
        balance = u"0.00";
    }
    grid->SetText(ColDesp, 2, CString(u"期初结存"));
    grid->SetText(ColBalance, 2, balance);

    CString inTotal = u"0.00";
    CString outTotal = u"0.00";
    long count = 0;
    try {
        CppSQLite3Query query =
            m_acc.GetAccountListDetail(m_context.m_db, from, to, account, count, error);
        if (query.isNull()) {
            return false;
        }
        // Two rows come before the entries, so a count of 5 makes 7 used rows. The grid is still
        // given at least the visible number of rows, which fills a short list up with blank ones.
        m_nUsedRows = static_cast<int>(count) + 2;
        grid->SetMaxRows(std::max(m_nUsedRows, m_nVisibleRows));
        // Asked once before the loop, as the answer is the same for each row.
        const bool canDelete = m_context.CheckRight(u"0802");
        // Either right is enough for the button to appear; OpenRowSource checks the one that
        // belongs to the row's kind.
        const bool canEdit = m_context.CheckRight(u"0801") || m_context.CheckRight(u"0804");
        const CSpreadCellType deleteButton = LinkButton("删除");
        const CSpreadCellType editButton = LinkButton("修改");
        int row = 3;
        for (; !query.eof(); query.nextRow(), ++row) {
            if (row > grid->GetMaxRows()) {
                grid->SetMaxRows(row); // rows posted since the count
            }
            // Rounded before anything is added. With two decimals, 0.004 becomes 0.00, adds
            // nothing and leaves its cell empty, so the visible figures add up to the visible
            // totals. An opening balance of 100.00 with 20.00 in and 5.50 out gives 114.50.
            const CString in = MoneyText(_wtof(query.getStringField(u"InAmount")));
            const CString out = MoneyText(_wtof(query.getStringField(u"OutAmount")));
            // Balance and totals add the amounts as shown.
            balance = MoneyText(AmountOf(balance) + AmountOf(in) - AmountOf(out));
            inTotal = MoneyText(AmountOf(inTotal) + AmountOf(in));
            outTotal = MoneyText(AmountOf(outTotal) + AmountOf(out));
            const CString code = query.getStringField(u"BillCode");
            const CString item = query.getStringField(u"ProjectName");
            grid->SetText(ColDate, row, CString(query.getStringField(u"AccountDate")));
            grid->SetText(ColCode, row, code);
            grid->SetText(ColDesp, row, CString(query.getStringField(u"AccountDesp")));
            grid->SetText(ColPartner, row, CString(query.getStringField(u"CompanyName")));
            grid->SetText(ColItem, row, item);
            // The zero side of a row stays empty.
            grid->SetText(ColIn, row, AmountOf(in) == 0.0 ? CString() : in);
            grid->SetText(ColOut, row, AmountOf(out) == 0.0 ? CString() : out);
            grid->SetText(ColBalance, row, balance);
            grid->SetText(ColID, row, CString(query.getStringField(u"AccountID")));
            grid->SetText(ColKind, row, CString(query.getStringField(u"ProjectType")));
            grid->SetText(ColType, row, CString(query.getStringField(u"AccountType")));
            grid->SetText(ColAccount, row, CString(query.getStringField(u"SettleAcctName")));
            CString number;
            // The first entry, in row 3, gets number 2, because the opening balance in row 2 is
            // number 1.
            number.Format(u"%d", row - 1);
            grid->SetText(0, row, number);
            // A row without a bill code whose item is 账户操作 has no document to open or delete, so
            // both of its button cells stay plain text.
            const bool operation = code.IsEmpty() && item == u"账户操作";
            grid->SetCellType(ColDelete, row,
                              !operation && canDelete ? deleteButton
                                                      : CSpreadCellType::StaticText());
            grid->SetCellType(ColEdit, row,
                              !operation && canEdit ? editButton : CSpreadCellType::StaticText());
        }
        // The number of rows really read replaces the estimate made from the count: after a last
        // entry in row 7 the loop ends with row at 8.
        m_nUsedRows = row - 1;
        error.Empty();
    } catch (const CppSQLite3Exception& e) {
        error = e.errorMessage();
        return false;
    }
    grid->SetText(ColIn, 1, inTotal);
    grid->SetText(ColOut, 1, outTotal);
    // The closing balance: that of the last entry, or the opening balance when the period has no
    // entries.
    grid->SetText(ColBalance, 1, balance);
    return true;
}

// Reloads the list for the given dates and the account in the filter edit. The dates are assigned
// after UpdateData(TRUE), which would otherwise replace them with those of the pickers. Drawing is
// off while the grid is filled and on again before a message box can open.
void CCashJournalDlg::RefreshList(CTime from, CTime to, int /*detail*/) {
    UpdateData(TRUE);
    m_tmFrom = from;
    m_tmTo = to;
    CSpreadGrid* grid = m_pGrid;
    grid->SetRedraw(false);
    // Starts at column 1 and row 1, so the header row and the totals caption in column 0 survive.
    grid->ClearRange(1, 1, m_nMaxCols, grid->GetMaxRows());
    // Clearing the text does not do this job: a button left from the last list would stay on a row
    // that has none now.
    grid->SetCellType(ColDelete, CSpreadGrid::AllRows, ColEdit, CSpreadGrid::AllRows,
                      CSpreadCellType::StaticText());
    grid->SetMaxRows(std::max(m_nVisibleRows, 2));
    const CString account = m_editAccountFilter->GetWindowText();
    // PrintJournal prints for this account, even if the filter edit changes after the list was
    // read.
    m_strLastAccount = account;
    m_nUsedRows = 2;
    CString balance;
    const bool read = ReadJournal(account, balance, m_strErr);
    // Repeated for the whole grid, because the blank rows after the last entry need their numbers
    // too.
    for (int row = 2; row <= grid->GetMaxRows(); ++row) {
        CString number;
        number.Format(u"%d", row - 1);
        grid->SetText(0, row, number);
    }
    grid->SetRedraw(true);
    if (!read) {
        // A journal that could not be read is said so, not shown as an empty one.
        grid->ClearRange(1, 1, m_nMaxCols, grid->GetMaxRows());
        // Copied before m_strErr is emptied; a null query may have left no text, and then the
        // general message is used.
        const CString reason = m_strErr.IsEmpty() ? CString(u"操作失败!") : m_strErr;
        m_strErr.Empty();
        ShowMsgBox(u"资金流水", reason, MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK, this);
    }
    const bool scrolls = m_nVisibleRows < grid->GetMaxRows();
    for (CSkinBtn* bar : {m_btnBarUp, m_btnBar, m_btnBarDown}) {
        // The bar buttons show only in list view and only when all rows fit; with 20 visible rows
        // a grid of 21 hides them.
        bar->setVisible(!scrolls && !m_bChartView);
    }
    m_strErr.Empty();
    // A remembered row past the list comes back to its last row.
    m_nCurRow = std::clamp(m_nCurRow, 1, std::max(1, grid->GetMaxRows()));
    grid->SetActiveCell(1, m_nCurRow);
    HighlightRow();
    grid->setFocus();
    UpdateData(TRUE);
}

// Remembers the active cell and colours its row. Column 0 is skipped, so a move there keeps both
// the remembered cell and the colours.
void CCashJournalDlg::HighlightRow() {
    if (m_pAccountFilterPicker != nullptr) {
        m_pAccountFilterPicker->hide();
    }
    int col = 0;
    int row = 0;
    m_pGrid->GetActiveCell(&col, &row);
    if (col > 0 && row > 0) {
        m_nCurRow = row;
        m_nCurCol = col;
        // All rows go back to the normal colours first, since the row that was highlighted before
        // is not known here.
        m_pGrid->SetColorRange(1, 1, m_nMaxCols, m_pGrid->GetMaxRows(), m_clrRowBack, m_clrRowText);
        m_pGrid->SetColorRange(1, row, m_nMaxCols, row, m_clrSelBack, m_clrSelText);
    }
    if (col == ColIn || col == ColOut || col == ColBalance || col == ColDelete || col == ColEdit) {
        // No amount or button cell stays the active one.
        m_pGrid->SetActiveCell(0, row);
    }
}

// Moves the selection by one row and wraps: in a grid of 10 rows, down from row 10 goes to 1 and
// up from row 1 goes to 10.
void CCashJournalDlg::MoveGridRow(bool down) {
    const int last = m_pGrid->GetMaxRows();
    int row = m_pGrid->GetActiveRow();
    if (down) {
        row = row >= last ? 1 : row + 1;
    } else {
        row = row <= 1 ? last : row - 1;
    }
    // The active cell may be in column 0, so the remembered column is used, and at least column 1,
    // as HighlightRow ignores column 0.
    m_pGrid->SetActiveCell(std::max(1, m_nCurCol), row);
    m_pGrid->ShowCell(std::max(1, m_nCurCol), row);
    HighlightRow();
}

// The cell rectangle is relative to the grid and the tip needs screen coordinates, so the grid's
// global corner is added: a grid at x 100 and a cell at 50 put the tip at 170. The active cell
// ends up in column 1; a caller that wants another one sets it afterwards.
void CCashJournalDlg::ShowCellHint(const CString& text, int col, int row) {
    const QRect grid = QRect(m_pGrid->mapToGlobal(QPoint(0, 0)), m_pGrid->size());
    const QRect cell = m_pGrid->GetCellRect(col, row);
    const QPoint at(grid.left() + cell.left() + 20, grid.top() + cell.bottom() - 10);
    m_tipHint->ShowHelpTooltip(text, at);
    m_pGrid->SetActiveCell(1, row);
}

void CCashJournalDlg::OnPeriodDrop() {
    UpdateData(TRUE);
    if (m_pAccountFilterPicker != nullptr) {
        m_pAccountFilterPicker->hide();
    }
    if (m_pPeriodPicker == nullptr) {
        // Created on first use and kept as a child of the page, so the pointer is null until then
        // and other methods test it.
        m_pPeriodPicker = new CDatePeriodDlg(this);
    }
    // While the flag is set, eventFilter ignores the focus moves that showing the pop-up causes
    // and does not queue a second opening.
    m_bOpeningPicker = TRUE;
    m_pPeriodPicker->ShowBelow(m_editPeriod, m_dtpFrom, m_dtpTo, window(), 0);
    m_bOpeningPicker = FALSE;
}

void CCashJournalDlg::OnAccountFilterDrop() {
    UpdateData(TRUE);
    if (m_pAccountFilterPicker == nullptr) {
        m_pAccountFilterPicker = new CListPickerDlg(this, 0);
    }
    // The flag serves the same purpose as in OnPeriodDrop and has to be reset once the picker is
    // shown, or focus would no longer open either pop-up.
    m_bOpeningPicker = TRUE;
    m_pAccountFilterPicker->ShowAccounts(CString(), 0, m_editAccountFilter, FALSE, 0, FALSE, FALSE);
    m_bOpeningPicker = FALSE;
}

// Brings the changed date into order and writes it back. An invalid date becomes today, and any
// year before 2000 becomes the last day of 1999. The changed date gives way to the other one: with
// the end on the 5th, a start on the 10th becomes the 5th. The list itself waits for the next
// query.
void CCashJournalDlg::OnFilterDateChange(BOOL from) {
    // The period pop-up sets both dates and then its own name.
    if (m_pPeriodPicker != nullptr && m_pPeriodPicker->isVisible()) {
        return;
    }
    UpdateData(TRUE);
    CTime& date = from ? m_tmFrom : m_tmTo;
    if (!date.IsValid()) {
        date = CTime::GetCurrentTime();
    }
    if (date.GetYear() < 2000) {
        date = CTime(1999, 12, 31, 0, 0, 0);
    }
    if (from && m_tmFrom > m_tmTo) {
        m_tmFrom = m_tmTo;
    } else if (!from && m_tmTo < m_tmFrom) {
        m_tmTo = m_tmFrom;
    }
    m_strPeriod = u"自定义";
    // Its signal blockers keep this write-back from calling the method again.
    UpdateData(FALSE);
    update();
}

// Climbs the parent chain, because the focus may be on a widget inside the grid rather than on the
// grid itself.
bool CCashJournalDlg::IsInGrid(const QWidget* widget) const {
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (w == m_pGrid) {
            return true;
        }
    }
    return false;
}

// Returns true when the key is used up and must not reach the control. Enter runs the action of
// the focused button or takes the choice of an open picker; elsewhere outside the grid it is
// swallowed. Up and down move the selection of the picker that belongs to the focused edit. Other
// keys pass through.
bool CCashJournalDlg::PreTranslateKey(QWidget* target, int key) {
    if (key == Qt::Key_Escape) {
        return true; // the page never closes by Escape
    }
    auto pickerShown = [](QWidget* popup) { return popup != nullptr && popup->isVisible(); };
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (target == m_btnQuery) {
            OnQuery();
        } else if (target == m_btnIncome) {
            OnIncomeMode();
        } else if (target == m_btnPrint) {
            PrintJournal(2);
        } else if (target == m_btnAccountFilter) {
            OnAccountFilterDrop();
        } else if (target == m_btnChartMode) {
            OnChartMode();
        } else if (target == m_btnListMode) {
            OnListMode();
        } else if (target == m_btnPeriod) {
            OnPeriodDrop();
        } else if (target == m_btnExport) {
            OnExport();
        } else if (target == m_editItem && pickerShown(m_pItemPicker)) {
            // With no row selected there is no name to return; Enter is still used up and the
            // picker stays open.
            if (m_pItemPicker->GetCurrentRow() >= 0) {
                m_pItemPicker->ReturnSelection(
                    m_pItemPicker->RowName(m_pItemPicker->GetCurrentRow()));
            }
        } else if (target == m_editPartner && pickerShown(m_pPartnerPicker)) {
            m_pPartnerPicker->ReturnSelection(TRUE);
        } else if (target == m_editAccount && pickerShown(m_pAccountPicker)) {
            m_pAccountPicker->ReturnSelection(TRUE);
        } else if (target == m_btnPartner) {
            OnPartnerEdited(TRUE);
        } else if (target == m_btnItem) {
            OnItemEdited(TRUE);
        } else if (IsInGrid(target)) {
            return false; // the grid moves down a row itself
        }
        return true;
    }
    if (key == Qt::Key_Down || key == Qt::Key_Up) {
        const bool down = key == Qt::Key_Down;
        if (IsInGrid(target)) {
            return false; // the grid's own key signal wraps
        }
        if (target == m_editItem && pickerShown(m_pItemPicker)) {
            m_pItemPicker->MoveSelection(down);
            return true;
        }
        if (target == m_editPartner && pickerShown(m_pPartnerPicker)) {
            m_pPartnerPicker->MoveSelection(down ? 1 : 0);
            return true;
        }
        // The three account edits share one picker, so each of them steers it while it is shown.
        CSkinEdit* accountEdits[] = {m_editAccount, m_editToAccount, m_editFromAccount};
        for (CSkinEdit* edit : accountEdits) {
            if (target == edit && pickerShown(m_pAccountPicker)) {
                m_pAccountPicker->MoveSelection(down ? 1 : 0);
                return true;
            }
        }
    }
    return false;
}

// Sees the events of the page's children before they do. Grid keys are left out, as they come
// through the grid's own keyPressed signal. Whatever is not used up here goes on to the base
// class.
bool CCashJournalDlg::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::KeyPress:
        if (widget != nullptr && !IsInGrid(widget) &&
            PreTranslateKey(widget, static_cast<QKeyEvent*>(event)->key())) {
            m_tipHint->HideHint();
            return true;
        }
        m_tipHint->HideHint();
        break;
    case QEvent::FocusIn:
        // The read-only filters open their pop-ups when the focus comes to them.
        if (!m_bOpeningPicker && watched == m_editAccountFilter &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason &&
            (m_pAccountFilterPicker == nullptr || !m_pAccountFilterPicker->isVisible())) {
            // Queued, so the pop-up opens after the focus change is complete. Focus that returns
            // from a closing pop-up has PopupFocusReason and is excluded, as it would open the
            // picker again at once.
            QMetaObject::invokeMethod(
                this, [this] { OnAccountFilterDrop(); }, Qt::QueuedConnection);
        } else if (!m_bOpeningPicker && watched == m_editPeriod &&
                   (m_pPeriodPicker == nullptr || !m_pPeriodPicker->isVisible())) {
            QMetaObject::invokeMethod(
                this, [this] { OnPeriodDrop(); }, Qt::QueuedConnection);
        }
        break;
    case QEvent::FocusOut:
        if (watched == m_editItem || watched == m_editPartner || watched == m_editAccount ||
            watched == m_editToAccount || watched == m_editFromAccount) {
            // Queued as well: the new focus widget is settled by the time HidePanePopups runs.
            QMetaObject::invokeMethod(
                this, [this] { HidePanePopups(); }, Qt::QueuedConnection);
        }
        break;
    case QEvent::MouseButtonRelease:
        m_tipHint->HideHint();
        break;
    default:
        break;
    }
    return CFunctionPage::eventFilter(watched, event);
}

void CCashJournalDlg::mouseReleaseEvent(QMouseEvent* event) {
    m_tipHint->HideHint();
    // A click on the free area of the page closes the list pickers. Each is null until it is first
    // needed. The list type is spelled out because the pointers are of different classes.
    for (QWidget* popup : std::initializer_list<QWidget*>{m_pPartnerPicker, m_pAccountPicker,
                                                          m_pItemPicker, m_pAccountFilterPicker}) {
        if (popup != nullptr) {
            popup->hide();
        }
    }
    CFunctionPage::mouseReleaseEvent(event);
}

LRESULT CCashJournalDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // lParam carries the id of the edit that a pop-up was filling. Only the period edit is handled
    // here; a choice for another control goes to the base class.
    if (message == WM_PICKER_CHOSEN && lParam == GetDlgCtrlID(m_editPeriod)) {
        // A period chosen: its dates are in the pickers, its name in the edit.
        UpdateData(TRUE);
        return 0;
    }
    return CFunctionPage::OnMessage(message, wParam, lParam);
}
