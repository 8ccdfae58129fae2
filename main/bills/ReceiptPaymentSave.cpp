// CReceiptPaymentDlg: saving an entry (all rows in one transaction) and printing it.

#include "ReceiptPaymentDlg.h"

#include "AccInfoBLL.h"
#include "AccountBLL.h"
#include "BillEditDlg.h"
#include "CustomerBLL.h"
#include "DialogRunner.h"
#include "MessageBox.h"
#include "MsgBoxDlg.h"
#include "PageContext.h"
#include "PrintData.h"
#include "RecPayBLL.h"
#include "SkinEdit.h"
#include "SkinLabel.h"
#include "SpreadGrid.h"
#include "SysBLL.h"
#include "Util.h"

#include <QLabel>

#include <cmath>
#include <set>

namespace {

// Amounts closer to 0 than this count as not entered, so that a double is not compared with 0
// exactly; 0.01 is far above it.
constexpr double kZero = 1e-6;

// The statements of the save's transaction, as the form has always written them.
const char16_t* const kBegin = u" begin transaction ; ";
const char16_t* const kCommit = u" commit transaction ; ";
const char16_t* const kRollback = u" rollback transaction ; ";

} // namespace

namespace {

// Undoes the open transaction; SQLite may already have ended it after a fatal error.
void RollbackOpen(CPageContext& context) {
    if (!context.m_db.isInTransaction()) {
        return;
    }
    CString error;
    context.m_sysBll.ExecDML(context.m_db, kRollback, error);
}

} // namespace

void CReceiptPaymentDlg::ShowPartnerTip(const CString& text) {
    const QPoint at = m_editPartner->mapToGlobal(QPoint(10, m_editPartner->height() - 10));
    ShowTip(text, u"IDC_COMPANY_EDIT", 1906, at);
    m_editPartner->setFocus();
}

// Measures from the cell's lower left corner, dx to the right and dy upwards: a cell with left 100
// and bottom 200 gives (110, 194) for 10 and 6.
QPoint CReceiptPaymentDlg::CellTipPoint(int col, int row, int dx, int dy) const {
    const QRect cell = m_pGridAccounts->GetCellScreenRect(col, row);
    return QPoint(cell.left() + dx, cell.bottom() - dy);
}

// Rolls back before the message box opens, because the box waits for the user and the transaction
// would stay open meanwhile. RollbackOpen writes into an error text of its own, so callers can
// pass m_strError. The caller still has to return its failure.
void CReceiptPaymentDlg::FailRow(const CString& text) {
    RollbackOpen(m_context);
    ShowMsgBox(m_strMsgCaption, text, MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK, this);
}

void CReceiptPaymentDlg::OnOK() {
    UpdateData(TRUE);
    if (!m_context.CheckRightWithPrompt(Right(m_nAccountID < 1 ? u"01" : u"04"))) {
        return;
    }
    if (!SaveEntry()) {
        return;
    }
    // The next entry keeps the date and the memo of the one just saved.
    const CString memo = m_strMemo;
    // SaveEntry leaves m_nAccountID on the entry it stored. It is cleared before the form is
    // reloaded, as an id above 0 makes a save replace that entry instead of adding one.
    m_nAccountID = 0;
    m_strBillCode.Empty();
    m_strPartnerName.Empty();
    m_strAmount.Empty();
    LoadEntry();
    m_context.PostRedrawControl(this, m_stcBillCode);
    LayoutControls();
    m_strMemo = memo;
    UpdateData(FALSE);
    m_context.PostRedrawControl(this, m_stcBillCode);
    m_context.PostRedrawControl(this, m_stcPartnerLabel);
}

