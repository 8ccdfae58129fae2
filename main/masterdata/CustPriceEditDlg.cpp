/*
 * Takes the special prices of one partner in a grid and stores the rows with one call to the
 * products layer. A product reaches a row by its code, its name or a picker, and FillFromQuery
 * then writes its prices and its ID. The ID cell tells the lookups whether a row already holds the
 * product found, in which case the typed price stays. Moving the active cell raises leaveCell,
 * which hides the grid's pickers and runs these lookups, so the code moves first and shows a
 * picker afterwards. Picked texts come back through OnMessage and go to the active row.
 */
#include "CustPriceEditDlg.h"

#include "ControlId.h"
#include "CustPriceEntry.h"
#include "DropDownPopup.h"
#include "ListPickerDlg.h"
#include "LogLine.h"
#include "MessageIds.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "PickerList.h"
#include "PopupHost.h"
#include "ProdSelectDlg.h"
#include "ProductsBLL.h"
#include "QtText.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SkinFonts.h"
#include "SkinLabel.h"
#include "SpreadGrid.h"
#include "SysBLL.h"
#include "UnitSelectDlg.h"
#include "Util.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Selects the query in FillFromQuery. The two name kinds differ only in the last argument of
// GetCustProductByProdName; ByUnit asks for a given unit and leaves the row's code and unit cells
// alone.
enum LookupKind { ByName = 0, ByNameAll = 1, ByUnit = 2 };

} // namespace

