/*
 * Runs the entry form for receipts and payments, either as a tab page or in a modal frame. The
 * constructor only builds the controls; the opener then sets the captions, direction and presets,
 * and OnInitDialog fills the form and connects the signals last. Other pages load an entry through
 * WM_RECPAY_LOAD, which leads to OnLoadFrom and LoadEntry, while OnCancel starts a new one. An
 * m_nAccountID above 0 marks a stored entry, and an empty m_strBillCode makes LoadEntry start a
 * new one. Keys and the wheel pass through one event filter on the whole application.
 */
#include "ReceiptPaymentDlg.h"

#include "AccInfoBLL.h"
#include "BillEditDlg.h"
#include "ControlId.h"
#include "CustomerBLL.h"
#include "FunctionEntry.h"
#include "ListPickerDlg.h"
#include "MessageBox.h"
#include "MessageIds.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "PickerList.h"
#include "PopupHost.h"
#include "QtText.h"
#include "RecPayBLL.h"
#include "RecPayQuerySource.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SkinLabel.h"
#include "SpreadGrid.h"
#include "Util.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// The range of years the form accepts; OnDateChange moves a date outside it to the nearest end.
constexpr int kFirstYear = 2000;
constexpr int kLastYear = 2099;

// The date of a picker as the form keeps it; years outside 2000..2099 are for the caller
// to bound.
CTime DateOf(const QDate& date) {
    return CTime(date.year(), date.month(), date.day(), 0, 0, 0);
}

// The frame of a modal run: the window manager's caption and close button. Esc neither
// clears nor closes, as on the page.
class CRecPayModalFrame : public QDialog {
public:
    explicit CRecPayModalFrame(QWidget* parent) : QDialog(parent) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // QDialog would reject on Esc and so end the modal run; the key is swallowed before it
        // gets there.
        if (event->key() == Qt::Key_Escape) {
            event->accept();
            return;
        }
        QDialog::keyPressEvent(event);
    }
};

} // namespace

CReceiptPaymentDlg::CReceiptPaymentDlg(CPageContext& context, const CString& name, QWidget* parent)
    : CFunctionPage(name, parent), m_tmBizDate(CTime::GetCurrentTime()), m_context(context) {
    // Signals are not connected yet, so an opener can set the public members between construction
    // and OnInitDialog without any handler running.
    CreateControls();
}

CReceiptPaymentDlg::~CReceiptPaymentDlg() {
    // The pickers are pop-up windows of this form; they go before the grid they anchor to.
    delete m_pPartnerPicker;
    // A picker is created on first use. Deleting a null pointer does nothing, so one that was
    // never opened needs no check.
    delete m_pAccountPicker;
}

