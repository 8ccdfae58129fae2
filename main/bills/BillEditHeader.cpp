// CBillEditDlg: the header fields as the user changes them: partner and account pickers,
// the bill number that follows the month of the date, the two discount fields, the paid
// amount of a walk-in sale, the account that is open only while something is paid, the
// kind and the clear button.

#include "BillEditDlg.h"

#include "GrapRadioBox.h"
#include "ListPickerDlg.h"
#include "NumberEdit.h"
#include "PageContext.h"
#include "PopupHost.h"
#include "QtText.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SpreadGrid.h"
#include "SysBLL.h"
#include "Util.h"
#include "WindowTimer.h"

#include <QApplication>
#include <QDateEdit>
#include <QEvent>
#include <QLabel>

#include <cmath>

namespace {

constexpr UINT_PTR kAccountTimer = 2;
constexpr int kAccountTimerMs = 100;
constexpr double kTolerance = 1e-6;

// Watches the focus leaving the partner and account fields.
class CFocusOutFilter : public QObject {
public:
    CFocusOutFilter(QObject* parent, std::function<void(QObject*)> onFocusOut)
        : QObject(parent), m_onFocusOut(std::move(onFocusOut)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusOut) {
            m_onFocusOut(watched);
        }
        return false;
    }

private:
    std::function<void(QObject*)> m_onFocusOut;
};

} // namespace

void CBillEditDlg::ConnectHeader() {
    // Only what the user types drives the pickers and the discount pair: the form's own
    // writes into these fields must not start them again.
    connect(m_editPartner, &QLineEdit::textEdited, this,
            [this](const QString&) { OnChangePartner(); });
    connect(m_btnPartner, &QPushButton::clicked, this, [this]() { OnBtnPartner(); });
    connect(m_dtpBillDate, &QDateEdit::dateChanged, this, [this](const QDate&) { OnDateChange(); });
    connect(m_editDiscountAmount, &QLineEdit::textEdited, this,
            [this](const QString&) { OnChangeDiscountAmount(); });
    connect(m_editDiscountRate, &QLineEdit::textEdited, this,
            [this](const QString&) { OnChangeDiscountRate(); });
    connect(m_btnPayFull, &QPushButton::clicked, this, [this]() { OnBtnPayFull(); });
    connect(m_editPaid, &QLineEdit::textEdited, this, [this](const QString&) { OnChangePaid(); });
    connect(m_btnAccount, &QPushButton::clicked, this, [this]() { OnBtnAccount(); });
    connect(m_editAccount, &QLineEdit::textEdited, this,
            [this](const QString&) { OnChangeAccount(); });
    connect(m_radNormal, &QPushButton::clicked, this, [this]() { OnRadioNormal(); });
    connect(m_radReturn, &QPushButton::clicked, this, [this]() { OnRadioReturn(); });
    connect(m_btnClear, &QPushButton::clicked, this, [this]() { OnBtnClear(); });
    connect(m_btnSave, &QPushButton::clicked, this, [this]() { OnBtnSaveNew(); });
    connect(m_btnHistory, &QPushButton::clicked, this, [this]() { OnBtnHistory(); });
    auto* filter = new CFocusOutFilter(this, [this](QObject* watched) {
        if (watched == m_editPartner) {
            OnKillFocusPartner();
        } else if (watched == m_editAccount) {
            OnKillFocusAccount();
        }
    });
    m_editPartner->installEventFilter(filter);
    m_editAccount->installEventFilter(filter);
    SetTimer(this, kAccountTimer, kAccountTimerMs);
}

// ---- Partner ----

CString CBillEditDlg::PartnerText() const {
    CString partner = m_editPartner->GetWindowText();
    CSysBLL::GetSafeString(partner);
    if (partner == m_strPartnerHint) {
        partner.Empty();
    }
    return partner;
}

void CBillEditDlg::OnChangePartner() {
    // Typing narrows the list: it shows the partners that match the text so far.
    ShowPartnerPicker(PartnerText());
}

void CBillEditDlg::OnBtnPartner() {
    TogglePartnerPicker(CString());
}

void CBillEditDlg::TogglePartnerPicker(CString filter) {
    if (m_pPartnerPicker == nullptr) {
        m_pPartnerPicker = new CListPickerDlg(this);
    }
    if (m_pPartnerPicker->isVisible()) {
        m_pPartnerPicker->hide();
        m_editPartner->setFocus();
    } else {
        ShowPartnerPicker(filter);
    }
}

