// CCashJournalDlg: what a row does (open its source, delete it), print, export and the chart.

#include "CashJournalDlg.h"

#include "DialogRunner.h"
#include "MSChart.h"
#include "MessageIds.h"
#include "MsgBoxDlg.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "PurBLL.h"
#include "QtText.h"
#include "SQLiteTransaction.h"
#include "SaleBLL.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SkinLabel.h"
#include "SpreadGrid.h"
#include "Util.h"

#include <vector>

namespace {

// Compared with the type text of a journal row, so both words must match the stored ones character
// for character.
const char16_t* const kIncome = u"收入";
const char16_t* const kExpense = u"支出";

// What stands behind a journal row. DeleteRowSource receives the value as an int and casts it
// back.
enum class Source { None, Sale, Purchase, Receipt, Payment, Entry, Transfer };

// Maps the cells ColKind and ColType to a Source. Kinds 1 and 2 need the type for the direction:
// kind 2 with 收入 gives Receipt, with 支出 Payment, and with other text None. Kinds 3 and 7 ignore
// the type. On None both opening and deleting stop without a message.
Source SourceOf(const CString& kind, const CString& type) {
    if (kind == u"1") {
        return type == kIncome ? Source::Sale : type == kExpense ? Source::Purchase : Source::None;
    }
    if (kind == u"2") {
        return type == kIncome    ? Source::Receipt
               : type == kExpense ? Source::Payment
                                  : Source::None;
    }
    if (kind == u"3") {
        return Source::Entry;
    }
    if (kind == u"7") {
        return Source::Transfer;
    }
    return Source::None;
}

// The deletion of each kind of row: its right, the refusal and the question.
struct DeleteRule {
    Source source;
    const char16_t* right;
    const char16_t* refused;
    const char16_t* question;
};

// One rule for each Source but None, so DeleteRow finds no rule for an unknown row and stops. A
// new Source needs its rule here before its rows can be deleted.
const DeleteRule kDeleteRules[] = {
    {Source::Sale, u"0302", u"您没有删除销售单的权限！", u"您确认删除当前选中的销售记录吗?"},
    {Source::Purchase, u"0402", u"您没有删除进货单的权限！", u"您确认删除当前选中的进货记录吗?"},
    {Source::Receipt, u"2202", u"您没有删除收款单的权限！", u"您确认删除当前选中的收款记录吗?"},
    {Source::Payment, u"2203", u"您没删除付款单的权限！", u"您确认删除当前选中的付款记录吗?"},
    {Source::Entry, u"0802", u"您没有删除收支单的权限！", u"您确认删除当前选中的收支记录吗?"},
    {Source::Transfer, u"0802", u"您没有删除资金转账单的权限！",
     u"您确认删除当前选中的收支记录吗?"},
};

// The columns that HighlightRow moves away from to column 0; the two lists have to agree.
bool IsAmountOrButton(int col) {
    return col == CCashJournalDlg::ColIn || col == CCashJournalDlg::ColOut ||
           col == CCashJournalDlg::ColBalance || col == CCashJournalDlg::ColDelete ||
           col == CCashJournalDlg::ColEdit;
}

} // namespace

void CCashJournalDlg::OnGridDblClick() {
    UpdateData(TRUE);
    int col = 0;
    int row = 0;
    m_pGrid->GetActiveCell(&col, &row);
    m_nCurRow = row;
    // The highlight has moved an amount or button cell's row to column 0.
    if (col == 0 || IsAmountOrButton(col)) {
        // OpenRowSource gives up on a column below 1, so the row first gets an active cell it
        // accepts.
        m_pGrid->SetActiveCell(ColCode, row);
    }
    OpenRowSource();
}

void CCashJournalDlg::OnGridButtonClick(int col, int row) {
    // The button's cell is the active one while its action runs, and its row the one
    // remembered, as the click's cell activation leaves them.
    m_pGrid->SetActiveCell(col, row);
    // Row 0 is the header and must not become the remembered row.
    if (row > 0) {
        m_nCurRow = row;
    }
    if (col == ColDelete && row > 0) {
        DeleteRow();
    } else if (col == ColEdit && row > 0) {
        OpenRowSource();
    }
    // DeleteRow may have moved the active row, so it is read again here, and the clicked row
    // serves only when no row is active. Column 0 leaves the highlight as it is, since
    // HighlightRow recolours only for columns above 0.
    m_pGrid->SetActiveCell(0, m_pGrid->GetActiveRow() > 0 ? m_pGrid->GetActiveRow() : row);
}

