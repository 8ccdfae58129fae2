// CReceiptPaymentDlg: the account grid: highlight, the account editor and picker, the
// look-up of known accounts, keys, the row menu and its operations, and the total.

#include "ReceiptPaymentDlg.h"

#include "AccInfoBLL.h"
#include "ListPickerDlg.h"
#include "MessageIds.h"
#include "PageContext.h"
#include "QtText.h"
#include "SkinEdit.h"
#include "SkinMenuManager.h"
#include "SpreadGrid.h"
#include "SysBLL.h"
#include "Util.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>

#include <algorithm>

namespace {

constexpr COLORREF kText = 0x3C3C3C;
constexpr COLORREF kButtonText = 0x878A80;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kLine = 0xB2B2B2;
const char16_t* const kEllipsis = u"…";

// The value goes through its own display text and back, so sums work with the same figure that
// FormatDecimal prints at that number of decimals.
double Rounded(double value, int decimals) {
    return _wtof(CUtil::FormatDecimal(value, decimals));
}

} // namespace

CString CReceiptPaymentDlg::CellText(int col, int row) const {
    CString text = CUtil::GetCellText(m_pGridAccounts, col, row);
    CSysBLL::GetSafeString(text);
    return text;
}

// A cell that GetFloat cannot deliver as a number counts as 0, so blank rows can stay in a sum
// without a test of their own.
double CReceiptPaymentDlg::CellMoney(int col, int row) const {
    double value = 0;
    if (!m_pGridAccounts->GetFloat(col, row, &value)) {
        return 0;
    }
    return Rounded(value, m_context.m_nMoneyDecimal);
}

// The account name alone decides; a row with just an amount or a remark counts as blank. The range
// test comes first, so callers may ask about a neighbour outside the grid, such as row 0 when rows
// - 1 is asked for in a one-row grid.
bool CReceiptPaymentDlg::IsRowFilled(int row) const {
    return row >= 1 && row <= m_pGridAccounts->GetMaxRows() &&
           !CUtil::GetCellText(m_pGridAccounts, ColAccount, row).IsEmpty();
}

// Grid columns 1 to kLastCol land at index col - 1, so ColAmount (5) is texts[4]. The row number
// in column 0 is left out because it belongs to the position and must not travel with a moved row.
std::array<CString, CReceiptPaymentDlg::kLastCol> CReceiptPaymentDlg::RowTexts(int row) const {
    std::array<CString, kLastCol> texts;
    for (int col = 1; col <= kLastCol; ++col) {
        texts[col - 1] = m_pGridAccounts->GetData(col, row);
    }
    return texts;
}

void CReceiptPaymentDlg::SetRowTexts(int row, const std::array<CString, kLastCol>& texts) {
    for (int col = 1; col <= kLastCol; ++col) {
        // The button column holds the ellipsis of the highlighted row, not entry data. Writing it
        // along with a moved row would leave a second button until the next HighlightRow.
        if (col != ColAccountBtn) {
            m_pGridAccounts->SetText(col, row, texts[col - 1]);
        }
    }
}

// The range includes the hidden-state column ColKnown, so a mark from the former account does not
// outlive its name. It also wipes the ellipsis, which HighlightRow puts back on the active row.
void CReceiptPaymentDlg::EmptyRow(int row) {
    m_pGridAccounts->ClearRange(1, row, kLastCol, row);
}

void CReceiptPaymentDlg::HighlightRow() {
    CSpreadGrid* grid = m_pGridAccounts;
    const int row = grid->GetActiveRow();
    if (row <= 0) {
        return;
    }
    // Every row is painted, so that rows moved by the row menu keep no stale highlight.
    const int rows = grid->GetMaxRows();
    // All rows get the normal look first and the active row is painted over it; the reverse order
    // would wipe the highlight again. The button text and the borders below follow the same
    // pattern.
    grid->SetColorRange(0, 1, kLastCol, rows, m_clrNormal, kText);
    grid->SetColorRange(0, row, kLastCol, row, m_clrHighlight, kText);
    QFont buttonFont(QStringLiteral("楷体_GB2312"));
    buttonFont.setPixelSize(16);
    buttonFont.setWeight(QFont::Light);
    grid->SetCellFont(ColAccountBtn, CSpreadGrid::AllRows, buttonFont);
    // Just one row shows the ellipsis: the whole button column is emptied before the active row
    // gets it.
    grid->ClearRange(ColAccountBtn, 1, ColAccountBtn, rows);
    grid->SetText(ColAccountBtn, row, CString(kEllipsis));
    grid->SetColor(ColAccountBtn, row, m_clrHighlight, kButtonText);
    grid->SetCellBorder(ColAccount, 1, ColAccount, rows, CSpreadGrid::BorderRight,
                        CSpreadGrid::BorderStyleSolid, kWhite);
    grid->SetCellBorder(ColAccount, 1, ColAccountBtn, rows, CSpreadGrid::BorderBottom,
                        CSpreadGrid::BorderStyleNone, kLine);
    // The line between the name and its button takes the highlight colour here, so that the two
    // cells look like one box with a shared underline.
    grid->SetCellBorder(ColAccount, row, ColAccount, row, CSpreadGrid::BorderRight,
                        CSpreadGrid::BorderStyleSolid, m_clrHighlight);
    grid->SetCellBorder(ColAccount, row, ColAccountBtn, row, CSpreadGrid::BorderBottom,
                        CSpreadGrid::BorderStyleSolid, kLine);
    m_nHighlightRow = row;
}

