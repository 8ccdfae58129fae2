// CBillEditDlg: saving. The header and the lines are checked in a fixed order, each fault
// told by a balloon at its field or line; the bill is posted in one transaction, numbered,
// and the form starts the next bill or keeps the stored one.

#include "BillEditDlg.h"

#include "BillTransaction.h"
#include "ListPickerDlg.h"
#include "MessageIds.h"
#include "MsgBoxDlg.h"
#include "NumberEdit.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "ProdSelectDlg.h"
#include "ProductsBLL.h"
#include "PurBLL.h"
#include "QtText.h"
#include "SaleBLL.h"
#include "SkinEdit.h"
#include "SpreadGrid.h"
#include "SysBLL.h"
#include "UnitSelectDlg.h"
#include "Util.h"

#include <QLabel>

#include <cmath>

namespace {

// The usual display time, which ShowBalloon puts back after each tip; the debt refusal stays up
// longer.
constexpr int kTipMs = 3000;
constexpr int kDebtTipMs = 5000;
// Compared with the absolute value, so negative quantities pass and only those practically zero
// are refused.
constexpr double kZeroQuantity = 1e-6;
constexpr double kZeroAmount = 1e-7;

// Shown by the checks made before posting. kPostMismatchText has the same wording but for its
// spaces and is shown when the posting itself refuses a line.
const char16_t* const kMismatchText = u"该货品代码和名称不匹配，请修改货品代码 \r\n "
                                      u"或在品名规格字段直接录入以新增该货品\r\n";
const char16_t* const kPostMismatchText = u"该货品代码和名称不匹配，请修改货品代码\r\n"
                                          u"或在品名规格字段直接录入以新增该货品 \r\n";

// The refusal of a debt for the partner typed; empty when the partner may owe.
CString DebtRefusal(bool sale, const CString& partner, const CString& hint) {
    // Called only when paid and due differ. An empty partner gets the field's own hint as part of
    // the message.
    if (partner.IsEmpty()) {
        return u"单据有欠款，" + hint;
    }
    // These three are collective names, not one particular partner, so a debt could not be traced
    // to anybody. All three are refused on both kinds of bill; the sale flag only chooses the word
    // for customer or supplier.
    if (partner != u"零售客户" && partner != u"批发客户" && partner != u"零散供应商") {
        return CString();
    }
    CString text;
    text.Format(u"单据有欠款，不能选择“%s”，请选择其他%s名称", partner, sale ? u"客户" : u"供应商");
    return text;
}

// A money text of the form as a plain decimal text for the posting.
CString PlainAmount(CString text, int decimals) {
    // SaveBill reads its comparison figures back from this rounded text, so its checks see the
    // same amounts that are posted.
    double value = 0;
    CUtil::ParseMoneyText(text, &value);
    return CUtil::FormatDecimal(value, decimals);
}

} // namespace

// A positive billID updates that bill, anything else inserts a new one. The rows are moved out of
// the request, so a request can be posted only once. SaveBill takes a result of 0 or more as the
// bill's ID, -2 as a code and name mismatch, and other negative values as a refusal explained in
// error.
int CBillEditDlg::PostBill(CppSQLite3DB& db, BillPostRequest& r, CString& error) {
    if (r.billID > 0) {
        return r.sale
                   ? CSaleBLL().UpdateBillByID(
                         db, r.billID, r.billCode, r.billType, r.account, r.billDate, r.partner,
                         r.billAmount, r.discountAmount, r.discountRate, r.paidAmount, r.memo,
                         std::move(r.rows), r.rowCount, r.userID, error)
                   : CPurBLL().UpdateBillByID(db, r.billID, r.billCode, r.billType, r.account,
                                              r.billDate, r.partner, r.billAmount, r.discountAmount,
                                              r.discountRate, r.paidAmount, r.memo,
                                              std::move(r.rows), r.rowCount, r.userID, error);
    }
    // The two InsertBill calls order their arguments differently: the sale takes the bill type
    // last, the purchase right after the bill code.
    return r.sale
               ? CSaleBLL().InsertBill(db, r.billCode, r.account, r.billDate, r.partner,
                                       r.billAmount, r.discountAmount, r.discountRate, r.paidAmount,
                                       r.memo, std::move(r.rows), r.rowCount, r.userID, error,
                                       r.billType)
               : CPurBLL().InsertBill(db, r.billCode, r.billType, r.account, r.billDate, r.partner,
                                      r.billAmount, r.discountAmount, r.discountRate, r.paidAmount,
                                      r.memo, std::move(r.rows), r.rowCount, r.userID, error);
}

