// CBillEditDlg: what a product does to a line: its code, units, stock, purchase price
// and the price proposed by the kind of bill and the partner; the conversion to another
// unit; a typed code resolved to its product; the warning of a sale below the purchase
// price; and lines filled from the product quick-pick.

#include "BillEditDlg.h"
#include "BillEditLookup.h"

#include "MsgBoxDlg.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "ProductsBLL.h"
#include "SkinEdit.h"
#include "SpreadGrid.h"
#include "SysBLL.h"
#include "Util.h"
#include "WindowTimer.h"

#include <cmath>

namespace {

// Fills and checks bill lines from the product tables. A typed code is turned into a name by
// CheckProductCode, and ProposePrice takes the name to a product id, unit, stock and price; picked
// products take the same path. ApplyShowUnit converts a line when its unit changes, and
// CheckLinePrice compares the shown price with the purchase price. The id cell ties these
// together: empty means that the line is not matched to a stored product. Look-ups run through
// GuardedLookup, so a database error is handled like a missing row.
constexpr COLORREF kWarningText = 0xFF0000; // blue
constexpr COLORREF kNormalText = 0x3C3C3C;

const char16_t* const kUnknownCodeText = u"该货品代码没有对应的货品，请修改货品代码\r\n"
                                         u"或在品名规格字段直接录入以新增该货品！  \r\n";

// Which price of a look-up row a line gets.
enum class PriceField { Comp, Wholesale, Out, In };

double PriceOf(const BillProductRow& row, PriceField field) {
    switch (field) {
    case PriceField::Comp:
        return row.compPrice;
    case PriceField::Wholesale:
        return row.wholesalePrice;
    case PriceField::Out:
        return row.outPrice;
    case PriceField::In:
        return row.inPrice;
    }
    return 0;
}

// An empty cell or a missing coefficient reads as 0; taken as 1 it means the base unit and can be
// divided by.
double OneIfZero(double value) {
    return value == 0.0 ? 1.0 : value;
}

} // namespace

bool FirstProductRow(const char16_t* what, const std::function<CppSQLite3Query()>& query,
                     BillProductRow& row) {
    // The query comes as a callable so that it runs inside GuardedLookup's try block; a query
    // opened by the caller beforehand would throw outside it. Without a result row the caller's
    // record is left untouched.
    return GuardedLookup(what, false, [&] {
        CppSQLite3Query result = query();
        if (result.eof()) {
            return false;
        }
        row.productID = result.getIntField(u"ProductID", 0);
        row.code = result.getStringField(u"ProductCode");
        row.name = result.getStringField(u"ProductName");
        return true;
    });
}

bool FirstCustProductRow(const char16_t* what, const std::function<CppSQLite3Query()>& query,
                         BillProductRow& row) {
    return GuardedLookup(what, false, [&] {
        CppSQLite3Query result = query();
        if (result.eof()) {
            return false;
        }
        row.productID = result.getIntField(u"ProductID", 0);
        row.code = result.getStringField(u"ProductCode");
        row.name = result.getStringField(u"ProductName");
        row.curStock = result.getStringField(u"CurStock");
        row.unitName = result.getStringField(u"UnitName");
        // A NULL price reads as 0, which ApplyShowUnit then treats as no price at all.
        row.inPrice = result.getFloatField(u"InPrice", 0.0);
        row.wholesalePrice = result.getFloatField(u"WholesalePrice", 0.0);
        row.outPrice = result.getFloatField(u"OutPrice", 0.0);
        row.compPrice = result.getFloatField(u"CompPrice", 0.0);
        return true;
    });
}

namespace {

// The price rule: a purchase takes the purchase price; a sale the wholesale price for
// "批发客户", the retail price without a particular customer, else the customer's own.
PriceField PriceFieldFor(bool sale, const CString& partner) {
    // Tested first, so the partner's name has no effect on a purchase.
    if (!sale) {
        return PriceField::In;
    }
    // Callers must pass PartnerText(), not QueryPartner(): the latter empties this name, and a
    // wholesale customer would then get the retail price.
    if (partner == u"批发客户") {
        return PriceField::Wholesale;
    }
    if (partner.IsEmpty() || partner == u"零售客户") {
        return PriceField::Out;
    }
    return PriceField::Comp;
}

} // namespace

// The two general customer names stand for no particular partner, so the look-ups get an empty one
// for them. Other names pass unchanged.
CString CBillEditDlg::QueryPartner() const {
    CString partner = PartnerText();
    if (partner == u"批发客户" || partner == u"零售客户") {
        partner.Empty();
    }
    return partner;
}