void CReceiptPaymentDlg::OnGridClick(int col, int row) {
    UpdateData(TRUE);
    if (m_pPartnerPicker != nullptr) {
        m_pPartnerPicker->hide();
    }
    if (row < 1) {
        return;
    }
    if (col == ColAccount) {
        OpenCellEditor(row);
    } else if (col == ColAccountBtn) {
        if (m_pAccountPicker == nullptr) {
            m_pAccountPicker = new CListPickerDlg(this);
        }
        // The button opens the picker with no search text, while OnCellEditChange opens the same
        // picker with what was typed.
        m_pAccountPicker->ShowAccounts(CString(), 0, m_pGridAccounts, TRUE, ColAccount, TRUE,
                                       FALSE);
    } else if (col == ColBankNo && m_pGridAccounts->GetData(ColKnown, row) == u"1") {
        // A known account's bank number comes from the account.
        m_pGridAccounts->SetActiveCell(ColAccount, row);
    }
    // The editor lies over an account cell, so a click in another column takes it away.
    if (col != ColAccount) {
        m_editCell->hide();
    }
    HighlightRow();
}

void CReceiptPaymentDlg::OnGridDblClick(int col, int row) {
    if (row < 1) {
        return;
    }
    if (col == ColAccount) {
        OpenCellEditor(row);
    } else {
        m_pGridAccounts->SetActiveCell(ColRowNo, row);
    }
}

// Lays the form's own edit box over the account cell instead of using the grid's editor.
// m_nEditRow remembers which row it stands for, since the active row may already have changed when
// the text is written back. Without a valid cell rectangle nothing is opened and m_nEditRow keeps
// its old value.
void CReceiptPaymentDlg::OpenCellEditor(int row) {
    const QRect cell = m_pGridAccounts->GetCellRect(ColAccount, row);
    if (!cell.isValid()) {
        return;
    }
    m_strCellText = m_pGridAccounts->GetData(ColAccount, row);
    m_nEditRow = row;
    // The inset keeps the grid lines visible: a cell 100 wide and 22 high gets an editor of 99 by
    // 20, one pixel in from the left and the top.
    m_editCell->setGeometry(cell.left() + 1, cell.top() + 1, cell.width() - 1, cell.height() - 2);
    m_editCell->SetNumberText(m_strCellText);
    m_editCell->show();
    m_editCell->raise();
    m_editCell->selectAll();
    m_editCell->setFocus();
}

// Each change of the text searches the accounts again. Emptied text returns early, so a picker
// that is already open stays as it was.
void CReceiptPaymentDlg::OnCellEditChange() {
    CString text = m_editCell->GetWindowText();
    CSysBLL::GetSafeString(text);
    if (text.IsEmpty()) {
        return;
    }
    if (m_pAccountPicker == nullptr) {
        m_pAccountPicker = new CListPickerDlg(this);
    }
    m_pAccountPicker->ShowAccounts(text, 1, m_pGridAccounts, TRUE, ColAccount, TRUE, FALSE);
    // Typing has to go on in the editor after the picker has come up, so the focus is taken back.
    m_editCell->setFocus();
}

void CReceiptPaymentDlg::OnCellEditKillFocus() {
    // m_nEditRow is not reset when the editor closes, and the grid may have lost rows since, so
    // the row is checked before it is written to.
    if (m_nEditRow < 1 || m_nEditRow > m_pGridAccounts->GetMaxRows()) {
        return;
    }
    m_pGridAccounts->SetText(ColAccount, m_nEditRow, m_editCell->GetWindowText());
    QWidget* focus = QApplication::focusWidget();
    // Focus that moves into the picker still belongs to choosing an account. The editor then stays
    // visible, and OnAccountsPicked uses that to find the row to fill.
    const bool toPicker =
        m_pAccountPicker != nullptr && focus != nullptr && m_pAccountPicker->isAncestorOf(focus);
    if (!toPicker && focus != m_editCell) {
        if (m_pAccountPicker != nullptr && m_pAccountPicker->isVisible()) {
            m_pAccountPicker->hide();
        }
        m_editCell->hide();
    }
}

