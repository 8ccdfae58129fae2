// CBillEditDlg: the keyboard and mouse of the line grid: Enter walks through a line and on
// to the next, Up and Down wrap, key releases open the product quick-pick and the unit
// picker, clicks on the button columns open them too; Esc never closes the form; the
// pop-ups and the messages they answer with.

#include "BillEditDlg.h"

#include "ListPickerDlg.h"
#include "MessageIds.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "PickerList.h"
#include "ProdSelectDlg.h"
#include "QtText.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SpreadGrid.h"
#include "UnitSelectDlg.h"
#include "Util.h"
#include "WindowTimer.h"

#include <QApplication>
#include <QDateEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

namespace {

// The pickers are made on first use and deleted again by OnLButtonUp, so their pointers are often
// null; null counts as not visible.
bool Visible(const QWidget* popup) {
    return popup != nullptr && popup->isVisible();
}

// Climbs the QObject parents, and the widget itself counts as inside. Unlike QWidget::isAncestorOf
// this does not stop at a window's edge, so a separate window whose parent chain leads to the
// widget is inside too. A null object gives false.
bool IsInside(const QWidget* widget, const QObject* object) {
    for (const QObject* walk = object; walk != nullptr; walk = walk->parent()) {
        if (walk == widget) {
            return true;
        }
    }
    return false;
}

// Keys that move or leave a cell without changing its text: their release opens no picker.
bool IsNavigationKey(int key) {
    // The modifiers belong here because letting go of Shift after a capital letter is a key
    // release of its own. Left and Right are missing because OnGridKeyUp returns on them before it
    // asks.
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
        return true;
    default:
        return false;
    }
}

} // namespace

void CBillEditDlg::ConnectLineEditing() {
    CSpreadGrid* lines = m_pGridLines;
    connect(
        lines, &CSpreadGrid::keyPressed, this,
        [this](int key, Qt::KeyboardModifiers, bool* handled) { OnGridKeyPressed(key, handled); });
    // Both grids share these handlers and pass themselves along, so the handlers can tell a line
    // from the footer. Key presses are taken from the line grid alone.
    for (CSpreadGrid* grid : {m_pGridLines, m_pGridTotal}) {
        connect(grid, &CSpreadGrid::keyUp, this,
                [this, grid](int key, Qt::KeyboardModifiers, int col, int row,
                             const QString& text) { OnGridKeyUp(grid, key, col, row, text); });
        connect(grid, &CSpreadGrid::clicked, this, [this, grid](int col, int row) {
            // Column 0 is the row number column, which has its own handler.
            if (col == 0) {
                OnGridRowNotify(grid);
            } else {
                OnGridClick(grid, col, row);
            }
        });
    }
    connect(m_btnPrint, &QPushButton::clicked, this, [this]() { OnBtnPrint(); });
    connect(m_btnPreview, &QPushButton::clicked, this, [this]() { OnBtnPreview(); });
    connect(m_btnImport, &QPushButton::clicked, this, [this]() { OnBtnImport(); });
    // The form sees its controls' keys and wheel before they do.
    qApp->installEventFilter(this);
}

// ---- Messages ----