// Hands out the values that OpenRowSource stored for the last receipt or payment row it opened.
void CCashJournalDlg::GetQueryState(int& id, CString& billCode, CString& partner, CString& amount,
                                    CString& account) {
    id = m_nLinkAccountID;
    billCode = m_strLinkBillCode;
    partner = m_strLinkPartner;
    amount = m_strLinkAmount;
    account = m_strLinkAccount;
}

// Branches on the row's Source. A bill, receipt or payment goes to its own page by message, while
// an entry or a transfer is loaded into this page's pane for editing. Each branch checks its right
// first, and a missing one ends in a hint at the row's code cell.
void CCashJournalDlg::OpenRowSource() {
    UpdateData(TRUE);
    int col = 0;
    int row = 0;
    m_pGrid->GetActiveCell(&col, &row);
    m_nCurRow = row;
    // The totals row, the opening balance row and the blank filler rows have no bill code, so they
    // end here with the hint.
    if (row < 1 || CellText(ColCode, row).IsEmpty()) {
        ShowCellHint(u"请选择一条单据！\r\n", ColCode, row);
        m_pGrid->SetActiveCell(ColCode, row);
        return;
    }
    m_tipHint->HideHint();
    if (col < 1 || row < 2) {
        return;
    }
    // The id of the journal entry. For a sale or purchase the bill found by its code replaces it
    // with its own.
    int id = _wtoi(CellText(ColID, row));
    const CString kind = CellText(ColKind, row);
    const CString type = CellText(ColType, row);
    const CString code = CellText(ColCode, row);
    // ShowCellHint leaves column 1 active, hence the second move to the code cell.
    auto refuse = [this, row](const char16_t* text) {
        ShowCellHint(text, ColCode, row);
        m_pGrid->SetActiveCell(ColCode, row);
    };
    // Opens (or activates) the page, hands it the message and makes its tab current.
    auto openPage = [this](const char16_t* name, UINT message, WPARAM wParam, LPARAM lParam) {
        m_context.OpenFunction(4, name, 0);
        // The lookup can come back null; the message is then skipped.
        if (QWidget* page = m_context.FindTabWindow(name)) {
            SendMessage(page, message, wParam, lParam);
        }
        m_context.ActivateTab(name);
    };
    const Source source = SourceOf(kind, type);
    switch (source) {
    case Source::Sale:
    case Source::Purchase: {
        const bool sale = source == Source::Sale;
        if (!m_context.CheckAllRights(sale ? u"0300" : u"0400")) {
            refuse(sale ? u"您没有查看销售单的权限！" : u"您没有查看进货单的权限！");
            return;
        }
        CString error;
        {
            // The query lives only in this block, so its statement is finished before openPage
            // lets another page work on the database.
            CppSQLite3Query query = sale ? CSaleBLL().QueryBillByCode(m_context.m_db, code, error)
                                         : CPurBLL().QueryBillByCode(m_context.m_db, code, error);
            if (query.isNull()) {
                ShowMsgBox(u"", u"BillCode is not exist!", 0, MSGBOX_BUTTONS_OK, this);
                return;
            }
            if (!query.eof()) {
                id = query.getIntField(sale ? u"SaleID" : u"PurID", id);
            }
        }
        // Other account modes have no bill page to show a journal's bill in.
        if (m_context.m_nAccountMode == 1) {
            openPage(sale ? u"销售单" : u"进货单", WM_BILL_SWITCHVIEW, 0, id);
        }
        m_pGrid->SetActiveCell(0, row);
        if (!sale && !m_context.CheckRight(u"0100")) {
            refuse(u"您没有查看进货价的权限！\r\n");
        }
        return;
    }
    case Source::Receipt:
    case Source::Payment: {
        const bool receipt = source == Source::Receipt;
        if (!m_context.CheckRight(receipt ? u"2201" : u"2301")) {
            refuse(receipt ? u"您没有新增收款单的权限" : u"您没有新增付款单的权限");
            return;
        }
        // Income stands in ColIn and expense in ColOut. The text goes through a number and back,
        // which puts it in the account set's money format before the money characters are
        // stripped; an empty cell counts as zero.
        CString amount = MoneyText(AmountOf(CellText(receipt ? ColIn : ColOut, row)));
        CUtil::StripMoneyChars(amount);
        // These must be stored before the message goes out, so that GetQueryState answers with
        // this row while the other page handles it.
        m_nLinkAccountID = id;
        m_strLinkBillCode = code;
        m_strLinkPartner = CellText(ColPartner, row);
        m_strLinkAmount = amount;
        m_strLinkAccount = CellText(ColAccount, row);
        openPage(receipt ? u"收款单" : u"付款单", WM_RECPAY_LOAD, 2, 1);
        return;
    }
    case Source::Entry: {
        if (!m_context.CheckRight(u"0801")) {
            refuse(u"您没有收支登记的权限！");
            return;
        }
        // Kind 3 is an entry whatever its type says, so anything but 收入 is edited as an expense,
        // with mode 2.
        const bool income = type == kIncome;
        m_bInflow = income ? 1 : 0;
        m_nEntryMode = income ? 1 : 2;
        (income ? m_btnExpense : m_btnIncome)->setEnabled(false);
        (income ? m_btnIncome : m_btnExpense)->setEnabled(true);
        const CString amount = MoneyText(AmountOf(CellText(income ? ColIn : ColOut, row)));
        m_strEntryType = type;
        m_nEditAccountID = id;
        // Both members take the row's code, and the two dates below are paired the same way, so
        // the pane starts with no difference between original and current values.
        m_strBillCode = m_strOrigCode = code;
        m_strOrigDate = m_strLastDate = CellText(ColDate, row);
        LoadEntryPane(m_sys.CString2CTime(m_strOrigDate), amount, CellText(ColItem, row),
                      CellText(ColPartner, row), CellText(ColDesp, row), CellText(ColAccount, row));
        return;
    }
    case Source::Transfer: {
        if (!m_context.CheckRight(u"0804")) {
            refuse(u"您没有资金转款新增/修改的权限！");
            return;
        }
        // Neither direction applies to a transfer: both buttons go off, the inflow flag is 0 and
        // the mode is 3, against 1 and 2 for the entries.
        m_btnIncome->setEnabled(false);
        m_btnExpense->setEnabled(false);
        ShowTransferArea(TRUE);
        m_strEntryType = type;
        m_bInflow = 0;
        m_nEntryMode = 3;
        m_nEditAccountID = id;
        m_strOrigDate = m_strLastDate = CellText(ColDate, row);
        m_strBillCode = m_strOrigCode = code;
        CString amount;
        CString toAccount;
        CString fromAccount;
        // The row shows one settlement account, but the pane needs both ends of the transfer, so
        // the amount and the two accounts are read by id. The error text is dropped right after,
        // so it cannot turn up in a later message.
        m_acc.GetZJZKInfo(m_context.m_db, id, amount, toAccount, fromAccount, m_strErr);
        m_strErr.Empty();
        LoadTransferPane(m_sys.CString2CTime(m_strOrigDate), MoneyText(AmountOf(amount)), toAccount,
                         fromAccount, CellText(ColDesp, row));
        return;
    }
    case Source::None:
        return;
    }
}