// Checks the partner, posts the filled rows in one transaction, then takes the next bill number
// and reads the entry back. An early return between begin and commit must have ended the
// transaction, here or in PostEntryRow. TRUE means that the rows are committed, even if taking the
// number failed afterwards.
BOOL CReceiptPaymentDlg::SaveEntry() {
    CppSQLite3DB& db = m_context.m_db;
    const bool receipt = IsReceipt();
    m_bUpdated = 0;
    m_strMemo = m_editMemo->GetWindowText();
    CSysBLL::GetSafeString(m_strMemo);
    // What is being typed counts.
    if (m_editCell->isVisible() && m_nEditRow >= 1 && m_nEditRow <= m_pGridAccounts->GetMaxRows()) {
        m_pGridAccounts->SetText(ColAccount, m_nEditRow, m_editCell->GetWindowText());
    }
    m_pGridAccounts->SetEditMode(false);

    m_strPartnerName = PartnerText();
    if (m_strPartnerName.IsEmpty()) {
        ShowPartnerTip(receipt ? u"请输入客户名称！" : u"请输入供应商名称！");
        return FALSE;
    }
    m_strError.Empty();
    try {
        CppSQLite3Query company =
            CCustomerBLL().QueryCompanyByName(db, m_strPartnerName, m_strError);
        // A name that finds no partner passes; only a stored one is tested. System partners are
        // refused first, whatever their type; then a receipt needs type 1 and a payment type 2.
        if (!company.isNull() && !company.eof() && company.getIntField(u"CompanyID") > 0) {
            CString refusal;
            if (company.getIntField(u"IsSystem") == 1) {
                refusal = receipt ? u"往来单位[%s]为系统数据，无法进行收款登记"
                                  : u"往来单位[%s]为系统数据，无法进行付款登记";
            } else if (receipt && company.getIntField(u"CompanyType") != 1) {
                refusal = u"往来单位[%s]为非客户对象，无法进行收款登记";
            } else if (!receipt && company.getIntField(u"CompanyType") != 2) {
                refusal = u"往来单位[%s]为非供应商对象，无法进行付款登记";
            }
            if (!refusal.IsEmpty()) {
                CString text;
                text.Format(refusal, m_strPartnerName);
                ShowPartnerTip(text);
                return FALSE;
            }
        }
    } catch (const CppSQLite3Exception& e) {
        ShowMsgBox(m_strMsgCaption, e.errorMessage(), MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK, this);
        return FALSE;
    }

    if (!m_context.m_sysBll.ExecDML(db, kBegin, m_strError)) {
        ShowMsgBox(m_strMsgCaption, m_strError, MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK, this);
        return FALSE;
    }
    const int decimals = m_context.m_nMoneyDecimal;
    const CString cellKey = u"IDC_CUST_BILLCODE";
    int stored = 0;
    for (int row = 1; row <= m_pGridAccounts->GetMaxRows(); ++row) {
        // These members carry the row to PostEntryRow and EnsureAccount, which take only an id or
        // a name as argument, so they must be filled before the call.
        m_strAcctName = CellText(ColAccount, row);
        m_strBankNo = CellText(ColBankNo, row);
        m_strRowRemark = CellText(ColRemark, row);
        const double amount = CellMoney(ColAmount, row);
        // The money decimals of the account set, not a fixed two.
        m_strAmount = CUtil::FormatDecimal(amount, decimals);
        CSysBLL::GetSafeString(m_strAmount);
        const bool zero = std::fabs(amount) < kZero;
        // Blank rows may stand between filled ones. A row with just a remark is not blank and
        // fails the account check below. The rollback there also undoes the rows before it: a
        // fault in row 3 keeps rows 1 and 2 out as well.
        if (m_strRowRemark.IsEmpty() && m_strAcctName.IsEmpty() && m_strBankNo.IsEmpty() && zero) {
            continue;
        }
        if (m_strAcctName.IsEmpty()) {
            ShowTip(u"结算账户不可为空", cellKey, 2417, CellTipPoint(ColAccount, row, 10, 6));
            m_pGridAccounts->SetActiveCell(ColAccount, row);
            RollbackOpen(m_context);
            return FALSE;
        }
        if (zero) {
            ShowTip(receipt ? u"收款金额不可为空" : u"付款金额不可为空", cellKey, 2417,
                    CellTipPoint(ColAmount, row, 10, 6));
            m_pGridAccounts->SetActiveCell(ColAmount, row);
            RollbackOpen(m_context);
            return FALSE;
        }
        m_strMemo = m_editMemo->GetWindowText();
        CSysBLL::GetSafeString(m_strMemo);
        int result = 0;
        // The first filled row updates the stored entry, and clearing the id turns the rest into
        // inserts. With stored ids 7, 8 and 9, the form on 7 and two rows in the grid, 8 and 9 are
        // deleted, row 1 updates 7 and row 2 is inserted.
        if (m_nAccountID > 0) {
            // The stored entry is replaced as a whole: its other rows go in the same
            // transaction, so that none of them is stored twice.
            CString error;
            if (!RemoveOtherStoredRows(error)) {
                FailRow(error);
                return FALSE;
            }
            m_bUpdated = 1;
            result = UpdateEntryRow(m_nAccountID);
            m_nAccountID = 0;
        } else {
            result = InsertEntryRow();
        }
        // PostEntryRow has already rolled back and told the user.
        if (result < 0) {
            return FALSE;
        }
        ++stored;
    }
    if (!m_context.m_sysBll.ExecDML(db, kCommit, m_strError)) {
        FailRow(m_strError);
        return FALSE;
    }
    // With no row filled the transaction was empty, so committing it changed nothing, and a stored
    // entry was not touched either.
    if (stored == 0) {
        ShowTip(u"请输入账户名称", CString(), 2417, CellTipPoint(ColAccount, 1, 15, 12));
        return FALSE;
    }

    const CString date = CBillEditDlg::BillDateToText(m_tmBizDate);
    try {
        // A new entry moves the numbering on; a replaced one does so only if the first seven
        // characters of its date differ, which in a text like 2024-05-31 are year and month.
        if (!m_bUpdated || m_strOrigBillDate.Left(7) != m_strBillDate.Left(7)) {
            m_context.m_sysBll.UpDateBillCode(db, BillType(), date);
        }
    } catch (const CppSQLite3Exception& e) {
        // The entry is stored; only its number could not be taken.
        ShowMsgBox(m_strMsgCaption, e.errorMessage(), MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK, this);
    }
    ++m_nSavedEntries;
    m_context.NotifyFiguresChanged(CPageContext::FiguresAccounts | CPageContext::FiguresPartners);
    CppSQLite3Query rows = CRecPayBLL().GetRecPayLists(db, m_strPartnerName, m_strBillCode);
    try {
        // Only the sign of the posting results is used above, so the id is read back by partner
        // and number. With it, a later save or print replaces this entry.
        if (!rows.isNull() && !rows.eof()) {
            m_nAccountID = rows.getIntField(u"AccountID");
            m_strBillCode = rows.getStringField(u"AccountCode");
            // The stored entry is now what a later save of it replaces.
            m_strOrigPartnerName = m_strPartnerName;
            m_strOrigBillCode = m_strBillCode;
            m_strOrigBillDate = m_strBillDate = date;
        }
    } catch (const CppSQLite3Exception&) {
        m_nAccountID = 0;
    }
    return TRUE;
}