LRESULT CBillEditDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // The pickers' answers and the row commands arrive here. A message or command without a case
    // of its own leaves the switch and goes to the base class.
    switch (message) {
    case WM_PRODUCTS_PICKED:
        return OnProductsPicked(lParam);
    case WM_UNIT_PICKED:
        return OnUnitPicked(lParam);
    case WM_LISTPICKER_TEXT:
        return 0; // the partner field has the name already
    case WM_COMMAND:
        switch (wParam) {
        case ID_ROW_INSERT:
            OnRowInsert();
            return 0;
        case ID_ROW_COPY:
            OnRowCopy();
            return 0;
        case ID_ROW_DELETE:
            OnRowDelete();
            return 0;
        case ID_ROW_CLEAR:
            OnRowClear();
            return 0;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return CMessageWindow<QWidget>::OnMessage(message, wParam, lParam);
}

bool CBillEditDlg::eventFilter(QObject* watched, QEvent* event) {
    // The filter sits on the application, so the watched object may belong to any window.
    // Returning true ends the event here, and its own widget does not get it.
    if (PreTranslateMessage(watched, event)) {
        return true;
    }
    return CMessageWindow<QWidget>::eventFilter(watched, event);
}

QWidget* CBillEditDlg::FirstVisiblePopup() const {
    // The order decides which pop-up gets the wheel when several show: partners, products, units,
    // accounts.
    for (QWidget* popup : std::initializer_list<QWidget*>{m_pPartnerPicker, m_pProdSelectDlg,
                                                          m_pUnitSelectDlg, m_pAccountPicker}) {
        if (Visible(popup)) {
            return popup;
        }
    }
    return nullptr;
}

bool CBillEditDlg::PreTranslateMessage(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // A press inside the form closes its balloon; every other event of the program passes
    // here too, so the type is looked at before the widget's parents.
    if (m_tooltip != nullptr &&
        (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) &&
        watched->isWidgetType() && IsInside(this, watched)) {
        m_tooltip->RelayEvent(watched, event);
    }
    // Works with the widget ShowUnitPicker noted. If the focus was outside the line grid at that
    // time none was noted, and the picker keeps the activation. The event itself still goes on to
    // the picker.
    if (type == QEvent::WindowActivate && watched == m_pUnitSelectDlg &&
        !m_unitPickerFocus.isNull()) {
        // A window system that activates the unit picker anyway: the keyboard goes back to
        // the cell being typed into.
        m_unitPickerFocus->window()->activateWindow();
        m_unitPickerFocus->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (type != QEvent::KeyPress && type != QEvent::Wheel) {
        return false;
    }
    // Qt also sends keys through window objects that are no widgets. They must be left out,
    // because the code below casts the watched object to QWidget.
    if (!watched->isWidgetType() || !isVisible() || !IsInside(this, watched)) {
        return false;
    }
    if (type == QEvent::Wheel) {
        // The wheel scrolls the list of the pop-up that shows, not the form under it.
        QWidget* popup = FirstVisiblePopup();
        QAbstractScrollArea* list = nullptr;
        if (popup == m_pPartnerPicker || popup == m_pAccountPicker) {
            list = static_cast<CListPickerDlg*>(popup)->List();
        } else if (popup == m_pProdSelectDlg) {
            list = m_pProdSelectDlg->m_list;
        } else if (popup == m_pUnitSelectDlg) {
            list = m_pUnitSelectDlg->List();
        }
        if (list == nullptr) {
            return false;
        }
        QScrollBar* bar = list->verticalScrollBar();
        // A wheel notch is 120, so one notch towards the user gives -120 / 120 * 3 = -3 and moves
        // the bar three single steps down. The division is whole: a delta of 60 gives 0. The bar
        // keeps the value within its own range.
        const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        bar->setValue(bar->value() - delta / 120 * 3 * bar->singleStep());
        return true;
    }

    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Escape) {
        return true; // the form never closes on Esc
    }
    // The line grid's keys come through its own notification.
    if (IsInside(m_pGridLines, watched)) {
        return false;
    }
    if (key == Qt::Key_Tab && IsInside(m_dtpBillDate, watched)) {
        if (m_pGridLines->GetActiveCol() == m_nColID || m_pGridLines->GetActiveRow() == 0) {
            m_pGridLines->SetActiveCell(m_nColName, 1);
            m_pGridLines->setFocus(Qt::TabFocusReason);
            return true;
        }
        return false;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter) {
        // Up and Down in the partner and account fields reach their pickers by themselves.
        return false;
    }
    // Goes by the focus and not by the watched object, which is used only when no widget has the
    // focus.
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr) {
        focus = static_cast<QWidget*>(watched);
    }
    if (focus == m_editPartner) {
        // Without a highlighted row there is nothing to take over, and Enter leaves the typed text
        // as it is.
        if (Visible(m_pPartnerPicker) && m_pPartnerPicker->GetHighlightedRow() >= 0) {
            m_pPartnerPicker->ReturnSelection(TRUE);
        }
    } else if (focus == m_btnPartner) {
        OnBtnPartner();
    } else if (focus == m_btnPayFull) {
        OnBtnPayFull();
    } else if (focus == m_btnClear) {
        OnBtnClear();
    } else if (focus == m_btnSave) {
        OnBtnSaveNew();
    } else if (focus == m_btnPrint) {
        OnBtnPrint();
    } else if (focus == m_btnPreview) {
        OnBtnPreview();
    } else if (focus == m_btnHistory) {
        OnBtnHistory();
    }
    // Enter ends here for every other field of the form as well, so a field without a branch above
    // does nothing on it.
    return true;
}