// Settles the row being left: the editor's text goes into the grid first, then the name is looked
// up, and a match fills in the bank name and number. ColKnown becomes 1 for a match and 0
// otherwise; without a match, the bank details already in the row stay.
void CReceiptPaymentDlg::OnLeaveCell(int col, int row, int newCol, int newRow) {
    CSpreadGrid* grid = m_pGridAccounts;
    // The picker closes only on a move to a real cell; a new column or row below 1 leaves it open.
    if (m_pAccountPicker != nullptr && newCol >= 1 && newRow >= 1 &&
        m_pAccountPicker->isVisible()) {
        m_pAccountPicker->hide();
        update();
    }
    if (col == ColAccount && row >= 1) {
        if (m_editCell->isVisible() && m_nEditRow == row) {
            grid->SetText(ColAccount, row, m_editCell->GetWindowText());
        }
        const CString name = CellText(ColAccount, row);
        if (!name.IsEmpty()) {
            CString error;
            CString mark = u"0";
            try {
                CppSQLite3Query query =
                    CAccInfoBLL().GetBaseDataByName(m_context.m_db, name, error);
                if (!query.isNull() && !query.eof()) {
                    grid->SetText(ColBankName, row, CString(query.getStringField(u"BankName")));
                    grid->SetText(ColBankNo, row, CString(query.getStringField(u"BankNo")));
                    mark = u"1";
                }
            } catch (const CppSQLite3Exception&) {
                // Not looked up: the save creates the account when it is missing.
            }
            grid->SetText(ColKnown, row, mark);
        }
    }
    CalcTotal();
    if (row == grid->GetMaxRows()) {
        for (int c = ColAccount; c <= ColBankName; ++c) {
            if (!CUtil::GetCellText(grid, c, row).IsEmpty()) {
                grid->SetMaxRows(row + 1); // the grid always ends with an empty row
                grid->update();
                break;
            }
        }
    }
}

// Keeps the ASCII digits in their order and drops the rest, full-width digits included: "6222
// 02-15" becomes "62220215". Text without digits gives an empty string.
CString CReceiptPaymentDlg::DigitsOnly(const CString& text) {
    CString digits;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] >= u'0' && text[i] <= u'9') {
            digits += text[i];
        }
    }
    return digits;
}

void CReceiptPaymentDlg::OnGridKey(int key, int col, int row) {
    UpdateData(TRUE);
    // Left and Right change no text, so they skip the filter and leave the caret alone.
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        return;
    }
    CSpreadGrid* grid = m_pGridAccounts;
    if (col == ColAccount && m_pAccountPicker != nullptr && m_pAccountPicker->isVisible() &&
        (key == Qt::Key_Up || key == Qt::Key_Down)) {
        // OnGridKeyPress uses up the press of Down while the picker is shown; the selection moves
        // here instead.
        m_pAccountPicker->MoveSelection(key == Qt::Key_Up ? 0 : 1);
        return;
    }
    if (col != ColBankNo || row < 1) {
        return;
    }
    // While the cell is edited its editor holds the text; it is filtered in place.
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    // The account editor is ruled out by name because its text is an account name and must not be
    // reduced to digits.
    const bool editing = grid->IsEditing() && editor != nullptr && editor != m_editCell &&
                         grid->isAncestorOf(editor);
    CString text = editing ? CSpreadGrid::ToCString(editor->text()) : grid->GetData(col, row);
    CSysBLL::GetSafeString(text);
    const CString digits = DigitsOnly(text);
    if (editing) {
        // setText moves the caret to the end, so it is called only when the filter really removed
        // something.
        if (CSpreadGrid::ToCString(editor->text()) != digits) {
            editor->setText(QStringOf(digits));
        }
    } else if (grid->GetData(col, row) != digits) {
        grid->SetText(col, row, digits);
    }
}

