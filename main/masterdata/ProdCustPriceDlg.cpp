/*
 * Enters the wholesale prices of one product for several partners and stores them in one call. The
 * product edit and the grid each open a picker, which answers with a window message; OnMessage
 * hands the choice to ApplyPickedProduct or ApplyPickedPartners. Leaving a partner cell, or
 * filling it from the picker, runs ApplyPartner, which fetches the price already stored for that
 * product, partner and unit. Save then checks the rows, gathers them into an array and marks the
 * row that was refused, if any. Lookup and saving both take the unit from Unit(), which depends on
 * the last pick, so the picked product and unit must be set and cleared together.
 */
#include "ProdCustPriceDlg.h"

#include "ControlId.h"
#include "CustPriceEntry.h"
#include "CustomerBLL.h"
#include "DropDownPopup.h"
#include "ListPickerDlg.h"
#include "LogLine.h"
#include "MessageIds.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "PickerList.h"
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
#include "Util.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <memory>
#include <vector>

CProdCustPriceDlg::CProdCustPriceDlg(CPageContext& context, QWidget* parent)
    : CCustPriceView(context, parent) {
    m_lblProduct = new CSkinLabel(QStringLiteral("货品："), this);
    SetDlgCtrlID(m_lblProduct, 2333);
    m_editProduct = new CSkinEdit(this);
    SetDlgCtrlID(m_editProduct, 2064);
    m_editProduct->SetHintText(kHint);
    m_editProduct->setFont(SkinFontNormal());
    m_btnDrop = new CSkinBtn(this);
    SetDlgCtrlID(m_btnDrop, 2318);
    CustPriceEntry::SetDropSkin(m_btnDrop);
    // Used as a line of text for the product's prices: it takes no focus and no click is connected
    // to it.
    m_btnInfo = new CSkinBtn(this);
    SetDlgCtrlID(m_btnInfo, 2319);
    m_btnInfo->SetTextLeftAlign(TRUE);
    m_btnInfo->SetTextColors(0x000000, 0x000000);
    m_btnInfo->SetBtnCursor(nullptr);
    m_btnInfo->setFocusPolicy(Qt::NoFocus);
    m_pGrid = new CSpreadGrid(this);
    SetDlgCtrlID(m_pGrid, 2317);
    m_btnSave = new CSkinBitmapButton(QStringLiteral("保存(&S)"), this);
    SetDlgCtrlID(m_btnSave, 2080);
    m_btnCancel = new CSkinBitmapButton(QStringLiteral("取消(&C)"), this);
    SetDlgCtrlID(m_btnCancel, 1890);
    for (CSkinBitmapButton* button : {m_btnSave, m_btnCancel}) {
        button->setAutoDefault(false);
    }
    m_tooltip = new CPPToolTip(this);
    m_tooltip->SetAutoHideTime(3000);
    // Runs before the grid's signals are connected, so filling the headings and setting the row
    // count reach none of the handlers below.
    InitGrid();
    connect(m_btnSave, &QPushButton::clicked, this, [this] { Save(); });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { Cancel(); });
    connect(m_btnDrop, &QPushButton::clicked, this, [this] { ShowProductPicker(CString()); });
    // textEdited fires for typing only, not for setText. ApplyPickedProduct can therefore set the
    // name without losing the pick it has just recorded or opening the picker again.
    connect(m_editProduct, &QLineEdit::textEdited, this, [this](const QString&) {
        // A product typed by hand goes with its own base unit, not with the last pick's.
        m_strPickedProduct.Empty();
        m_strPickedUnit.Empty();
        ShowProductPicker(Product());
    });
    connect(m_editProduct, &QLineEdit::editingFinished, this, [this] { UpdateInfo(); });
    connect(m_pGrid, &CSpreadGrid::leaveCell, this,
            [this](int col, int row, int newCol, int newRow, bool*) {
                // A signal that stays on the same cell is no move and must not close the list or
                // look the partner up.
                if (col == newCol && row == newRow) {
                    return;
                }
                HidePartnerPicker();
                if (col == ColPartner) {
                    // The row being left is looked up, not the one being entered, since that is
                    // where the name was typed.
                    ApplyPartner(row);
                }
            });
    connect(m_pGrid, &CSpreadGrid::editChange, this, [this](int col, int, const QString& text) {
        if (col == ColPartner) {
            // The list is filtered by a cleaned copy; the text in the editor stays as typed.
            CString filter = CStringOf(text);
            CSysBLL::GetSafeString(filter);
            ShowPartnerPicker(filter, 1);
        }
    });
    connect(m_pGrid, &CSpreadGrid::keyPressed, this,
            [this](int key, Qt::KeyboardModifiers, bool* handled) { OnGridKey(key, handled); });
    // The signal's flag is ignored, because OnGridCommand finds out for itself where the focus has
    // gone.
    connect(m_pGrid, &CSpreadGrid::focusChanged, this, [this](bool) { OnGridCommand(); });
    // The focus leaving an open editor is not the grid's own focus loss.
    connect(m_pGrid, &CSpreadGrid::editModeChanged, this, [this](int, int, bool editing, bool) {
        if (!editing) {
            OnGridCommand();
        }
    });
    connect(m_pGrid, &CSpreadGrid::topLeftChanged, this, [this](int, int) { OnGridCommand(); });
    connect(m_pGrid, &CSpreadGrid::clicked, this, [this](int col, int row) {
        // Comes before the row test, so a click on the heading closes the product list as well.
        if (CustPriceEntry::Visible(m_pProductPicker)) {
            m_pProductPicker->hide();
        }
        if (row < 1) {
            return;
        }
        HighlightRow(row);
        // The cell with the "…" works as a button: the partner cell beside it becomes the active
        // one, as the chosen names are written from the active row on, and the list opens without
        // a filter.
        if (col == ColPick) {
            m_pGrid->SetActiveCell(ColPartner, row);
            ShowPartnerPicker(CString(), 0);
        }
    });
}

