// CCashJournalDlg: the entry pane of cash income, expenses and transfers.

#include "CashJournalDlg.h"

#include "AccInfoBLL.h"
#include "CashControls.h"
#include "ControlId.h"
#include "ListPickerDlg.h"
#include "MSChart.h"
#include "MsgBoxDlg.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "ProjectSelectDlg.h"
#include "QtText.h"
#include "SQLiteTransaction.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SkinLabel.h"
#include "SpreadGrid.h"
#include "Util.h"

#include <QApplication>
#include <QDateTimeEdit>

namespace {

const char16_t* const kIncome = u"收入";
const char16_t* const kExpense = u"支出";
// The two halves of a transfer carry these texts as their item; their type is still 收入 or 支出.
const char16_t* const kTransferIn = u"资金转账转入";
const char16_t* const kTransferOut = u"资金转账转出";
// Prefixes of the bill numbers: the first serves income and expenses alike, the second transfers.
// Fetching a number and advancing its counter must use the same prefix.
const char16_t* const kEntryPrefix = u"SZD";
const char16_t* const kTransferPrefix = u"ZKD";
// A failure the posting has already told the user about.
constexpr int kShownFailure = -4;

// Relies on the date text starting with a four-digit year, a separator and a two-digit month:
// 2024-03-15 yields 2024-03.
CString MonthOf(const CString& dateText) {
    return dateText.Left(7);
}

} // namespace

// Builds the pane once with everything hidden; the mode handlers show what they need through
// LayoutPage and ShowTransferArea. Both amount fields take their decimals from the context here,
// so a later change of that setting does not reach them by itself.
void CCashJournalDlg::CreatePaneControls() {
    auto label = [this](int id, const char16_t* text) {
        CSkinLabel* control = CashLabel(this, id, text);
        control->hide();
        return control;
    };
    auto edit = [this](int id) {
        CSkinEdit* control = CashEdit(this, id);
        control->hide();
        return control;
    };
    auto arrow = [this](int id) {
        auto* control = new CSkinBtn(this);
        SetDlgCtrlID(control, id);
        control->hide();
        return control;
    };
    auto picker = [this](int id) {
        QDateTimeEdit* control = CashDatePicker(this, id, QDate(1970, 1, 1), QDate(2199, 12, 31));
        control->hide();
        return control;
    };
    m_lblEntryDate = label(2125, u"业务日期：");
    m_dtpEntry = picker(1054);
    m_lblEntryTime = label(2147, u"业务时间：");
    m_dtpEntryTime = picker(1056);
    m_lblAmount = label(2126, u"收入金额：");
    m_editAmount = edit(2127);
    m_editAmount->SetNumeric(TRUE, m_context.m_nMoneyDecimal);
    m_editAmount->SetMaxLength(12);
    m_lblItem = label(2128, u"收入项目：");
    m_editItem = edit(2129);
    m_btnItem = arrow(2130);
    m_lblPartner = label(2131, u"往来单位：");
    m_editPartner = edit(2132);
    m_btnPartner = arrow(2133);
    m_lblRemark = label(2134, u"说明：");
    m_editRemark = edit(2135);
    m_lblAccount = label(2140, u"结算账户：");
    m_editAccount = edit(2138);
    m_btnAccount = arrow(2139);
    m_lblToAccount = label(2148, u"转入账户：");
    m_editToAccount = edit(2149);
    m_btnToAccount = arrow(2150);
    m_lblFromAccount = label(2151, u"转出账户：");
    m_editFromAccount = edit(2152);
    m_btnFromAccount = arrow(2153);
    m_lblTransferAmount = label(2154, u"转账金额：");
    m_editTransferAmount = edit(2155);
    m_editTransferAmount->SetNumeric(TRUE, m_context.m_nMoneyDecimal);
    m_editTransferAmount->SetMaxLength(12);
    m_lblTransferRemark = label(2156, u"转账说明：");
    m_editTransferRemark = edit(2157);
    m_btnSave = new CSkinBitmapButton(QStringLiteral("保存(&O)"), this);
    SetDlgCtrlID(m_btnSave, 2136);
    m_btnSave->hide();
    m_btnCancel = new CSkinBitmapButton(QStringLiteral("取消(&C)"), this);
    SetDlgCtrlID(m_btnCancel, 2137);
    m_btnCancel->hide();

    // Save and Cancel serve all three modes; SaveEntry passes mode 3 on to SaveTransfer.
    connect(m_btnSave, &QPushButton::clicked, this, [this] { SaveEntry(); });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { CancelEntry(); });
    // dateChanged also fires when code sets the date, so code that fills the picker blocks its
    // signals first.
    connect(m_dtpEntry, &QDateTimeEdit::dateChanged, this,
            [this](const QDate&) { OnEntryDateChange(); });
    // textEdited fires for typing only, not for setText, so filling the pane from code does not
    // open a picker.
    connect(m_editItem, &QLineEdit::textEdited, this,
            [this](const QString&) { OnItemEdited(FALSE); });
    connect(m_btnItem, &QPushButton::clicked, this, [this] { OnItemEdited(TRUE); });
    connect(m_editPartner, &QLineEdit::textEdited, this,
            [this](const QString&) { OnPartnerEdited(FALSE); });
    connect(m_btnPartner, &QPushButton::clicked, this, [this] { OnPartnerEdited(TRUE); });
    const std::pair<CSkinEdit*, CSkinBtn*> accounts[] = {
        {m_editAccount, m_btnAccount},
        {m_editToAccount, m_btnToAccount},
        {m_editFromAccount, m_btnFromAccount},
    };
    for (const auto& [accountEdit, button] : accounts) {
        // A plain pointer copy for the lambdas: a structured binding cannot be captured portably,
        // and a reference into the local array would dangle once this method returns.
        CSkinEdit* target = accountEdit;
        connect(target, &QLineEdit::textEdited, this,
                [this, target](const QString&) { OnAccountEdited(target, FALSE); });
        connect(button, &QPushButton::clicked, this,
                [this, target] { OnAccountEdited(target, TRUE); });
    }
}

