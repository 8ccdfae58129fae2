// CSettleAcctDlg: the panel (new, change, save, cancel), deleting an account and printing
// the list.

#include "SettleAcctDlg.h"

#include "AccInfoBLL.h"
#include "AccountBLL.h"
#include "DialogRunner.h"
#include "LogLine.h"
#include "MessageBox.h"
#include "MsgBoxDlg.h"
#include "PageContext.h"
#include "PrintData.h"
#include "QtText.h"
#include "SQLiteTransaction.h"
#include "SkinBitmapButton.h"
#include "SkinEdit.h"
#include "SkinLabel.h"
#include "SpreadGrid.h"
#include "SysBLL.h"
#include "Util.h"

#include <QApplication>

namespace {

// EditAccount compares with this ID to lock the name and bank fields.
constexpr int kCashAccountID = 1;
const char16_t* const kCaption = u"结算账户";
const char16_t* const kDeleteCaption = u"删除账户";
const char16_t* const kQueryFailed = u"数据查询异常，请稍等。。。";
const char16_t* const kVanished = u"该结算账户可能已被删除，不能保存请取消！";

// Shows the wait cursor while it lives.
class WaitCursor {
public:
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. Tying the pair
    // to an object keeps the stack even on early returns and exceptions, also when one wait lies
    // inside another.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would restore a second time in its destructor and take away a cursor that someone
    // else had set.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// 10 px right of the field's left edge and 10 px above its bottom, on the screen.
QPoint BalloonPoint(QWidget* field) {
    // For a field 24 px high the point is (10, 14) within the field, turned into screen
    // coordinates.
    return field->mapToGlobal(QPoint(10, field->height() - 10));
}

} // namespace

// Changes visibility only. The m_bEditPanel flag, the field contents and the layout are left to
// the caller.
void CSettleAcctDlg::ShowPanelControls(bool show) {
    for (QWidget* widget : std::initializer_list<QWidget*>{
             m_lblName, m_editName, m_lblBankName, m_editBankName, m_lblBankNo, m_editBankNo,
             m_lblInitAmount, m_editInitAmount, m_lblCurAmount, m_editCurAmount, m_btnSave,
             m_btnCancel}) {
        widget->setVisible(show);
    }
}

void CSettleAcctDlg::EmptyPanelFields() {
    const CString zero = CUtil::FormatDecimal(0.0, m_context.m_nMoneyDecimal);
    m_editName->setText(QString());
    m_editBankName->setText(QString());
    m_editBankNo->setText(QString());
    m_editInitAmount->SetNumberText(zero);
    m_editCurAmount->SetNumberText(zero);
}

// The fields are emptied on showing as well as on hiding, so a caller that wants values in them
// must fill them after this call.
void CSettleAcctDlg::ShowEditPanel(bool show) {
    ShowPanelControls(show);
    EmptyPanelFields();
}

// The current balance is left out on purpose of the list: it stays open to typing even when the
// names are locked.
void CSettleAcctDlg::SetPanelNamesEnabled(bool enabled) {
    for (CSkinEdit* edit : {m_editName, m_editBankName, m_editBankNo}) {
        edit->setEnabled(enabled);
    }
}

void CSettleAcctDlg::RedrawEditBand() {
    m_editInitAmount->setReadOnly(true);
    m_editInitAmount->setEnabled(false);
    // Covers the full width from 75 to 215, a height of 140 px. update() only schedules the
    // painting, so nothing is drawn before control returns to the event loop.
    update(0, kBandTop, width(), kBandBottom - kBandTop);
}

void CSettleAcctDlg::OnNewAccount() {
    // An open panel is left as it is, so a change in progress cannot turn into a new account.
    // m_bEditing is false whenever the panel is closed, and OnSave therefore takes the path for a
    // new account after this.
    if (m_bEditPanel) {
        return;
    }
    m_bEditPanel = true;
    ShowEditPanel(true);
    m_btnNew->setEnabled(false);
    SetPanelNamesEnabled(true);
    m_editInitAmount->setReadOnly(true);
    m_editInitAmount->setEnabled(false);
    LayoutControls();
    RedrawEditBand();
}

// Reads the account from the database by its ID and does not use the grid's cells, which may be
// out of date and do not hold the opening balance. The values are copied into locals so that the
// query is finished before the panel is filled.
void CSettleAcctDlg::EditAccount(int row) {
    const int id = _wtoi(CUtil::GetCellText(m_pGrid, kColID, row));
    CString error;
    struct {
        CString name, bankName, bankNo;
        double initAmount = 0.0;
        double curAmount = 0.0;
    } fields;
    bool found = false;
    try {
        CppSQLite3Query query = CAccInfoBLL().GetBaseDataByAccID(m_context.m_db, id, error);
        // Null means that the read failed and the error text says why; a query at its end means
        // that the account no longer exists. The two cases are handled apart.
        if (query.isNull()) {
            ShowMsgBox(kCaption, error, MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK, this);
            return;
        }
        if (!query.eof()) {
            found = true;
            fields.name = query.getStringField(u"SettleAcctName");
            fields.bankName = query.getStringField(u"BankName");
            fields.bankNo = query.getStringField(u"BankNo");
            fields.initAmount = query.getFloatField(u"InitAmount", 0.0);
            fields.curAmount = query.getFloatField(u"CurAmount", 0.0);
        }
    } catch (const CppSQLite3Exception& e) {
        ShowMsgBox(kCaption, e.errorMessage(), MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK, this);
        return;
    }
    if (!found) {
        // Gone since the list was read: the list shows what is left.
        LoadAccounts();
        return;
    }
    // ShowEditPanel empties the fields, so it must run before they are filled below. If the panel
    // is already open, for a new account or another change, it is reused and just gets the new
    // values.
    if (!m_bEditPanel) {
        m_bEditPanel = true;
        ShowEditPanel(true);
        LayoutControls();
        RedrawEditBand();
    }
    const int decimals = m_context.m_nMoneyDecimal;
    m_editName->setText(QStringOf(fields.name));
    m_editBankName->setText(QStringOf(fields.bankName));
    m_editBankNo->setText(QStringOf(fields.bankNo));
    m_editInitAmount->SetNumberText(CUtil::FormatDecimal(fields.initAmount, decimals));
    m_editCurAmount->SetNumberText(CUtil::FormatDecimal(fields.curAmount, decimals));
    // The seeded cash account keeps its name; only its balance changes.
    SetPanelNamesEnabled(id != kCashAccountID);
    // Set only after every early return, so a failed read leaves the previous mode and account ID
    // untouched.
    m_bEditing = true;
    m_nEditAccID = id;
}

bool CSettleAcctDlg::CheckPanelFields() {
    const CString name = CStringOf(m_editName->text());
    const CString bankName = CStringOf(m_editBankName->text());
    const CString bankNo = CStringOf(m_editBankNo->text());
    struct Check {
        bool failed;
        const char16_t* text;
        CSkinEdit* field;
    };
    // The checks run in this order and the first failure ends them, so only one balloon appears.
    // Bank name and number go together: both filled or both empty pass, while one without the
    // other points at the empty field.
    const Check checks[] = {
        {name.IsEmpty(), u"请输入账户名称", m_editName},
        {bankNo.IsEmpty() && !bankName.IsEmpty(), u"银行名称非空，请输入银行账号", m_editBankNo},
        {bankName.IsEmpty() && !bankNo.IsEmpty(), u"银行账号非空，请输入银行名称", m_editBankName},
    };
    for (const Check& check : checks) {
        if (check.failed) {
            ShowBalloon(check.text, BalloonPoint(check.field));
            check.field->setFocus();
            return false;
        }
    }
    return true;
}

// The result decides everything: 0 commits, -1 fails without a message from here, and any other
// value shows the error. Leaving the try block without a commit destroys the transaction and rolls
// it back, so the rollback is over before a message box waits for the user.
bool CSettleAcctDlg::RunSave(const std::function<int(CString& error)>& save) {
    WaitCursor wait;
    CString error;
    int result = -2;
    try {
        CSQLiteTransaction transaction(m_context.m_db);
        result = save(error);
        if (result == 0) {
            transaction.commit();
            return true;
        }
    } catch (const CppSQLite3Exception& e) {
        // The transaction itself failed (the services log their own failures).
        error = e.errorMessage();
        WriteLogFormat(u"CSettleAcctDlg: 保存结算账户失败 %s", error);
        // Also reached when save returned 0 and the commit threw; the 0 must not stand for success
        // then.
        result = -2;
    }
    // -1: the business logic has shown its own message for the journal part.
    if (result != -1) {
        // A save can fail without giving a text; the box then shows a general message and not an
        // empty one.
        if (error.IsEmpty()) {
            error = u"保存结算账户失败！";
        }
        ShowMsgBox(kCaption, error, MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK, this);
    }
    return false;
}

// The ID is a parameter because OnSave also calls this for an account found by its typed name,
// when m_nEditAccID does not apply. The opening balance is not passed on.
int CSettleAcctDlg::UpdateAccount(int id, CString& error) {
    return CAccInfoBLL().UpdateBaseData(
        m_context.m_db, id, u"1", CStringOf(m_editName->text()), CStringOf(m_editBankName->text()),
        CStringOf(m_editBankNo->text()), CStringOf(m_editCurAmount->text()), error, 1);
}

int CSettleAcctDlg::SaveAccount(CString& error) {
    // m_nEditAccID has a meaning only while m_bEditing is set; after a cancel or a save it still
    // holds the last ID.
    if (m_bEditing) {
        return UpdateAccount(m_nEditAccID, error);
    }
    return CAccInfoBLL().InsertLIstData(
        m_context.m_db, 1, CStringOf(m_editName->text()), CStringOf(m_editBankName->text()),
        CStringOf(m_editBankNo->text()), CStringOf(m_editCurAmount->text()), error);
}

// Any doubt refuses the save: a failed read or an unknown answer returns true just as a taken name
// does. The steps are to find the account again, compare its stored name with the typed one, and
// look for duplicates only if they differ.
bool CSettleAcctDlg::RefuseChange() {
    const CString name = CStringOf(m_editName->text());
    CAccInfoBLL accounts;
    CString error;
    CString stored;
    try {
        CppSQLite3Query query = accounts.GetBaseDataByAccID(m_context.m_db, m_nEditAccID, error);
        if (query.isNull()) {
            AfxMessageBox(kQueryFailed, MB_OK);
            return true;
        }
        if (query.eof()) {
            // Deleted elsewhere since it was opened: saving would change nothing, silently.
            ShowMsgBox(kCaption, kVanished, MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK, this);
            // The list is brought up to date, but the panel stays open with the typed values until
            // the user cancels.
            LoadAccounts();
            return true;
        }
        stored = query.getStringField(u"SettleAcctName");
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CSettleAcctDlg: %s", e.errorMessage());
        AfxMessageBox(kQueryFailed, MB_OK);
        return true;
    }
    // An unchanged name must skip the search below, which would find this very account and refuse.
    // For an account stored as "A", typing "A" passes here, while typing "B" goes on to the check.
    if (stored == name) {
        return false;
    }
    // The answer has three cases: below 0 the check failed, 0 means the name is free, above 0 it
    // is taken.
    const int exists = accounts.IsExistByAcNAme(m_context.m_db, name, error);
    if (exists < 0) {
        // Unknown whether the name is taken: a rename could make two accounts of one name.
        AfxMessageBox(kQueryFailed, MB_OK);
        return true;
    }
    if (exists > 0) {
        CString text;
        text.Format(u"%s 结算账户已经存在，请输入其他账户名称", name);
        ShowMsgBox(u"确认账户", text, MSGBOX_ICON_QUESTION, MSGBOX_BUTTONS_OK, this);
        m_editName->setFocus();
        return true;
    }
    return false;
}

// Has three ways to save: a change of the opened account, a new account under a free name, and,
// after a question, an update of the existing account that has the typed name. Each way calls
// AfterSave only when RunSave has committed, so after a failure the typed values stay in the
// panel.
void CSettleAcctDlg::OnSave() {
    if (!CheckPanelFields()) {
        return;
    }
    const bool wasChange = m_bEditing;
    if (wasChange) {
        // The order matters: RunSave is not started when RefuseChange has returned true, and
        // RefuseChange has already told the user why.
        if (RefuseChange() || !RunSave([this](CString& error) { return SaveAccount(error); })) {
            return;
        }
        AfterSave(true);
        return;
    }
    const CString name = CStringOf(m_editName->text());
    CAccInfoBLL accounts;
    CString error;
    const int exists = accounts.IsExistByAcNAme(m_context.m_db, name, error);
    if (exists < 0) {
        AfxMessageBox(kQueryFailed, MB_OK);
        return;
    }
    if (exists == 0) {
        if (RunSave([this](CString& saveError) { return SaveAccount(saveError); })) {
            AfterSave(false);
        }
        return;
    }
    CString text;
    text.Format(u"结算账户 %s 已存在，确定修改吗？", name);
    // Without an OK nothing is written, and the panel keeps its values so that another name can be
    // typed.
    if (ShowMsgBox(u"确认账户", text, MSGBOX_ICON_QUESTION, MSGBOX_BUTTONS_OKCANCEL, this) !=
        MSGBOX_RESULT_OK) {
        return;
    }
    // Stays -1 when the read fails, when no account is found or when its ID is null; all three end
    // in the same message below. The ID then goes to UpdateAccount directly, because SaveAccount
    // would insert while m_bEditing is false.
    int id = -1;
    try {
        WaitCursor wait;
        CppSQLite3Query query = accounts.GetBaseDataByName(m_context.m_db, name, error);
        if (!query.isNull() && !query.eof()) {
            id = query.getIntField(u"SettleAcctID", -1);
        }
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CSettleAcctDlg: %s", e.errorMessage());
    }
    if (id < 0) {
        AfxMessageBox(kQueryFailed, MB_OK);
        return;
    }
    // The existing account takes over the bank data and the balance typed.
    if (RunSave([this, id](CString& saveError) { return UpdateAccount(id, saveError); })) {
        AfterSave(false);
    }
}

void CSettleAcctDlg::AfterSave(bool wasChange) {
    m_pGrid->update();
    EmptyPanelFields();
    m_editInitAmount->setText(QString());
    // Shows the stored state again, including the new balance and total.
    LoadAccounts();
    m_editName->setFocus();
    SetPanelNamesEnabled(true);
    // A change closes the panel and frees the New button. After a new account the panel stays open
    // and empty, ready for the next one, with the button still disabled.
    if (wasChange) {
        m_bEditing = false;
        m_bEditPanel = false;
        ShowPanelControls(false);
        LayoutControls();
        RedrawEditBand();
        m_btnNew->setEnabled(true);
    }
}

// Ends a new account and a change alike, without asking. Nothing has been written by then, so
// dropping the typed values is enough.
void CSettleAcctDlg::OnCancelEdit() {
    m_bEditPanel = false;
    m_btnNew->setEnabled(true);
    m_bEditing = false;
    LoadAccounts();
    ShowEditPanel(false);
    // Undoes the lock that EditAccount sets for the cash account; otherwise the next new account
    // would start with disabled fields.
    SetPanelNamesEnabled(true);
    LayoutControls();
    RedrawEditBand();
}

// Runs the refusals first, then the question, then the deletion, so the user is not asked about an
// account that these checks already rule out.
void CSettleAcctDlg::DeleteAccountRow(int row) {
    const CString idText = CUtil::GetCellText(m_pGrid, kColID, row);
    const CString name = CUtil::GetCellText(m_pGrid, kColName, row);
    const int id = _wtoi(idText);
    // Deleting the account open in the panel would leave its later save without a record. Both
    // tests are needed, since the ID alone can be left over from an earlier change.
    if (m_bEditing && id == m_nEditAccID) {
        ShowMsgBox(kDeleteCaption, u"该结算账户正在修改，无法删除!", MSGBOX_ICON_QUESTION,
                   MSGBOX_BUTTONS_OK, this);
        return;
    }
    CAccInfoBLL accounts;
    // Here 0 means that the account is in use, unlike IsExistByAcNAme, where 0 means that nothing
    // was found.
    if (accounts.CheckAccUse(m_context.m_db, name) == 0) {
        ShowMsgBox(kDeleteCaption, u"结算账户已使用，无法删除!", MSGBOX_ICON_QUESTION,
                   MSGBOX_BUTTONS_OK, this);
        return;
    }
    // Also when its state cannot be read: a system account is never to go.
    if (accounts.ISSysItem(m_context.m_db, id) == 0) {
        AfxMessageBox(u"此数据为系统预留数据,不可删除!", MB_OK);
        return;
    }
    CString question;
    question.Format(u"您确认要删除 %s 该账户吗？", name);
    if (ShowMsgBox(kDeleteCaption, question, MSGBOX_ICON_QUESTION, MSGBOX_BUTTONS_OKCANCEL, this) !=
        MSGBOX_RESULT_OK) {
        return;
    }
    enum class Outcome { Deleted, System, Failed, EntryFailed };
    // Starts as Failed, so a result that matches no case below is reported as a failure with the
    // service's error text.
    Outcome outcome = Outcome::Failed;
    CString error;
    {
        // The inner block ends the wait cursor and the transaction before any message box opens.
        WaitCursor wait;
        try {
            // The account and its opening entry go together or not at all.
            CSQLiteTransaction transaction(m_context.m_db);
            const int result = accounts.DeleteBaseData(m_context.m_db, idText, error);
            // 2 is the service's own refusal of a system account, and 0 means deleted.
            if (result == 2) {
                outcome = Outcome::System;
            } else if (result == 0) {
                CString entryError;
                const int removed = CAccountBLL().DeleteAccount(m_context.m_db, name, entryError);
                // -1 without a text: the account had no opening entry.
                if (removed == 0 || entryError.IsEmpty()) {
                    // This is the only commit. Every other way out of the block rolls the
                    // account's deletion back, also when just the opening entry could not be
                    // removed.
                    transaction.commit();
                    outcome = Outcome::Deleted;
                } else {
                    outcome = Outcome::EntryFailed; // logged by the journal service
                }
            }
        } catch (const CppSQLite3Exception& e) {
            error = e.errorMessage();
            WriteLogFormat(u"CSettleAcctDlg: %s", error);
            outcome = Outcome::Failed;
        }
    }
    // A refusal or a failed deletion returns and leaves the list alone; a deletion and a failed
    // opening entry both go on to read the list again.
    switch (outcome) {
    case Outcome::System:
        AfxMessageBox(u"此数据为系统预留数据,不可删除!", MB_OK);
        return;
    case Outcome::EntryFailed:
        AfxMessageBox(u"SQLERROR 0040041101", MB_OK);
        break;
    case Outcome::Failed:
        ShowMsgBox(kDeleteCaption, error, MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK, this);
        return;
    case Outcome::Deleted:
        break;
    }
    LoadAccounts();
}

// Works in two steps: the print data is first prepared in the database, which also gives the
// number of entries, and the print dialog then runs on it. Print and preview differ only in the
// action passed on.
void CSettleAcctDlg::PrintAccounts(int action) {
    long count = 0;
    CString error;
    const CString noteType = u"结算账户";
    if (CPrintData().InsertClearanceAccountPrintData(m_context.m_db, count, noteType, error) < 0) {
        if (error.IsEmpty()) {
            error = u"打印数据准备失败！";
        }
        ShowMsgBox(kCaption, error, MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK, this);
        return;
    }
    // With nothing to print, it ends without a message and without opening the dialog.
    if (count <= 0) {
        return;
    }
    NotePrintRequest request;
    request.m_nEntryCount = static_cast<int>(count);
    request.m_nCopies = 1;
    request.m_strNoteFile = u"SettleAccount.ndf";
    // The same type text is used for preparing the data and for the request, so the two must be
    // changed together.
    request.m_strNoteType = noteType;
    request.m_nAction = action;
    request.m_strCaption = u"结算账户打印";
    CDialogRunner::Current().RunNotePrint(m_context, request);
}