// Both pickers are made on first use. Deleting a null pointer does nothing, so one that was never
// opened needs no test.
CProdCustPriceDlg::~CProdCustPriceDlg() {
    delete m_pProductPicker;
    delete m_pPartnerPicker;
}

void CProdCustPriceDlg::InitGrid() {
    const char16_t* const headers[] = {u"行号", u"往来单位名称", u"客户名称", u"大客户批发价",
                                       u"ID"};
    CUtil::InitGridStyle(m_pGrid, TRUE, FALSE);
    m_pGrid->SetColHeaderRows(1);
    m_pGrid->SetMaxCols(kLastCol);
    m_pGrid->SetHeaderAutoMerge(false);
    // headers is indexed by column, heading column 0 included, so it must have kLastCol + 1
    // entries.
    for (int col = 0; col <= kLastCol; ++col) {
        m_pGrid->SetText(col, 0, CString(headers[col]));
    }
    // The partner heading covers its own column and the next one to the right, in the heading row
    // only.
    m_pGrid->AddCellSpan(ColPartner, 0, 2, 1);
    m_pGrid->SetCellType(ColPick, CSpreadGrid::AllRows, CSpreadCellType::StaticText());
    m_pGrid->SetCellType(ColPrice, CSpreadGrid::AllRows,
                         CustPriceEntry::PriceCell(m_context.m_nPriceDecimal));
    m_pGrid->SetCellType(ColID, CSpreadGrid::AllRows, CSpreadCellType::StaticText());
    m_pGrid->SetMaxRows(kStartRows);
    m_pGrid->SetRowHeight(0, kHeaderHeight);
    m_pGrid->SetRowHeight(CSpreadGrid::AllRows, kRowHeight);
    m_pGrid->SetScrollBarPolicy(Qt::ScrollBarAlwaysOff, Qt::ScrollBarAsNeeded);
}