// ---- Balloons ----

void CBillEditDlg::ShowBalloon(QWidget* widget, const QPoint& at, const CString& key,
                               const CString& text, int ms) {
    // One tooltip object serves the whole form, so the time is set before showing and put back
    // afterwards; otherwise a long debt tip would lengthen the tips after it.
    m_tooltip->SetAutoHideTime(ms);
    m_tooltip->ShowTip(key, text, widget->mapToGlobal(at));
    m_tooltip->SetAutoHideTime(kTipMs);
}

void CBillEditDlg::FocusAndSelect(QWidget* edit) {
    edit->setFocus();
    // Only a line edit has its text selected, ready for overtyping; another widget just gets the
    // focus.
    if (auto* line = qobject_cast<QLineEdit*>(edit)) {
        line->selectAll();
    }
}

// The result is FALSE in each case, so a check can show its balloon and leave SaveBill in one
// return statement. With focus false, the caller places the cursor itself.
BOOL CBillEditDlg::RefuseHeader(QWidget* edit, const CString& key, const CString& text,
                                bool focus) {
    ShowBalloon(edit, QPoint(20, 0), key, text);
    if (focus) {
        FocusAndSelect(edit);
    }
    return FALSE;
}

// The point is in grid coordinates, 25 pixels left of the cell's right edge and lift pixels above
// its top; ShowBalloon maps it to the screen.
void CBillEditDlg::LineBalloon(int col, int row, const CString& text, int lift) {
    const QRect cell = m_pGridLines->GetCellRect(col, row);
    ShowBalloon(m_pGridLines, QPoint(cell.right() - 25, cell.top() - lift), CString(), text);
}

// ---- Lines ----

int CBillEditDlg::CountBillLines() const {
    // Only the name makes a line count; a row holding just a code is not part of the bill.
    // SaveBill sizes its record array by this number.
    int count = 0;
    for (int row = 1; row <= m_pGridLines->GetMaxRows(); ++row) {
        if (!CellText(m_nColName, row).IsEmpty()) {
            ++count;
        }
    }
    return count;
}

// One code may stand on several lines only under the same name. With A1/Pen on row 2 and A1/Cup on
// row 5, the balloon appears at row 2, the first of the pair. The other line needs no name: a bare
// A1 elsewhere clashes as well.
BOOL CBillEditDlg::CheckDuplicateCodes() {
    const int rows = m_pGridLines->GetMaxRows();
    for (int row = 1; row <= rows; ++row) {
        const CString name = CellText(m_nColName, row);
        const CString code = CellText(m_nColCode, row);
        if (name.IsEmpty() || code.IsEmpty()) {
            continue;
        }
        for (int other = 1; other <= rows; ++other) {
            if (other != row && CellText(m_nColCode, other) == code &&
                CellText(m_nColName, other) != name) {
                LineBalloon(m_nColCode, row, kMismatchText, 10);
                m_pGridLines->setFocus();
                return FALSE;
            }
        }
    }
    return TRUE;
}

void CBillEditDlg::HidePopups() {
    // The pickers have different classes, so the list type is spelled out as QWidget*. A picker
    // may be null and is then skipped.
    for (QWidget* popup : std::initializer_list<QWidget*>{m_pPartnerPicker, m_pAccountPicker,
                                                          m_pProdSelectDlg, m_pUnitSelectDlg}) {
        if (popup != nullptr && popup->isVisible()) {
            popup->hide();
        }
    }
}