// ---- Keys of the line grid ----

void CBillEditDlg::OnGridKeyPressed(int key, bool* handled) {
    // Only Esc, Enter, Up and Down are marked as handled; for any other key the flag stays as the
    // grid set it.
    switch (key) {
    case Qt::Key_Escape:
        *handled = true;
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        *handled = true;
        OnGridEnter();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        *handled = true;
        if (Visible(m_pProdSelectDlg)) {
            return; // the release moves its highlight
        }
        const int col = m_pGridLines->GetActiveCol();
        const int row = m_pGridLines->GetActiveRow();
        const int rows = m_pGridLines->GetMaxRows();
        int next = row;
        if (key == Qt::Key_Down) {
            // With 10 rows, Down on row 10 goes to row 1, and Up on row 1 goes to row 10.
            next = row >= rows ? 1 : row + 1;
        } else {
            next = row <= 1 ? rows : row - 1;
        }
        m_pGridLines->SetActiveCell(col, next);
        if (col == m_nColShowCount || col == m_nColShowPrice) {
            // The text is selected later, when OnTimer stops this one-time timer and puts the cell
            // into edit mode.
            SetTimer(this, kSelectTextTimer, kSelectTextMs);
        }
        HighlightRow();
        ShowStockTip(m_pGridLines->GetActiveRow());
        return;
    }
    default:
        return;
    }
}