// ---- Modes ----

void CCashJournalDlg::OnIncomeMode() {
    // A second click while the mode is active must not wipe what the user has typed. CancelEntry
    // sets the mode back to 0, after which the button works again.
    if (m_nEntryMode == 1) {
        return;
    }
    // Set before LoadEntryPane, because SetEntryHints picks the captions and hints by the mode.
    m_nEntryMode = 1;
    m_btnExpense->setEnabled(false);
    m_btnTransfer->setEnabled(false);
    // Below 1 means the next save inserts a new entry; from 1 on it updates the row with that ID.
    m_nEditAccountID = 0;
    m_strEntryType = kIncome;
    // PostEntry reads this flag, not the entry type, to choose the sign of the change to the
    // account's balance. Type and flag therefore have to be set together.
    m_bInflow = 1;
    LoadEntryPane(CTime::GetCurrentTime(), CUtil::FormatDecimal(0, m_context.m_nMoneyDecimal),
                  CString(), CString(), CString(), CString());
}

void CCashJournalDlg::OnExpenseMode() {
    if (m_nEntryMode == 2) {
        return;
    }
    m_nEntryMode = 2;
    m_btnIncome->setEnabled(false);
    m_btnTransfer->setEnabled(false);
    m_nEditAccountID = 0;
    m_strEntryType = kExpense;
    m_bInflow = 0;
    LoadEntryPane(CTime::GetCurrentTime(), CUtil::FormatDecimal(0, m_context.m_nMoneyDecimal),
                  CString(), CString(), CString(), CString());
}

// Unlike the other two modes, a transfer takes its bill number on opening, since both halves must
// be stored under the same one. PostEntry fetches a number only for new income and expense
// entries.
void CCashJournalDlg::OnTransferMode() {
    if (m_nEntryMode == 3) {
        return;
    }
    m_nEntryMode = 3;
    m_btnIncome->setEnabled(false);
    m_btnExpense->setEnabled(false);
    ShowTransferArea(TRUE);
    m_nEditAccountID = 0;
    m_strEntryType = u"资金转款";
    m_bInflow = 0;
    m_tmEntry = CTime::GetCurrentTime();
    {
        // Without the block, OnEntryDateChange would run against the dates of the previous entry
        // and could fetch a number for nothing.
        const QSignalBlocker block(m_dtpEntry);
        m_dtpEntry->setDate(QDate::currentDate());
    }
    // Both dates start equal, so OnEntryDateChange and UpdateEntry see no change of month until
    // the user picks one.
    m_strOrigDate = m_strLastDate = m_sys.CTime2CString(m_tmEntry);
    m_strBillCode = m_strOrigCode =
        m_sys.GetBillCode(m_context.m_db, kTransferPrefix, m_strOrigDate);
    LoadTransferPane(m_tmEntry, CUtil::FormatDecimal(0, m_context.m_nMoneyDecimal), CString(),
                     CString(), CString());
}