void CBillEditDlg::ResetLineForNewProduct(int row, bool byCode) {
    // Stock and purchase price go with the product too: a stale purchase price would
    // warn about the new line's price.
    for (int col : {m_nColUnit, m_nColPrice, m_nColAmount, m_nColShowUnit, m_nColShowPrice,
                    m_nColCurStock, m_nColInPrice}) {
        m_pGridLines->SetText(col, row, CString());
    }
    // Keeps the cell the user typed into and drops the other one. When the name was typed, the id
    // is left for the caller, and ProposePrice clears it right afterwards.
    if (byCode) {
        m_pGridLines->SetText(m_nColName, row, CString());
        m_pGridLines->SetText(m_nColID, row, CString());
    } else {
        m_pGridLines->SetText(m_nColCode, row, CString());
    }
    for (int col : {m_nColCount, m_nColCoeff, m_nColShowCount}) {
        m_pGridLines->SetText(col, row, CString(u"1"));
    }
}

// Returns TRUE only when a different product was put on the line. An empty or unknown name, a
// product already there and a failed look-up all give FALSE.
BOOL CBillEditDlg::ProposePrice(int row, BOOL bTotals) {
    // A local copy goes through GetSafeString for the look-up; the cell keeps the text as typed.
    CString name = CellText(m_nColName, row);
    CSysBLL::GetSafeString(name);
    if (name.IsEmpty()) {
        m_pGridLines->SetText(m_nColID, row, CString());
        return FALSE;
    }
    m_bLineEdited = TRUE;
    CppSQLite3DB& db = m_context.m_db;
    CProductsBLL products;
    BillProductRow stored;
    const bool found = FirstProductRow(
        u"GetProductByName", [&] { return products.GetProductByName(db, name); }, stored);
    if (!found) {
        // A new product typed by name: a line that held a product starts over.
        if (!CellText(m_nColID, row).IsEmpty()) {
            // A line without an id skips this, so the unit, count and price already entered for a
            // new product survive another call.
            ResetLineForNewProduct(row, false);
            if (bTotals) {
                CalcTotals();
            }
        }
        m_pGridLines->SetText(m_nColID, row, CString());
        return FALSE;
    }
    m_pGridLines->SetText(m_nColCode, row, stored.code);
    // An empty id converts to 0, hence the second test. Stopping here keeps a price or unit the
    // user has changed on the line.
    if (_wtoi(CellText(m_nColID, row)) == stored.productID && !CellText(m_nColID, row).IsEmpty()) {
        return FALSE; // the line holds this product already
    }

    const CString partner = QueryPartner();
    BillProductRow product;
    if (!FirstCustProductRow(
            u"GetCustProductByProdName",
            [&] { return products.GetCustProductByProdName(db, name, partner, true); }, product)) {
        return FALSE;
    }
    m_pGridLines->SetText(m_nColUnit, row, product.unitName);
    m_pGridLines->SetText(m_nColShowUnit, row, product.unitName);
    const int countDecimals = m_context.m_nCountDecimal;
    const int priceDecimals = m_context.m_nPriceDecimal;
    // An empty or zero count becomes 1 so that the amount below is not zero; a count already
    // entered stays.
    if (ReadFigure(m_nColShowCount, row, countDecimals) == 0.0) {
        m_pGridLines->SetText(m_nColShowCount, row, CString(u"1"));
        m_pGridLines->SetText(m_nColCount, row, CString(u"1"));
    }
    BillProductRow unitRow;
    if (FirstCustProductRow(
            u"GetCustProductByProdUnit",
            [&] { return products.GetCustProductByProdUnit(db, name, partner, product.unitName); },
            unitRow)) {
        // The look-up above uses QueryPartner(), but the choice of price needs the partner's text
        // as shown. If there is no row for the unit, the price cells keep their contents and the
        // line still gets its id.
        const double price = PriceOf(unitRow, PriceFieldFor(IsSale(), PartnerText()));
        WriteFigure(m_nColPrice, row, price, priceDecimals);
        WriteFigure(m_nColShowPrice, row, price, priceDecimals);
        WriteFigure(m_nColAmount, row, ReadFigure(m_nColShowCount, row, countDecimals) * price,
                    m_context.m_nMoneyDecimal);
    }
    CString id;
    id.Format(u"%d", product.productID);
    // Written only after the customer look-up has succeeded. After a failure the id stays as it
    // was, so the next call tries again.
    m_pGridLines->SetText(m_nColID, row, id);
    m_pGridLines->SetText(m_nColCurStock, row, product.curStock);
    WriteFigure(m_nColInPrice, row, product.inPrice, priceDecimals);
    ShowStockTip(row);
    // Comes after the figures are written and before the totals, so that the totals include
    // whatever it changes.
    ApplyReturnSign(row);
    // Filling several lines passes FALSE and adds up once at the end.
    if (bTotals) {
        CalcTotals();
    }
    return TRUE;
}