// ---- Saving ----

BOOL CBillEditDlg::DoSave(BOOL keepForm) {
    // Brings the controls' values into the members first, since the date text below is built from
    // m_tmBillDate.
    UpdateData(TRUE);
    // The form's own conversion: a date after 2038 stays as shown.
    const CString billDate = BillDateToText(m_tmBillDate);
    // An empty ID and "0" both stand for a bill not stored yet.
    const bool loaded = !(m_strBillID.IsEmpty() || m_strBillID == u"0");
    const bool sale = IsSale();
    // The right depends on the kind of bill and on whether a stored one is being changed, so a
    // user may be allowed to enter bills but not to alter them. It is checked before anything is
    // posted.
    const CString right = sale ? (loaded ? u"0306" : u"0301") : (loaded ? u"0406" : u"0401");
    if (!m_context.CheckRightWithPrompt(right)) {
        return FALSE;
    }
    if (!SaveBill(billDate)) {
        return FALSE;
    }
    m_context.UpdateProdListCache();
    m_context.NotifyFiguresChanged(CPageContext::FiguresAll);
    // Printing passes TRUE, because it goes on with the bill just stored.
    if (keepForm) {
        return TRUE;
    }
    // Code and ID must be emptied before LoadBill, or the form would still point at the bill just
    // saved instead of starting the next one.
    m_strBillCode.Empty();
    m_strBillID.Empty();
    LoadBill();
    m_pGridLines->SetActiveCell(m_context.m_bProdCode ? m_nColCode : m_nColName, 1);
    HighlightRow();
    return TRUE;
}