// Fills the pane for income or expenses; the caller has already set the mode, the type and the
// inflow flag. Print, preview, export and transfer go off here and come back in CancelEntry.
void CCashJournalDlg::LoadEntryPane(CTime date, const CString& amount, const CString& item,
                                    const CString& partner, const CString& remark,
                                    const CString& account) {
    for (QWidget* button :
         std::initializer_list<QWidget*>{m_btnPrint, m_btnPreview, m_btnExport, m_btnTransfer}) {
        button->setEnabled(false);
    }
    // Has to come before the fields are filled, because it puts the hints into the partner and
    // item fields.
    SetEntryHints();
    m_tmEntry = date.IsValid() ? date : CTime::GetCurrentTime();
    {
        const QSignalBlocker block(m_dtpEntry);
        m_dtpEntry->setDate(QDate(m_tmEntry.GetYear(), m_tmEntry.GetMonth(), m_tmEntry.GetDay()));
    }
    m_editAmount->SetNumberText(amount);
    // An empty field shows its hint again.
    if (item.IsEmpty()) {
        m_editItem->SetHintText(m_strItemHint);
    } else {
        m_editItem->setText(QStringOf(item));
    }
    if (partner.IsEmpty()) {
        m_editPartner->SetHintText(m_strPartnerHint);
    } else {
        m_editPartner->setText(QStringOf(partner));
    }
    m_editRemark->setText(QStringOf(remark));
    m_editAccount->setText(QStringOf(account));
    m_editAccount->setText(m_editAccountFilter->text());
    // This hides Save and Cancel too, as they belong to the transfer area's list. It therefore
    // runs before LayoutPage; after it, the entry pane would be left without its buttons.
    ShowTransferArea(FALSE);
    LayoutPage(m_bChartView ? 0 : 5);
}

// Expects m_strBillCode and the original and last dates to be set by the caller, as OnTransferMode
// does; only the fields and the entry time are filled here.
void CCashJournalDlg::LoadTransferPane(CTime date, const CString& amount, const CString& toAccount,
                                       const CString& fromAccount, const CString& remark) {
    for (QWidget* button : std::initializer_list<QWidget*>{m_btnPrint, m_btnPreview, m_btnExport}) {
        button->setEnabled(false);
    }
    SetEntryHints();
    m_tmEntry = date.IsValid() ? date : CTime::GetCurrentTime();
    {
        const QSignalBlocker block(m_dtpEntry);
        m_dtpEntry->setDate(QDate(m_tmEntry.GetYear(), m_tmEntry.GetMonth(), m_tmEntry.GetDay()));
    }
    m_editTransferAmount->SetNumberText(amount);
    m_editToAccount->setText(QStringOf(toAccount));
    m_editFromAccount->setText(QStringOf(fromAccount));
    m_editTransferRemark->setText(QStringOf(remark));
    LayoutPage(m_bChartView ? 0 : 5);
}

// Leaves the typed texts and m_nEditAccountID as they are; the mode handlers reset the ID and
// refill the fields the next time the pane opens.
void CCashJournalDlg::CancelEntry() {
    // Print, export and transfer stay off while the chart shows.
    m_btnIncome->setEnabled(true);
    m_btnExpense->setEnabled(true);
    for (QWidget* button :
         std::initializer_list<QWidget*>{m_btnExport, m_btnPreview, m_btnPrint, m_btnTransfer}) {
        button->setEnabled(!m_bChartView);
    }
    m_nEntryMode = 0;
    // Runs while the pane still has its focus, so a pop-up whose own field is focused is left open
    // by this call.
    HidePanePopups();
    LayoutPage(m_bChartView ? 0 : 5);
    // Comes after LayoutPage so that the transfer fields, Save and Cancel end up hidden whatever
    // the layout has shown.
    ShowTransferArea(FALSE);
}