CCustPriceEditDlg::CCustPriceEditDlg(CPageContext& context, QWidget* parent)
    : CCustPriceView(context, parent) {
    m_lblPartner = new CSkinLabel(QStringLiteral("往来单位"), this);
    SetDlgCtrlID(m_lblPartner, 2332);
    m_editPartner = new CSkinEdit(this);
    SetDlgCtrlID(m_editPartner, 2331);
    m_editPartner->SetHintText(kHint);
    m_editPartner->setFont(SkinFontNormal());
    m_btnDrop = new CSkinBtn(this);
    SetDlgCtrlID(m_btnDrop, 1530);
    CustPriceEntry::SetDropSkin(m_btnDrop);
    m_pGrid = new CSpreadGrid(this);
    SetDlgCtrlID(m_pGrid, 1185);
    m_btnSave = new CSkinBitmapButton(QStringLiteral("保存(&S)"), this);
    SetDlgCtrlID(m_btnSave, 2080);
    m_btnCancel = new CSkinBitmapButton(QStringLiteral("取消(&C)"), this);
    SetDlgCtrlID(m_btnCancel, 1890);
    for (CSkinBitmapButton* button : {m_btnSave, m_btnCancel}) {
        button->setAutoDefault(false);
    }
    m_tooltip = new CPPToolTip(this);
    m_tooltip->SetAutoHideTime(3000);
    InitGrid();
    connect(m_btnSave, &QPushButton::clicked, this, [this] { Save(); });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { Cancel(); });
    // The button passes an empty filter whatever the edit holds, while typing in the edit passes
    // its text.
    connect(m_btnDrop, &QPushButton::clicked, this, [this] {
        if (m_pPartnerPicker == nullptr) {
            m_pPartnerPicker = new CListPickerDlg(this);
        }
        m_pPartnerPicker->ShowPartners(CString(), 0, m_editPartner, CPopupHost::MainWindow(), FALSE,
                                       FALSE, TRUE);
        m_bPickerEditing = false;
        m_editPartner->setFocus();
    });
    // textEdited comes only from the user's typing, so the setText calls in LoadRow and Save do
    // not open the picker.
    connect(m_editPartner, &QLineEdit::textEdited, this, [this](const QString&) {
        if (m_pPartnerPicker == nullptr) {
            m_pPartnerPicker = new CListPickerDlg(this);
        }
        m_pPartnerPicker->ShowPartners(Partner(), 0, m_editPartner, CPopupHost::MainWindow(), FALSE,
                                       FALSE, TRUE);
        m_bPickerEditing = false;
        m_editPartner->setFocus();
    });
    connect(m_pGrid, &CSpreadGrid::leaveCell, this,
            [this](int col, int row, int newCol, int newRow, bool*) {
                // A leave that ends in the same cell is no move: the pickers stay and no lookup
                // runs.
                if (col == newCol && row == newRow) {
                    return;
                }
                // Runs for moves made by SetActiveCell too, so a picker has to be shown after the
                // move and not before it.
                HideGridPickers();
                if (col == ColCode) {
                    LookupByCode(row);
                } else if (col == ColName) {
                    LookupByName(row);
                }
            });
    // Typing a name shows the quick-pick filtered by it, unless text and row are unchanged.
    connect(m_pGrid, &CSpreadGrid::editChange, this, [this](int col, int row, const QString& text) {
        if (col != ColName) {
            return;
        }
        // Text "ab" in row 3 gives "ab_3". The same text in row 4 gives "ab_4" and shows the
        // quick-pick again for that row.
        CString key;
        key.Format(u"%s_%d", CStringOf(text), row);
        if (key == m_strLastPickKey) {
            return;
        }
        m_strLastPickKey = key;
        if (m_pProductPicker == nullptr) {
            m_pProductPicker = new CProdSelectDlg(this);
        }
        m_pProductPicker->ShowForGrid(CStringOf(text), m_pGrid, ColName, &m_context, FALSE);
        m_bPickerEditing = true; // the quick-pick goes on with the name cell's edit
    });
    connect(m_pGrid, &CSpreadGrid::keyPressed, this,
            [this](int key, Qt::KeyboardModifiers, bool* handled) { OnGridKey(key, handled); });
    connect(m_pGrid, &CSpreadGrid::focusChanged, this, [this](bool) { OnGridCommand(); });
    // The focus leaving an open editor is not the grid's own focus loss.
    connect(m_pGrid, &CSpreadGrid::editModeChanged, this, [this](int, int, bool editing, bool) {
        // Only the end of an edit needs the focus check; the start of one puts the focus into an
        // editor inside the grid.
        if (!editing) {
            OnGridCommand();
        }
    });
    connect(m_pGrid, &CSpreadGrid::topLeftChanged, this, [this](int, int) { OnGridCommand(); });
    connect(m_pGrid, &CSpreadGrid::clicked, this, [this](int col, int row) {
        if (CustPriceEntry::Visible(m_pPartnerPicker)) {
            m_pPartnerPicker->hide();
        }
        // Row 0 is the header, which has no product to pick and takes no highlight.
        if (row < 1) {
            return;
        }
        HighlightRow(row);
        // The retail and wholesale prices come from the query. A click on them puts the active
        // cell on the row number, so typing does not go on in these columns.
        if (col == ColOutPrice || col == ColWholesale) {
            m_pGrid->SetActiveCell(ColRowNo, row);
        } else if (col == ColPick) {
            if (m_pProductPicker == nullptr) {
                m_pProductPicker = new CProdSelectDlg(this);
            }
            // The name cell becomes active before the quick-pick shows: the move would hide it
            // again, and ApplyPickedProduct starts filling at the active row.
            m_pGrid->SetActiveCell(ColName, row);
            m_pProductPicker->ShowForGrid(CString(), m_pGrid, ColName, &m_context, FALSE);
            m_bPickerEditing = true;
        } else if (col == ColUnitPick) {
            ShowUnitPicker(row);
        }
    });
}

CCustPriceEditDlg::~CCustPriceEditDlg() {
    // The pickers are made on first use, and delete ignores a null pointer, so unopened ones need
    // no check. QObject takes a deleted child off its parent's list, so the base destructor does
    // not delete it a second time.
    delete m_pPartnerPicker;
    delete m_pProductPicker;
    delete m_pUnitPicker;
}