// The one place that decides what the product is. The hint counts as no product, both while the
// edit shows it as a hint and when its text is found as content, so lookups and Save do not take
// it for a name.
CString CProdCustPriceDlg::Product() const {
    if (m_editProduct->IsHintLook()) {
        return CString();
    }
    CString text = m_editProduct->GetWindowText();
    CSysBLL::GetSafeString(text);
    return text == kHint ? CString() : text;
}

// Empty when the product is unknown, has no unit or cannot be read; a database error is only
// logged.
CString CProdCustPriceDlg::BaseUnit(const CString& product) const {
    try {
        CppSQLite3Query query = CProductsBLL().GetProductByName(m_context.m_db, product);
        if (!query.isNull() && !query.eof()) {
            return query.getStringField(u"UnitName");
        }
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CProdCustPriceDlg::BaseUnit %s", CString(e.errorMessage()));
    }
    return CString();
}

// The picked unit holds only while the edit still has the picked name. If a product was picked in
// a larger unit and the name is then changed, the base unit of the new name is used.
CString CProdCustPriceDlg::Unit() const {
    const CString product = Product();
    if (!m_strPickedUnit.IsEmpty() && product == m_strPickedProduct) {
        return m_strPickedUnit;
    }
    return BaseUnit(product);
}

void CProdCustPriceDlg::UpdateInfo() {
    const CString product = Product();
    CString info;
    try {
        CppSQLite3Query query = CProductsBLL().GetProductByName(m_context.m_db, product);
        // For an empty, unknown or unreadable product info stays empty, and the text set at the
        // end then wipes the prices of the product before.
        if (!product.IsEmpty() && !query.isNull() && !query.eof()) {
            const int decimals = m_context.m_nPriceDecimal;
            const CString price =
                CUtil::FormatDecimal(query.getFloatField(u"Price", 0.0), decimals);
            const CString wholesale =
                CUtil::FormatDecimal(query.getFloatField(u"WholesalePrice", 0.0), decimals);
            const CString unit = Unit();
            if (unit.IsEmpty()) {
                info.Format(u"零售价：%s，批发价：%s", price, wholesale);
            } else {
                info.Format(u"单位：%s，零售价：%s，批发价：%s", unit, price, wholesale);
            }
        }
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CProdCustPriceDlg::UpdateInfo %s", CString(e.errorMessage()));
    }
    m_btnInfo->setText(QStringOf(info));
}

// Starts the entry for the given product, or with an empty product edit when the id is 0 or less.
// The pick is cleared first, so Unit() falls back to the product's base unit.
void CProdCustPriceDlg::LoadProduct(int productID) {
    m_editProduct->setText(QStringOf(CString()));
    m_btnInfo->setText(QString());
    m_strPickedProduct.Empty();
    m_strPickedUnit.Empty();
    if (productID > 0) {
        try {
            CppSQLite3Query query = CProductsBLL().GetProductsByID(m_context.m_db, productID);
            if (!query.isNull() && !query.eof()) {
                m_editProduct->setText(QStringOf(CString(query.getStringField(u"ProductName"))));
                const int decimals = m_context.m_nPriceDecimal;
                CString info;
                info.Format(
                    u"零售价：%s，批发价：%s",
                    CUtil::FormatDecimal(query.getFloatField(u"Price", 0.0), decimals),
                    CUtil::FormatDecimal(query.getFloatField(u"WholesalePrice", 0.0), decimals));
                m_btnInfo->setText(QStringOf(info));
            }
        } catch (const CppSQLite3Exception& e) {
            WriteLogFormat(u"CProdCustPriceDlg::LoadProduct %s", CString(e.errorMessage()));
        }
    }
    // The active row may be the heading row 0; the mark goes to row 1 then.
    HighlightRow(std::max(1, m_pGrid->GetActiveRow()));
    show();
}