BOOL CBillEditDlg::ApplyShowUnit(int row) {
    CString name = CellText(m_nColName, row);
    CSysBLL::GetSafeString(name);
    const CString shownUnit = CellText(m_nColShowUnit, row);
    CppSQLite3DB& db = m_context.m_db;
    CProductsBLL products;
    BillProductRow stored;
    if (!FirstProductRow(
            u"GetProductByName", [&] { return products.GetProductByName(db, name); }, stored)) {
        // An unknown product has no unit table: the coefficient becomes 1, and the count and
        // prices stay as typed.
        m_pGridLines->SetText(m_nColCoeff, row, CString(u"1"));
        return TRUE;
    }
    m_pGridLines->SetText(m_nColCode, row, stored.code);

    const int countDecimals = m_context.m_nCountDecimal;
    const int priceDecimals = m_context.m_nPriceDecimal;
    const int moneyDecimals = m_context.m_nMoneyDecimal;
    const double coefficient = OneIfZero(GuardedLookup(
        u"GetCoffByName", 1.0, [&] { return products.GetCoffByName(db, name, shownUnit); }));
    // Has to be read before the next line overwrites the cell, or the change of unit could not be
    // noticed.
    const double before = OneIfZero(_wtof(CellText(m_nColCoeff, row)));
    WriteFigure(m_nColCoeff, row, coefficient, countDecimals);
    // The factor takes the old figures to the new unit; back to the base unit it is 1.
    const bool changed = before != coefficient;
    // Going from the base unit (1) to a box of 12 gives the factor 12: 3 boxes become a base count
    // of 36, and a price of 2 becomes 24. With an unchanged unit the factor is the coefficient
    // itself.
    double factor = coefficient;
    if (changed) {
        factor = coefficient == 1.0 ? 1.0 : coefficient / before;
    }
    const double shownCount = ReadFigure(m_nColShowCount, row, countDecimals);
    CString baseCount;
    // Eight decimals, whatever the count setting, so that converting a fractional count loses
    // little.
    baseCount.Format(u"%.08f", shownCount * factor);
    m_pGridLines->SetText(m_nColCount, row, baseCount);

    const double oldPrice = ReadFigure(m_nColShowPrice, row, priceDecimals);
    // For use only after a change of unit. On a second call with the same box of 12 the factor is
    // still 12, and a price already scaled to 24 would grow to 288.
    auto scaleOldPrice = [&] {
        WriteFigure(m_nColShowPrice, row, oldPrice * factor, priceDecimals);
        WriteFigure(m_nColAmount, row, oldPrice * shownCount * factor, moneyDecimals);
    };
    BillProductRow unitRow;
    if (!FirstCustProductRow(
            u"GetCustProductByProdUnit",
            [&] { return products.GetCustProductByProdUnit(db, name, QueryPartner(), shownUnit); },
            unitRow)) {
        if (changed) {
            scaleOldPrice();
        }
        // A purchase price of 0 does not exceed a shown price of 0 or more, so the line raises no
        // price warning.
        WriteFigure(m_nColInPrice, row, 0.0, priceDecimals);
    } else {
        const PriceField field = PriceFieldFor(IsSale(), PartnerText());
        const double value = PriceOf(unitRow, field);
        // A zero price means that none is stored, so the line keeps its own, converted if the unit
        // changed.
        if (value != 0.0) {
            // A customer's own price is per shown unit; the product's prices per base unit.
            const double shownPrice = field == PriceField::Comp ? value : value * factor;
            // With factor 12, a customer price of 24 per box gives the base price 2, while a
            // retail price of 2 stays the base price and is shown as 24.
            const double basePrice = field == PriceField::Comp ? value / factor : value;
            WriteFigure(m_nColPrice, row, basePrice, priceDecimals);
            WriteFigure(m_nColShowPrice, row, shownPrice, priceDecimals);
            // Uses the shown price as read back from its cell, so the amount agrees with the price
            // the user sees.
            WriteFigure(m_nColAmount, row,
                        ReadFigure(m_nColShowPrice, row, priceDecimals) * shownCount,
                        moneyDecimals);
        } else if (changed) {
            scaleOldPrice();
        }
        // Converted to the shown unit as well, because CheckLinePrice compares it directly with
        // the shown price.
        WriteFigure(m_nColInPrice, row, unitRow.inPrice * factor, priceDecimals);
    }
    CalcTotals();
    m_bLineEdited = TRUE;
    return TRUE;
}