// Mode 3 keeps the captions and hints of the last entry mode, as a transfer uses neither field.
// The hint members matter beyond display: PaneText compares against them to tell a hint from typed
// text.
void CCashJournalDlg::SetEntryHints() {
    if (m_nEntryMode == 1) {
        m_strPartnerHint = u"请直接输入客户或者供应商名称";
        m_strItemHint = u"请直接输入收入项目名称";
        m_lblAmount->setText(QStringLiteral("收入金额："));
        m_lblItem->setText(QStringLiteral("收入项目："));
    } else if (m_nEntryMode == 2) {
        m_strPartnerHint = u"请直接输入客户或者供应商名称";
        m_strItemHint = u"请直接输入支出项目名称";
        m_lblAmount->setText(QStringLiteral("支出金额："));
        m_lblItem->setText(QStringLiteral("支出项目："));
    }
    m_editPartner->SetHintText(m_strPartnerHint);
    m_editItem->SetHintText(m_strItemHint);
    m_lblAmount->update();
    m_lblItem->update();
}

// Save and Cancel are in the list because the transfer pane needs them as well, so hiding the area
// takes them away from the entry pane too.
void CCashJournalDlg::ShowTransferArea(BOOL show) {
    for (QWidget* widget : std::initializer_list<QWidget*>{
             m_lblToAccount, m_editToAccount, m_btnToAccount, m_lblFromAccount, m_editFromAccount,
             m_btnFromAccount, m_lblTransferAmount, m_editTransferAmount, m_lblTransferRemark,
             m_editTransferRemark, m_btnSave, m_btnCancel}) {
        widget->setVisible(show != FALSE);
    }
}

void CCashJournalDlg::ShowHintBalloon(const CString& text, QWidget* control) {
    // Tooltip positions are screen coordinates. A control 24 high at (200, 300) gets its balloon
    // at (210, 314), slightly overlapping its lower edge.
    const QPoint corner = control->mapToGlobal(QPoint(0, 0));
    // The tip's own time is 3000 ms.
    m_tipHint->ShowHelpTooltip(text, QPoint(corner.x() + 10, corner.y() + control->height() - 10));
    control->setFocus();
}

// ---- Pickers ----

void CCashJournalDlg::OnItemEdited(BOOL all) {
    if (m_pItemPicker == nullptr) {
        m_pItemPicker = new CProjectSelectDlg(this, m_context, FALSE);
    }
    // The arrow button lists everything through an empty keyword. Typing filters by the field's
    // text, where the hint counts as no filter.
    const CString keyword = all ? CString() : PaneText(m_editItem, m_strItemHint);
    m_pItemPicker->ShowBelow(m_editItem, keyword, m_strEntryType, 0, FALSE);
    // The focus goes back to the field so that typing carries on and narrows the list further.
    m_editItem->setFocus();
}

void CCashJournalDlg::OnPartnerEdited(BOOL all) {
    if (m_pPartnerPicker == nullptr) {
        m_pPartnerPicker = new CListPickerDlg(this, 0);
    }
    const CString filter = all ? CString() : PaneText(m_editPartner, m_strPartnerHint);
    m_pPartnerPicker->ShowPartners(filter, 0, m_editPartner, this, FALSE, TRUE, FALSE);
    m_editPartner->setFocus();
}

void CCashJournalDlg::OnAccountEdited(CSkinEdit* edit, BOOL all) {
    // One picker serves the three account fields; the field passed in gets the choice and anchors
    // the list.
    const CString text = edit->GetWindowText();
    // A typed text equal to the default account name is already complete and needs no list. The
    // arrow button still opens it.
    if (!all && text == m_strDefaultAccount) {
        return;
    }
    if (m_pAccountPicker == nullptr) {
        m_pAccountPicker = new CListPickerDlg(this, 0);
    }
    m_pAccountPicker->ShowAccounts(all ? CString() : text, all ? 0 : 1, edit, FALSE, 0, TRUE,
                                   FALSE);
    edit->setFocus();
}