void CCustPriceEditDlg::InitGrid() {
    const char16_t* const headers[] = {u"行号",   u"货品代码", u"品名规格",     u"",  u"单位", u"",
                                       u"零售价", u"批发价",   u"大客户批发价", u"ID"};
    CUtil::InitGridStyle(m_pGrid, TRUE, FALSE);
    m_pGrid->SetColHeaderRows(1);
    m_pGrid->SetMaxCols(kLastCol);
    m_pGrid->SetHeaderAutoMerge(false);
    // The array needs one text for each column from 0 to kLastCol; a new column without its header
    // text would make this loop read past the end.
    for (int col = 0; col <= kLastCol; ++col) {
        m_pGrid->SetText(col, 0, CString(headers[col]));
    }
    // The name and unit headers each stretch over the narrow pick column to their right, which is
    // why those two header texts are empty.
    m_pGrid->AddCellSpan(ColName, 0, 2, 1);
    m_pGrid->AddCellSpan(ColUnit, 0, 2, 1);
    const CSpreadCellType number = CustPriceEntry::PriceCell(m_context.m_nPriceDecimal);
    // The range covers columns 3 to 5, so the unit between the two pick columns is static text as
    // well and changes through the unit picker or a lookup.
    m_pGrid->SetCellType(ColPick, CSpreadGrid::AllRows, ColUnitPick, CSpreadGrid::AllRows,
                         CSpreadCellType::StaticText());
    // Columns 6 to 8, the three prices, share one number cell with the decimals set in the
    // context.
    m_pGrid->SetCellType(ColOutPrice, CSpreadGrid::AllRows, ColPrice, CSpreadGrid::AllRows, number);
    m_pGrid->SetCellType(ColID, CSpreadGrid::AllRows, CSpreadCellType::StaticText());
    m_pGrid->SetMaxRows(kStartRows);
    m_pGrid->SetRowHeight(0, kHeaderHeight);
    m_pGrid->SetRowHeight(CSpreadGrid::AllRows, kRowHeight);
    m_pGrid->SetScrollBarPolicy(Qt::ScrollBarAlwaysOff, Qt::ScrollBarAsNeeded);
}

CString CCustPriceEditDlg::Partner() const {
    // The hint is caught twice, by the edit's look and by comparing the cleaned text, so it does
    // not reach a query or a save as a partner name.
    if (m_editPartner->IsHintLook()) {
        return CString();
    }
    CString text = m_editPartner->GetWindowText();
    CSysBLL::GetSafeString(text);
    return text == kHint ? CString() : text;
}

// The order of the tests sets who gets a key: first an open quick-pick, then the unit picker at
// its own cells, then the grid. Up and Down therefore change rows only when no picker has taken
// them.
void CCustPriceEditDlg::OnGridKey(int key, bool* handled) {
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool upDown = key == Qt::Key_Up || key == Qt::Key_Down;
    const bool picking = CustPriceEntry::Visible(m_pProductPicker);
    if (picking && upDown) {
        m_pProductPicker->MoveSelection(key == Qt::Key_Down ? 1 : -1);
        *handled = true;
        return;
    }
    // With nothing selected in the quick-pick, Enter is not used up here and falls through to the
    // later tests.
    if (picking && enter && m_pProductPicker->m_nCurSel >= 0) {
        m_pProductPicker->GetSelectedRows();
        *handled = true;
        return;
    }
    const int col = m_pGrid->GetActiveCol();
    // The unit picker under the unit cell takes the keys that choose in it.
    if (CustPriceEntry::Visible(m_pUnitPicker) && (col == ColUnit || col == ColUnitPick) &&
        (upDown || enter)) {
        if (enter) {
            m_pUnitPicker->ReturnCurrent();
        } else {
            m_pUnitPicker->MoveSelection(key == Qt::Key_Down);
        }
        *handled = true;
        return;
    }
    // Escape is marked as handled without touching a row or a picker.
    if (key == Qt::Key_Escape) {
        *handled = true;
        return;
    }
    // The unit pick cell takes no text, so a key that does not navigate opens the unit list
    // instead.
    if (col == ColUnitPick && !CustPriceEntry::IsNavigationKey(key)) {
        ShowUnitPicker(m_pGrid->GetActiveRow());
        *handled = true;
        return;
    }
    if (!upDown) {
        return;
    }
    // Rows wrap at both ends; the column stays.
    const int rows = m_pGrid->GetMaxRows();
    int row = m_pGrid->GetActiveRow();
    // With 20 rows, Down in row 20 goes to row 1 and Up in row 1 goes to row 20.
    row = key == Qt::Key_Down ? (row >= rows ? 1 : row + 1) : (row <= 1 ? rows : row - 1);
    *handled = true;
    // The row number column counts as column 1 here. After a click on a retail price has made the
    // row number active, Down lands in the next row's code cell.
    m_pGrid->SetActiveCell(std::max(1, m_pGrid->GetActiveCol()), row);
    m_pGrid->ShowCell(m_pGrid->GetActiveCol(), row);
    HighlightRow(row);
}

