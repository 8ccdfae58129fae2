/*
 * Builds the controls of the bill form, sets its captions for a sale or a purchase, and brings it
 * into one of two states: cleared for a new bill or filled from a stored one. The controls are
 * made in the constructor, while captions and the first load wait for OnInitDialog, since the kind
 * has to be set in between. LoadBill chooses the state by m_strBillID. A stored bill is first read
 * whole into plain structs and then written to grids, fields and members; a failed read ends in
 * the cleared state. Both ways finish by resetting the edit flags and the snapshot.
 */
#include "BillEditDlg.h"

#include "ControlId.h"
#include "GrapRadioBox.h"
#include "LogLine.h"
#include "MsgBoxDlg.h"
#include "NumberEdit.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "PurBLL.h"
#include "QtText.h"
#include "SaleBLL.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SkinLabel.h"
#include "SpreadGrid.h"
#include "Util.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kFirstYear = 2000;
constexpr int kLastYear = 2099;

// One stored line with the header fields that ride along on every row.
struct StoredLine {
    CString code, name, unit, price, count, showUnit, coefficient, showPrice, showCount, amount,
        productID, remark;
};

// One header and its lines. All values stay text as the database gives them; ReadStoredBill turns
// into numbers only those it has to sum or format.
struct StoredBill {
    CString billDate, billType, billCode, companyName, billAmount, billRemark, discountAmount,
        discountRate, getAmount, settleAcctName;
    std::vector<StoredLine> lines;
};

// The whole bill read before the form is touched, so a failure leaves nothing half shown.
StoredBill ReadBillRows(CppSQLite3Query& query) {
    StoredBill bill;
    while (!query.eof()) {
        // The header fields come with every row, so each pass overwrites them and the last row's
        // values remain. A query without rows leaves lines empty, which ReadStoredBill treats as a
        // failure.
        bill.billDate = query.getStringField(u"BillDate");
        bill.billType = query.getStringField(u"BillType");
        bill.billCode = query.getStringField(u"BillCode");
        bill.companyName = query.getStringField(u"CompanyName");
        bill.billAmount = query.getStringField(u"BillAmount");
        bill.billRemark = query.getStringField(u"BillRemark");
        bill.discountAmount = query.getStringField(u"DiscountAmount");
        bill.discountRate = query.getStringField(u"DiscountRate");
        bill.getAmount = query.getStringField(u"GetAmount");
        bill.settleAcctName = query.getStringField(u"SettleAcctName");
        StoredLine line;
        line.code = query.getStringField(u"ProductCode");
        line.name = query.getStringField(u"ProductName");
        line.unit = query.getStringField(u"UnitName");
        line.price = query.getStringField(u"Price");
        line.count = query.getStringField(u"ItemCount");
        line.showUnit = query.getStringField(u"ShowUnitName");
        line.coefficient = query.getStringField(u"Coefficient");
        line.showPrice = query.getStringField(u"ShowPrice");
        line.showCount = query.getStringField(u"ShowItemCount");
        line.amount = query.getStringField(u"ItemAmount");
        line.productID = query.getStringField(u"ProductID");
        line.remark = query.getStringField(u"ItemRemark");
        bill.lines.push_back(line);
        query.nextRow();
    }
    return bill;
}

// The same rounding as ReadFigure, so totals summed while loading match those CalcTotals later
// takes from the cells.
double Rounded(double value, int decimals) {
    return _wtof(CUtil::FormatDecimal(value, decimals));
}

} // namespace

CBillEditDlg::CBillEditDlg(CPageContext& context, QWidget* parent)
    : CMessageWindow<QWidget>(parent), m_tmBillDate(CTime::GetCurrentTime()), m_context(context) {
    CreateControls();
}

CBillEditDlg::~CBillEditDlg() {
    // The filter sits on the application object. Taking it off first stops application events from
    // reaching this form while its members and child controls are torn down.
    qApp->removeEventFilter(this);
}