BOOL CReceiptPaymentDlg::RemoveOtherStoredRows(CString& error) {
    const CString partner =
        m_strOrigPartnerName.IsEmpty() ? m_strPartnerName : m_strOrigPartnerName;
    // The entry is looked up under the partner and number it was stored with, since the form may
    // hold another partner by now. The ids are collected first and deleted once the query is gone,
    // so no row is removed while the cursor still reads.
    std::set<int> entries;
    try {
        CppSQLite3Query query =
            CRecPayBLL().GetRecPayLists(m_context.m_db, partner, m_strOrigBillCode);
        if (query.isNull()) {
            error = u"读取收付款单失败";
            return FALSE;
        }
        while (!query.eof()) {
            const int id = query.getIntField(u"AccountID");
            if (id > 0 && id != m_nAccountID) {
                entries.insert(id);
            }
            query.nextRow();
        }
    } catch (const CppSQLite3Exception& e) {
        error = e.errorMessage();
        return FALSE;
    }
    CAccountBLL accounts;
    for (int id : entries) {
        if (accounts.DeleteAccount(m_context.m_db, id, error, 1) < 0) {
            return FALSE;
        }
    }
    return TRUE;
}

int CReceiptPaymentDlg::InsertEntryRow() {
    return PostEntryRow(0);
}

int CReceiptPaymentDlg::UpdateEntryRow(int accountID) {
    return PostEntryRow(accountID);
}