void CBillEditDlg::ShowPartnerPicker(const CString& filter) {
    if (m_pPartnerPicker == nullptr) {
        m_pPartnerPicker = new CListPickerDlg(this);
    }
    // Customers for a sale, suppliers for a purchase, the built-in partners among them.
    m_pPartnerPicker->ShowPartners(filter, IsSale() ? 1 : 2, m_editPartner,
                                   CPopupHost::MainWindow(), FALSE, TRUE, FALSE);
    m_editPartner->setFocus();
}

void CBillEditDlg::OnKillFocusPartner() {
    if (m_pPartnerPicker == nullptr || !m_pPartnerPicker->isVisible()) {
        return;
    }
    if (m_pPartnerPicker->isActiveWindow() || QApplication::focusWidget() == m_editPartner) {
        return;
    }
    m_pPartnerPicker->hide();
}

// ---- Date ----

void CBillEditDlg::OnDateChange() {
    UpdateData(TRUE);
    // The picker keeps 2000..2099; the text conversion pulls any other year to that range
    // without the 2038 limit of the service's date helpers.
    const CString text = BillDateToText(m_tmBillDate);
    const CTime bounded = BillDateFromText(text);
    if (bounded.GetYear() != m_tmBillDate.GetYear()) {
        m_tmBillDate = bounded;
        UpdateData(FALSE);
    }
    if (text.Left(7) == m_strBillDate.Left(7)) {
        return;
    }
    m_strBillDate = text;
    if (m_strBillDate.Left(7) == m_strOrigBillDate.Left(7) && !m_strOrigBillCode.IsEmpty()) {
        m_strBillCode = m_strOrigBillCode;
        m_stcBillCode->setText(QStringOf(m_strBillCode));
        m_context.PostRedrawControl(this, m_stcBillCode);
    } else {
        MakeBillCode(m_tmBillDate);
    }
    m_bModified = TRUE;
}

// ---- Discount and paid amount ----

double CBillEditDlg::TotalAmount() const {
    return _wtof(CUtil::GetCellText(m_pGridTotal, m_nColAmount, 1));
}

void CBillEditDlg::OnChangeDiscountAmount() {
    const CString due = m_editDiscountAmount->GetWindowText();
    // A stored bill keeps the payment it recorded; the save refuses one above the new due.
    if (!IsStoredBill()) {
        m_editPaid->SetValueText(u"0");
    }
    if (IsSale() && IsWalkInPartner()) {
        m_editPaid->SetValueText(due);
    }
    const double total = TotalAmount();
    // The factors keep 90 of 100 at 90.00 through the binary round trip.
    const double rate = std::fabs(total) < kTolerance ? 1.0 : _wtof(due) / (total * 1.00000001);
    CString rateText;
    rateText.Format(u"%0.2f", rate * 100.000001);
    if (m_editDiscountRate->GetWindowText() != rateText) {
        m_editDiscountRate->SetValueText(rateText);
    }
    m_bModified = TRUE;
}

void CBillEditDlg::OnChangeDiscountRate() {
    CString rateText = m_editDiscountRate->GetWindowText();
    if (rateText.IsEmpty()) {
        rateText = u"0";
    }
    CString due;
    due.Format(m_context.m_strMoneyFmt, TotalAmount() * _wtof(rateText) / 100.0);
    if (m_editDiscountAmount->GetWindowText() != due) {
        m_editDiscountAmount->SetValueText(due);
        // As a change of the amount would: a named partner of a new bill pays nothing yet.
        if (!IsStoredBill()) {
            m_editPaid->SetValueText(u"0");
        }
    }
    if (IsSale() && IsWalkInPartner()) {
        m_editPaid->SetValueText(due);
    }
    m_bModified = TRUE;
}

void CBillEditDlg::OnBtnPayFull() {
    m_editPaid->SetValueText(m_editDiscountAmount->GetWindowText());
}

void CBillEditDlg::OnChangePaid() {
    m_bModified = TRUE;
}