void CBillEditDlg::CreateControls() {
    // Qt no longer erases the background for this widget, so the form's own painting has to cover
    // its whole area.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Each control has the form as parent, which deletes it, and carries a numeric ID set next to
    // its creation.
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
    m_btnTitle = new CSkinBtn(this);
    SetDlgCtrlID(m_btnTitle, 2182);
    m_btnTitle->setFocusPolicy(Qt::NoFocus);
    m_lblBillCode = label(2084, u"单据编号：");
    m_stcBillCode = new QLabel(this);
    SetDlgCtrlID(m_stcBillCode, 2083);
    m_radNormal = new CGrapRadioBox(this);
    SetDlgCtrlID(m_radNormal, 1634);
    m_radNormal->setText(QStringLiteral("销售出货"));
    m_radReturn = new CGrapRadioBox(this);
    SetDlgCtrlID(m_radReturn, 2384);
    m_radReturn->setText(QStringLiteral("销售退货"));
    m_lblPartner = label(2085, u"客户名称：");
    m_editPartner = new CSkinEdit(this);
    SetDlgCtrlID(m_editPartner, 2086);
    m_btnPartner = new CSkinBtn(this);
    SetDlgCtrlID(m_btnPartner, 2087);
    m_lblDate = label(2088, u"单据日期：");
    m_dtpBillDate = new QDateEdit(this);
    SetDlgCtrlID(m_dtpBillDate, 2089);
    m_dtpBillDate->setCalendarPopup(true);
    m_dtpBillDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // The same years that BillDateFromText clamps to, so the picker can show any year that comes
    // out of the clamp.
    m_dtpBillDate->setDateRange(QDate(kFirstYear, 1, 1), QDate(kLastYear, 12, 31));
    m_pGridLines = new CSpreadGrid(this);
    SetDlgCtrlID(m_pGridLines, 2092);
    m_pGridTotal = new CSpreadGrid(this);
    SetDlgCtrlID(m_pGridTotal, 2093);
    m_lblMemo = label(2095, u"说    明：");
    m_editMemo = new CSkinEdit(this);
    SetDlgCtrlID(m_editMemo, 2094);
    m_lblDiscountAmount = label(2096, u"折后应收金额：");
    m_editDiscountAmount = new CNumberEdit(this);
    SetDlgCtrlID(m_editDiscountAmount, 2097);
    m_lblDiscountRate = label(2100, u"折 扣 率：");
    m_editDiscountRate = new CNumberEdit(this);
    SetDlgCtrlID(m_editDiscountRate, 2101);
    m_lblPercent = label(2104, u"%");
    m_btnPayFull = button(2098, u"本次收款");
    m_editPaid = new CNumberEdit(this);
    SetDlgCtrlID(m_editPaid, 2099);
    m_lblAccount = label(2105, u"结算账户：");
    m_editAccount = new CSkinEdit(this);
    SetDlgCtrlID(m_editAccount, 2406);
    m_btnAccount = new CSkinBtn(this);
    SetDlgCtrlID(m_btnAccount, 2407);
    m_btnHistory = button(1530, u"查看历史单据(&L)");
    m_btnImport = button(2415, u"导入(&I)");
    m_btnSave = button(2102, u"保存并新增(&S)");
    m_btnPrint = button(2208, u"打印(&P)");
    m_btnPreview = button(1587, u"预览");
    m_btnClear = button(2103, u"清空(&C)");
    m_tooltip = new CPPToolTip(this);
}

// The order matters. ApplyKindTexts sets the partner hint that later tells an empty partner from a
// typed one, and InitGrids sets the column indexes that LoadBill writes through; before it they
// are all 0.
bool CBillEditDlg::OnInitDialog() {
    m_radNormal->SetCheckState(1);
    m_radReturn->SetCheckState(0);
    m_radNormal->SetBkColor(0xFFFFFF);
    m_radReturn->SetBkColor(0xFFFFFF);
    m_editAccount->setEnabled(false);
    m_btnAccount->setEnabled(false);
    ApplyKindTexts();
    m_lblMemo->setText(QStringLiteral("说    明："));
    m_editMemo->SetHintText(m_strMemoHint);
    m_editAccount->SetHintText(m_strAccountHint);
    InitGrids();
    ConnectGrids();
    InitSkin();
    m_editMemo->SetMultiLine();
    m_btnTitle->setText(QStringOf(m_strKind + u"单"));
    m_strBillDate = m_context.m_sysBll.GetTimeNowShort();
    m_tmBillDate = CTime::GetCurrentTime();
    // Puts today into the picker before the load. ClearForNewBill reads the date back from the
    // picker to number the bill, and an untouched QDateEdit would give 2000-01-01.
    UpdateData(FALSE);
    LoadBill();
    m_tooltip->SetAutoHideTime(3000);
    UpdateData(FALSE);
    LayoutControls();
    // Connected only after the first load, so the values LoadBill writes into the fields do not
    // pass through these connections.
    ConnectHeader();
    ConnectLineEditing();
    return true;
}