// Moves the highlight and the "…" from the last marked row to the given one. The old mark is wiped
// before the new one is set, so marking the same row twice keeps it.
void CProdCustPriceDlg::HighlightRow(int row) {
    CustPriceEntry::Highlight(m_pGrid, kLastCol, m_nHighlightRow, row);
    // The row marked last may no longer exist, for instance after Cancel has cut the grid back to
    // kStartRows.
    if (m_nHighlightRow >= 1 && m_nHighlightRow <= m_pGrid->GetMaxRows()) {
        m_pGrid->SetText(ColPick, m_nHighlightRow, CString());
    }
    if (row >= 1 && row <= m_pGrid->GetMaxRows()) {
        m_pGrid->SetText(ColPick, row, CString(u"…"));
    }
    m_nHighlightRow = row;
}

// The order of the tests decides who gets a key: first the open partner list, then the grid's
// rows. Keys not dealt with here leave *handled as it was.
void CProdCustPriceDlg::OnGridKey(int key, bool* handled) {
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool upDown = key == Qt::Key_Up || key == Qt::Key_Down;
    const bool listing = CustPriceEntry::Visible(m_pPartnerPicker);
    // Without a highlighted entry Enter is not taken for the list and is left to the grid.
    if (listing && enter && m_pPartnerPicker->GetHighlightedRow() >= 0) {
        // What was typed goes into the cell first; the chosen partners then write over it.
        m_pGrid->SetEditMode(false);
        // The choice comes back as WM_PARTNERS_PICKED and is written by ApplyPickedPartners.
        m_pPartnerPicker->ReturnSelection(TRUE);
        *handled = true;
        return;
    }
    // The arrows move through the list only while a name is being typed. With the list open but no
    // editor, as it can be after a click on the "…", they move the grid's row.
    if (listing && upDown && m_pGrid->IsEditing()) {
        m_pPartnerPicker->MoveSelection(key == Qt::Key_Down ? 1 : 0);
        *handled = true;
        return;
    }
    if (key == Qt::Key_Escape) {
        *handled = true;
        return;
    }
    if (!upDown) {
        return;
    }
    // Rows wrap at both ends; the column stays.
    const int rows = m_pGrid->GetMaxRows();
    int row = m_pGrid->GetActiveRow();
    // With 10 rows, Down on row 10 goes to row 1 and Up on row 1 goes to row 10. Row 0 is the
    // heading and is not a target.
    row = key == Qt::Key_Down ? (row >= rows ? 1 : row + 1) : (row <= 1 ? rows : row - 1);
    *handled = true;
    m_pGrid->SetActiveCell(std::max(1, m_pGrid->GetActiveCol()), row);
    m_pGrid->ShowCell(m_pGrid->GetActiveCol(), row);
    HighlightRow(row);
    // The list belonged to the row just left.
    HidePartnerPicker();
}

void CProdCustPriceDlg::HidePartnerPicker() {
    if (CustPriceEntry::Visible(m_pPartnerPicker)) {
        m_pPartnerPicker->hide();
    }
}

// The zero timer runs the check from the event loop. With this as its context, Qt drops the call
// if the dialog is gone by then.
void CProdCustPriceDlg::OnGridCommand() {
    // The grid's editors take the focus from it and give it back while a name is typed:
    // look once the focus has settled.
    QTimer::singleShot(0, this, [this] {
        QWidget* focus = QApplication::focusWidget();
        // An open cell editor is a child of the grid and counts as the grid having the focus. No
        // focus widget at all goes on to the test below.
        if (focus != nullptr && (focus == m_pGrid || m_pGrid->isAncestorOf(focus))) {
            return;
        }
        // An active list window means that the user is working in the list, so it stays open.
        if (CustPriceEntry::Visible(m_pPartnerPicker) && !m_pPartnerPicker->isActiveWindow()) {
            m_pPartnerPicker->hide();
        }
    });
}

void CProdCustPriceDlg::ShowProductPicker(const CString& filter) {
    if (m_pProductPicker == nullptr) {
        m_pProductPicker = new CProdSelectDlg(this);
    }
    m_pProductPicker->ShowForEditWithUnits(filter, m_editProduct, &m_context, CString(), FALSE);
    m_bPickerEditing = false;
    // Gives the focus back to the edit, so that typing can go on and narrow the list further.
    m_editProduct->setFocus();
}