void CReceiptPaymentDlg::CreateControls() {
    auto label = [this](int id, const char16_t* text) {
        auto* control = new CSkinLabel(QStringOf(CString(text)), this);
        SetDlgCtrlID(control, id);
        return control;
    };
    auto button = [this](int id, const char16_t* text) {
        auto* control = new CSkinBitmapButton(QStringOf(CString(text)), this);
        SetDlgCtrlID(control, id);
        return control;
    };
    auto skinButton = [this](int id) {
        auto* control = new CSkinBtn(this);
        SetDlgCtrlID(control, id);
        return control;
    };
    m_btnTitle = skinButton(2419);
    m_btnTitle->setFocusPolicy(Qt::NoFocus);
    m_stcPartnerLabel = label(1361, u"客户名称：");
    m_editPartner = new CSkinEdit(this);
    SetDlgCtrlID(m_editPartner, 1906);
    m_btnPartner = skinButton(1905);
    m_btnBalance = skinButton(2478);
    m_btnBalance->setFocusPolicy(Qt::NoFocus);
    m_lblDate = label(1022, u"业务日期：");
    m_dtpBizDate = new QDateEdit(this);
    SetDlgCtrlID(m_dtpBizDate, 1545);
    m_dtpBizDate->setCalendarPopup(true);
    m_dtpBizDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_stcBillCode = new QLabel(this);
    SetDlgCtrlID(m_stcBillCode, 2416);
    m_pGridAccounts = new CSpreadGrid(this);
    SetDlgCtrlID(m_pGridAccounts, 2417);
    m_pGridTotal = new CSpreadGrid(this);
    SetDlgCtrlID(m_pGridTotal, 2418);
    m_btnBarUp = skinButton(1587);
    m_btnBar = skinButton(1589);
    m_btnBarDown = skinButton(1588);
    for (CSkinBtn* bar : {m_btnBarUp, m_btnBar, m_btnBarDown}) {
        bar->setFocusPolicy(Qt::NoFocus);
        // The three bar controls are only drawn; mouse events pass through them to what lies
        // beneath.
        bar->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // The cell editor is a child of the grid, not of the form, so its position is relative to the
    // grid.
    m_editCell = new CSkinEdit(m_pGridAccounts);
    SetDlgCtrlID(m_editCell, 2441);
    m_lblMemo = label(1360, u"说 明：");
    m_editMemo = new CSkinEdit(this);
    SetDlgCtrlID(m_editMemo, 1290);
    m_btnSave = button(IDOK, u"保存并新增(&R)");
    m_btnClear = button(IDCANCEL, u"清 空(&C)");
    m_btnPrint = button(1530, u"打印(&P)");
    m_btnPreview = button(1192, u"预览");
    m_tooltip = new CPPToolTip(this);
}

// The order matters: members go to the controls first, the texts follow, and UpdateData(TRUE)
// reads the date back before it is used for the bill number. ConnectControls comes near the end so
// that filling the form triggers no handler. It must run once only, since a second connection
// would make every click act twice; m_bInitialised lets DoModal see that it has been done.
bool CReceiptPaymentDlg::OnInitDialog() {
    UpdateData(FALSE);
    InitGrids();
    m_editCell->hide();
    m_editCell->SetColors(0x3C3C3C, 0xFFEBE1);
    m_editCell->SetClientEdge(false);
    InitSkin();
    ApplyTexts();
    m_lblMemo->SetRightAlign(TRUE);
    m_lblDate->SetRightAlign(TRUE);
    const bool receipt = IsReceipt();
    m_strMsgCaption = receipt ? u"收款登记" : u"付款登记";
    m_strPartnerHint = receipt ? u"请直接输入客户名称" : u"请直接输入供应商名称";
    m_btnPrint->setText(QStringLiteral("打印(&P)"));
    // A partner preset by a modal opener stays; the hint only stands in for an empty box.
    m_bSettingPartner = true;
    m_editPartner->SetHintText(m_strPartnerHint);
    if (!m_strPartnerName.IsEmpty()) {
        m_editPartner->SetNumberText(m_strPartnerName);
    }
    m_bSettingPartner = false;
    m_editPartner->SetMaxLength(50);
    m_editMemo->SetMaxLength(50);
    UpdateData(TRUE);
    // A number set by the opener, as CreateReceiptPaymentPage does, is kept; otherwise one is
    // fetched for the date just read back.
    if (m_strBillCode.IsEmpty()) {
        m_strBillCode = m_context.m_sysBll.GetBillCode(m_context.m_db, BillType(),
                                                       CBillEditDlg::BillDateToText(m_tmBizDate));
    }
    // The original date and number are remembered so that OnDateChange can restore the number when
    // the user returns to the first month.
    m_strBillDate = m_strOrigBillDate = CBillEditDlg::BillDateToText(m_tmBizDate);
    m_strOrigBillCode = m_strBillCode;
    SetBillCodeLabel(u"单据编号: %s ");
    m_tooltip->SetAutoHideTime(3000);
    // Called directly because the partner box is not connected yet, so a preset name has not
    // brought up its balance.
    ShowPartnerBalance();
    ConnectControls();
    m_bInitialised = true;
    LayoutControls();
    HighlightRow();
    return true;
}

void CReceiptPaymentDlg::ConnectControls() {
    connect(m_dtpBizDate, &QDateEdit::dateChanged, this, [this](const QDate&) { OnDateChange(); });
    // Two signals with different reach: textChanged also fires when code sets the text, so
    // m_bSettingPartner silences it while the hint is put in. The textEdited signal below fires
    // only for typing, so the picker does not open when a name is loaded.
    connect(m_editPartner, &QLineEdit::textChanged, this, [this](const QString&) {
        if (!m_bSettingPartner) {
            ShowPartnerBalance();
        }
    });
    connect(m_editPartner, &QLineEdit::textEdited, this,
            [this](const QString&) { OnPartnerTextChanged(); });
    connect(m_btnPartner, &QPushButton::clicked, this, [this] { OnPartnerButton(); });
    connect(m_btnSave, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_btnClear, &QPushButton::clicked, this, [this] { OnCancel(); });
    // Printing and previewing share one method and differ in the action number, 2 or 4.
    connect(m_btnPrint, &QPushButton::clicked, this, [this] { PrintEntry(2); });
    connect(m_btnPreview, &QPushButton::clicked, this, [this] { PrintEntry(4); });
    connect(m_editCell, &QLineEdit::textEdited, this,
            [this](const QString&) { OnCellEditChange(); });

    CSpreadGrid* grid = m_pGridAccounts;
    connect(grid, &CSpreadGrid::clicked, this, [this](int col, int row) { OnGridClick(col, row); });
    connect(grid, &CSpreadGrid::doubleClicked, this,
            [this](int col, int row) { OnGridDblClick(col, row); });
    connect(grid, &CSpreadGrid::leaveCell, this,
            [this](int col, int row, int newCol, int newRow, bool*) {
                OnLeaveCell(col, row, newCol, newRow);
            });
    connect(grid, &CSpreadGrid::activeCellChanged, this, [this](int, int) { HighlightRow(); });
    connect(grid, &CSpreadGrid::keyPressed, this,
            [this](int key, Qt::KeyboardModifiers, bool* handled) {
                if (OnGridKeyPress(key)) {
                    *handled = true;
                }
            });
    connect(grid, &CSpreadGrid::keyUp, this,
            [this](int key, Qt::KeyboardModifiers, int col, int row, const QString&) {
                OnGridKey(key, col, row);
            });
    connect(grid, &CSpreadGrid::rightClicked, this, [this](int, int row, const QPoint& at) {
        // The row is kept until the menu's WM_COMMAND arrives. A right click on the header counts
        // as row 1.
        m_nMenuRow = row < 1 ? 1 : row;
        OnRowMenu(at);
    });
    // The account picker is hidden when the grid scrolls away under it, unless the picker itself
    // is the active window.
    auto hideAccountPicker = [this] {
        if (m_pAccountPicker != nullptr && m_pAccountPicker->isVisible() &&
            !m_pAccountPicker->isActiveWindow()) {
            m_pAccountPicker->hide();
        }
    };
    connect(grid, &CSpreadGrid::topLeftChanged, this, hideAccountPicker);
    connect(m_pGridTotal, &CSpreadGrid::clicked, this, [this](int, int) {
        // The totals row takes no selection; a click there leads back to the first account.
        m_pGridAccounts->SetActiveCell(ColAccount, 1);
        HighlightRow();
    });
    // Every event of the program passes the form first: the wheel anywhere over the form (a
    // shown picker takes it), and the keys and focus changes of the controls it watches,
    // which an own filter on each of them would see a second time.
    qApp->installEventFilter(this);
}

// Receives wheel events of the whole program and returns true only when a picker has used one.
// Widgets in other windows do not count as children for isAncestorOf, so a wheel turned over a
// pop-up picker itself is left to the normal handling.
bool CReceiptPaymentDlg::OnWheelOverForm(QObject* watched, QWheelEvent* wheel) {
    if (!isVisible() || !watched->isWidgetType()) {
        return false;
    }
    auto* widget = static_cast<QWidget*>(watched);
    if (widget != this && !isAncestorOf(widget)) {
        return false;
    }
    // The partner picker first, else the account picker: its list scrolls, not the form.
    for (CListPickerDlg* picker : {m_pPartnerPicker, m_pAccountPicker}) {
        if (picker == nullptr || !picker->isVisible()) {
            continue;
        }
        QScrollBar* bar = picker->List()->verticalScrollBar();
        // One wheel notch is 120 units and scrolls three single steps. A delta of 240 gives 240 /
        // 120 * 3 = 6 steps, subtracted because turning the wheel forward moves the list up.
        bar->setValue(bar->value() - wheel->angleDelta().y() / 120 * 3 * bar->singleStep());
        return true;
    }
    return false;
}

// Builds a right's code from the direction and the given ending: "01" becomes "2201" for receipts
// and "2301" for payments.
CString CReceiptPaymentDlg::Right(const char16_t* last) const {
    return CString(IsReceipt() ? u"22" : u"23") + last;
}

// TRUE copies the date and memo from the controls to the members, FALSE the other way round. The
// partner is not covered; PartnerText reads it from its box.
void CReceiptPaymentDlg::UpdateData(BOOL saveToMembers) {
    if (saveToMembers) {
        m_tmBizDate = DateOf(m_dtpBizDate->date());
        m_strMemo = m_editMemo->GetWindowText();
        return;
    }
    // Without the blocker, setDate would call OnDateChange and could change the bill number while
    // the form is being filled.
    const QSignalBlocker block(m_dtpBizDate);
    m_dtpBizDate->setDate(
        QDate(m_tmBizDate.GetYear(), m_tmBizDate.GetMonth(), m_tmBizDate.GetDay()));
    m_editMemo->setText(QStringOf(m_strMemo));
}

void CReceiptPaymentDlg::SetBillCodeLabel(const CString& format) {
    CString text;
    text.Format(format, m_strBillCode);
    m_stcBillCode->setText(QStringOf(text));
    m_context.PostRedrawControl(this, m_stcBillCode);
}

void CReceiptPaymentDlg::ApplyTexts() {
    setWindowTitle(QStringOf(m_strCaption));
    m_btnTitle->setText(QStringOf(m_strCaption));
    // An empty name leaves the box as it is, so the hint is not overwritten. Once the signals are
    // connected, a changed name also refreshes the balance through textChanged.
    if (!m_strPartnerName.IsEmpty()) {
        m_editPartner->SetNumberText(m_strPartnerName);
    }
    m_stcPartnerLabel->setText(QStringOf(m_strPartnerLabel));
    m_context.PostRedrawControl(this, m_stcPartnerLabel);
    SetBillCodeLabel(u"单据编号: %s ");
}

void CReceiptPaymentDlg::EmptyGridCells() {
    // Starts at column 1, so column 0 is not touched.
    m_pGridAccounts->ClearRange(1, 1, kLastCol, m_pGridAccounts->GetMaxRows());
    m_pGridTotal->ClearRange(1, 1, m_pGridTotal->GetMaxCols(), 1);
}

// Returns an empty string while the box shows its hint. The hint is real text in the box, so
// without both tests it would be looked up as a partner's name.
CString CReceiptPaymentDlg::PartnerText() const {
    if (m_editPartner->IsHintLook()) {
        return CString();
    }
    CString text = m_editPartner->GetWindowText();
    if (text == m_strPartnerHint) {
        return CString();
    }
    CSysBLL::GetSafeString(text);
    return text;
}

// Shows the entry that the members name. With an empty bill code it prepares a new entry under a
// fresh number; otherwise it reads the stored lines for the partner and code and fills the grid,
// the total, the date and the memo from them.
void CReceiptPaymentDlg::LoadEntry() {
    ApplyTexts();
    const int moneyDecimals = m_context.m_nMoneyDecimal;
    if (m_strBillCode.IsEmpty()) {
        m_pGridAccounts->hide();
        EmptyGridCells();
        const CString date = CBillEditDlg::BillDateToText(m_tmBizDate);
        m_strBillCode = m_context.m_sysBll.GetBillCode(m_context.m_db, BillType(), date);
        m_strPartnerHint = IsReceipt() ? u"请直接输入客户名称" : u"请直接输入供应商名称";
        m_bSettingPartner = true;
        m_editPartner->SetHintText(m_strPartnerHint);
        m_bSettingPartner = false;
        m_strBillDate = m_strOrigBillDate = date;
        m_strOrigBillCode = m_strBillCode;
        m_strOrigPartnerName.Empty();
        SetBillCodeLabel(u"单据编号: %s ");
        m_editMemo->clear();
        m_btnBalance->setText(QString());
        m_pGridAccounts->show();
    } else {
        EmptyGridCells();
        CppSQLite3Query query =
            CRecPayBLL().GetRecPayLists(m_context.m_db, m_strPartnerName, m_strBillCode);
        if (!query.isNull()) {
            double sum = 0;
            int row = 0;
            try {
                while (!query.eof()) {
                    // Each record holds one account line together with the date, code and memo of
                    // the entry, so those are set again for every line and the last record's
                    // values remain.
                    ++row;
                    const CString date = query.getStringField(u"AccountDate");
                    m_strBillDate = m_strOrigBillDate = date;
                    m_strBillCode = m_strOrigBillCode = query.getStringField(u"AccountCode");
                    m_tmBizDate = CBillEditDlg::BillDateFromText(date);
                    // The entry's own memo, so that saving it again keeps it.
                    m_strMemo = query.getStringField(u"AccountDesp");
                    m_strOrigPartnerName = m_strPartnerName;
                    CString account = query.getStringField(u"SettleAcctName");
                    const double amount =
                        query.getFloatField(IsReceipt() ? u"InAmount" : u"OutAmount");
                    // Keeps at least one blank row under the last line: three lines need four
                    // rows.
                    if (row + 1 > m_pGridAccounts->GetMaxRows()) {
                        m_pGridAccounts->SetMaxRows(row + 1);
                    }
                    m_pGridAccounts->SetText(ColAccount, row, account);
                    m_pGridAccounts->SetText(ColAmount, row,
                                             CUtil::FormatDecimal(amount, moneyDecimals));
                    m_pGridAccounts->SetText(ColRemark, row,
                                             CString(query.getStringField(u"Remark")));
                    sum += amount;
                    // The cell already holds the account name as it was read; only the lookup of
                    // the bank details uses the string after this call. If the account is not
                    // found, the two bank cells stay empty.
                    CSysBLL::GetSafeString(account);
                    if (!account.IsEmpty()) {
                        CString error;
                        CppSQLite3Query bank =
                            CAccInfoBLL().GetBaseDataByName(m_context.m_db, account, error);
                        if (!bank.isNull() && !bank.eof()) {
                            m_pGridAccounts->SetText(ColBankName, row,
                                                     CString(bank.getStringField(u"BankName")));
                            m_pGridAccounts->SetText(ColBankNo, row,
                                                     CString(bank.getStringField(u"BankNo")));
                        }
                    }
                    query.nextRow();
                }
            } catch (const CppSQLite3Exception& e) {
                // The lines read before the failure stay in the grid, and the sum below covers
                // exactly those.
                m_strError = e.errorMessage();
            }
            m_pGridTotal->SetText(kFooterTotalCol, 1, CUtil::FormatDecimal(sum, moneyDecimals));
            // Brings the loaded date and memo to the controls with the date signal blocked, so the
            // stored bill number is not replaced.
            UpdateData(FALSE);
            SetBillCodeLabel(u"单据编号: %s ");
        }
    }
    m_context.PostRedrawControl(this, m_stcBillCode);
    m_context.PostRedrawControl(this, m_stcPartnerLabel);
    HighlightRow();
}

// Takes over data from the page that sent the message: 0 customer debts, 1 supplier debts, 2 cash
// flow. Any higher value only reloads what the members hold, and WPARAM is unsigned, so the index
// into kSources stays within its three names. If the tab is not found or is of another type, the
// cast gives null and the members stay unchanged.
LRESULT CReceiptPaymentDlg::OnLoadFrom(WPARAM source) {
    static const char16_t* const kSources[] = {u"客户欠款", u"供应商欠款", u"资金流水"};
    if (source > 2) {
        LoadEntry();
        return 0;
    }
    // The page that sent it, among the open tabs.
    auto* from = dynamic_cast<CRecPayQuerySource*>(m_context.FindTabWindow(kSources[source]));
    if (source == 2) {
        // The cash flow page names a stored entry, with its ID and bill number; the debt pages
        // below supply just a partner and an amount.
        if (from != nullptr) {
            from->GetQueryState(m_nAccountID, m_strBillCode, m_strPartnerName, m_strAmount,
                                m_strAcctName);
        }
    } else if (from != nullptr) {
        // A partner taken over while a stored entry is open starts a new entry first: its
        // save must neither replace the stored row nor reuse its bill number.
        if (m_nAccountID > 0) {
            OnCancel();
        }
        // Must follow OnCancel, which empties the partner name and amount that are filled here.
        from->GetQueryState(m_strPartnerName, m_strAmount);
    }
    LoadEntry();
    return 0;
}

void CReceiptPaymentDlg::OnPartnerButton() {
    if (m_pPartnerPicker == nullptr) {
        m_pPartnerPicker = new CListPickerDlg(this);
    }
    // The button opens the picker with an empty search text, whereas typing passes what is in the
    // box. The kind is 1 for customers and 2 for suppliers.
    m_pPartnerPicker->ShowPartners(CString(), IsReceipt() ? 1 : 2, m_editPartner, window(), FALSE,
                                   FALSE, FALSE);
    // The focus goes back to the box so that typing and the arrow keys, which eventFilter passes
    // on to the picker, keep working.
    m_editPartner->setFocus();
}

void CReceiptPaymentDlg::OnPartnerTextChanged() {
    if (m_pPartnerPicker == nullptr) {
        m_pPartnerPicker = new CListPickerDlg(this);
    }
    m_pPartnerPicker->ShowPartners(PartnerText(), IsReceipt() ? 1 : 2, m_editPartner, window(),
                                   FALSE, FALSE, FALSE);
    m_editPartner->setFocus();
}

// Shows what the named partner owes or is owed. An empty name clears the label, a name that is not
// found shows 0.00, and a null query leaves the label unchanged. A balance of 1234.5 appears as
// 1234.50.
void CReceiptPaymentDlg::ShowPartnerBalance() {
    const CString name = PartnerText();
    if (name.IsEmpty()) {
        m_btnBalance->setText(QString());
        return;
    }
    try {
        CString error;
        CppSQLite3Query query = CCustomerBLL().QueryCompanyByName(m_context.m_db, name, error);
        if (query.isNull()) {
            return;
        }
        const double balance = query.eof() ? 0.0 : query.getFloatField(u"CurAmount", 0.0);
        CString text;
        text.Format(IsReceipt() ? u"应收余额：%.02f" : u"应付余额：%.02f", balance);
        m_btnBalance->setText(QStringOf(text));
        m_context.PostRedrawControl(this, m_btnBalance);
    } catch (const CppSQLite3Exception&) {
        // The label stays as it was; the balance is only a hint.
    }
}

// Keeps the bill number in step with the month. The old date is saved as text before
// UpdateData(TRUE) overwrites the member, and the first seven characters, such as "2024-03", are
// compared. From March 15 to March 20 the number stays; a move to April fetches a new one, and
// going back to March restores the original.
void CReceiptPaymentDlg::OnDateChange() {
    m_strBillDate = CBillEditDlg::BillDateToText(m_tmBizDate);
    UpdateData(TRUE);
    const int year = m_dtpBizDate->date().year();
    // Bounded without the 2038 limit of the business logic's date helper.
    if (year < kFirstYear || year > kLastYear) {
        m_tmBizDate = CBillEditDlg::BillDateFromText(year < kFirstYear ? u"2000-01-01 00:00:00"
                                                                       : u"2099-12-31 00:00:00");
        // Setting the corrected date must not call this handler again from within itself.
        const QSignalBlocker block(m_dtpBizDate);
        m_dtpBizDate->setDate(
            QDate(m_tmBizDate.GetYear(), m_tmBizDate.GetMonth(), m_tmBizDate.GetDay()));
    }
    const CString date = CBillEditDlg::BillDateToText(m_tmBizDate);
    if (date.Left(7) == m_strBillDate.Left(7)) {
        return;
    }
    m_strBillDate = date;
    if (date.Left(7) == m_strOrigBillDate.Left(7)) {
        m_strBillCode = m_strOrigBillCode;
    } else {
        m_strBillCode = m_context.m_sysBll.GetBillCode(m_context.m_db, BillType(), date);
    }
    SetBillCodeLabel(u"单据编号: %s");
    // The memo was read from its box by UpdateData(TRUE) above, so writing it back here loses
    // nothing the user typed.
    UpdateData(FALSE);
}

// Abandons what is shown and starts a new entry dated today under a fresh number. OnLoadFrom
// relies on this to detach the form from a stored entry.
void CReceiptPaymentDlg::OnCancel() {
    // With 0 the form no longer refers to a stored row.
    m_nAccountID = 0;
    m_strBillCode.Empty();
    m_pGridAccounts->hide();
    EmptyGridCells();
    m_tmBizDate = CTime::GetCurrentTime();
    {
        // The date is blocked here because OnDateChange would otherwise compare it with the
        // previous entry's dates, which are replaced only further down.
        const QSignalBlocker block(m_dtpBizDate);
        m_dtpBizDate->setDate(
            QDate(m_tmBizDate.GetYear(), m_tmBizDate.GetMonth(), m_tmBizDate.GetDay()));
    }
    const CString date = CBillEditDlg::BillDateToText(m_tmBizDate);
    m_strBillCode = m_context.m_sysBll.GetBillCode(m_context.m_db, BillType(), date);
    // The new date and number become the originals too, so later month changes are measured
    // against this entry.
    m_strBillDate = m_strOrigBillDate = date;
    m_strOrigBillCode = m_strBillCode;
    m_strOrigPartnerName.Empty();
    m_strPartnerName.Empty();
    m_strAmount.Empty();
    m_bSettingPartner = true;
    m_editPartner->SetHintText(m_strPartnerHint);
    m_bSettingPartner = false;
    m_btnBalance->setText(QString());
    SetBillCodeLabel(u"单据编号: %s ");
    m_strMemo.Empty();
    m_editMemo->clear();
    LayoutControls();
    m_pGridAccounts->show();
    HighlightRow();
    m_context.PostRedrawControl(this, m_stcPartnerLabel);
}

void CReceiptPaymentDlg::ShowTip(const CString& text, const CString& iniKey, int /*controlID*/,
                                 const QPoint& at) {
    if (m_tooltip == nullptr) {
        return;
    }
    m_tooltip->ShowTip(iniKey, text, at);
}

void CReceiptPaymentDlg::HidePickers() {
    for (CListPickerDlg* picker : {m_pPartnerPicker, m_pAccountPicker}) {
        if (picker != nullptr && picker->isVisible()) {
            picker->hide();
        }
    }
}

LRESULT CReceiptPaymentDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_RECPAY_LOAD:
        return OnLoadFrom(wParam);
    case WM_LISTPICKER_TEXT:
        ShowPartnerBalance();
        return 0;
    case WM_LISTPICKER_ACCOUNTS:
        // The parameter carries the address of a CString that is used during the call, so the
        // message has to be sent, not posted: the string must live until this returns.
        if (lParam != 0) {
            OnAccountsPicked(*reinterpret_cast<const CString*>(lParam));
        }
        return 0;
    case WM_COMMAND:
        // The command ID is in the low 16 bits of wParam; the upper bits are masked off.
        switch (static_cast<UINT>(wParam & 0xFFFF)) {
        case ID_ROW_INSERT:
        case ID_ROW_COPY:
        case ID_ROW_DELETE:
        case ID_ROW_CLEAR: {
            // Turns the menu ID into the row operation by its distance from ID_ROW_INSERT. The
            // four IDs must therefore be consecutive and in the same order as the operations that
            // start at RowInsert.
            const int kind = static_cast<int>((wParam & 0xFFFF) - ID_ROW_INSERT) + RowInsert;
            RowOperation(m_nMenuRow, kind);
            // A row operation can add or remove amounts, so the total is worked out again
            // afterwards.
            CalcTotal();
            m_pGridAccounts->SetActiveCell(ColRowNo, m_nMenuRow + 2);
            return 0;
        }
        default:
            break;
        }
        break;
    default:
        break;
    }
    return CFunctionPage::OnMessage(message, wParam, lParam);
}