void CBillEditDlg::OnGridEnter() {
    CSpreadGrid* grid = m_pGridLines;
    // An open product list with a highlighted entry gets Enter first. If it still shows after the
    // pick, the key goes on and moves the cursor as usual.
    if (Visible(m_pProdSelectDlg) && m_pProdSelectDlg->m_nCurSel >= 0) {
        m_tooltip->HideHint();
        m_pProdSelectDlg->GetSelectedRows();
        if (!Visible(m_pProdSelectDlg)) {
            // The pick placed the cursor on the quantity of its last line.
            SetTimer(this, kSelectTextTimer, kSelectTextMs);
            return;
        }
    }
    // What was typed goes into the cell first: the look-ups below rewrite the line, and a
    // repaint of the grid would drop an editor's text not yet taken.
    grid->SetEditMode(false);
    const int col = grid->GetActiveCol();
    const int row = grid->GetActiveRow();
    // Taken before any row is added. Where the cursor goes to row + 1, GrowGrid has to run first,
    // or the last line would have no row below it to go to.
    const bool lastRow = row >= grid->GetMaxRows();
    const int lineStart = m_context.m_bProdCode ? m_nColCode : m_nColName;
    if (col == m_nColCode) {
        // A code that is accepted leads straight to the code cell of the next line, so codes can
        // be entered one after another; otherwise the cursor goes to the name in the same line.
        if (CheckProductCode(row)) {
            if (lastRow) {
                GrowGrid();
            }
            grid->SetActiveCell(m_nColCode, row + 1);
            HighlightRow();
        } else {
            grid->SetActiveCell(m_nColName, row);
        }
    } else if (col == m_nColName) {
        ProposePrice(row, TRUE);
        // Read after ProposePrice, so it sees the unit as that call leaves it. A line that still
        // has no unit stops there before the quantity.
        const int next = CellText(m_nColShowUnit, row).IsEmpty() ? m_nColShowUnit : m_nColShowCount;
        // The cursor stays in this line; the new row only keeps a free line under a filled last
        // one. An empty last line adds none.
        if (!IsLineEmpty(row) && lastRow) {
            GrowGrid();
        }
        grid->SetActiveCell(next, row);
    } else if (col == m_nColShowUnit) {
        grid->SetActiveCell(m_nColShowCount, row);
    } else if (col == m_nColShowCount) {
        grid->SetActiveCell(m_nColShowPrice, row);
    } else if (col == m_nColShowPrice) {
        grid->SetActiveCell(m_nColAmount, row);
    } else if (col == m_nColAmount) {
        grid->SetActiveCell(m_nColRemark, row);
    } else {
        // Remark and the columns without a branch of their own finish the line: the totals are
        // brought up to date and the cursor goes to the start of the next line, at the code or the
        // name as the setting says.
        CalcTotals();
        if (lastRow) {
            GrowGrid();
        }
        grid->SetActiveCell(lineStart, row + 1);
        HighlightRow();
    }
    SetTimer(this, kSelectTextTimer, kSelectTextMs);
}

void CBillEditDlg::OnGridKeyUp(CSpreadGrid* grid, int key, int /*col*/, int /*row*/,
                               const QString& text) {
    // A key released in the footer grid means the line is no longer being typed, so the line
    // pop-ups go.
    if (grid != m_pGridLines) {
        for (QWidget* popup : std::initializer_list<QWidget*>{m_pProdSelectDlg, m_pUnitSelectDlg}) {
            if (Visible(popup)) {
                popup->hide();
            }
        }
        return;
    }
    UpdateData(TRUE);
    const int col = m_pGridLines->GetActiveCol();
    const int row = m_pGridLines->GetActiveRow();
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        return;
    }
    if (col == m_nColName && (key == Qt::Key_Up || key == Qt::Key_Down) &&
        Visible(m_pProdSelectDlg)) {
        // The other half of the arrow keys: OnGridKeyPressed left the cursor where it was while
        // the list shows, and the release moves the highlight, 0 for up and 1 for down.
        m_pProdSelectDlg->MoveSelection(key == Qt::Key_Up ? 0 : 1);
        return;
    }
    if (col == m_nColName || col == m_nColShowUnit) {
        if (IsNavigationKey(key)) {
            return;
        }
        // For the name cell the text comes with the signal, because what is in the editor may not
        // have reached the cell yet.
        const CString name = col == m_nColName ? CStringOf(text) : CellText(m_nColName, row);
        CString pickKey;
        // Name and row together, such as A4_3 for A4 in row 3. A release that leaves both
        // unchanged does not open the picker again. In the unit column the key still holds the
        // name, so further typing of a unit does not reopen it either.
        pickKey.Format(u"%s_%d", name, row);
        if (pickKey == m_strLastPick) {
            return;
        }
        m_strLastPick = pickKey;
        if (col == m_nColName) {
            ShowProductPicker(name);
        } else {
            ShowUnitPicker();
        }
        return;
    }
    if (col == m_nColShowCount || col == m_nColShowPrice) {
        // A line without a name cannot hold figures: what was typed is wiped along with the rest
        // of the product's cells, and the coefficient goes back to 1, not to empty. Remark and the
        // custom columns keep their text.
        if (CellText(m_nColName, row).IsEmpty()) {
            for (int wiped :
                 {m_nColPrice, m_nColCount, m_nColAmount, m_nColUnit, m_nColID, m_nColName,
                  m_nColCode, m_nColShowPrice, m_nColShowCount, m_nColShowUnit}) {
                m_pGridLines->SetText(wiped, row, CString());
            }
            m_pGridLines->SetText(m_nColCoeff, row, CString(u"1"));
        } else {
            // Only marks the line; the handler in ConnectGrids calculates it once the edit ends.
            m_bLineEdited = TRUE;
        }
    } else if (col == m_nColAmount) {
        if (CellText(m_nColName, row).IsEmpty()) {
            m_pGridLines->SetText(m_nColAmount, row, CString());
        } else {
            m_bLineEdited = TRUE;
        }
    }
}