void CCustPriceEditDlg::ShowUnitPicker(int row) {
    if (row < 1) {
        return;
    }
    if (m_pUnitPicker == nullptr) {
        m_pUnitPicker = new CUnitSelectDlg(m_context, this);
    }
    // The unit cell first: that move would hide a picker already shown.
    m_pGrid->SetActiveCell(ColUnit, row);
    // The list is looked up by the product name in the row. The choice is applied by RepriceByUnit
    // to the active row, which the move above has set to this one.
    m_pUnitPicker->FillByProduct(CUtil::GetCellText(m_pGrid, ColName, row), m_pGrid, ColUnit);
    m_bPickerEditing = false;
}

void CCustPriceEditDlg::HideGridPickers() {
    // The casts give both pointers one type, which the braced list needs for the loop.
    for (QWidget* popup :
         {static_cast<QWidget*>(m_pProductPicker), static_cast<QWidget*>(m_pUnitPicker)}) {
        if (CustPriceEntry::Visible(popup)) {
            popup->hide();
        }
    }
}

void CCustPriceEditDlg::OnGridCommand() {
    // The grid's editors take the focus from it and give it back while a name is typed:
    // look once the focus has settled.
    QTimer::singleShot(0, this, [this] {
        // The view is the timer's context object, so the check is dropped if the view is destroyed
        // before it runs.
        QWidget* focus = QApplication::focusWidget();
        // The cell editors are children of the grid, so focus in one of them counts as focus in
        // the grid.
        if (focus != nullptr && (focus == m_pGrid || m_pGrid->isAncestorOf(focus))) {
            return;
        }
        for (QWidget* popup :
             {static_cast<QWidget*>(m_pProductPicker), static_cast<QWidget*>(m_pUnitPicker)}) {
            // A picker that is itself the active window stays open, since the focus has gone there
            // for the choice.
            if (CustPriceEntry::Visible(popup) && !popup->isActiveWindow()) {
                popup->hide();
            }
        }
    });
}

// Starts at column 1 and row 1, so headers and row numbers stay. The number of rows is not changed
// either; callers that want fewer set it themselves.
void CCustPriceEditDlg::ClearGrid() {
    m_pGrid->ClearRange(1, 1, kLastCol, m_pGrid->GetMaxRows());
}

void CCustPriceEditDlg::HighlightRow(int row) {
    CustPriceEntry::Highlight(m_pGrid, kLastCol, m_nHighlightRow, row);
    // The row highlighted before may be gone, because Cancel and LayoutGrid change the number of
    // rows, hence the range check.
    if (m_nHighlightRow >= 1 && m_nHighlightRow <= m_pGrid->GetMaxRows()) {
        m_pGrid->SetText(ColPick, m_nHighlightRow, CString());
        m_pGrid->SetText(ColUnitPick, m_nHighlightRow, CString());
    }
    if (row >= 1 && row <= m_pGrid->GetMaxRows()) {
        // Only the highlighted row shows the pick marks. They are written after the old row is
        // blanked, so highlighting the same row again keeps them.
        m_pGrid->SetText(ColPick, row, CString(u"…"));
        m_pGrid->SetText(ColUnitPick, row, CString(u"…"));
    }
    m_nHighlightRow = row;
}

// Fills the row for the partner now in the edit, so the partner has to be set before the call. The
// name cell is left to the caller, and the ID is written last.
bool CCustPriceEditDlg::FillFromQuery(int row, int kind, const CString& name, const CString& unit) {
    const CString partner = Partner();
    try {
        CProductsBLL products;
        CppSQLite3Query query =
            kind == ByUnit ? products.GetCustProductByProdUnit(m_context.m_db, name, partner, unit)
                           : products.GetCustProductByProdName(m_context.m_db, name, partner,
                                                               kind == ByNameAll);
        if (query.isNull() || query.eof()) {
            return false;
        }
        const int decimals = m_context.m_nPriceDecimal;
        // With ByUnit the unit was given by the caller and is already in the cell, so only prices
        // and ID are taken.
        if (kind != ByUnit) {
            m_pGrid->SetText(ColCode, row, CString(query.getStringField(u"ProductCode")));
            m_pGrid->SetText(ColUnit, row, CString(query.getStringField(u"UnitName")));
        }
        // A null price field reads as 0.0, so a row that was found gets a figure in each of its
        // price cells.
        m_pGrid->SetText(ColOutPrice, row,
                         CUtil::FormatDecimal(query.getFloatField(u"OutPrice", 0.0), decimals));
        m_pGrid->SetText(
            ColWholesale, row,
            CUtil::FormatDecimal(query.getFloatField(u"WholesalePrice", 0.0), decimals));
        // CompPrice is the partner's own price and fills the one price column meant for typing.
        m_pGrid->SetText(ColPrice, row,
                         CUtil::FormatDecimal(query.getFloatField(u"CompPrice", 0.0), decimals));
        m_pGrid->SetText(ColID, row, CString(query.getStringField(u"ProductID")));
        return true;
    } catch (const CppSQLite3Exception& e) {
        // A failed look-up counts as one without rows.
        WriteLogFormat(u"CCustPriceEditDlg::FillFromQuery %s", CString(e.errorMessage()));
        return false;
    }
}