BOOL CBillEditDlg::CheckProductCode(int row) {
    CString code = CellText(m_nColCode, row);
    CSysBLL::GetSafeString(code);
    if (code.IsEmpty()) {
        return FALSE;
    }
    CProductsBLL products;
    BillProductRow stored;
    const bool found = FirstProductRow(
        u"GetProductByCode", [&] { return products.GetProductByCode(m_context.m_db, code); },
        stored);
    if (found) {
        // The name goes in first, since ProposePrice works from the name cell and not from the
        // code.
        m_pGridLines->SetText(m_nColName, row, stored.name);
        if (CellText(m_nColID, row).IsEmpty() ||
            _wtoi(CellText(m_nColID, row)) != stored.productID) {
            // With the id empty, ProposePrice cannot take the line for one that holds the product
            // already and stop early.
            m_pGridLines->SetText(m_nColID, row, CString());
            const BOOL proposed = ProposePrice(row, TRUE);
            // Needed although TRUE was passed: ProposePrice returns without adding up when one of
            // its look-ups finds nothing.
            CalcTotals();
            return proposed;
        }
        return FALSE;
    }
    // Only a line that held a product is reset and gets the tip. The reset empties the id, so
    // checking the same unknown code again stays quiet.
    if (!CellText(m_nColID, row).IsEmpty()) {
        ResetLineForNewProduct(row, true);
        const QRect cell = m_pGridLines->GetCellRect(m_nColCode, row);
        m_tooltip->ShowTip(
            CString(), kUnknownCodeText,
            m_pGridLines->mapToGlobal(QPoint(cell.right() - 25, cell.bottom() - 10)));
        CalcTotals();
        m_bLineEdited = TRUE;
    }
    return FALSE;
}

// Mode 2 goes through the whole bill and may ask the user; mode 1 colours the price of one line.
// The result is 0 when the check is off or the bill is no sale, -1 when the user declines, and
// otherwise 1.
int CBillEditDlg::CheckLinePrice(int mode, int row) {
    if (!m_context.m_bCheckPrice || !IsSale()) {
        return 0;
    }
    const int priceDecimals = m_context.m_nPriceDecimal;
    if (mode == 2) {
        for (int line = 1; line <= m_pGridLines->GetMaxRows(); ++line) {
            if (IsLineEmpty(line)) {
                continue;
            }
            // Equal prices pass; a purchase price of 5 against a shown price of 4 leads to the
            // question.
            if (ReadFigure(m_nColInPrice, line, priceDecimals) <=
                ReadFigure(m_nColShowPrice, line, priceDecimals)) {
                continue;
            }
            const int answer = ShowMsgBox(u"Lumaro提示", u"单价异常,是否继续并保存单据？",
                                          MSGBOX_ICON_QUESTION, MSGBOX_BUTTONS_YESNO, this);
            // Only a Yes keeps the price: a box closed without an answer saves nothing.
            if (answer != MSGBOX_RESULT_OK) {
                // Takes the user to the price in question. HighlightRow follows the active row, so
                // it has to come after SetActiveCell.
                m_pGridLines->setFocus();
                m_pGridLines->SetActiveCell(m_nColShowPrice, line);
                HighlightRow();
                return -1;
            }
            // One Yes covers the whole bill: the lines after the first conspicuous one are not
            // examined.
            return 1;
        }
        return 1;
    }
    if (mode != 1 || row < 1 || row > m_pGridLines->GetMaxRows()) {
        return 1;
    }
    // Fills in a missing purchase price for a line that has a product. If the look-up fails the
    // cell stays empty, and the next check tries again.
    if (CellText(m_nColInPrice, row).IsEmpty() && !CellText(m_nColID, row).IsEmpty()) {
        CString name = CellText(m_nColName, row);
        const CString shownUnit = CellText(m_nColShowUnit, row);
        CppSQLite3DB& db = m_context.m_db;
        CProductsBLL products;
        const double coefficient = OneIfZero(GuardedLookup(
            u"GetCoffByName", 1.0, [&] { return products.GetCoffByName(db, name, shownUnit); }));
        const double before = OneIfZero(_wtof(CellText(m_nColCoeff, row)));
        WriteFigure(m_nColCoeff, row, coefficient, m_context.m_nCountDecimal);
        // With an unchanged coefficient of 12, a purchase price of 2 per base unit becomes 24,
        // comparable with a price per box.
        double factor = before;
        if (before != coefficient) {
            factor = coefficient == 1.0 ? 1.0 : coefficient / before;
        }
        BillProductRow unitRow;
        if (FirstCustProductRow(
                u"GetCustProductByProdUnit",
                [&] {
                    return products.GetCustProductByProdUnit(
                        db, name, m_editPartner->GetWindowText(), shownUnit);
                },
                unitRow)) {
            WriteFigure(m_nColInPrice, row, unitRow.inPrice * factor, priceDecimals);
        }
    }
    const double purchase = ReadFigure(m_nColInPrice, row, priceDecimals);
    const double shown = ReadFigure(m_nColShowPrice, row, priceDecimals);
    // Purchase 5 and shown 4 gives the warning colour; a shown price of 0 stays normal here,
    // though mode 2 does ask about it.
    const COLORREF text = purchase > shown && shown != 0.0 ? kWarningText : kNormalText;
    // SetColor sets background and text together, so the line's present background has to be
    // passed or the highlight would get a gap.
    const COLORREF back = row == m_nHighlightRow ? m_crHighlightBack : m_crRowBack;
    m_pGridLines->SetColor(m_nColShowPrice, row, back, text);
    return 1;
}