// Returning true ends an event here; false lets the control handle it as usual. The wheel is
// treated first because it counts anywhere over the form, while the rest concerns six controls
// only.
bool CReceiptPaymentDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        return OnWheelOverForm(watched, static_cast<QWheelEvent*>(event)) ||
               CFunctionPage::eventFilter(watched, event);
    }
    // Everything else only from the controls the form watches itself.
    const bool own = watched == m_editPartner || watched == m_editMemo || watched == m_editCell ||
                     watched == m_btnSave || watched == m_btnClear || watched == m_btnPartner;
    if (!own) {
        return CFunctionPage::eventFilter(watched, event);
    }
    // When the editor gets the focus back, the active cell is moved to the row being edited, so
    // that the highlight and the text belong to the same line.
    if (watched == m_editCell && event->type() == QEvent::FocusIn && m_nEditRow >= 1 &&
        m_pGridAccounts->GetActiveRow() != m_nEditRow) {
        m_pGridAccounts->SetActiveCell(ColAccount, m_nEditRow);
        HighlightRow();
    }
    // Does not return: the editor still needs its own FocusOut, which the next test passes on.
    if (watched == m_editCell && event->type() == QEvent::FocusOut) {
        OnCellEditKillFocus();
    }
    if (event->type() != QEvent::KeyPress) {
        return CFunctionPage::eventFilter(watched, event);
    }
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Swallowed in the watched controls, so Esc neither clears the entry nor reaches the modal
    // frame.
    if (key == Qt::Key_Escape) {
        return true;
    }
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == m_editPartner) {
        const bool shown = m_pPartnerPicker != nullptr && m_pPartnerPicker->isVisible();
        // In the partner box Enter only accepts the picker's selection. It is consumed even with
        // no picker open, so it does not save the entry from here.
        if (enter) {
            if (shown) {
                m_pPartnerPicker->ReturnSelection(TRUE);
            }
            return true;
        }
        if (shown && (key == Qt::Key_Down || key == Qt::Key_Up)) {
            m_pPartnerPicker->MoveSelection(key == Qt::Key_Down ? 1 : 0);
            return true;
        }
        return false;
    }
    // Other keys go to the control itself, except that Up and Down move the selection while the
    // account picker is open.
    if (!enter) {
        if (watched == m_editCell && (key == Qt::Key_Down || key == Qt::Key_Up) &&
            m_pAccountPicker != nullptr && m_pAccountPicker->isVisible()) {
            m_pAccountPicker->MoveSelection(key == Qt::Key_Down ? 1 : 0);
            return true;
        }
        return false;
    }
    if (watched == m_btnSave) {
        OnOK();
    } else if (watched == m_btnClear) {
        OnCancel();
    } else if (watched == m_btnPartner) {
        OnPartnerButton();
    } else if (watched == m_editCell && m_pAccountPicker != nullptr &&
               m_pAccountPicker->isVisible() && m_pAccountPicker->GetHighlightedRow() >= 0) {
        // The account being picked is taken first; a second Enter saves.
        m_pAccountPicker->ReturnSelection(TRUE);
    } else {
        // The memo box and the account editor save with Enter, the default command.
        OnOK();
    }
    // Enter is used up, so neither the button nor the dialog around a modal run acts on it a
    // second time.
    return true;
}