// Any kind other than a sale gets the purchase texts. The hint is kept in a member because
// IsWalkInPartner compares the partner box with it.
void CBillEditDlg::ApplyKindTexts() {
    const bool sale = IsSale();
    m_strPartnerHint = sale ? u"请输入客户名称" : u"请输入供应商名称";
    if (sale) {
        m_radNormal->setText(QStringLiteral("销售出货"));
        m_radReturn->setText(QStringLiteral("销售退货"));
    } else {
        m_radNormal->setText(QStringLiteral("采购进货"));
        m_radReturn->setText(QStringLiteral("采购退货"));
    }
    m_lblPartner->setText(sale ? QStringLiteral("客户名称：") : QStringLiteral("供应商名称："));
    m_editPartner->SetHintText(m_strPartnerHint);
    m_lblDiscountAmount->setText(sale ? QStringLiteral("折后应收金额：")
                                      : QStringLiteral("折后应付金额："));
    m_btnPayFull->setText(sale ? QStringLiteral("本次收款") : QStringLiteral("本次付款"));
}

CTime CBillEditDlg::BillDateFromText(const CString& text) {
    // "year-month-day", anything after the day ignored; what cannot be read is today.
    CString rest = text;
    rest.Trim();
    // For "2024-3-05 10:20" the dashes are at 4 and 6, which gives year 2024, month 3 and, since
    // _wtoi stops at the space, day 5.
    const int first = rest.Find(u'-');
    const int second = first < 0 ? -1 : rest.Find(u'-', first + 1);
    // A missing second dash or an empty year part makes the text unreadable as a date.
    if (first <= 0 || second < 0) {
        return CTime::GetCurrentTime();
    }
    // A year outside the picker's range moves to its nearest end, so 1999 becomes 2000 while month
    // and day stay.
    const int year = std::clamp(_wtoi(rest.Left(first)), kFirstYear, kLastYear);
    const int month = _wtoi(rest.Mid(first + 1, second - first - 1));
    const int day = _wtoi(rest.Mid(second + 1));
    const CTime date(year, month, day, 0, 0, 0);
    return date.IsValid() ? date : CTime::GetCurrentTime();
}

// Month and day are padded to two digits, so a date read from "2024-3-5" goes back as
// "2024-03-05". An invalid date is written as today.
CString CBillEditDlg::BillDateToText(CTime date) {
    if (!date.IsValid()) {
        date = CTime::GetCurrentTime();
    }
    CString text;
    text.Format(u"%d-%02d-%02d", std::clamp(date.GetYear(), kFirstYear, kLastYear), date.GetMonth(),
                date.GetDay());
    return text;
}

// Only the bill date travels here; the other fields are read and written directly. The member gets
// midnight as its time.
void CBillEditDlg::UpdateData(BOOL saveToMembers) {
    if (saveToMembers) {
        const QDate date = m_dtpBillDate->date();
        m_tmBillDate = CTime(date.year(), date.month(), date.day(), 0, 0, 0);
        return;
    }
    m_dtpBillDate->setDate(
        QDate(m_tmBillDate.GetYear(), m_tmBillDate.GetMonth(), m_tmBillDate.GetDay()));
}

// Sales and purchases are numbered under separate type prefixes, and the date goes to the number
// service as text. The member and the label are set together so that they show the same number.
void CBillEditDlg::MakeBillCode(CTime date) {
    const CString type = IsSale() ? u"XSD" : u"JHD";
    m_strBillCode = m_context.m_sysBll.GetBillCode(m_context.m_db, type, BillDateToText(date));
    m_stcBillCode->setText(QStringOf(m_strBillCode));
    // The form paints this label's text, so the area has to be redrawn explicitly after the text
    // changes.
    m_context.PostRedrawControl(this, m_stcBillCode);
}