// Takes the picker's choice as one string: "~" separates the accounts and "," the name, bank name
// and bank number, as in "A,Bank,123~B,Bank,456". An empty string changes nothing.
void CReceiptPaymentDlg::OnAccountsPicked(const CString& items) {
    if (items.IsEmpty()) {
        return;
    }
    CStringArray picked;
    CUtil::SplitString(items, u'~', picked);
    const int count = static_cast<int>(picked.GetSize());
    if (count == 0) {
        return;
    }
    CSpreadGrid* grid = m_pGridAccounts;
    // A visible editor outranks the active cell, because the pick answers what was typed in the
    // editor's row.
    const int active =
        std::max(1, m_editCell->isVisible() && m_nEditRow >= 1 ? m_nEditRow : grid->GetActiveRow());
    // The first item fills the active row as one pick does; the others go below it. When
    // a row they would reach is filled, as many blank rows go in first.
    bool reachesFilled = false;
    for (int row = active + 1; row <= active + count - 1; ++row) {
        reachesFilled = reachesFilled || IsRowFilled(row);
    }
    if (count > 1 && reachesFilled) {
        const int rows = grid->GetMaxRows();
        const int shift = count - 1;
        grid->SetMaxRows(rows + shift);
        // Runs from the bottom up so that no row is overwritten before it has been copied. With
        // active row 2, three picks and 13 rows, the grid grows to 15, rows 13 to 3 move to 15 to
        // 5, and rows 3 and 4 become free.
        for (int row = rows; row > active; --row) {
            SetRowTexts(row + shift, RowTexts(row));
        }
        for (int row = active + 1; row <= active + shift; ++row) {
            EmptyRow(row);
        }
    }
    // Keeps a row below the last pick: three picks from row 12 of 13 fill rows 12 to 14, so the
    // grid is set to 15.
    if (active + count - 1 >= grid->GetMaxRows()) {
        grid->SetMaxRows(active + count);
    }
    int row = active;
    for (int i = 0; i < count; ++i) {
        const CString item = picked[i];
        if (item.IsEmpty()) {
            // The row counter does not advance here, so an empty item leaves no gap between the
            // accounts around it.
            continue;
        }
        CStringArray fields;
        CUtil::SplitString(item, u',', fields);
        // Clears the amount, remark and known mark too, so nothing of the row's former account is
        // carried over to the new one.
        EmptyRow(row);
        if (fields.GetSize() < 2) {
            grid->SetText(ColAccount, row, fields.GetSize() > 0 ? fields[0] : item);
        } else {
            grid->SetText(ColAccount, row, fields[0]);
            grid->SetText(ColBankName, row, fields[1]);
            if (fields.GetSize() > 2) {
                grid->SetText(ColBankNo, row, fields[2]);
            }
        }
        grid->SetActiveCell(ColAccount, row);
        if (i + 1 < count) {
            ++row;
        }
    }
    if (m_nEditRow >= 1 && m_nEditRow <= grid->GetMaxRows()) {
        // OnCellEditKillFocus copies the editor's text into m_nEditRow. Bringing the editor up to
        // date before it is hidden keeps the typed fragment from replacing the picked name.
        m_editCell->SetNumberText(grid->GetData(ColAccount, m_nEditRow));
    }
    m_editCell->hide();
    CalcTotal();
    HighlightRow();
}

// The chosen action's ID is sent to the form itself as WM_COMMAND; a menu closed without a choice
// sends nothing. The skin is switched on for this menu alone and must be switched off again after
// exec.
void CReceiptPaymentDlg::OnRowMenu(const QPoint& globalPos) {
    QMenu menu(this);
    const std::pair<UINT, const char*> items[] = {
        {ID_ROW_INSERT, " 插入空白行   "},
        {ID_ROW_COPY, " 复制当前行   "},
        {ID_ROW_DELETE, " 删除当前行   "},
        {ID_ROW_CLEAR, " 清空当前行   "},
    };
    for (const auto& [command, text] : items) {
        if (command != ID_ROW_INSERT) {
            menu.addSeparator();
        }
        menu.addAction(QString::fromUtf8(text))->setData(command);
    }
    CSkinMenuManager* skin = CSkinMenuManager::GetInstance();
    skin->Enable(TRUE, &menu, this);
    QAction* chosen = menu.exec(globalPos);
    skin->Enable(FALSE, &menu, this);
    if (chosen != nullptr) {
        SendMessage(this, WM_COMMAND, chosen->data().toUInt(), 0);
    }
}