void CCustPriceEditDlg::SetPrices(int row, const CString& text) {
    for (int col : {ColOutPrice, ColWholesale, ColPrice}) {
        m_pGrid->SetText(col, row, text);
    }
}

void CCustPriceEditDlg::LoadRow(const CString& partner, const CString& product,
                                const CString& unit) {
    ClearGrid();
    // Grows a grid that has fewer rows than kStartRows and never shrinks a larger one.
    m_pGrid->SetMaxRows(std::max(m_pGrid->GetMaxRows(), kStartRows));
    m_tooltip->HideHint();
    // The partner goes in first because FillFromQuery reads it back through Partner().
    m_editPartner->setText(QStringOf(partner));
    if (!product.IsEmpty()) {
        m_pGrid->SetText(ColName, 1, product);
        m_pGrid->SetText(ColUnit, 1, unit);
        // If the query finds nothing, name and unit stay in row 1 without prices or ID.
        if (FillFromQuery(1, ByUnit, product, unit)) {
            // The row of the unit asked for; its code comes with the base-unit row too.
            try {
                CppSQLite3Query code = CProductsBLL().GetProductByName(m_context.m_db, product);
                // The ByUnit fill leaves the code cell empty, so the code is fetched by name. A
                // failure here costs only the code; the prices already filled stay.
                if (!code.eof()) {
                    m_pGrid->SetText(ColCode, 1, CString(code.getStringField(u"ProductCode")));
                }
            } catch (const CppSQLite3Exception& e) {
                WriteLogFormat(u"CCustPriceEditDlg::LoadRow %s", CString(e.errorMessage()));
            }
        }
    }
    m_pGrid->SetActiveCell(ColUnit, 1);
    m_nHighlightRow = 1;
    HighlightRow(1);
    show();
}

// Turns a typed code into name, prices and ID. An empty code changes nothing, so a row entered by
// name alone is left as it is.
void CCustPriceEditDlg::LookupByCode(int row) {
    CString code = CUtil::GetCellText(m_pGrid, ColCode, row);
    CSysBLL::GetSafeString(code);
    if (code.IsEmpty()) {
        return;
    }
    CString name;
    CString id;
    bool found = false;
    try {
        CppSQLite3Query query = CProductsBLL().GetProductByCode(m_context.m_db, code);
        if (!query.isNull() && !query.eof()) {
            found = true;
            name = query.getStringField(u"ProductName");
            id = query.getStringField(u"ProductID");
        }
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CCustPriceEditDlg::LookupByCode %s", CString(e.errorMessage()));
    }
    // A failed query ends here as well, like an unknown code. The code itself stays in its cell
    // for correction, while name, unit and ID are emptied.
    if (!found) {
        for (int col : {ColName, ColUnit, ColID}) {
            m_pGrid->SetText(col, row, CString());
        }
        SetPrices(row, u"0");
        const QRect cell = m_pGrid->GetCellRect(ColCode, row);
        ShowTipAt(m_pGrid, cell.bottomRight(),
                  u"该货品代码没有对应的货品，请修改货品代码或在品名规格字段直接录入货品");
        return;
    }
    m_pGrid->SetText(ColName, row, name);
    // The row's own product keeps the price typed for it.
    if (id != CUtil::GetCellText(m_pGrid, ColID, row)) {
        // Emptied before the lookup because the fallback in LookupByName resets code and unit only
        // in a row that has a price. Should the fill fail, the code just typed therefore stays.
        m_pGrid->SetText(ColPrice, row, CString());
        LookupByName(row);
    }
}