void CProdCustPriceDlg::ShowPartnerPicker(const CString& filter, int kind) {
    if (m_pPartnerPicker == nullptr) {
        m_pPartnerPicker = new CListPickerDlg(this);
    }
    // Read before the list is shown, because showing it can close the cell's editor; the test
    // below then opens the editor again.
    const bool editing = m_pGrid->IsEditing();
    m_pPartnerPicker->ShowPartnersEx(filter, m_pGrid, ColPartner, kind, FALSE, FALSE, FALSE);
    m_bPickerEditing = editing;
    // Typing goes on after what was typed.
    if (editing && !m_pGrid->IsEditing()) {
        m_pGrid->SetEditMode(true, false);
    }
}

// Completes a row from the name in its partner cell. An empty name only clears the ID; for a known
// partner with a stored price, both price and ID are filled in.
void CProdCustPriceDlg::ApplyPartner(int row) {
    CString partner = CUtil::GetCellText(m_pGrid, ColPartner, row);
    CSysBLL::GetSafeString(partner);
    if (partner.IsEmpty()) {
        m_pGrid->SetText(ColID, row, CString());
        return;
    }
    bool exists = false;
    try {
        CString error;
        CppSQLite3Query company = CCustomerBLL().QueryCompanyByName(m_context.m_db, partner, error);
        exists = !company.isNull() && !company.eof();
        if (exists) {
            // A price belongs to product, partner and unit together, so the same partner can have
            // another price for another unit of the product.
            CppSQLite3Query price =
                CProductsBLL().GetCustProductByProdUnit(m_context.m_db, Product(), partner, Unit());
            if (!price.isNull() && !price.eof()) {
                m_pGrid->SetText(ColPrice, row,
                                 CUtil::FormatDecimal(price.getFloatField(u"CompPrice", 0.0),
                                                      m_context.m_nPriceDecimal));
                m_pGrid->SetText(ColID, row, CString(price.getStringField(u"ProductID")));
            }
        }
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CProdCustPriceDlg::ApplyPartner %s", CString(e.errorMessage()));
    }
    // An ID in the row means that its price was read from a stored record. If that row's name is
    // changed to an unknown one, the price becomes "0" and the ID is emptied; without an ID, a
    // price typed by hand is kept.
    if (!exists && !CUtil::GetCellText(m_pGrid, ColID, row).IsEmpty()) {
        m_pGrid->SetText(ColPrice, row, CString(u"0"));
        m_pGrid->SetText(ColID, row, CString());
    }
}

// Writes the names one below the other from the active row on, over whatever partners stand there.
void CProdCustPriceDlg::ApplyPickedPartners(const CString& picked) {
    const std::vector<CString> names = CustPriceEntry::PickedNames(picked, 0);
    if (names.empty()) {
        return;
    }
    int row = std::max(1, m_pGrid->GetActiveRow());
    // One row more than the names need: 4 names from row 3 fill rows 3 to 6, and needed is 7,
    // which leaves an empty row for the next entry.
    const int needed = row + static_cast<int>(names.size());
    if (needed > m_pGrid->GetMaxRows()) {
        m_pGrid->SetMaxRows(needed);
    }
    int last = row;
    for (const CString& name : names) {
        m_pGrid->SetText(ColPartner, row, name);
        // Reads the name back from the cell, so the cell has to be written first.
        ApplyPartner(row);
        last = row++;
    }
    // The user goes on with the price of the last partner added.
    m_pGrid->SetActiveCell(ColPrice, last);
    HighlightRow(last);
}