// Works on the current grid size from row 1 and column 1, so row 0 and column 0 keep their
// contents.
void CBillEditDlg::EmptyGridCells() {
    m_pGridLines->ClearRange(1, 1, m_pGridLines->GetMaxCols(), m_pGridLines->GetMaxRows());
    m_pGridTotal->ClearRange(1, 1, m_pGridTotal->GetMaxCols(), m_pGridTotal->GetMaxRows());
}

// Leaves m_strBillID alone: a caller that drops a stored bill has to empty it first, as LoadBill
// does, or the form would still count as showing that bill.
void CBillEditDlg::ClearForNewBill() {
    // Shrinking comes first, so the extra rows of a long bill go away and only the remaining ones
    // need clearing.
    m_pGridLines->SetMaxRows(m_nVisibleRows);
    m_pGridLines->hide();
    EmptyGridCells();
    m_editPartner->clear();
    m_editDiscountAmount->SetValueText(CString());
    m_editDiscountRate->SetValueText(CString());
    m_editPaid->SetValueText(CString());
    m_editMemo->clear();
    m_strBillCode.Empty();
    // The date shown stays: a bill entered for another day asks for that month's number.
    UpdateData(TRUE);
    m_strOrigBillDate = m_strBillDate = BillDateToText(m_tmBillDate);
    m_editAccount->clear();
    m_editAccount->SetHintText(m_strAccountHint);
    MakeBillCode(m_tmBillDate);
    // Number and date are kept twice: the current value and the one the form started with.
    m_strOrigBillCode = m_strBillCode;
    m_pGridLines->show();
    m_btnClear->setText(QStringLiteral("清空(&C)"));
    m_radNormal->SetCheckState(1);
    m_radReturn->SetCheckState(0);
    // IsReturn reads only this string, so it has to be set together with the two radio boxes.
    m_strBillType = u"1";
}