// A pop-up stays open while it is the active window or while one of its own fields has the focus;
// otherwise moving from the field into its list would close the list. Pickers not yet created are
// null and skipped.
void CCashJournalDlg::HidePanePopups() {
    const std::pair<QWidget*, std::vector<QWidget*>> popups[] = {
        {m_pItemPicker, {m_editItem}},
        {m_pPartnerPicker, {m_editPartner}},
        {m_pAccountPicker, {m_editAccount, m_editToAccount, m_editFromAccount}},
    };
    QWidget* focus = QApplication::focusWidget();
    for (const auto& [popup, anchors] : popups) {
        if (popup == nullptr || !popup->isVisible() || QApplication::activeWindow() == popup) {
            continue;
        }
        if (std::find(anchors.begin(), anchors.end(), focus) == anchors.end()) {
            popup->hide();
        }
    }
}

// ---- Saving ----

CString CCashJournalDlg::PaneText(CSkinEdit* edit, const CString& hint) const {
    CString text = edit->GetWindowText();
    CSysBLL::GetSafeString(text);
    // The hint is real text in the field, so it has to be recognised here. A user who types
    // exactly the hint's words is treated as having entered nothing.
    if (!hint.IsEmpty() && text == hint) {
        text.Empty();
    }
    return text;
}

// Checks run in the order amount, item, account, and the first failure points at its field and
// stops. After success the mode, date and account stay, so several entries can be made in a row.
void CCashJournalDlg::SaveEntry() {
    m_tipHint->HideHint();
    if (m_nEntryMode == 3) {
        SaveTransfer();
        return;
    }
    UpdateData(TRUE);
    const CString amount = PaneText(m_editAmount);
    const CString item = PaneText(m_editItem, m_strItemHint);
    const CString partner = PaneText(m_editPartner, m_strPartnerHint);
    const CString remark = PaneText(m_editRemark);
    const CString account = PaneText(m_editAccount);
    // Only zero is refused; a negative amount such as -50 passes.
    if (AmountOf(amount) == 0.0) {
        ShowHintBalloon(u"请输入非零的金额！", m_editAmount);
        m_editAmount->selectAll();
        return;
    }
    if (item.IsEmpty()) {
        ShowHintBalloon(u"请输入收支项目名称！", m_editItem);
        return;
    }
    // May add a missing account after asking. That happens before the entry's transaction starts,
    // so the new account remains even if the entry then fails.
    if (!CheckSettleAccount(account)) {
        return;
    }
    // The row being edited may have been deleted since it was loaded; updating it then would have
    // no target.
    if (m_nEditAccountID >= 1 && !m_acc.IsExist(m_context.m_db, m_nEditAccountID)) {
        ShowHintBalloon(u"该单据可能已被删除，不能修改请取消！", m_editItem);
        return;
    }
    const int result = m_nEditAccountID < 1
                           ? InsertEntry(amount, partner, item, remark, m_strEntryType, account, 1)
                           : UpdateEntry(m_nEditAccountID, amount, partner, item, remark,
                                         m_strEntryType, account, 1);
    // -2 and -3 come unchanged from the account layer through PostEntry and decide which field
    // gets the balloon: the partner for -2, the item for -3.
    if (result == -2) {
        ShowHintBalloon(m_strErr, m_editPartner);
        return;
    }
    if (result == -3) {
        ShowHintBalloon(m_strErr, m_editItem);
        return;
    }
    if (result < 0) {
        // InsertEntry and UpdateEntry have shown their own box for kShownFailure, so a second one
        // is suppressed here.
        if (result != kShownFailure) {
            ShowMsgBox(u"资金流水", m_strErr.IsEmpty() ? CString(u"操作失败!") : m_strErr,
                       MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK, this);
        }
        m_strErr.Empty();
        return;
    }
    // Cleared so that the next save from the still open pane inserts a new entry instead of
    // overwriting the one just edited.
    m_nEditAccountID = 0;
    AfterSave();
    m_editAmount->SetNumberText(u"0.00");
    m_editItem->SetHintText(m_strItemHint);
    m_editPartner->SetHintText(m_strPartnerHint);
    m_editRemark->clear();
}