// ---- Clicks ----

void CBillEditDlg::OnGridClick(CSpreadGrid* grid, int /*col*/, int /*row*/) {
    if (grid == m_pGridTotal) {
        // The footer has nothing to edit, so its cursor is put back to the same cell after each
        // click.
        m_pGridTotal->SetActiveCell(1, 1);
        return;
    }
    UpdateData(TRUE);
    // The handler works on the active cell and ignores the position that came with the click.
    const int col = m_pGridLines->GetActiveCol();
    const int row = m_pGridLines->GetActiveRow();
    if (col == m_nColNameBtn) {
        // The pop-up serves the name cell: going there first keeps that move from hiding it.
        m_pGridLines->SetActiveCell(m_nColName, row);
        // The button passes an empty filter, while typing in the name cell passes the text so far.
        ShowProductPicker(CString());
    } else if (col == m_nColUnitBtn) {
        m_pGridLines->SetActiveCell(m_nColShowUnit, row);
        ShowUnitPicker();
    } else if (col == m_nColUnit || col == m_nColShowUnit) {
        OnUnitCellClicked();
    } else if (col == m_nColShowCount || col == m_nColShowPrice || col == m_nColRemark ||
               col == m_nColAmount) {
        m_pGridLines->SetEditMode(true, true);
    }
    // The row read at the top still holds, since the branches above move the cursor only within
    // it.
    ShowStockTip(row);
    HighlightRow();
}

void CBillEditDlg::OnGridRowNotify(CSpreadGrid* grid) {
    if (grid == m_pGridTotal) {
        m_pGridTotal->SetActiveCell(1, 1);
        return;
    }
    m_pGridLines->SetActiveCell(0, m_pGridLines->GetActiveRow());
}

void CBillEditDlg::OnUnitCellClicked() {
    const int row = m_pGridLines->GetActiveRow();
    // A stored product's units come from the picker, not from typing.
    if (!CellText(m_nColID, row).IsEmpty()) {
        m_pGridLines->SetActiveCell(m_nColShowCount, row);
    }
}

// ---- Pop-ups ----

void CBillEditDlg::ShowProductPicker(CString filter) {
    if (m_pProdSelectDlg == nullptr) {
        m_pProdSelectDlg = new CProdSelectDlg(this);
    }
    m_pProdSelectDlg->ShowForGrid(filter, m_pGridLines, m_nColName, &m_context, FALSE);
}

void CBillEditDlg::ShowUnitPicker() {
    const CString name = CellText(m_nColName, m_pGridLines->GetActiveRow());
    if (m_pUnitSelectDlg == nullptr) {
        m_pUnitSelectDlg = new CUnitSelectDlg(m_context, this, 1);
    }
    QWidget* focus = QApplication::focusWidget();
    // Noted before the picker is filled, while the focus is still on the cell's editor.
    // PreTranslateMessage gives the keyboard back to this widget if the picker gets activated.
    m_unitPickerFocus = focus != nullptr && IsInside(m_pGridLines, focus) ? focus : nullptr;
    m_pUnitSelectDlg->FillByProduct(name, m_pGridLines, m_nColShowUnit);
}