// Posts the current row: makes sure the account exists, finds its id, writes the journal line,
// then moves the balance. The steps share the caller's transaction, so a line is not kept without
// its balance change. Returns 0, or -1 once the rollback and the message are done.
int CReceiptPaymentDlg::PostEntryRow(int accountID) {
    CppSQLite3DB& db = m_context.m_db;
    const bool receipt = IsReceipt();
    try {
        if (!EnsureAccount(m_strAcctName)) {
            // The message comes after the rollback, so nothing is held while it shows.
            RollbackOpen(m_context);
            AfxMessageBox(u"ERROR SQLITE 000441110023", MB_OK);
            return -1;
        }
        CAccInfoBLL accInfo;
        int settleAcctID = 0;
        CString error;
        CppSQLite3Query account = accInfo.GetBaseDataByName(db, m_strAcctName, error);
        if (!account.isNull() && !account.eof()) {
            settleAcctID = account.getIntField(u"SettleAcctID");
        }
        const CString date = CBillEditDlg::BillDateToText(m_tmBizDate);
        const double amount = _wtof(m_strAmount);
        CAccountBLL journal;
        int result = 0;
        if (accountID > 0) {
            // The updates take the account name and id last, the inserts take them first. Name,
            // partner, date, number and memo are all texts, so a swapped pair would still compile.
            result = receipt ? journal.UpdateAccountByRec(db, accountID, m_strPartnerName, date,
                                                          m_strBillCode, m_strMemo, amount,
                                                          m_strError, m_strAcctName, settleAcctID)
                             : journal.UpdateAccountByPay(db, accountID, m_strPartnerName, date,
                                                          m_strBillCode, m_strMemo, amount,
                                                          m_strError, m_strAcctName, settleAcctID);
        } else {
            result = receipt ? journal.InsertAccountByRec(db, m_strAcctName, settleAcctID,
                                                          m_strPartnerName, date, m_strBillCode,
                                                          m_strMemo, amount, m_strError)
                             : journal.InsertAccountByPay(db, m_strAcctName, settleAcctID,
                                                          m_strPartnerName, date, m_strBillCode,
                                                          m_strMemo, amount, m_strError);
        }
        if (result < 0) {
            FailRow(m_strError);
            return -1;
        }
        // The balance moves by what it is given taken away: a receipt raises it.
        if (accInfo.UpdateBaseAccount(db, m_strAcctName, receipt ? -amount : amount, m_strError,
                                      1) < 0) {
            FailRow(m_strError);
            return -1;
        }
        return 0;
    } catch (const CppSQLite3Exception& e) {
        FailRow(e.errorMessage());
        return -1;
    }
}

// An unknown account is added on the fly, within the open transaction, so a later rollback removes
// it again.
BOOL CReceiptPaymentDlg::EnsureAccount(CString name) {
    CppSQLite3DB& db = m_context.m_db;
    CAccInfoBLL accInfo;
    CString error;
    if (accInfo.IsExistByAcNAme(db, name, error) > 0) {
        return TRUE;
    }
    CString bankNo = m_strBankNo;
    CSysBLL::GetSafeString(bankNo);
    // The account name doubles as the bank name, but only if there is a bank number; otherwise
    // both stay empty.
    const CString bankName = bankNo.IsEmpty() ? CString() : name;
    return accInfo.InsertLIstData(db, 0, name, bankName, bankNo, CString(), error) == 0;
}

// Prints what is stored, so it saves first. Unlike OnOK it leaves the entry on the form, with the
// id SaveEntry read back, so printing twice replaces the entry rather than adding a second.
void CReceiptPaymentDlg::PrintEntry(int action) {
    UpdateData(TRUE);
    if (!m_context.CheckRightWithPrompt(Right(m_nAccountID < 1 ? u"01" : u"04"))) {
        return;
    }
    if (!SaveEntry()) {
        return;
    }
    const bool receipt = IsReceipt();
    const CString noteType = receipt ? u"收款单" : u"付款单";
    long count = 0;
    CPrintData print;
    if (receipt) {
        print.InsertRecAccountBillPrintData(m_context.m_db, count, m_strPartnerName, m_strBillCode,
                                            noteType, m_strError);
    } else {
        print.InsertPayAccountBillPrintData(m_context.m_db, count, m_strPartnerName, m_strBillCode,
                                            noteType, m_strError);
    }
    // Without rows for the note nothing is printed, although the entry stays saved.
    if (count <= 0) {
        return;
    }
    NotePrintRequest request;
    request.m_nEntryCount = static_cast<int>(count);
    request.m_nCopies = 1;
    request.m_strNoteFile = receipt ? u"RecAccountBill.ndf" : u"PayAccountBill.ndf";
    request.m_strNoteType = noteType;
    request.m_nAction = action;
    request.m_strCaption = receipt ? u"收款单打印" : u"付款单打印";
    CDialogRunner::Current().RunNotePrint(m_context, request);
}