void CCustPriceEditDlg::LookupByName(int row) {
    CString name = CUtil::GetCellText(m_pGrid, ColName, row);
    CSysBLL::GetSafeString(name);
    if (name.IsEmpty()) {
        // Without a name only the ID goes. That is enough to take the row out of CheckDuplicates,
        // which goes by ID, and Save skips rows without a name.
        m_pGrid->SetText(ColID, row, CString());
        return;
    }
    bool found = false;
    CString id;
    try {
        CppSQLite3Query query = CProductsBLL().GetProductByName(m_context.m_db, name);
        if (!query.isNull() && !query.eof()) {
            found = true;
            id = query.getStringField(u"ProductID");
            m_pGrid->SetText(ColCode, row, CString(query.getStringField(u"ProductCode")));
        }
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CCustPriceEditDlg::LookupByName %s", CString(e.errorMessage()));
    }
    // The same product again, for instance after merely passing through the name cell: returning
    // here keeps the unit and the price typed.
    if (found && id == CUtil::GetCellText(m_pGrid, ColID, row)) {
        return;
    }
    if (found && FillFromQuery(row, ByName, name, CString())) {
        return;
    }
    // The name is unknown or its fill failed. A row that already has a price held another product,
    // so its code, unit and prices must not stay under the new name.
    if (!CUtil::GetCellText(m_pGrid, ColPrice, row).IsEmpty()) {
        m_pGrid->SetText(ColCode, row, CString());
        m_pGrid->SetText(ColUnit, row, CString());
        SetPrices(row, u"0");
    }
    m_pGrid->SetText(ColID, row, CString());
}

void CCustPriceEditDlg::ApplyPickedProduct(const CString& picked) {
    const std::vector<CString> names = CustPriceEntry::PickedNames(picked, 1);
    int row = std::max(1, m_pGrid->GetActiveRow());
    // One row more than the names take: with row 5 active and three names, rows 5 to 7 are filled
    // and the grid has at least 8, leaving a free row for the next entry.
    const int needed = row + static_cast<int>(names.size());
    if (needed > m_pGrid->GetMaxRows()) {
        m_pGrid->SetMaxRows(needed);
    }
    int last = row;
    for (const CString& name : names) {
        m_pGrid->SetText(ColName, row, name);
        // The old ID goes first, so a failed fill cannot leave the previous product's ID beside
        // the new name.
        m_pGrid->SetText(ColID, row, CString());
        if (!FillFromQuery(row, ByNameAll, name, CString())) {
            if (!CUtil::GetCellText(m_pGrid, ColPrice, row).IsEmpty()) {
                m_pGrid->SetText(ColUnit, row, CString());
                SetPrices(row, u"0");
            }
        }
        last = row;
        ++row;
    }
    if (names.empty()) {
        return;
    }
    // The next thing to type is the price of the last product filled. The move may leave a name
    // cell and so run LookupByName, which is why the IDs are written before it.
    m_pGrid->SetActiveCell(ColPrice, last);
    HighlightRow(last);
}

// Works on the active row. The unit is written in any case, but prices are looked up only for a
// row with both a name and an ID.
void CCustPriceEditDlg::RepriceByUnit(const CString& unit) {
    const int row = m_pGrid->GetActiveRow();
    if (row < 1) {
        return;
    }
    m_pGrid->SetText(ColUnit, row, unit);
    const CString name = CUtil::GetCellText(m_pGrid, ColName, row);
    if (name.IsEmpty()) {
        m_pGrid->SetText(ColID, row, CString());
        return;
    }
    if (CUtil::GetCellText(m_pGrid, ColID, row).IsEmpty()) {
        return;
    }
    // No price for this unit: the old unit's prices are replaced by 0, as they would otherwise
    // stand beside the new unit.
    if (!FillFromQuery(row, ByUnit, name, unit) &&
        !CUtil::GetCellText(m_pGrid, ColPrice, row).IsEmpty()) {
        SetPrices(row, u"0");
    }
}