LRESULT CBillEditDlg::OnUnitPicked(LPARAM lParam) {
    // A message without text clears the last pick, and ApplyPickedUnits then returns without
    // touching the line.
    m_strPickedUnits = lParam != 0 ? MessageText(lParam) : CString();
    ApplyPickedUnits();
    return 0;
}

void CBillEditDlg::ApplyPickedUnits() {
    if (m_strPickedUnits.IsEmpty()) {
        return;
    }
    CStringArray items;
    CUtil::SplitString(m_strPickedUnits, u'~', items);
    // Finds the last item with text, so a trailing separator does not count as a line. It stays -1
    // if all are empty, and the loop below does not run.
    int lastItem = -1;
    for (int i = 0; i < items.GetSize(); ++i) {
        if (!items[i].IsEmpty()) {
            lastItem = i;
        }
    }
    // The old value is put back at the end, not false, so a caller that had already set the flag
    // keeps it.
    const bool wasFilling = m_bFillingLines;
    m_bFillingLines = true;
    for (int i = 0; i <= lastItem; ++i) {
        if (items[i].IsEmpty()) {
            continue;
        }
        CStringArray fields;
        CUtil::SplitString(items[i], u',', fields);
        // Read anew for each item, because the end of the loop moves the cursor. From
        // "box,1~case,12~", box goes into the active row and the cursor to the name below; case
        // goes into that row, and the cursor ends on its quantity.
        const int row = m_pGridLines->GetActiveRow();
        if (!fields[0].IsEmpty()) {
            m_pGridLines->SetText(m_nColShowUnit, row, fields[0]);
            ApplyShowUnit(row);
        }
        if (i == lastItem) {
            m_pGridLines->SetActiveCell(m_nColShowCount, row);
        } else {
            m_pGridLines->SetActiveCell(m_nColName, row + 1);
        }
    }
    m_bFillingLines = wasFilling;
}

void CBillEditDlg::OnLButtonUp() {
    // The pointers must be cleared along with the pickers: the next request makes a new one only
    // if it finds null, and Visible would otherwise look at a deleted widget.
    delete m_pAccountPicker;
    m_pAccountPicker = nullptr;
    delete m_pProdSelectDlg;
    m_pProdSelectDlg = nullptr;
    delete m_pPartnerPicker;
    m_pPartnerPicker = nullptr;
    delete m_pUnitSelectDlg;
    m_pUnitSelectDlg = nullptr;
}

void CBillEditDlg::mouseReleaseEvent(QMouseEvent* event) {
    // A release that a child widget keeps for itself does not come here; this is the left button
    // let go over the form's own surface, or over a child that ignores it.
    if (event->button() == Qt::LeftButton) {
        OnLButtonUp();
    }
    CMessageWindow<QWidget>::mouseReleaseEvent(event);
}

void CBillEditDlg::OnGridCommand() {
    // These two belong to header fields, so they can go at once, without waiting to see where the
    // focus ends up.
    for (QWidget* popup : std::initializer_list<QWidget*>{m_pPartnerPicker, m_pAccountPicker}) {
        if (Visible(popup)) {
            popup->hide();
        }
    }
    // The grid's editors take the focus from it and give it back while a line is typed:
    // the line pop-ups go only once the focus has left the grid.
    QTimer::singleShot(0, this, [this]() {
        // Looked up when the timer fires, after the present focus change is through. The dialog is
        // the timer's context, so nothing runs if it has been destroyed by then.
        QWidget* focus = QApplication::focusWidget();
        if (focus != nullptr && IsInside(m_pGridLines, focus)) {
            return;
        }
        for (QWidget* popup : std::initializer_list<QWidget*>{m_pProdSelectDlg, m_pUnitSelectDlg}) {
            // A picker that is the active window stays: the grid may have lost the focus just
            // because the user went into that picker.
            if (Visible(popup) && !popup->isActiveWindow()) {
                popup->hide();
            }
        }
    });
}