void CBillEditDlg::OnTimer(UINT_PTR id) {
    if (id == kSelectTextTimer) {
        // The cell an Enter or arrow key went to shows its text selected.
        KillTimer(this, kSelectTextTimer);
        m_pGridLines->SetEditMode(true, true);
        return;
    }
    if (id != kAccountTimer) {
        CMessageWindow<QWidget>::OnTimer(id);
        return;
    }
    CString paidText = m_editPaid->GetWindowText();
    double paid = 0;
    CUtil::ParseMoneyText(paidText, &paid);
    const bool open = paid != 0.0;
    if (!open) {
        const CString account = m_editAccount->GetWindowText();
        if (!account.IsEmpty() && account != m_strAccountHint) {
            m_editAccount->clear();
        }
    }
    if (m_editAccount->isEnabled() != open) {
        m_editAccount->setEnabled(open);
    }
    if (m_btnAccount->isEnabled() != open) {
        m_btnAccount->setEnabled(open);
    }
}

// ---- Account ----

CString CBillEditDlg::AccountText() const {
    CString account = m_editAccount->GetWindowText();
    CSysBLL::GetSafeString(account);
    if (account == m_strAccountHint) {
        account.Empty();
    }
    return account;
}

void CBillEditDlg::OnBtnAccount() {
    if (m_pAccountPicker == nullptr) {
        m_pAccountPicker = new CListPickerDlg(this);
    }
    m_pAccountPicker->ShowAccounts(CString(), 0, m_editAccount, FALSE, 0, TRUE, FALSE);
    m_editAccount->selectAll();
    m_editAccount->setFocus();
}

void CBillEditDlg::OnChangeAccount() {
    if (m_pAccountPicker == nullptr) {
        m_pAccountPicker = new CListPickerDlg(this);
    }
    m_pAccountPicker->ShowAccounts(AccountText(), 1, m_editAccount, FALSE, 0, TRUE, FALSE);
    m_editAccount->setFocus();
    m_bModified = TRUE;
}

void CBillEditDlg::OnKillFocusAccount() {
    if (m_pAccountPicker == nullptr || !m_pAccountPicker->isVisible()) {
        return;
    }
    if (m_pAccountPicker->isActiveWindow() || QApplication::focusWidget() == m_editAccount) {
        return;
    }
    m_pAccountPicker->hide();
}

// ---- Kind ----

void CBillEditDlg::OnRadioReturn() {
    if (IsReturn()) {
        m_radNormal->SetCheckState(0);
        m_radReturn->SetCheckState(1);
        return;
    }
    m_radNormal->SetCheckState(0);
    m_radReturn->SetCheckState(1);
    m_strBillType = u"2";
    for (int row = 1; row <= m_pGridLines->GetMaxRows(); ++row) {
        ApplyReturnSign(row);
    }
    m_bModified = TRUE;
}

void CBillEditDlg::OnRadioNormal() {
    const bool wasReturn = IsReturn();
    m_radNormal->SetCheckState(1);
    m_radReturn->SetCheckState(0);
    m_strBillType = u"1";
    if (wasReturn) {
        // A normal bill must not post the lines the return made negative.
        for (int row = 1; row <= m_pGridLines->GetMaxRows(); ++row) {
            ApplyNormalSign(row);
        }
        CalcTotals();
    }
    m_bModified = TRUE;
}

void CBillEditDlg::ApplyNormalSign(int row) {
    if (IsLineEmpty(row)) {
        return;
    }
    const int countDecimals = m_context.m_nCountDecimal;
    const int moneyDecimals = m_context.m_nMoneyDecimal;
    const double quantity = ReadFigure(m_nColShowCount, row, countDecimals);
    if (quantity >= -kTolerance) {
        return;
    }
    WriteFigure(m_nColShowCount, row, -quantity, countDecimals);
    WriteFigure(m_nColCount, row, -ReadFigure(m_nColCount, row, countDecimals), countDecimals);
    WriteFigure(m_nColAmount, row, -ReadFigure(m_nColAmount, row, moneyDecimals), moneyDecimals);
}

// ---- Clear ----

void CBillEditDlg::OnBtnClear() {
    m_strBillID.Empty();
    m_strBillCode.Empty();
    m_tmBillDate = CTime::GetCurrentTime();
    UpdateData(FALSE);
    LoadBill();
    m_pGridLines->SetActiveCell(1, 1);
    m_editPartner->selectAll();
    m_editAccount->selectAll();
}