LRESULT CCustPriceEditDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // A message without text falls through to the base class, so MessageText gets no null pointer.
    if (message == WM_PRODUCTS_PICKED && lParam != 0) {
        ApplyPickedProduct(MessageText(lParam));
        return 0;
    }
    if (message == WM_UNIT_PICKED && lParam != 0) {
        RepriceByUnit(MessageText(lParam));
        return 0;
    }
    return CMessageWindow<QWidget>::OnMessage(message, wParam, lParam);
}

int CCustPriceEditDlg::FilledRows() const {
    // The unit does not count: a row with nothing but a unit is treated as empty when LayoutGrid
    // works out the number of rows.
    return CustPriceEntry::LastFilledRow(m_pGrid, {ColCode, ColName, ColPrice, ColID});
}

// A product is identified by its ID together with its unit, so one product may appear in two
// units. Rows without an ID are not compared. If rows 2 and 5 match, the cursor and the tip go to
// row 5.
bool CCustPriceEditDlg::CheckDuplicates() {
    const int rows = m_pGrid->GetMaxRows();
    for (int first = 1; first <= rows; ++first) {
        const CString id = CUtil::GetCellText(m_pGrid, ColID, first);
        if (id.IsEmpty()) {
            continue;
        }
        const CString unit = CUtil::GetCellText(m_pGrid, ColUnit, first);
        for (int later = first + 1; later <= rows; ++later) {
            if (CUtil::GetCellText(m_pGrid, ColID, later) == id &&
                CUtil::GetCellText(m_pGrid, ColUnit, later) == unit) {
                m_pGrid->SetActiveCell(ColName, later);
                ShowTipAtCell(ColName, later, u"货品资料不能重复!");
                return false;
            }
        }
    }
    return true;
}

void CCustPriceEditDlg::Save() {
    const CString partner = Partner();
    if (partner.IsEmpty()) {
        ShowTipAt(m_editPartner, QPoint(10, 5), u"请输入往来单位名称！");
        m_editPartner->setFocus();
        return;
    }
    if (!CheckDuplicates()) {
        return;
    }
    std::vector<int> lines;
    for (int row = 1; row <= m_pGrid->GetMaxRows(); ++row) {
        CString name = CUtil::GetCellText(m_pGrid, ColName, row);
        CSysBLL::GetSafeString(name);
        if (!name.IsEmpty()) {
            lines.push_back(row);
        }
    }
    if (lines.empty()) {
        m_pGrid->SetActiveCell(ColName, 1);
        ShowTipAtCell(ColName, 1, u"请输入货品资料");
        return;
    }
    // An empty price would be stored as 0, which the bill form then proposes.
    for (int row : lines) {
        CString price = CUtil::GetCellText(m_pGrid, ColPrice, row);
        // Checked for all lines before the buffer is built, so one missing price stops the whole
        // save. A typed 0 passes.
        if (price.Trim().IsEmpty()) {
            m_pGrid->SetActiveCell(ColPrice, row);
            ShowTipAtCell(ColPrice, row, u"请输入大客户批发价！");
            return;
        }
    }
    const int decimals = m_context.m_nPriceDecimal;
    // One block of seven texts per line, freed on every way out. Index 0 stays empty; 1 to 6 are
    // name, unit, the three prices and the ID, in the order the insert reads them.
    std::unique_ptr<CString[][7]> buffer(new CString[lines.size()][7]);
    for (size_t i = 0; i < lines.size(); ++i) {
        const int row = lines[i];
        CString name = CUtil::GetCellText(m_pGrid, ColName, row);
        CSysBLL::GetSafeString(name);
        buffer[i][1] = name;
        buffer[i][2] = CUtil::GetCellText(m_pGrid, ColUnit, row);
        buffer[i][3] = CustPriceEntry::PriceText(m_pGrid, ColOutPrice, row, decimals);
        buffer[i][4] = CustPriceEntry::PriceText(m_pGrid, ColWholesale, row, decimals);
        buffer[i][5] = CustPriceEntry::PriceText(m_pGrid, ColPrice, row, decimals);
        buffer[i][6] = CUtil::GetCellText(m_pGrid, ColID, row);
    }
    CString error;
    // Both start as failed, so an exception thrown by the call leaves result at -1 and takes the
    // error path below.
    int failedRow = -1;
    int result = -1;
    try {
        result = CProductsBLL().InsertCustPriceByCust(m_context.m_db, buffer.get(),
                                                      static_cast<int>(lines.size()), partner,
                                                      error, failedRow);
    } catch (const CppSQLite3Exception& e) {
        error = e.errorMessage();
        WriteLogFormat(u"CCustPriceEditDlg::Save %s", error);
    }
    if (result < 0) {
        // failedRow counts buffer lines and not grid rows. With lines {1, 3, 4}, a 1 puts the tip
        // at row 3; a value outside the buffer belongs to no row and shows the error at the
        // partner edit.
        if (failedRow < 0 || failedRow >= static_cast<int>(lines.size())) {
            ShowTipAt(m_editPartner, QPoint(10, 5), error);
        } else {
            ShowTipAtCell(ColRowNo, lines[failedRow], error);
        }
        // The grid and the partner stay as typed, so the entry can be corrected and saved again.
        return;
    }
    ClearGrid();
    m_editPartner->setText(QStringOf(CString()));
}

