// CBillEditDlg: what leaving a cell does to a line, the line's figures in shown and base
// units, the sign of a return, and the footer totals with the money fields they drive.

#include "BillEditDlg.h"

#include "NumberEdit.h"
#include "PageContext.h"
#include "ProdSelectDlg.h"
#include "QtText.h"
#include "SkinEdit.h"
#include "SpreadGrid.h"
#include "UnitSelectDlg.h"
#include "Util.h"

#include <cmath>

namespace {

// Quantities closer to zero than this count as zero: a return does not turn them negative and no
// price is divided by them.
constexpr double kTolerance = 1e-6;

} // namespace

CString CBillEditDlg::CellText(int col, int row) const {
    return CUtil::GetCellText(m_pGridLines, col, row);
}

// Only the name decides. A row with a code or figures but no name counts as empty, and CalcTotals
// wipes its figures.
bool CBillEditDlg::IsLineEmpty(int row) const {
    return CellText(m_nColName, row).IsEmpty();
}

// Rounds on reading as well as on writing, so a calculation never uses more digits than the column
// is kept with: at 2 decimals a cell holding 2.346 is used as 2.35.
double CBillEditDlg::ReadFigure(int col, int row, int decimals) const {
    const CString text = CellText(col, row);
    if (text.IsEmpty()) {
        return 0.0;
    }
    return _wtof(CUtil::FormatDecimal(_wtof(text), decimals));
}

void CBillEditDlg::WriteFigure(int col, int row, double value, int decimals) {
    CString text = CUtil::FormatDecimal(value, decimals);
    // A negated or rounded zero must not show "-0.00".
    if (_wtof(text) == 0.0) {
        text = CUtil::FormatDecimal(0.0, decimals);
    }
    m_pGridLines->SetText(col, row, text);
}

// The return sign comes before the column's own step, so the calculation that follows starts from
// a negative quantity, and the price check comes last. The branches that return early skip that
// check, as the line they leave has no name.
void CBillEditDlg::OnLeaveCell(int col, int row, int newCol, int newRow) {
    if (row < 1 || m_bFillingLines) {
        return;
    }
    if (newCol > 0 && newRow > 0) {
        // Only the pickers of a line: the partner and account pickers belong to the header.
        for (QWidget* popup :
             {static_cast<QWidget*>(m_pProdSelectDlg), static_cast<QWidget*>(m_pUnitSelectDlg)}) {
            if (popup != nullptr && popup->isVisible()) {
                popup->hide();
                update();
            }
        }
    }
    if (col == m_nColShowUnit || col == m_nColCode || col == m_nColName || col == m_nColShowCount ||
        col == m_nColAmount) {
        ApplyReturnSign(row);
    }
    if (col == m_nColCode) {
        // A name typed without a stored product keeps its line: only a line without code,
        // product and name is wiped.
        if (CellText(m_nColCode, row).IsEmpty() && CellText(m_nColID, row).IsEmpty() &&
            IsLineEmpty(row)) {
            ResetLineForCode(row);
            CalcTotals();
            return;
        }
        // The stored product is looked up only when the copy step reports that it did not take the
        // code.
        if (!CopyNewProductByCode(row)) {
            CheckProductCode(row);
        }
    } else if (col == m_nColName) {
        if (IsLineEmpty(row)) {
            ResetLineForName(row);
            m_pGridLines->SetText(m_nColID, row, CString());
            // The line's figures are gone, so the totals must drop them whatever the ID was.
            CalcTotals();
            return;
        }
        if (!CopyNewProductByName(row)) {
            ProposePrice(row, TRUE);
        }
        // Naming the last row adds an empty one below it, so there is a line to go on with:
        // leaving row 11 of 11 makes 12 rows.
        if (row == m_pGridLines->GetMaxRows()) {
            m_pGridLines->SetMaxRows(row + 1);
        }
    } else if (col == m_nColShowUnit) {
        ApplyShowUnit(row);
    } else if (col == m_nColShowCount || col == m_nColShowPrice) {
        if (IsLineEmpty(row)) {
            return;
        }
        // CalcLine does nothing without this flag, and it takes its cell from the grid's active
        // position instead of from row. That works here because the cell being left is still the
        // active one.
        m_bLineEdited = TRUE;
        CalcLine();
    } else if (col == m_nColAmount) {
        if (IsLineEmpty(row)) {
            // An empty line holds no amount: leaving it, as the form's own moves of the
            // cursor after a save or a clear do, changes nothing of the bill.
            CalcTotals();
            return;
        }
        CalcAmount(row);
        CalcTotals();
        // The amount was calculated directly, so the flag is cleared to keep a later CalcLine from
        // running the same step again.
        m_bLineEdited = FALSE;
        m_bModified = TRUE;
    }
    CheckLinePrice(1, row);
}