void CProdCustPriceDlg::ApplyPickedProduct(const CString& picked) {
    const std::vector<std::vector<CString>> rows = CustPriceEntry::PickedRows(picked);
    // Only the first picked row is used. Its second field is the name and its third, if present,
    // the unit; a row too short to have a name is ignored.
    if (rows.empty() || rows.front().size() < 2) {
        return;
    }
    const std::vector<CString>& row = rows.front();
    // Name and unit are recorded before UpdateInfo, which shows the picked unit only if Unit()
    // finds the edit's text equal to this name.
    m_strPickedProduct = row[1];
    m_strPickedUnit = row.size() > 2 ? row[2] : CString();
    m_editProduct->setText(QStringOf(m_strPickedProduct));
    UpdateInfo();
}

LRESULT CProdCustPriceDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PRODUCTS_PICKED && lParam != 0) {
        ApplyPickedProduct(MessageText(lParam));
        return 0;
    }
    if (message == WM_PARTNERS_PICKED && lParam != 0) {
        // The list picker sends the characters of its text, not a CString.
        ApplyPickedPartners(CString(reinterpret_cast<const char16_t*>(lParam)));
        return 0;
    }
    // Other messages, and picker messages with no text, go on to the base handler.
    return CMessageWindow<QWidget>::OnMessage(message, wParam, lParam);
}

// Nothing is stored until the product, at least one partner and a price for each partner are
// present; each failed check puts the user at the place to correct.
void CProdCustPriceDlg::Save() {
    const CString product = Product();
    if (product.IsEmpty()) {
        ShowTipAt(m_editProduct, QPoint(10, 5), u"请输入货品名称!");
        m_editProduct->setFocus();
        return;
    }
    // Grid rows that have a partner. Rows without one may lie between them, so this also maps a
    // position in the buffer back to its grid row.
    std::vector<int> lines;
    for (int row = 1; row <= m_pGrid->GetMaxRows(); ++row) {
        CString partner = CUtil::GetCellText(m_pGrid, ColPartner, row);
        CSysBLL::GetSafeString(partner);
        if (!partner.IsEmpty()) {
            lines.push_back(row);
        }
    }
    auto tipAtCell = [this](int col, int row, const CString& text) {
        // The row is scrolled into view first, as the tip is placed by the cell's rectangle.
        m_pGrid->ShowCell(col, row);
        ShowTipAt(m_pGrid, m_pGrid->GetCellRect(col, row).topLeft(), text);
    };
    if (lines.empty()) {
        m_pGrid->SetActiveCell(ColPartner, 1);
        tipAtCell(ColPartner, 1, u"请输入往来单位资料!");
        return;
    }
    // An empty price would be stored as 0, which the bill form then proposes.
    for (int row : lines) {
        CString price = CUtil::GetCellText(m_pGrid, ColPrice, row);
        if (price.Trim().IsEmpty()) {
            m_pGrid->SetActiveCell(ColPrice, row);
            tipAtCell(ColPrice, row, u"请输入大客户批发价！");
            return;
        }
    }
    // One line of four texts for each entry of lines; index 0 is left empty, and 1 to 3 hold
    // partner, price and ID. The unique_ptr frees the array on each way out, and lines is not
    // empty here.
    std::unique_ptr<CString[][4]> buffer(new CString[lines.size()][4]);
    for (size_t i = 0; i < lines.size(); ++i) {
        CString partner = CUtil::GetCellText(m_pGrid, ColPartner, lines[i]);
        CSysBLL::GetSafeString(partner);
        buffer[i][1] = partner;
        buffer[i][2] =
            CustPriceEntry::PriceText(m_pGrid, ColPrice, lines[i], m_context.m_nPriceDecimal);
        buffer[i][3] = CUtil::GetCellText(m_pGrid, ColID, lines[i]);
    }
    CString error;
    int failedRow = -1;
    // Starts as a failure, so an exception ends in the same error path as a refused insert.
    int result = -1;
    try {
        result = CProductsBLL().InsertCustPriceByProd(m_context.m_db, buffer.get(),
                                                      static_cast<int>(lines.size()), product,
                                                      Unit(), error, failedRow);
    } catch (const CppSQLite3Exception& e) {
        error = e.errorMessage();
        WriteLogFormat(u"CProdCustPriceDlg::Save %s", error);
    }
    if (result < 0) {
        // failedRow counts positions in the buffer. With partners in rows 1 and 4, a failedRow of
        // 1 marks grid row 4; a value outside the buffer belongs to no row, and the tip goes to
        // the product edit.
        if (failedRow < 0 || failedRow >= static_cast<int>(lines.size())) {
            ShowTipAt(m_editProduct, QPoint(10, 5), error);
        } else {
            tipAtCell(ColPartner, lines[failedRow], error);
        }
        return;
    }
    // Reached only after a successful save: the page is emptied for the next product and stays
    // open, with its number of rows unchanged.
    m_pGrid->ClearRange(1, 1, kLastCol, m_pGrid->GetMaxRows());
    m_editProduct->setText(QStringOf(CString()));
    m_btnInfo->setText(QString());
    m_strPickedProduct.Empty();
    m_strPickedUnit.Empty();
}