// Runs inside DeleteRow's transaction and leaves commit and rollback to it. kind is a Source
// passed as an int, because that enum is local to this source file. DeleteRow takes a negative
// result as failure and looks for the reason in m_strErr. Receipts, payments, entries and
// transfers all go through DeleteAccount.
int CCashJournalDlg::DeleteRowSource(int kind, BOOL /*sale*/, int id) {
    const Source source = static_cast<Source>(kind);
    if (source == Source::Sale) {
        return CSaleBLL().DeleteBillByID(m_context.m_db, id, m_strErr);
    }
    if (source == Source::Purchase) {
        return CPurBLL().DeleteBillByID(m_context.m_db, id, m_strErr);
    }
    return m_acc.DeleteAccount(m_context.m_db, id, m_strErr, 1);
}

// Deletes what stands behind the active row in one transaction: it checks the row, finds its rule,
// checks the right, asks the user, deletes and reloads the list. The database is not changed
// before the user has answered OK.
void CCashJournalDlg::DeleteRow() {
    UpdateData(TRUE);
    int col = 0;
    int row = 0;
    m_pGrid->GetActiveCell(&col, &row);
    if (row < 1 || CellText(ColCode, row).IsEmpty()) {
        ShowCellHint(u"请选择一条单据！", ColCode, row);
        m_pGrid->SetActiveCell(ColCode, row);
        return;
    }
    m_tipHint->HideHint();
    if (col < 1 || row < 2) {
        return;
    }
    // Without this check an empty id would turn into 0 in _wtoi, and the deletion would run for id
    // 0.
    if (CellText(ColID, row).IsEmpty()) {
        m_pGrid->SetActiveCell(ColCode, row);
        return;
    }
    const int id = _wtoi(CellText(ColID, row));
    const Source source = SourceOf(CellText(ColKind, row), CellText(ColType, row));
    const DeleteRule* rule = nullptr;
    for (const DeleteRule& candidate : kDeleteRules) {
        if (candidate.source == source) {
            rule = &candidate;
        }
    }
    if (rule == nullptr) {
        return;
    }
    if (!m_context.CheckRight(rule->right)) {
        ShowCellHint(rule->refused, ColCode, row);
        m_pGrid->SetActiveCell(ColCode, row);
        return;
    }
    const bool bill = source == Source::Sale || source == Source::Purchase;
    const bool entry = !bill;
    if (ShowMsgBox(u"收支", rule->question, MSGBOX_ICON_QUESTION, MSGBOX_BUTTONS_OKCANCEL,
                   nullptr) != MSGBOX_RESULT_OK) {
        if (bill) {
            m_pGrid->SetActiveCell(ColCode, row);
        }
        return;
    }
    m_strErr.Empty();
    try {
        // Declared inside the try block, so an exception destroys the transaction before the
        // handler opens its message box.
        CSQLiteTransaction transaction(m_context.m_db);
        const int result = DeleteRowSource(static_cast<int>(source), FALSE, id);
        if (result < 0) {
            transaction.rollback();
            // Copied, because m_strErr is emptied further down; a failure that gives no text still
            // gets a general message.
            const CString reason = m_strErr.IsEmpty() ? CString(u"操作失败!") : m_strErr;
            ShowMsgBox(u"收支", reason,
                       source == Source::Purchase ? MSGBOX_ICON_HINT : MSGBOX_ICON_WARNING,
                       MSGBOX_BUTTONS_OK, this);
            if (entry) {
                m_strErr.Empty();
            }
            return;
        }
        transaction.commit();
    } catch (const CppSQLite3Exception& e) {
        ShowMsgBox(u"收支", e.errorMessage(), MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK, this);
        return;
    }
    // Comes after the commit, so that the list, the chart and the notified pages read the state
    // without the row.
    RefreshList(m_tmFrom, m_tmTo, 1);
    // A deleted bill takes its stock and debt with it as well.
    m_context.NotifyFiguresChanged(CPageContext::FiguresAll, this);
    if (entry) {
        m_nEditAccountID = 0; // an open pane no longer edits the deleted entry
    }
    // The step up selects the row before the deleted one: after row 8 it is row 7. Row 3 is the
    // first entry and gets no step, since row 2 above it holds the opening balance.
    if (row > 3) {
        m_pGrid->SetActiveCell(col, row - 1);
    }
    HighlightRow();
    // The chart has a query of its own, so reloading the list does not bring it up to date.
    if (m_bChartView) {
        DrawChart(m_bPieChart ? CMSChart::ChartTypePie : CMSChart::ChartTypeBar);
    }
    UpdateData(FALSE);
    repaint();
}