BOOL CBillEditDlg::SaveBill(CString billDate) {
    HidePopups();
    // The bill amount is read from the footer further down, so the totals have to be fresh before
    // any figure is taken.
    CalcTotals();
    UpdateData(TRUE);
    CString partner = PartnerText();
    const bool sale = IsSale();

    if (CountBillLines() == 0) {
        ShowBalloon(m_pGridLines, QPoint(120, 40), CString(), u"请输入单据货品明细");
        return FALSE;
    }
    if (!CheckDuplicateCodes()) {
        return FALSE;
    }

    const int moneyDecimals = m_context.m_nMoneyDecimal;
    m_strBillCode = CStringOf(m_stcBillCode->text());
    CString memo = m_editMemo->GetWindowText();
    // The hint stands in the field as ordinary text and must not be stored as a memo.
    if (memo == m_strMemoHint) {
        memo.Empty();
    }
    const CString account = AccountText();
    const CString billAmountText = CUtil::GetCellText(m_pGridTotal, m_nColAmount, 1);
    CString discountText = m_editDiscountAmount->GetWindowText();
    CString rateText = m_editDiscountRate->GetWindowText();
    CString paidText = m_editPaid->GetWindowText();
    // Empty fields mean no discount and nothing paid. With a total of 100.00 and all three fields
    // empty, due is 100.00, the rate 100 and paid 0, which leaves a debt of 100.00.
    if (discountText.IsEmpty()) {
        discountText = billAmountText;
    }
    if (rateText.IsEmpty()) {
        rateText = u"100";
    }
    if (paidText.IsEmpty()) {
        paidText = u"0";
    }
    if (billAmountText.IsEmpty()) {
        const QRect grid = m_pGridLines->rect();
        ShowBalloon(m_pGridLines, QPoint(grid.right() - 120, -40), CString(),
                    u"单据数据金额不能为空");
        return FALSE;
    }
    CString billAmount = PlainAmount(billAmountText, moneyDecimals);
    CString discountAmount = PlainAmount(discountText, moneyDecimals);
    const CString discountRate = PlainAmount(rateText, 2);
    CString paidAmount = PlainAmount(paidText, moneyDecimals);
    const double total = _wtof(billAmount);
    const double due = _wtof(discountAmount);
    const double paid = _wtof(paidAmount);

    // Due and paid must not have the opposite sign to the total, so a negative bill takes amounts
    // of zero or below. A total of exactly zero passes here and is dealt with further down.
    if (total > 0) {
        if (due < 0) {
            return RefuseHeader(m_editDiscountAmount, CString(), u"请输入大于或等于0的数", true);
        }
        if (paid < 0) {
            return RefuseHeader(m_editPaid, CString(), u"请输入大于或等于0的数", true);
        }
    } else if (total < 0) {
        if (due > 0) {
            return RefuseHeader(m_editDiscountAmount, CString(), u"请输入小于或等于0的数", true);
        }
        if (paid > 0) {
            return RefuseHeader(m_editPaid, CString(), u"请输入小于或等于0的数", true);
        }
    }
    // The balloon points at the account while the cursor goes to the paid amount, which is why
    // RefuseHeader is told not to set the focus.
    if (account.IsEmpty() && paid != 0.0) {
        RefuseHeader(m_editAccount, CString(), u"请输入结算账户", false);
        FocusAndSelect(m_editPaid);
        return FALSE;
    }
    // Absolute values make one rule serve both signs: with -90 due, -95 paid is refused and -50 is
    // accepted as part payment.
    if (std::fabs(paid) > std::fabs(due)) {
        return RefuseHeader(m_editPaid, CString(), u"请输入绝对值不超过折后金额的数值", true);
    }
    if (CheckLinePrice(2, 0) < 0) {
        return FALSE;
    }
    // Both figures come from texts rounded to the same decimals, so equal amounts give equal
    // doubles and no tolerance is needed.
    if (std::fabs(paid - due) > 0) {
        const CString refusal = DebtRefusal(sale, partner, m_strPartnerHint);
        if (!refusal.IsEmpty()) {
            ShowBalloon(m_editPartner, QPoint(20, 0), CString(), refusal, kDebtTipMs);
            m_editPartner->setFocus();
            return FALSE;
        }
    }
    // The default name is filled in only after the debt check, which has to see that the field was
    // left empty. Only a fully paid bill gets this far without a partner.
    if (partner.IsEmpty()) {
        partner = sale ? u"零售客户" : u"零散供应商";
    }
    // A bill worth nothing is posted with nothing due and nothing paid, whatever was typed in
    // those fields.
    if (std::fabs(total) < kZeroAmount) {
        discountAmount = u"0";
        paidAmount = u"0";
    }

    // One record per named line, in grid order.
    const int capacity = CountBillLines();
    auto rows = std::make_unique<BillItemRow[]>(capacity);
    const int countDecimals = m_context.m_nCountDecimal;
    const int priceDecimals = m_context.m_nPriceDecimal;
    int taken = 0;
    CProductsBLL products;
    for (int row = 1; row <= m_pGridLines->GetMaxRows() && taken < capacity; ++row) {
        CString name = CellText(m_nColName, row);
        CString code = CellText(m_nColCode, row);
        // The name is tested for being empty only after this call, which works on the text in
        // place. A line counted by CountBillLines can therefore still drop out, so taken may end
        // below capacity but not above it.
        CSysBLL::GetSafeString(name);
        CSysBLL::GetSafeString(code);
        if (name.IsEmpty()) {
            continue;
        }
        if (!products.CheckProdCodeAndName(m_context.m_db, code, name)) {
            LineBalloon(m_nColCode, row, kMismatchText, 0);
            return FALSE;
        }
        // The count in m_nColCount is what gets tested, but the cursor and the balloon go to the
        // shown count of the line.
        const double count = ReadFigure(m_nColCount, row, countDecimals);
        if (std::fabs(count) < kZeroQuantity) {
            m_pGridLines->setFocus();
            m_pGridLines->SetActiveCell(m_nColShowCount, row);
            const QRect cell = m_pGridLines->GetCellRect(m_nColShowCount, row);
            ShowBalloon(m_pGridLines, QPoint(cell.left() + cell.width() * 8 / 10, cell.top() - 10),
                        CString(), u"请输入非零数值");
            HighlightRow();
            return FALSE;
        }
        // The index moves only for accepted lines, so skipped rows leave no gaps between the
        // records.
        BillItemRow& line = rows[taken++];
        line[BillItemRow::ProductCode] = code;
        line[BillItemRow::ProductName] = name;
        line[BillItemRow::ShowUnitName] = CellText(m_nColShowUnit, row);
        line[BillItemRow::UnitName] = CellText(m_nColUnit, row);
        // A line with only a shown unit is posted with that unit in both places.
        if (line[BillItemRow::UnitName].IsEmpty()) {
            line[BillItemRow::UnitName] = line[BillItemRow::ShowUnitName];
        }
        line[BillItemRow::Price] =
            CUtil::FormatDecimal(ReadFigure(m_nColPrice, row, priceDecimals), priceDecimals);
        line[BillItemRow::Count] = CUtil::FormatDecimal(count, countDecimals);
        line[BillItemRow::Amount] =
            CUtil::FormatDecimal(ReadFigure(m_nColAmount, row, moneyDecimals), moneyDecimals);
        line[BillItemRow::Remark] = CellText(m_nColRemark, row);
        line[BillItemRow::ProductID] = CellText(m_nColID, row);
        line[BillItemRow::Coefficient] = CellText(m_nColCoeff, row);
        line[BillItemRow::ShowItemCount] =
            CUtil::FormatDecimal(ReadFigure(m_nColShowCount, row, countDecimals), countDecimals);
        line[BillItemRow::ShowPrice] =
            CUtil::FormatDecimal(ReadFigure(m_nColShowPrice, row, priceDecimals), priceDecimals);
    }
    // Reached when lines were counted above but none kept a name after GetSafeString.
    if (taken == 0) {
        ShowBalloon(m_pGridLines, QPoint(120, 40), CString(), u"请输入单据货品明细！");
        return FALSE;
    }

    const bool loaded = !(m_strBillID.IsEmpty() || m_strBillID == u"0");
    BillPostRequest request;
    request.sale = sale;
    request.billID = loaded ? _wtoi(m_strBillID) : 0;
    request.billCode = m_strBillCode;
    request.billType = m_strBillType;
    request.account = account;
    request.billDate = billDate;
    request.partner = partner;
    request.billAmount = billAmount;
    request.discountAmount = discountAmount;
    request.discountRate = discountRate;
    request.paidAmount = paidAmount;
    request.memo = memo;
    request.userID = m_context.m_strUserID;
    // From here on the local array is empty and the request owns the records. rowCount carries the
    // number filled, which can be smaller than the array.
    request.rows = std::move(rows);
    request.rowCount = taken;

    CppSQLite3DB& db = m_context.m_db;
    CString error;
    int result = -1;
    // Declared outside the try block so that the handlers and the refusal path below can roll it
    // back.
    CBillTransaction transaction(db, CBillTransaction::kForm);
    try {
        transaction.Begin();
        // The posting numbers a bill itself only when it got no number; the form's shown
        // number is taken here, a loaded bill's only when it moved to another month. A shown
        // number already in use is replaced by the posting, which advances the counter for
        // the number it takes: then the form must not advance it again.
        const bool moved = m_strOrigBillDate.Left(7) != m_strBillDate.Left(7);
        bool advance = !request.billCode.IsEmpty() && (!loaded || moved);
        if (advance) {
            CString code = request.billCode;
            code.Trim();
            // A result below 1 means the number is free. It has to be asked before the posting,
            // since afterwards the bill itself would hold the number.
            advance =
                (sale ? CSaleBLL().CheckBillCode(db, code) : CPurBLL().CheckBillCode(db, code)) < 1;
        }
        result = m_poster(db, request, error);
        if (result >= 0) {
            // The counter advances inside the same transaction, so a failed commit takes back both
            // the bill and the step of the counter.
            if (advance) {
                m_context.m_sysBll.UpDateBillCode(db, sale ? u"XSD" : u"JHD", billDate);
            }
            transaction.Commit();
            // Only a committed bill is the form's: a failed commit leaves it a new bill.
            m_strBillID.Format(u"%d", result);
            // Cleared only after the commit. After a failed save the marks stay, and OfferSave
            // still asks about the changes.
            m_bLineEdited = FALSE;
            m_bModified = FALSE;
            return TRUE;
        }
    } catch (const CppSQLite3Exception& e) {
        transaction.Rollback();
        CString text = e.errorMessage();
        // For a loaded bill the message also carries whatever text the posting had put into error
        // before the exception.
        if (loaded) {
            text.Format(u"操作失败!\r\n%s\r\n%s", error, e.errorMessage());
        }
        ShowMsgBox(u"保存单据", text, MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK, this);
        return FALSE;
    } catch (...) {
        transaction.Rollback();
        ShowMsgBox(u"保存单据", u"失败！", MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK, this);
        return FALSE;
    }

    // The posting refused with a negative result instead of an exception; what it had written up
    // to then is undone.
    transaction.Rollback();
    // Here error holds data rather than a message: the code and the name of the refused line
    // joined by a tilde. "A1~Pen" gives A1 and Pen, and a missing part counts as empty.
    if (result == -2) {
        CStringArray parts;
        CUtil::SplitString(error, u'~', parts);
        const CString codePart = parts.GetSize() > 0 ? parts[0] : CString();
        const CString namePart = parts.GetSize() > 1 ? parts[1] : CString();
        // If no line matches, the balloon falls back to the last grid row.
        int target = m_pGridLines->GetMaxRows();
        for (int row = 1; row <= m_pGridLines->GetMaxRows(); ++row) {
            const CString code = CellText(m_nColCode, row);
            const CString name = CellText(m_nColName, row);
            // Either part is enough for a match, and empty cells do not count, so a blank row is
            // not taken for the refused line.
            if ((!code.IsEmpty() && code == codePart) ||
                (!name.IsEmpty() && !namePart.IsEmpty() && name == namePart)) {
                target = row;
                break;
            }
        }
        LineBalloon(m_nColCode, target, kPostMismatchText, 10);
        m_pGridLines->setFocus();
        return FALSE;
    }
    // Told only after the rollback: no window waits on the user inside a transaction.
    ShowMsgBox(u"保存单据", error, MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK, this);
    return FALSE;
}