// Called only after the commit, so the list, the other pages and the chart read the stored
// figures.
void CCashJournalDlg::AfterSave() {
    RefreshList(m_tmFrom, m_tmTo, 1);
    m_context.NotifyFiguresChanged(CPageContext::FiguresAccounts | CPageContext::FiguresPartners,
                                   this);
    if (m_bChartView) {
        DrawChart(m_bPieChart ? CMSChart::ChartTypePie : CMSChart::ChartTypeBar);
    }
}

// The name is taken by value because the cleaning changes it in place. TRUE means the account
// exists now, either found or just created with the user's consent.
BOOL CCashJournalDlg::CheckSettleAccount(CString name) {
    CSysBLL::GetSafeString(name);
    if (name.IsEmpty()) {
        CSkinEdit* target = m_editAccount;
        if (m_nEntryMode == 3) {
            // In a transfer the caller does not say which field it is checking, so the empty one
            // is looked up. With both empty the balloon goes to the paying account, although
            // SaveTransfer checks the receiving one first.
            target = PaneText(m_editFromAccount).IsEmpty() ? m_editFromAccount : m_editToAccount;
        }
        ShowHintBalloon(u"请输入或选择结算账户", target);
        target->selectAll();
        return FALSE;
    }
    CString error;
    CAccInfoBLL accounts;
    // Only a result above 0 counts as found; anything else leads to the question about creating
    // the account.
    if (accounts.IsExistByAcNAme(m_context.m_db, name, error) > 0) {
        return TRUE;
    }
    CString question;
    question.Format(u"%s 账户不存在，请问是否新建此账户?", name);
    if (ShowMsgBox(u"账户异常", question, MSGBOX_ICON_QUESTION, MSGBOX_BUTTONS_OKCANCEL, this) !=
        MSGBOX_RESULT_OK) {
        return FALSE;
    }
    if (accounts.InsertLIstData(m_context.m_db, 0, name, CString(), CString(), CString(), error) !=
        0) {
        ShowMsgBox(u"", u"ERROR SQLITE 000441110024", 0, MSGBOX_BUTTONS_OK, this);
        return FALSE;
    }
    return TRUE;
}

// Writes the journal row, then the account's balance, and neither commits nor rolls back. The
// caller must hold a transaction and undo both on a negative result. Besides its parameters it
// depends on m_nEntryMode, m_bInflow, m_tmEntry and m_strBillCode.
int CCashJournalDlg::PostEntry(int accountID, const CString& amount, const CString& partner,
                               const CString& item, const CString& remark, const CString& type,
                               const CString& account) {
    const bool transfer = m_nEntryMode == 3;
    const int code = transfer ? 7 : 3;
    const CString date = m_sys.CTime2CString(m_tmEntry);
    CppSQLite3DB& db = m_context.m_db;
    CString billCode = m_strBillCode;
    // A new income or expense entry takes its number at the moment of saving, for the month of its
    // date. Edits and transfers use m_strBillCode.
    if (accountID < 1 && !transfer) {
        billCode = m_sys.GetBillCode(db, kEntryPrefix, date);
    }
    // Stays 0 when the account name is empty or not found; the row is then posted with the name
    // alone.
    int settleID = 0;
    if (!account.IsEmpty()) {
        CString error;
        CppSQLite3Query query = CAccInfoBLL().GetBaseDataByName(db, account, error);
        if (!query.isNull() && !query.eof()) {
            settleID = query.getIntField(u"SettleAcctID", 0);
        }
    }
    const double value = AmountOf(amount);
    m_strErr.Empty();
    // Any result below 1 has written nothing of the entry; the guard takes back the rest.
    const int posted =
        accountID < 1 ? m_acc.InsertAccount(db, account, settleID, type, date, billCode, remark,
                                            partner, item, value, m_strErr, code)
                      : m_acc.UpdateAccount(db, accountID, type, date, billCode, remark, partner,
                                            item, value, m_strErr, account, settleID, code);
    if (posted < 1) {
        // Negative results pass through for the caller to tell apart, while 0 becomes -1, since 0
        // means success to the callers: -3 stays -3, 0 turns into -1.
        return posted < 0 ? posted : -1;
    }
    CString error;
    const int moved =
        CAccInfoBLL().UpdateBaseAccount(db, account, m_bInflow ? -value : value, error, 1);
    // The row is already written at this point, so the caller has to roll back. An error text
    // counts as failure even when the result is not negative.
    if (moved < 0 || !error.IsEmpty()) {
        m_strErr = error;
        return kShownFailure;
    }
    return 0;
}