// Stages the journal as print data, then runs the print dialog on it. action is 2 from the print
// button and 4 from the preview button and is passed on unchanged. The account is the one of the
// last RefreshList, not the present text of the filter.
void CCashJournalDlg::PrintJournal(int action) {
    long count = 0;
    m_strErr.Empty();
    try {
        m_acc.InsertPrintData(m_context.m_db, m_sys.CTime2CString(m_tmFrom),
                              m_sys.CTime2CString(m_tmTo), 1, m_nPrintCopies, u"资金流水", count,
                              m_strErr, m_strLastAccount);
    } catch (const CppSQLite3Exception& e) {
        // An exception ends up in the same text as an error reported by the call, so the one check
        // below covers both.
        m_strErr = e.errorMessage();
    }
    if (!m_strErr.IsEmpty()) {
        // A staging that failed part-way would print an empty journal as if it were one.
        m_sys.DeletePrintData(m_context.m_db);
        ShowMsgBox(u"资金流水", m_strErr, MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK, this);
        m_strErr.Empty();
        return;
    }
    if (count < 1) {
        return;
    }
    NotePrintRequest request;
    request.m_nEntryCount = static_cast<int>(count);
    request.m_nCopies = m_nPrintCopies;
    request.m_strNoteType = u"资金流水";
    request.m_strNoteFile = u"AccItemBill.ndf";
    request.m_strCaption = u"资金流水单打印";
    request.m_nAction = action;
    CDialogRunner::Current().RunNotePrint(m_context, request);
    // Read back after the run, so a number of copies changed in the request is kept for the next
    // print.
    m_nPrintCopies = request.m_nCopies;
}