// Nothing on the form changes until all rows are read. The reason is filled only by a database
// exception; a bill without rows returns FALSE with an empty error.
BOOL CBillEditDlg::ReadStoredBill(CString& error) {
    StoredBill bill;
    try {
        const int id = _wtoi(m_strBillID);
        CppSQLite3Query query = IsSale() ? CSaleBLL().GetBillDataByBillID(m_context.m_db, id)
                                         : CPurBLL().GetBillDataByBillID(m_context.m_db, id);
        if (query.isNull()) {
            return FALSE;
        }
        bill = ReadBillRows(query);
    } catch (const CppSQLite3Exception& e) {
        error = e.errorMessage();
        return FALSE;
    }
    if (bill.lines.empty()) {
        return FALSE;
    }

    const int countDecimals = m_context.m_nCountDecimal;
    const int moneyDecimals = m_context.m_nMoneyDecimal;
    m_pGridLines->SetRedraw(false);
    m_pGridLines->SetMaxRows(m_nVisibleRows);
    EmptyGridCells();
    double baseTotal = 0;
    double shownTotal = 0;
    int row = 0;
    for (const StoredLine& line : bill.lines) {
        ++row;
        if (row + 1 > m_pGridLines->GetMaxRows()) {
            m_pGridLines->SetMaxRows(row + 1); // an empty row always follows the lines
        }
        // The pairs point into the current line and are used only within this pass. The cells get
        // the stored text unchanged.
        const std::pair<int, const CString*> cells[] = {
            {m_nColCode, &line.code},           {m_nColName, &line.name},
            {m_nColUnit, &line.unit},           {m_nColPrice, &line.price},
            {m_nColCount, &line.count},         {m_nColShowUnit, &line.showUnit},
            {m_nColCoeff, &line.coefficient},   {m_nColShowPrice, &line.showPrice},
            {m_nColShowCount, &line.showCount}, {m_nColAmount, &line.amount},
            {m_nColID, &line.productID},        {m_nColRemark, &line.remark},
        };
        for (const auto& [col, text] : cells) {
            m_pGridLines->SetText(col, row, *text);
        }
        // Each figure is rounded before it is added, as in CalcTotals. The first recalculation of
        // an unchanged bill then finds the same quantity and does not reset the stored discount
        // for it.
        baseTotal += Rounded(_wtof(line.count), countDecimals);
        shownTotal += Rounded(_wtof(line.showCount), countDecimals);
    }
    m_pGridLines->SetRedraw(true);

    m_strBillDate = m_strOrigBillDate = bill.billDate;
    // The form itself knows only "1" and "2": stored types "1" and "3" load as normal, and any
    // other value as a return.
    const bool normal = bill.billType == u"1" || bill.billType == u"3";
    m_strBillType = normal ? u"1" : u"2";
    m_radNormal->SetCheckState(normal ? 1 : 0);
    m_radReturn->SetCheckState(normal ? 0 : 1);
    m_strBillCode = m_strOrigBillCode = bill.billCode;

    m_pGridTotal->SetText(m_nColCount, 1, CUtil::FormatDecimal(baseTotal, countDecimals));
    m_pGridTotal->SetText(m_nColShowCount, 1, CUtil::FormatDecimal(shownTotal, countDecimals));
    // Taken from the stored header, not summed from the lines. CalcTotals later compares its own
    // sum with this value.
    m_pGridTotal->SetText(m_nColAmount, 1,
                          CUtil::FormatDecimal(_wtof(bill.billAmount), moneyDecimals));
    m_editPartner->setText(QStringOf(bill.companyName));
    m_tmBillDate = BillDateFromText(bill.billDate);
    UpdateData(FALSE);
    m_stcBillCode->setText(QStringOf(m_strBillCode));
    m_context.PostRedrawControl(this, m_stcBillCode);
    m_editMemo->setText(QStringOf(bill.billRemark));
    m_editDiscountAmount->SetValueText(
        CUtil::FormatDecimal(_wtof(bill.discountAmount), moneyDecimals));
    m_editPaid->SetValueText(CUtil::FormatDecimal(_wtof(bill.getAmount), moneyDecimals));
    CString rate;
    // The rate is stored as a fraction and shown as a percentage: 0.95 becomes "95.00".
    rate.Format(u"%0.2lf", _wtof(bill.discountRate) * 100.0);
    m_editDiscountRate->SetValueText(rate);
    m_editAccount->setText(QStringOf(bill.settleAcctName));
    // The absolute value is tested because a return can carry a negative payment: -50 also counts
    // as paid and opens the account field.
    const bool paid = std::fabs(_wtof(bill.getAmount)) >= 1e-6;
    m_editAccount->setEnabled(paid);
    m_btnAccount->setEnabled(paid);
    return TRUE;
}

void CBillEditDlg::ShowLoadFailure(const CString& error) {
    // Logs the bill's ID, so LoadBill calls this before it empties m_strBillID.
    WriteLogFormat(u"CBillEditDlg::LoadBill() %s 读取单据失败！%s", m_strBillID, error);
    CString text = u"读取单据失败！";
    if (!error.IsEmpty()) {
        text += u"\r\n" + error;
    }
    ShowMsgBox(u"Lumaro提示", text, MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK, this);
}

BOOL CBillEditDlg::LoadBill() {
    BOOL loaded = TRUE;
    if (m_strBillID.IsEmpty() || m_strBillID == u"0") {
        ClearForNewBill();
    } else {
        CString error;
        if (ReadStoredBill(error)) {
            // The caption tells a stored bill from a new one; ClearForNewBill sets the other text.
            m_btnClear->setText(QStringLiteral("取消(&C)"));
        } else {
            // Back to a new bill: a later save must not write this screen over the stored
            // bill it failed to show.
            ShowLoadFailure(error);
            m_strBillID.Empty();
            ClearForNewBill();
            loaded = FALSE;
        }
    }
    // Reset after the form is filled, so that loading does not count as an edit by the user.
    m_bLineEdited = FALSE;
    m_bModified = FALSE;
    HighlightRow();
    UpdateData(TRUE);
    // Taken last, when fields and date member hold their loaded values, so that a later snapshot
    // can be compared with it. A new bill has nothing stored to compare with and gets an empty
    // one.
    m_strStoredSnapshot = IsStoredBill() ? FormSnapshot() : CString();
    return loaded;
}