void CReceiptPaymentDlg::mousePressEvent(QMouseEvent* event) {
    HidePickers();
    m_tooltip->HideHint();
    CFunctionPage::mousePressEvent(event);
}

// Runs the form inside a temporary dialog and returns IDOK if at least one entry was saved
// meanwhile, however the window was closed. The opener sets the members beforehand, as for a page.
int CReceiptPaymentDlg::DoModal() {
    CRecPayModalFrame frame(nullptr);
    frame.setWindowTitle(QStringOf(m_strCaption));
    frame.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(&frame);
    layout->setContentsMargins(0, 0, 0, 0);
    setParent(&frame);
    layout->addWidget(this);
    // A form run a second time is already filled and connected, so it is not initialised again.
    if (!m_bInitialised) {
        OnInitDialog();
    }
    frame.resize(760, 500);
    // Reset for each run; otherwise entries saved in an earlier run would make this one return
    // IDOK.
    m_nSavedEntries = 0;
    frame.exec();
    // The form lives on its opener's stack: out of the frame before the frame goes.
    layout->removeWidget(this);
    hide();
    setParent(nullptr);
    return m_nSavedEntries > 0 ? IDOK : IDCANCEL;
}

QWidget* CreateReceiptPaymentPage(CPageContext& context, const FunctionEntry& entry,
                                  QWidget* parent) {
    // One function serves both registered names; any name other than the receipt's gives a payment
    // form.
    const bool receipt = CString(entry.name) == u"收款单";
    auto* page = new CReceiptPaymentDlg(context, entry.name, parent);
    page->m_strCaption = receipt ? u"收款单" : u"付款单";
    page->m_strAmountLabel = receipt ? u"收款金额：" : u"付款金额：";
    page->m_strPartnerLabel = receipt ? u"客户名称：" : u"供应商名称：";
    page->m_tmBizDate = CTime::GetCurrentTime();
    page->m_strMemo = receipt ? u"收订金/欠款" : u"付订金/欠款";
    page->m_bReceipt = receipt ? 1 : 0;
    // The number is fetched before OnInitDialog, which sees that it is set and does not ask for
    // another. The captions and the direction must also be in place by then, because OnInitDialog
    // reads them.
    page->m_strBillCode = context.m_sysBll.GetBillCode(
        context.m_db, receipt ? u"SKD" : u"FKD", CBillEditDlg::BillDateToText(page->m_tmBizDate));
    page->OnInitDialog();
    return page;
}