// The flag is cleared even when the active column has nothing to calculate, so a second call
// returns 0. Only a count or price on a line without a name stays pending.
int CBillEditDlg::CalcLine() {
    if (!m_bLineEdited) {
        return 0;
    }
    const int col = m_pGridLines->GetActiveCol();
    const int row = m_pGridLines->GetActiveRow();
    if (col == m_nColShowCount || col == m_nColShowPrice) {
        if (IsLineEmpty(row)) {
            return 0; // still pending: the line gets a name first
        }
        CalcQuantityOrPrice(row);
        CalcTotals();
    } else if (col == m_nColAmount) {
        CalcAmount(row);
        CalcTotals();
    }
    m_bLineEdited = FALSE;
    m_bModified = TRUE;
    return 1;
}

// Works forward from the shown unit. With shown quantity 3, shown price 24 and coefficient 12, a
// return gets shown quantity -3, base quantity -36, base price 2 and amount -72.
void CBillEditDlg::CalcQuantityOrPrice(int row) {
    const int countDecimals = m_context.m_nCountDecimal;
    const int priceDecimals = m_context.m_nPriceDecimal;
    double quantity = ReadFigure(m_nColShowCount, row, countDecimals);
    const double price = ReadFigure(m_nColShowPrice, row, priceDecimals);
    double coefficient = ReadFigure(m_nColCoeff, row, priceDecimals);
    // A quantity that is already negative stays as it is, so repeating the step does not turn it
    // back.
    if (IsReturn() && quantity > kTolerance) {
        quantity = -quantity;
    }
    WriteFigure(m_nColShowCount, row, quantity, countDecimals);
    // An empty or zero coefficient is taken as 1, which makes the shown and the base figures equal
    // and keeps the division below valid.
    if (coefficient == 0.0) {
        coefficient = 1.0;
    }
    WriteFigure(m_nColCount, row, quantity * coefficient, countDecimals);
    WriteFigure(m_nColPrice, row, price / coefficient, priceDecimals);
    WriteFigure(m_nColAmount, row, quantity * price, m_context.m_nMoneyDecimal);
}

// Works backwards: the amount is kept and the prices follow from it. Quantity 4, amount 50 and
// coefficient 10 give a shown price of 12.5 and a base price of 1.25.
void CBillEditDlg::CalcAmount(int row) {
    const int countDecimals = m_context.m_nCountDecimal;
    const int priceDecimals = m_context.m_nPriceDecimal;
    const int moneyDecimals = m_context.m_nMoneyDecimal;
    double quantity = ReadFigure(m_nColShowCount, row, countDecimals);
    double amount = ReadFigure(m_nColAmount, row, moneyDecimals);
    double coefficient = ReadFigure(m_nColCoeff, row, priceDecimals);
    if (coefficient == 0.0) {
        coefficient = 1.0;
    }
    if (IsReturn()) {
        // On a return the amount takes the sign that ApplyReturnSign gave the quantity, so the
        // price comes out positive: -50 / -4 is 12.5.
        if (amount > 0) {
            amount = -amount;
        }
    } else if (amount < 0 && quantity > 0) {
        // A negative amount against a positive quantity: the quantity turns, the price stays.
        quantity = -quantity;
        WriteFigure(m_nColShowCount, row, quantity, countDecimals);
        WriteFigure(m_nColCount, row, quantity * coefficient, countDecimals);
    }
    WriteFigure(m_nColAmount, row, amount, moneyDecimals);
    double price = 0.0;
    double basePrice = 0.0;
    // Without a quantity there is nothing to divide by: the amount stays and both prices become 0.
    if (std::fabs(quantity) >= kTolerance) {
        price = amount / quantity;
        basePrice = price / coefficient;
    }
    WriteFigure(m_nColPrice, row, basePrice, priceDecimals);
    WriteFigure(m_nColShowPrice, row, price, priceDecimals);
}

// The sign of the shown quantity alone decides, and the three figures turn together: 5, 60 and 300
// become -5, -60 and -300. Prices are left alone, and a second run finds a negative quantity and
// turns nothing.
void CBillEditDlg::ApplyReturnSign(int row) {
    if (IsLineEmpty(row)) {
        return;
    }
    const int countDecimals = m_context.m_nCountDecimal;
    double quantity = ReadFigure(m_nColShowCount, row, countDecimals);
    double baseQuantity = ReadFigure(m_nColCount, row, countDecimals);
    double amount = ReadFigure(m_nColAmount, row, m_context.m_nMoneyDecimal);
    if (IsReturn() && quantity > kTolerance) {
        quantity = -quantity;
        baseQuantity = -baseQuantity;
        amount = -amount;
    }
    // Written back even when nothing turned, which also puts typed figures into their rounded form
    // before the totals are taken.
    WriteFigure(m_nColShowCount, row, quantity, countDecimals);
    WriteFigure(m_nColCount, row, baseQuantity, countDecimals);
    WriteFigure(m_nColAmount, row, amount, m_context.m_nMoneyDecimal);
    CalcTotals();
}