// Reports failure by result, not by exception: a database exception becomes -1 with its text in
// m_strErr. SaveTransfer calls this twice inside a transaction of its own, so the guard here also
// runs while another is open.
int CCashJournalDlg::InsertEntry(const CString& amount, const CString& partner, const CString& item,
                                 const CString& remark, const CString& type, const CString& account,
                                 int advance) {
    try {
        CSQLiteTransaction transaction(m_context.m_db);
        const int result = PostEntry(0, amount, partner, item, remark, type, account);
        if (result == kShownFailure) {
            // Done by hand before the modal box; leaving it to the guard would keep the
            // transaction open until the user closes the box.
            transaction.rollback();
            ShowMsgBox(u"", u"SQLERROE 004004120101", 0, MSGBOX_BUTTONS_OK, this);
            return result;
        }
        if (result < 0) {
            return result; // the guard rolls back
        }
        // The counter moves in the same transaction as the row, so a failed entry does not use up
        // a number. The second half of a transfer passes 0, otherwise one transfer would advance
        // the counter twice.
        if (advance) {
            m_sys.UpDateBillCode(m_context.m_db, m_nEntryMode == 3 ? kTransferPrefix : kEntryPrefix,
                                 m_sys.CTime2CString(m_tmEntry));
        }
        transaction.commit();
        return 0;
    } catch (const CppSQLite3Exception& e) {
        m_strErr = e.errorMessage();
        return -1;
    }
}

int CCashJournalDlg::UpdateEntry(int accountID, const CString& amount, const CString& partner,
                                 const CString& item, const CString& remark, const CString& type,
                                 const CString& account, int advance) {
    try {
        CSQLiteTransaction transaction(m_context.m_db);
        const int result = PostEntry(accountID, amount, partner, item, remark, type, account);
        if (result == kShownFailure) {
            transaction.rollback();
            ShowMsgBox(u"", u"SQLERROE 004004120101", 0, MSGBOX_BUTTONS_OK, this);
            return result;
        }
        if (result < 0) {
            return result;
        }
        // Only a number taken from another month's counter advances that counter.
        if (advance && MonthOf(m_strOrigDate) != MonthOf(m_strLastDate)) {
            // Example: an entry of 2024-03 moved to 2024-04 was given a number from April's
            // counter by OnEntryDateChange, so April's counter advances. Moved back to March it
            // has its old number again, the months match and no counter changes.
            m_sys.UpDateBillCode(m_context.m_db, m_nEntryMode == 3 ? kTransferPrefix : kEntryPrefix,
                                 m_sys.CTime2CString(m_tmEntry));
        }
        transaction.commit();
        return 0;
    } catch (const CppSQLite3Exception& e) {
        m_strErr = e.errorMessage();
        return -1;
    }
}