// ---- Quick-pick ----

LRESULT CBillEditDlg::OnProductsPicked(LPARAM lParam) {
    // A message without text empties the stored pick, and FillPickedProducts then returns at once.
    m_strPickText = lParam != 0 ? MessageText(lParam) : CString();
    FillPickedProducts();
    return 0;
}

void CBillEditDlg::FillPickedProducts() {
    if (m_strPickText.IsEmpty()) {
        return;
    }
    CStringArray parts;
    const int count = CUtil::SplitString(m_strPickText, u'~', parts);
    const int first = m_pGridLines->GetActiveRow();
    // The former value is put back at the end, so a call made while lines are already being filled
    // does not switch the flag off for its caller.
    const bool wasFilling = m_bFillingLines;
    m_bFillingLines = true;
    // The line being typed into takes the last pick; the lines below move down.
    for (int i = 0; i < count - 2; ++i) {
        RowOperation(first, 1);
    }
    // The last line touched is first + count - 1; growing to first + count leaves one spare line
    // below it.
    if (first + count - 1 >= m_pGridLines->GetMaxRows()) {
        m_pGridLines->SetMaxRows(first + count);
    }
    int row = first;
    int lastFilled = first;
    for (int k = 0; k < count; ++k) {
        if (!parts[k].IsEmpty()) {
            CStringArray fields;
            CUtil::SplitString(parts[k], u',', fields);
            // A part with too few fields gives empty strings instead of reading past the array.
            const CString code = fields.GetSize() > 0 ? fields[0] : CString();
            const CString name = fields.GetSize() > 1 ? fields[1] : CString();
            m_pGridLines->SetText(m_nColCode, row, code);
            m_pGridLines->SetText(m_nColName, row, name);
            m_strLastPick.Format(u"%s_%d", name, row);
            ProposePrice(row, FALSE);
            // A pick whose product is gone meanwhile: its name is no code.
            if (CellText(m_nColID, row).IsEmpty() && CellText(m_nColCode, row) == name) {
                m_pGridLines->SetText(m_nColCode, row, CString());
            }
            lastFilled = row;
        }
        // The cursor goes to the count of the last line filled, not to row, because the final part
        // may be empty. An empty part in between still takes up a line.
        if (k == count - 1) {
            m_pGridLines->SetActiveCell(m_nColShowCount, lastFilled);
        } else {
            ++row;
            m_pGridLines->SetActiveCell(m_nColName, row);
        }
    }
    m_bFillingLines = wasFilling;
    CalcTotals();
    HighlightRow();
    SetTimer(this, kSelectTextTimer, kSelectTextMs);
}