// Shown quantity and shown price are not in this list. Because the name is emptied, the CalcTotals
// call that follows in OnLeaveCell treats the line as empty and blanks them too.
void CBillEditDlg::ResetLineForCode(int row) {
    for (int col : {m_nColPrice, m_nColCount, m_nColAmount, m_nColUnit, m_nColID, m_nColName,
                    m_nColShowUnit}) {
        m_pGridLines->SetText(col, row, CString());
    }
    m_pGridLines->SetText(m_nColCoeff, row, CString(u"1"));
}

// The product ID is not cleared here; OnLeaveCell empties it right after this call.
void CBillEditDlg::ResetLineForName(int row) {
    for (int col : {m_nColCode, m_nColPrice, m_nColCount, m_nColAmount, m_nColUnit, m_nColShowUnit,
                    m_nColShowPrice, m_nColShowCount}) {
        m_pGridLines->SetText(col, row, CString());
    }
    m_pGridLines->SetText(m_nColCoeff, row, CString(u"1"));
}

// An empty box, the hint text itself and the two built-in customer names all count as no named
// partner. Trimming makes a box with only spaces count as empty.
bool CBillEditDlg::IsWalkInPartner() const {
    CString partner = m_editPartner->GetWindowText();
    partner.Trim();
    return partner.IsEmpty() || partner == m_strPartnerHint || partner == u"零售客户" ||
           partner == u"批发客户";
}

// The footer cells serve as the memory of the last totals: they are read before the new sums
// overwrite them. Old and new values both pass through FormatDecimal, so an empty cell and a zero
// total compare as equal text.
void CBillEditDlg::CalcTotals() {
    const int countDecimals = m_context.m_nCountDecimal;
    const int moneyDecimals = m_context.m_nMoneyDecimal;
    CSpreadGrid* total = m_pGridTotal;
    CString oldAmount = CUtil::GetCellText(total, m_nColAmount, 1);
    oldAmount = oldAmount.IsEmpty() ? CUtil::FormatDecimal(0.0, moneyDecimals)
                                    : CUtil::FormatDecimal(_wtof(oldAmount), moneyDecimals);
    const CString oldCount =
        CUtil::FormatDecimal(_wtof(CUtil::GetCellText(total, m_nColCount, 1)), countDecimals);

    double baseSum = 0;
    double shownSum = 0;
    double amountSum = 0;
    m_pGridLines->SetRedraw(false);
    for (int row = 1; row <= m_pGridLines->GetMaxRows(); ++row) {
        if (IsLineEmpty(row)) {
            for (int col :
                 {m_nColCount, m_nColPrice, m_nColShowCount, m_nColShowPrice, m_nColAmount}) {
                // Figures left on a line without a name would be visible but not counted, so they
                // are blanked.
                if (!CellText(col, row).IsEmpty()) {
                    m_pGridLines->SetText(col, row, CString());
                }
            }
            continue;
        }
        baseSum += ReadFigure(m_nColCount, row, countDecimals);
        shownSum += ReadFigure(m_nColShowCount, row, countDecimals);
        amountSum += ReadFigure(m_nColAmount, row, moneyDecimals);
    }
    m_pGridLines->SetRedraw(true);
    total->SetText(m_nColCount, 1, CUtil::FormatDecimal(baseSum, countDecimals));
    total->SetText(m_nColShowCount, 1, CUtil::FormatDecimal(shownSum, countDecimals));
    total->SetText(m_nColAmount, 1, CUtil::FormatDecimal(amountSum, moneyDecimals));
    // A sum of unit prices has no meaning, so these footer cells stay blank.
    total->SetText(m_nColPrice, 1, CString());
    total->SetText(m_nColShowPrice, 1, CString());

    const CString newAmount =
        CUtil::FormatDecimal(_wtof(CUtil::GetCellText(total, m_nColAmount, 1)), moneyDecimals);
    const CString newCount =
        CUtil::FormatDecimal(_wtof(CUtil::GetCellText(total, m_nColCount, 1)), countDecimals);
    // Only a changed amount or base quantity gets here, and it drops an agreed discount: a bill of
    // 200 at 90 percent that grows to 250 shows 250 at 100 percent, not 225.
    if (newAmount != oldAmount || newCount != oldCount) {
        m_editDiscountAmount->SetValueText(newAmount);
        m_editDiscountRate->SetValueText(u"100");
        // A walk-in sale cannot leave a debt: it is paid in full. New purchases and sales to
        // a named partner start unpaid; a stored bill keeps the payment it recorded.
        if (IsSale() && IsWalkInPartner()) {
            m_editPaid->SetValueText(newAmount);
        } else if (!IsStoredBill()) {
            m_editPaid->SetValueText(u"0");
        }
    }
}