// Drops what was entered without asking and has the parent show its view again. Unlike Save, it
// also takes back the rows added by picks or a resize.
void CProdCustPriceDlg::Cancel() {
    m_pGrid->ClearRange(1, 1, kLastCol, m_pGrid->GetMaxRows());
    m_pGrid->SetMaxRows(kStartRows);
    m_tooltip->HideHint();
    SendMessage(parentWidget(), WM_CUSTPRICE_SHOWVIEW, 0, 0);
    if (parentWidget() != nullptr) {
        parentWidget()->setFocus();
    }
}

void CProdCustPriceDlg::LayoutGrid() {
    const int W = width();
    const int H = height();
    CustPriceEntry::Place(m_lblProduct, 10, 0, 50, 24);
    CustPriceEntry::Place(m_editProduct, 50, 0, 250, 24);
    CustPriceEntry::Place(m_btnDrop, 250, 0, 275, 24);
    CustPriceEntry::Place(m_btnInfo, 285, 0, 585, 24);
    // With H = 400 and a heading and rows of 30 each, (400 - 57 - 34 - 30) / 30 + 1 = 10 rows. The
    // grid then ends at 34 + 30 + 300 + 2 = 366, within the limit of H - 30 = 370.
    const int fit = (H - 57 - 34 - kHeaderHeight) / kRowHeight + 1;
    // The last filled row goes into the new row count too, so that a smaller window is not judged
    // by the fitting rows alone.
    const int lastFilled = CustPriceEntry::LastFilledRow(m_pGrid, {ColPartner, ColPrice, ColID});
    m_pGrid->SetMaxRows(CustPriceEntry::RowsAfterResize(fit, lastFilled, kStartRows));
    // Two pixels for the grid's frame, so that the rows that fit need no scroll bar.
    const int gridBottom = 34 + kHeaderHeight + kRowHeight * std::max(fit, 1) + 2;
    // The 30 pixels kept free below the grid are the gap of 5 and the button height of 25 used
    // next.
    CustPriceEntry::Place(m_pGrid, 0, 34, W, std::min(gridBottom, H - 30));
    // QRect::bottom() is the last pixel inside the rectangle, hence the 1 before the gap of 5.
    const int buttonTop = m_pGrid->geometry().bottom() + 1 + 5;
    CustPriceEntry::Place(m_btnCancel, W - 70, buttonTop, W - 10, buttonTop + 25);
    CustPriceEntry::Place(m_btnSave, W - 140, buttonTop, W - 80, buttonTop + 25);
    CUtil::SetColWidthsByRatio(m_pGrid, W, kLastCol + 1, 0.06, -1, 0.06, 0.3, 0);
}

// The array has a fixed size of three, and this page has two pickers. Those two are null as well
// until they are first opened, so a caller has to test each entry.
std::array<CDropDownPopup*, 3> CProdCustPriceDlg::Pickers() const {
    return {m_pProductPicker, m_pPartnerPicker, nullptr};
}

QWidget* CProdCustPriceDlg::TopEdit() const {
    return m_editProduct;
}