void CCashJournalDlg::OnExport() {
    CUtil::ExportGridToExcel(m_pGrid, u"资金流水单");
}

// Print, preview, export and transfer are off while the chart is shown; OnListMode turns the same
// four on again.
void CCashJournalDlg::OnChartMode() {
    ToggleChartView();
    m_lblViewMode->setText(QStringLiteral("图形模式"));
    for (QWidget* button :
         std::initializer_list<QWidget*>{m_btnPrint, m_btnPreview, m_btnExport, m_btnTransfer}) {
        button->setEnabled(false);
    }
    m_context.PostRedrawControl(this, m_lblViewMode);
}

void CCashJournalDlg::OnListMode() {
    ToggleChartView();
    m_lblViewMode->setText(QStringLiteral("列表模式"));
    for (QWidget* button :
         std::initializer_list<QWidget*>{m_btnPrint, m_btnPreview, m_btnExport, m_btnTransfer}) {
        button->setEnabled(true);
    }
    m_context.PostRedrawControl(this, m_lblViewMode);
}

void CCashJournalDlg::ToggleChartView() {
    if (m_bChartView) {
        m_bChartView = FALSE;
        m_chart->hide();
        LayoutPage(5);
        return;
    }
    // Set before the layout and the reload, because RefreshList reads the flag to keep the bar
    // buttons hidden in chart view.
    m_bChartView = TRUE;
    LayoutPage(0);
    RefreshList(m_tmFrom, m_tmTo, 1);
    DrawChart(m_bPieChart ? CMSChart::ChartTypePie : CMSChart::ChartTypeBar);
    for (CSkinBtn* bar : {m_btnBarUp, m_btnBar, m_btnBarDown}) {
        bar->hide();
    }
}

// Shows up to six characters whole and cuts longer names: "abcdef" becomes "[abcdef]", while
// "abcdefg" becomes "[abcdef...]".
CString CCashJournalDlg::ChartLabel(const CString& name) {
    if (name.GetLength() < 7) {
        return u"[" + name + u"]";
    }
    return u"[" + name.Left(6) + u"...]";
}

// Two decimals give "0.00"; zero or fewer leave "0.".
CString CCashJournalDlg::ChartValueFormat(int moneyDecimals) {
    CString format = u"0.";
    for (int i = 0; i < moneyDecimals; ++i) {
        format += u"0";
    }
    return format;
}

// Charts OutAmount by ProjectName for the dates and the account now in the controls. When there is
// nothing to draw or the read fails, the chart is hidden, so an old picture does not stay up for
// new filters.
void CCashJournalDlg::DrawChart(int kind) {
    UpdateData(TRUE);
    const CString account = m_editAccountFilter->GetWindowText();
    int count = 0;
    std::vector<CMSChart::DataPoint> rows;
    try {
        CppSQLite3Query query =
            m_acc.GetAccChartData(m_context.m_db, m_tmFrom, m_tmTo, account, count, m_strErr);
        for (; !query.isNull() && !query.eof(); query.nextRow()) {
            rows.push_back({ChartLabel(query.getStringField(u"ProjectName")),
                            _wtof(query.getStringField(u"OutAmount"))});
        }
    } catch (const CppSQLite3Exception&) {
        // Points read before the failure are dropped, so a partial chart is not drawn.
        rows.clear();
    }
    m_strErr.Empty();
    m_nChartItems = static_cast<int>(rows.size());
    if (count <= 0 || rows.empty()) {
        m_nChartItems = 0;
        m_chart->hide();
        return;
    }
    m_chart->SetChartType(kind);
    m_chart->SetChartData(rows);
    m_chart->SetCategoryAxisTitle(CString());
    m_chart->SetLabelDecimals(m_context.m_nMoneyDecimal);
    m_chart->Refresh();
    m_chart->show();
    m_chart->update();
}