void CBillEditDlg::OnBtnSaveNew() {
    DoSave(FALSE);
    m_context.m_sysBll.AddOperateInfo(m_context.m_dbWeb, u"08");
}

// TRUE tells the caller that it may leave the bill: it was unchanged, was saved, or the user chose
// to drop the changes. A failed save returns FALSE, so the form stays with its balloon or message.
BOOL CBillEditDlg::OfferSave() {
    if (m_bLineEdited || m_bModified) {
        const int answer = ShowMsgBox(u"保存提示", u"单据内容已修改，是否保存？", MSGBOX_ICON_HINT,
                                      MSGBOX_BUTTONS_YESNO, this);
        // The box has three outcomes: OK stands for yes, CANCEL for no, and anything else means it
        // was closed.
        if (answer == MSGBOX_RESULT_OK) {
            if (!DoSave(FALSE)) {
                return FALSE;
            }
        } else if (answer != MSGBOX_RESULT_CANCEL) {
            return FALSE; // closed without an answer: nothing is dropped
        }
        m_bLineEdited = FALSE;
        m_bModified = FALSE;
    }
    return TRUE;
}

void CBillEditDlg::OnBtnHistory() {
    // The offer comes before the switch of view, so a failed save or a closed question keeps the
    // user on the bill.
    if (!OfferSave()) {
        return;
    }
    HidePopups();
    SendMessage(parentWidget(), WM_BILL_SWITCHVIEW, 1, -1);
}