// Drops the entries without asking, and also the extra rows that picking several products may have
// added.
void CCustPriceEditDlg::Cancel() {
    ClearGrid();
    m_pGrid->SetMaxRows(kStartRows);
    m_tooltip->HideHint();
    SendMessage(parentWidget(), WM_CUSTPRICE_SHOWVIEW, 0, 0);
    if (parentWidget() != nullptr) {
        parentWidget()->setFocus();
    }
}

void CCustPriceEditDlg::ShowTipAtCell(int col, int row, const CString& text) {
    // The cell is scrolled into view first because the tip is placed by the cell's rectangle in
    // the grid.
    m_pGrid->ShowCell(col, row);
    ShowTipAt(m_pGrid, m_pGrid->GetCellRect(col, row).topLeft(), text);
}

void CCustPriceEditDlg::LayoutGrid() {
    const int W = width();
    const int H = height();
    CustPriceEntry::Place(m_lblPartner, 10, 0, 70, 24);
    CustPriceEntry::Place(m_editPartner, 70, 0, 270, 24);
    CustPriceEntry::Place(m_btnDrop, 270, 0, 295, 24);
    // Say the header is 30 high, a row 25 and H 621: (621 - 57 - 34 - 30) / 25 + 1 = 21 rows. The
    // grid then ends at 34 + 30 + 525 + 2 = 591, which is exactly H - 30.
    const int fit = (H - 57 - 34 - kHeaderHeight) / kRowHeight + 1;
    const int rows = CustPriceEntry::RowsAfterResize(fit, FilledRows(), kStartRows);
    m_pGrid->SetMaxRows(rows);
    // Two pixels for the grid's frame, so that the rows that fit need no scroll bar.
    const int gridBottom = 34 + kHeaderHeight + kRowHeight * std::max(fit, 1) + 2;
    // The 30 pixels kept below the grid are the gap of 5 and the button height of 25. In a very
    // low window fit can drop below 1, so the height is worked out for at least one row.
    CustPriceEntry::Place(m_pGrid, 0, 34, W, std::min(gridBottom, H - 30));
    // QRect::bottom() is the last pixel inside the rectangle, hence the + 1. The buttons follow
    // the grid's real end and move up with a shorter grid.
    const int buttonTop = m_pGrid->geometry().bottom() + 1 + 5;
    CustPriceEntry::Place(m_btnCancel, W - 70, buttonTop, W - 10, buttonTop + 25);
    CustPriceEntry::Place(m_btnSave, W - 140, buttonTop, W - 80, buttonTop + 25);
    const double codeShare = m_context.m_bProdCode ? 0.1 : 0;
    // One share per column, in the order of the Column enum; a new column needs its own value
    // here. The ID column gets 0, as it serves the lookups and not the reader, and so does the
    // code column when product codes are switched off.
    CUtil::SetColWidthsByRatio(m_pGrid, W, kLastCol + 1, 0.06, codeShare, -1, 0.06, 0.06, 0.03, 0.1,
                               0.1, 0.1, 0);
}

std::array<CDropDownPopup*, 3> CCustPriceEditDlg::Pickers() const {
    // An entry is null until its picker has been opened for the first time.
    return {m_pPartnerPicker, m_pProductPicker, m_pUnitPicker};
}

QWidget* CCustPriceEditDlg::TopEdit() const {
    return m_editPartner;
}