// Moves texts between rows rather than the grid's rows themselves, so the highlight is repainted
// at the end. The editor is hidden first because it would otherwise stay over a row whose content
// has moved.
void CReceiptPaymentDlg::RowOperation(int row, int kind) {
    CSpreadGrid* grid = m_pGridAccounts;
    int rows = grid->GetMaxRows();
    if (row < 1 || row > rows) {
        return;
    }
    m_editCell->hide();
    switch (kind) {
    case RowInsert:
        // The shift below ends by writing row rows - 1, so a filled row there needs one more row
        // first. Inserting at 3 of 13 rows moves rows 11 to 3 down to 12 to 4; with row 12 filled,
        // the grid grows to 14 and rows 12 to 3 move.
        if (IsRowFilled(rows - 1)) {
            grid->SetMaxRows(++rows);
        }
        for (int r = rows - 2; r >= row; --r) {
            SetRowTexts(r + 1, RowTexts(r));
        }
        EmptyRow(row);
        break;
    case RowCopy: {
        if (!IsRowFilled(row)) {
            return;
        }
        if (IsRowFilled(rows - 1)) {
            grid->SetMaxRows(++rows);
        }
        // The copy goes below the last filled row, not directly below its source, so nothing has
        // to move: with rows 1 to 5 filled, a copy of row 2 lands in row 6. Blank rows in between
        // are not used.
        int last = row;
        for (int r = row; r <= rows - 1; ++r) {
            if (IsRowFilled(r)) {
                last = r;
            }
        }
        SetRowTexts(last + 1, RowTexts(row));
        break;
    }
    case RowDelete: {
        int last = row;
        for (int r = 1; r <= rows; ++r) {
            if (IsRowFilled(r)) {
                last = r;
            }
        }
        // With nothing filled further down there is nothing to pull up, so emptying the row is
        // enough. The grid gives up a row only while it has more than m_nVisibleRows.
        if (row >= last) {
            EmptyRow(row);
            if (rows > m_nVisibleRows && row != rows) {
                grid->SetMaxRows(rows - 1);
            }
            return;
        }
        // Runs from the top down, each row taking the text of the one below before that one is
        // overwritten. The entries now end at last - 1 at the latest, and the loop after it
        // empties everything from last on.
        for (int r = row; r < rows; ++r) {
            SetRowTexts(r, RowTexts(r + 1));
        }
        for (int r = last; r <= rows; ++r) {
            EmptyRow(r);
        }
        // No filled row is cut off. With 10 visible rows and 13 in the grid, a last filled row of
        // 12 leaves 12 rows and entries up to 11; a last filled row of 8 brings the grid back to
        // 10.
        grid->SetMaxRows(m_nVisibleRows < last ? rows - 1 : m_nVisibleRows);
        break;
    }
    case RowClear:
        EmptyRow(row);
        break;
    default:
        return;
    }
    HighlightRow();
}

void CReceiptPaymentDlg::CalcTotal() {
    const int decimals = m_context.m_nMoneyDecimal;
    double sum = 0;
    for (int row = 1; row <= m_pGridAccounts->GetMaxRows(); ++row) {
        // Amounts are rounded row by row before they are added, so the total matches the figures
        // shown: at two decimals, three times 0.333 gives 0.99, not 1.00. Rows without an account
        // name count as well.
        sum += CellMoney(ColAmount, row);
    }
    m_pGridTotal->SetFloat(kFooterTotalCol, 1, sum);
    double shown = 0;
    m_pGridTotal->GetFloat(kFooterTotalCol, 1, &shown);
    m_pGridTotal->SetText(kFooterTotalCol, 1, CUtil::FormatDecimal(shown, decimals));
}

// Enter walks an entry from account to bank number to amount and then to the account of the next
// row, adding a row when it stands on the last one. Keys other than Enter and Down return false
// and stay with the caller.
bool CReceiptPaymentDlg::OnGridKeyPress(int key) {
    CSpreadGrid* grid = m_pGridAccounts;
    const bool pickerShown = m_pAccountPicker != nullptr && m_pAccountPicker->isVisible();
    // Read before the picker returns its choice, so the next cell is counted from where Enter was
    // pressed, even if the pick moves the active cell.
    const int col = grid->GetActiveCol();
    const int row = grid->GetActiveRow();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (pickerShown && m_pAccountPicker->GetHighlightedRow() >= 0) {
            m_pAccountPicker->ReturnSelection(TRUE);
        }
        if (col == ColAccount) {
            grid->SetActiveCell(ColBankNo, row);
        } else if (col == ColBankNo) {
            grid->SetActiveCell(ColAmount, row);
        } else {
            CalcTotal();
            if (row == grid->GetMaxRows()) {
                grid->SetMaxRows(row + 1);
            }
            grid->SetActiveCell(ColAccount, row + 1);
            HighlightRow();
        }
        HighlightRow();
        return true;
    }
    if (key == Qt::Key_Down) {
        if (pickerShown) {
            return true; // its release moves the picker's highlight
        }
        const int rows = grid->GetMaxRows();
        // The empty last row is never reached this way.
        grid->SetActiveCell(col, row >= rows - 1 ? 1 : row + 1);
        HighlightRow();
        return true;
    }
    return false;
}