// Stores a transfer as two journal entries under one bill number: an income on the receiving
// account and an expense on the paying one, both without a partner.
void CCashJournalDlg::SaveTransfer() {
    UpdateData(TRUE);
    const CString toAccount = PaneText(m_editToAccount);
    const CString fromAccount = PaneText(m_editFromAccount);
    const CString amount = PaneText(m_editTransferAmount);
    const CString remark = PaneText(m_editTransferRemark);
    if (!CheckSettleAccount(toAccount) || !CheckSettleAccount(fromAccount)) {
        return;
    }
    // Compared after cleaning, so names that differ only in what the cleaning removes count as the
    // same account.
    if (fromAccount == toAccount) {
        ShowHintBalloon(u"转出账户和转入账户不能相同！", m_editFromAccount);
        return;
    }
    if (AmountOf(amount) == 0.0) {
        ShowHintBalloon(u"请输入非零的金额！", m_editTransferAmount);
        m_editTransferAmount->selectAll();
        return;
    }
    const bool edit = m_nEditAccountID >= 1;
    if (edit && !m_acc.IsExist(m_context.m_db, m_nEditAccountID)) {
        ShowHintBalloon(u"该单据可能已被删除，不能修改请取消！", m_editFromAccount);
        return;
    }
    // Both halves and the counter in one transaction: either half failing leaves nothing.
    int result = -1;
    try {
        CSQLiteTransaction transaction(m_context.m_db);
        // PostEntry reads the flag for each half, so it must be 1 while the receiving half is
        // posted and 0 for the paying half.
        m_bInflow = 1;
        result = edit ? UpdateEntry(m_nEditAccountID, amount, CString(), kTransferIn, remark,
                                    kIncome, toAccount, 1)
                      : InsertEntry(amount, CString(), kTransferIn, remark, kIncome, toAccount, 1);
        if (result >= 0) {
            m_bInflow = 0;
            // The first half took both old halves away; the second joins the first's number.
            result = edit ? UpdateEntry(m_nEditAccountID, amount, CString(), kTransferOut, remark,
                                        kExpense, fromAccount, 0)
                          : InsertEntry(amount, CString(), kTransferOut, remark, kExpense,
                                        fromAccount, 0);
        }
        // Restores the transfer mode's own value when the first half failed and the branch above
        // was skipped.
        m_bInflow = 0;
        // Without the commit the guard rolls back when the block ends, taking a stored first half
        // with it.
        if (result >= 0) {
            transaction.commit();
        }
    } catch (const CppSQLite3Exception& e) {
        m_strErr = e.errorMessage();
        result = -1;
    }
    if (result < 0) {
        if (result != kShownFailure) {
            ShowMsgBox(u"资金流水", m_strErr.IsEmpty() ? CString(u"操作失败!") : m_strErr,
                       MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK, this);
        }
        m_strErr.Empty();
        return;
    }
    m_nEditAccountID = 0;
    // The pane stays open for another transfer, which needs a new number. Original and last date
    // are set together so that the month comparison starts afresh from the saved date.
    m_strOrigDate = m_strLastDate = m_sys.CTime2CString(m_tmEntry);
    m_strBillCode = m_strOrigCode =
        m_sys.GetBillCode(m_context.m_db, kTransferPrefix, m_strLastDate);
    AfterSave();
    m_editTransferAmount->SetNumberText(u"0.00");
    m_editTransferRemark->clear();
    m_editToAccount->clear();
    m_editFromAccount->clear();
}

// Keeps m_tmEntry and the bill number in step with the picked date. The time of day is dropped, so
// a date picked by hand is stored as midnight.
void CCashJournalDlg::OnEntryDateChange() {
    m_tmEntry = CTime(m_dtpEntry->date().year(), m_dtpEntry->date().month(),
                      m_dtpEntry->date().day(), 0, 0, 0);
    if (!m_tmEntry.IsValid()) {
        m_tmEntry = CTime::GetCurrentTime();
    }
    // The picker itself accepts 1970 to 2199, so far-off dates are pulled in here: 1995-05-01
    // becomes 1999-12-31 and 2150-01-01 becomes 2099-12-31.
    if (m_tmEntry.GetYear() < 2000) {
        m_tmEntry = CTime(1999, 12, 31, 0, 0, 0);
    } else if (m_tmEntry.GetYear() > 2100) {
        m_tmEntry = CTime(2099, 12, 31, 0, 0, 0);
    }
    const CString date = m_sys.CTime2CString(m_tmEntry);
    // Numbers are counted per month, so a move within the month, say from 2024-03-15 to
    // 2024-03-20, keeps the number. m_strLastDate changes only when the month does.
    if (MonthOf(date) != MonthOf(m_strLastDate)) {
        m_strLastDate = date;
        if (MonthOf(date) == MonthOf(m_strOrigDate)) {
            // Returning to the original month restores the entry's own number instead of drawing
            // another from that month's counter.
            m_strBillCode = m_strOrigCode;
        } else {
            m_strBillCode = m_sys.GetBillCode(
                m_context.m_db, m_nEntryMode == 3 ? kTransferPrefix : kEntryPrefix, date);
        }
    }
    // Writes a corrected date back to the picker; unblocked, that change would call this handler
    // again.
    const QSignalBlocker block(m_dtpEntry);
    m_dtpEntry->setDate(QDate(m_tmEntry.GetYear(), m_tmEntry.GetMonth(), m_tmEntry.GetDay()));
}
