/*
 * Lists the income and expense items in a grid, filtered by type, and adds, changes and deletes
 * them through a form on the same page. A click in the grid sets m_nCurRow and m_nSelectedID,
 * which the edit and delete steps then rely on. m_nSelectedID is -1 for no selection, 0 for a new
 * item and otherwise the item's ID, and SaveItem chooses between insert and update by it. After a
 * change LoadItems reads the list again and drops the selection. Keys pass through an event filter
 * on the child controls before the controls see them, while those pressed in the grid come back
 * through its own signal.
 */
#include "IncExpItemDlg.h"

#include "CashControls.h"
#include "ControlId.h"
#include "DatePeriodDlg.h"
#include "MessageIds.h"
#include "MsgBoxDlg.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "PopupHost.h"
#include "QtText.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SkinFonts.h"
#include "SkinLabel.h"
#include "SpreadGrid.h"
#include "SysBLL.h"
#include "Util.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>

#include <algorithm>

namespace {

constexpr COLORREF kText = 0x3C3C3C;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kSystemBack = 0xF0F0F0;
constexpr COLORREF kButtonText = 0x6F5033;
const char16_t* const kCaption = u"收支项目";

// LoadItems builds the two button types once and gives them to each item row, so blank rows show
// no buttons.
CSpreadCellType LinkButton(const char* caption) {
    const QColor white = CSpreadGrid::ColorFromRef(kWhite);
    return CSpreadCellType::Button(QString::fromUtf8(caption))
        .SetButtonColors(CSpreadGrid::ColorFromRef(kButtonText), white, white, white, white);
}

} // namespace

CIncExpItemDlg::CIncExpItemDlg(CPageContext& context, QWidget* parent)
    : CFunctionPage(kCaption, parent), m_context(context) {
    CreateControls();
}

CIncExpItemDlg::~CIncExpItemDlg() {
    // The tip is a child of the page and is destroyed after this body, so it can still be used
    // here.
    m_tipHint->HideHint();
}

void CIncExpItemDlg::CreateControls() {
    // Tells Qt that the page paints its whole area itself, so Qt does not erase the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    auto skinButton = [this](int id, const char16_t* text) {
        return CashSkinButton(this, id, text);
    };
    auto button = [this](int id, const char16_t* text) { return CashButton(this, id, text); };
    auto label = [this](int id, const char16_t* text) { return CashLabel(this, id, text); };
    m_btnTitle = skinButton(1192, kCaption);
    m_btnTitle->setFocusPolicy(Qt::NoFocus);
    m_btnNew = button(1163, u"新增项目(&N)");
    m_btnEdit = button(1164, u"修改(&M)");
    m_btnDelete = button(1165, u"删除(&D)");
    m_btnShowAll = button(1639, u"显示全部");
    m_btnBack = button(1166, u"返回(R)");
    // Edit and delete are reached through the buttons in the grid's rows, so these start hidden.
    for (QWidget* hidden :
         std::initializer_list<QWidget*>{m_btnEdit, m_btnDelete, m_btnShowAll, m_btnBack}) {
        hidden->hide();
    }
    m_listType = new QListWidget(this);
    SetDlgCtrlID(m_listType, 1305);
    m_pGrid = new CSpreadGrid(this);
    SetDlgCtrlID(m_pGrid, 1167);
    m_lblName = label(2273, u"项目名称(必填)：");
    m_editName = new CSkinEdit(this);
    SetDlgCtrlID(m_editName, 2274);
    m_lblType = label(1379, u"项目类别：");
    m_editType = new CSkinEdit(this);
    SetDlgCtrlID(m_editType, 2275);
    // Not typed into: NewItem and EditItem fill it, and focus on it opens the type picker.
    m_editType->setReadOnly(true);
    m_btnType = skinButton(1530, u"");
    m_btnSave = button(2080, u"保存(&S)");
    m_btnCancel = button(1890, u"取消(&C)");
    m_btnBarUp = skinButton(1587, u"");
    m_btnBar = skinButton(2190, u"");
    m_btnBarDown = skinButton(2276, u"");
    for (CSkinBtn* bar : {m_btnBarUp, m_btnBar, m_btnBarDown}) {
        bar->setFocusPolicy(Qt::NoFocus);
    }
    m_tipHint = new CPPToolTip(this);
}

// The order matters. The filter gets its rows and its selection before ConnectControls, so that
// choosing row 0 does not start a load through OnFilterChanged while the grid has no columns yet.
// The one load at the end then fills a grid that is set up and laid out.
bool CIncExpItemDlg::OnInitDialog() {
    for (const char16_t* row : {u"全部", u"收入", u"支出"}) {
        m_listType->addItem(QStringOf(CString(row)));
    }
    m_listType->setCurrentRow(0);
    m_editName->SetMaxLength(50);
    InitSkin();
    InitGrid();
    m_tipHint->SetAutoHideTime(3000);
    ConnectControls();
    LayoutPage(FALSE);
    LoadItems(CString());
    return true;
}

void CIncExpItemDlg::ConnectControls() {
    connect(m_listType, &QListWidget::currentRowChanged, this, [this](int) { OnFilterChanged(); });
    connect(m_btnNew, &QPushButton::clicked, this, [this] { NewItem(); });
    connect(m_btnSave, &QPushButton::clicked, this, [this] { SaveItem(); });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { CancelItem(); });
    connect(m_btnType, &QPushButton::clicked, this, [this] { ShowTypePicker(); });
    connect(m_pGrid, &CSpreadGrid::buttonClicked, this,
            [this](int col, int row) { OnGridButtonClick(col, row); });
    connect(m_pGrid, &CSpreadGrid::doubleClicked, this, [this](int, int) { OnGridDblClick(); });
    connect(m_pGrid, &CSpreadGrid::activeCellChanged, this,
            [this](int, int) { OnActiveCellChanged(); });
    // The hint stands at a screen position worked out for one row; after scrolling it would point
    // at another.
    connect(m_pGrid, &CSpreadGrid::topLeftChanged, this,
            [this](int, int) { m_tipHint->HideHint(); });
    connect(m_pGrid, &CSpreadGrid::keyPressed, this,
            [this](int key, Qt::KeyboardModifiers, bool* handled) {
                m_tipHint->HideHint();
                // Up and Down go through MoveGridRow so that they wrap round. Escape and Enter are
                // swallowed, and other keys stay with the grid.
                if (key == Qt::Key_Down || key == Qt::Key_Up) {
                    MoveGridRow(key == Qt::Key_Down);
                    *handled = true;
                } else if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
                    *handled = true;
                }
            });
    // Keys reach the page before the control that has the focus.
    for (QWidget* child : findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }
}

void CIncExpItemDlg::InitGrid() {
    CSpreadGrid* grid = m_pGrid;
    // Row selection; row 1 is an item, no totals row.
    CUtil::InitGridStyle(grid, FALSE, FALSE);
    grid->SetMaxCols(ColEdit);
    grid->SetColHeaderRows(1);
    grid->SetOperationMode(CSpreadGrid::OperationRow);
    grid->SetScrollBarPolicy(Qt::ScrollBarAlwaysOff, Qt::ScrollBarAsNeeded);
    // Indexed by column number, so the order and the length have to match the columns from 0 to
    // ColEdit.
    const char16_t* const headers[] = {u"行号", u"项目名称", u"助记码", u"项目类别", u"停用",
                                       u"ID",   u"IsSystem", u"操作",   u"操作"};
    for (int col = 0; col <= ColEdit; ++col) {
        grid->SetText(col, 0, CString(headers[col]));
    }
    grid->SetHeaderAutoMerge(false);
    // One heading spans the two button columns, so ColDelete and ColEdit have to stay next to each
    // other.
    grid->AddCellSpan(ColDelete, 0, 2, 1);
    grid->SetCursorShape(CSpreadGrid::CursorDefault, Qt::ArrowCursor);
    grid->SetCursorShape(CSpreadGrid::CursorButton, Qt::PointingHandCursor);
    grid->SetMaxRows(kMinRows);
    grid->SetRowHeight(CSpreadGrid::AllRows, kRowHeight);
    grid->SetRowHeight(0, kHeaderHeight);
    grid->SetRowHeaderAutoNumbers(true);
    // Each column starts as plain text; LoadItems turns the last two into buttons on the rows that
    // hold an item.
    grid->SetCellType(ColName, CSpreadGrid::AllRows, ColSystem, CSpreadGrid::AllRows,
                      CSpreadCellType::StaticText());
    grid->SetCellType(ColDelete, CSpreadGrid::AllRows, ColEdit, CSpreadGrid::AllRows,
                      CSpreadCellType::StaticText());
}

CString CIncExpItemDlg::CellText(int col, int row) const {
    return CStringOf(m_pGrid->GetText(col, row));
}

// Returns an empty string for the first row, and also when no row is current; LoadItems passes it
// on as the type to query.
CString CIncExpItemDlg::FilterType() const {
    switch (m_listType->currentRow()) {
    case 1:
        return u"收入";
    case 2:
        return u"支出";
    default:
        return CString();
    }
}

// Gives the colours a row has when it is not selected, so that HighlightRow can put them back.
void CIncExpItemDlg::RowColors(int row, COLORREF& back, COLORREF& text) const {
    back = CellText(ColSystem, row) == u"1" ? kSystemBack : kWhite;
    text = kText;
}

// Moving from row 3 to row 5 first restores row 3 and then colours row 5. The old row is checked
// against the grid's size because the grid may have shrunk since, and 0 means that no row is
// highlighted. m_nCurRow moves along; a row out of range changes nothing.
void CIncExpItemDlg::HighlightRow(int row) {
    if (row < 1 || row > m_pGrid->GetMaxRows()) {
        return;
    }
    if (m_nHighlighted >= 1 && m_nHighlighted <= m_pGrid->GetMaxRows() && m_nHighlighted != row) {
        COLORREF back = kWhite;
        COLORREF text = kText;
        RowColors(m_nHighlighted, back, text);
        m_pGrid->SetColorRange(1, m_nHighlighted, ColEdit, m_nHighlighted, back, text);
    }
    m_pGrid->SetColorRange(1, row, ColEdit, row, m_clrSelBack, m_clrSelText);
    m_nHighlighted = row;
    m_nCurRow = row;
}

void CIncExpItemDlg::LoadItems(const CString& type) {
    // The rows are about to be replaced, so an ID chosen before no longer counts; EditItem and
    // DeleteItem refuse to work until a row is picked again.
    m_nSelectedID = -1;
    CSpreadGrid* grid = m_pGrid;
    grid->SetRedraw(false);
    grid->ClearRange(1, 1, ColEdit, grid->GetMaxRows());
    grid->SetCellType(ColDelete, CSpreadGrid::AllRows, ColEdit, CSpreadGrid::AllRows,
                      CSpreadCellType::StaticText());
    grid->SetColorRange(1, 1, ColEdit, grid->GetMaxRows(), kWhite, kText);
    grid->SetMaxRows(kMinRows);
    // The lines above have already reset the colours, so HighlightRow must not restore an old row.
    m_nHighlighted = 0;
    m_strErr.Empty();
    int row = 1;
    const CSpreadCellType deleteButton = LinkButton("删除");
    const CSpreadCellType editButton = LinkButton("修改");
    try {
        // The query can come back null, with the reason in m_strErr, or throw while it is read.
        // Both end in the same message below, and the rows read so far stay in the list.
        CppSQLite3Query query = m_base.GetProject(m_context.m_db, type, 0, m_strErr);
        for (; !query.isNull() && !query.eof(); query.nextRow(), ++row) {
            if (row > grid->GetMaxRows()) {
                grid->SetMaxRows(row);
            }
            grid->SetText(ColName, row, CString(query.getStringField(u"ProjectName")));
            grid->SetText(ColSearchCode, row, CString(query.getStringField(u"SearchCode")));
            grid->SetText(ColType, row, CString(query.getStringField(u"AccountType")));
            grid->SetText(ColDisabled, row, CString(query.getStringField(u"IsDisable")));
            grid->SetText(ColID, row, CString(query.getStringField(u"ProjectID")));
            grid->SetText(ColSystem, row, CString(query.getStringField(u"IsSystem")));
            if (CellText(ColSystem, row) == u"1") {
                grid->SetColorRange(ColName, row, ColEdit, row, kSystemBack, kText);
            }
            grid->SetCellType(ColDelete, row, deleteButton);
            grid->SetCellType(ColEdit, row, editButton);
        }
    } catch (const CppSQLite3Exception& e) {
        m_strErr = e.errorMessage();
    }
    // row is one past the last complete item: after three items it is 4 and the count is 3. A row
    // that throws half way is not counted.
    m_nItemCount = row - 1;
    m_nRowCount = std::max(m_nItemCount, kMinRows);
    // Blank rows pad the list up to the minimum or the visible number, whichever is larger.
    grid->SetMaxRows(std::max(m_nRowCount, m_nVisibleRows));
    // Drawing is back on before the message box opens, so the grid behind it is not left frozen.
    grid->SetRedraw(true);
    if (!m_strErr.IsEmpty()) {
        // A list that could not be read is said so, not shown as an empty one.
        ShowMsgBox(kCaption, m_strErr, MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK, this);
        m_strErr.Empty();
    }
    UpdateScrollPieces();
    // The current row survives a reload, pulled back into range if the list became shorter.
    m_nCurRow = std::clamp(m_nCurRow, 1, std::max(1, grid->GetMaxRows()));
    grid->SetActiveCell(ColName, m_nCurRow);
    grid->setFocus();
    HighlightRow(m_nCurRow);
}

void CIncExpItemDlg::NewItem() {
    m_bFormOpen = TRUE;
    // 0 makes SaveItem insert.
    m_nSelectedID = 0;
    // The type last passed to a save wins over the filter: with 支出 filtered and 收入 saved last, the
    // form opens with 收入. Without either, it is 收入.
    CString type = FilterType();
    if (type.IsEmpty()) {
        type = u"收入";
    }
    if (!m_strLastType.IsEmpty()) {
        type = m_strLastType;
    }
    m_editName->setText(QString());
    m_editType->setText(QStringOf(type));
    LayoutPage(TRUE);
    m_editName->setFocus();
}

// Points at the name cell of m_nCurRow, so callers have to set that row first. The tip takes
// screen coordinates, hence the mapping.
void CIncExpItemDlg::ShowRowHint(const CString& text) {
    const QRect cell = m_pGrid->GetCellRect(ColName, m_nCurRow);
    const QPoint grid = m_pGrid->mapToGlobal(QPoint(0, 0));
    m_tipHint->ShowHelpTooltip(text,
                               QPoint(grid.x() + cell.left() + 20, grid.y() + cell.bottom() - 10));
}

void CIncExpItemDlg::ShowControlHint(const CString& text, QWidget* control) {
    const QPoint corner = control->mapToGlobal(QPoint(0, 0));
    m_tipHint->ShowHelpTooltip(text, QPoint(corner.x() + 10, corner.y() + control->height() - 10));
    control->setFocus();
}

// Expects m_nCurRow and m_nSelectedID to be set by the grid handlers. The form is filled from the
// grid's cells, without another query.
void CIncExpItemDlg::EditItem() {
    if (!m_context.CheckRight(u"1402")) {
        ShowRowHint(u"您没有收支项目的修改权限！\r\n");
        return;
    }
    if (m_nSelectedID < 0) {
        ShowRowHint(u"请选择一项收支项目！\r\n");
        return;
    }
    if (CellText(ColSystem, m_nCurRow) == u"1") {
        ShowRowHint(u"该项目为系统固有数据，不允许修改！\r\n");
        // Drops the selection, so that a refused system item does not stay chosen.
        m_nSelectedID = -1;
        return;
    }
    m_tipHint->HideHint();
    m_bFormOpen = TRUE;
    m_editName->setText(QStringOf(CellText(ColName, m_nCurRow)));
    m_editType->setText(QStringOf(CellText(ColType, m_nCurRow)));
    LayoutPage(TRUE);
    m_editName->setFocus();
}

// The checks run from the right to the selection, the system mark and past use, and the question
// comes last, so the user is not asked about an item that would be refused anyway.
void CIncExpItemDlg::DeleteItem() {
    if (!m_context.CheckRightWithPrompt(u"1403")) {
        return;
    }
    if (m_nSelectedID < 0) {
        ShowRowHint(u"请选择需要删除的收支项目！\r\n");
        m_nSelectedID = -1;
        return;
    }
    if (CellText(ColSystem, m_nCurRow) == u"1") {
        ShowRowHint(u"该项目为系统固有数据，不允许被删除！\r\n");
        m_nSelectedID = -1;
        return;
    }
    m_strErr.Empty();
    if (m_base.IsUsed(m_context.m_db, m_nSelectedID, m_strErr)) {
        ShowRowHint(u"无法删除已发生业务的收支项目！\r\n");
        return;
    }
    if (ShowMsgBox(kCaption, u"您确认删除当前选中的收支项目吗？", MSGBOX_ICON_QUESTION,
                   MSGBOX_BUTTONS_OKCANCEL) != MSGBOX_RESULT_OK) {
        return;
    }
    m_strErr.Empty();
    // A result other than 0 means failure, and a general text stands in when no reason was given.
    if (m_base.DeleteProject(m_context.m_db, m_nSelectedID, m_strErr) != 0) {
        // The item stays; the user is told why instead of seeing nothing happen.
        const CString reason = m_strErr.IsEmpty() ? CString(u"操作失败!") : m_strErr;
        m_strErr.Empty();
        ShowMsgBox(kCaption, reason, MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK, this);
        return;
    }
    // Deleting row 5 makes row 4 current; row 1 stays row 1.
    if (m_nCurRow > 1) {
        --m_nCurRow;
    }
    LoadItems(FilterType());
}

void CIncExpItemDlg::SaveItem() {
    CString name = m_editName->GetWindowText();
    CString type = m_editType->GetWindowText();
    // Both texts are changed in place before the tests, so the check for empty input sees what
    // would be stored.
    CSysBLL::GetSafeString(name);
    CSysBLL::GetSafeString(type);
    if (name.IsEmpty()) {
        ShowControlHint(u"请输入项目名称！", m_editName);
        return;
    }
    m_strLastType = type;
    if (type.IsEmpty()) {
        // The hint also moves the focus to the type edit, and eventFilter answers that by opening
        // the picker.
        ShowControlHint(u"请选择收支类型！", m_editType);
        return;
    }
    // Success is judged by this text staying empty, so an old message has to go first.
    m_strErr.Empty();
    int status = 0;
    if (m_nSelectedID < 1) {
        m_base.InsertProject(m_context.m_db, name, type, status, m_strErr);
    } else {
        m_base.UpdateProject(m_context.m_db, m_nSelectedID, name, type, m_strErr);
    }
    if (!m_strErr.IsEmpty()) {
        // A status of 2 means that the name exists but is disabled. UpdateProject is not given
        // status, which stays 0, so an error while updating is shown as a hint and the form keeps
        // its input.
        if (status != 2) {
            ShowControlHint(m_strErr, m_editName);
            m_strErr.Empty();
            return;
        }
        const int answer =
            ShowMsgBox(kCaption, u"名称在收支项目中已经存在，但已经停用，是否立即启用？",
                       MSGBOX_ICON_QUESTION, MSGBOX_BUTTONS_OKCANCEL);
        m_strErr.Empty();
        if (answer == MSGBOX_RESULT_OK) {
            m_base.DisableProject(m_context.m_db, name, false, m_strErr);
            m_strErr.Empty();
        }
    }
    // Reached after a save and also after either answer to the question above. The form is emptied
    // for the next item, and LoadItems gives the focus to the grid, which is why the last line
    // takes it back.
    NewItem();
    LoadItems(FilterType());
    m_editName->setFocus();
}

void CIncExpItemDlg::CancelItem() {
    m_tipHint->HideHint();
    if (m_pTypePicker != nullptr) {
        m_pTypePicker->hide();
    }
    m_bFormOpen = FALSE;
    LayoutPage(FALSE);
}

void CIncExpItemDlg::OnFilterChanged() {
    LoadItems(FilterType());
}

void CIncExpItemDlg::OnGridButtonClick(int col, int row) {
    // Leaves out the header row and the row number column.
    if (col <= 0 || row <= 0) {
        return;
    }
    m_pGrid->SetActiveCell(col, row);
    m_nCurRow = row;
    const CString id = CellText(ColID, row);
    // A blank row has no ID and gives -1, so the button handlers answer with a hint.
    m_nSelectedID = id.IsEmpty() ? -1 : _wtoi(id);
    if (col == ColDelete) {
        DeleteItem();
    } else if (col == ColEdit) {
        EditItem();
    }
    // Moves the active cell off the button column.
    m_pGrid->SetActiveCell(0, row);
}

void CIncExpItemDlg::OnGridDblClick() {
    const int row = m_pGrid->GetActiveRow();
    if (row < 1) {
        return;
    }
    m_nCurRow = row;
    // A blank row converts to 0. Double-clicking one therefore starts a new item, given right
    // 1401, while an item's row opens for editing.
    const int id = _wtoi(CellText(ColID, row));
    if (id > 0) {
        m_nSelectedID = id;
        EditItem();
    } else if (m_context.CheckRight(u"1401")) {
        NewItem();
    }
}

void CIncExpItemDlg::OnActiveCellChanged() {
    m_tipHint->HideHint();
    int col = 0;
    int row = 0;
    m_pGrid->GetActiveCell(&col, &row);
    // Button columns do not keep the active cell. If the move brings this handler in again, the
    // column is 0 and the test fails, so it cannot loop.
    if (col == ColDelete || col == ColEdit) {
        m_pGrid->SetActiveCell(0, row);
    }
    if (row > 0) {
        m_nCurCol = col;
        HighlightRow(row);
    }
}

// Wraps at both ends and counts the blank padding rows: with 20 rows, Down on 20 goes to 1 and Up
// on 1 goes to 20.
void CIncExpItemDlg::MoveGridRow(bool down) {
    const int last = m_pGrid->GetMaxRows();
    int row = m_pGrid->GetActiveRow();
    if (down) {
        row = row >= last ? 1 : row + 1;
    } else {
        row = row <= 1 ? last : row - 1;
    }
    m_pGrid->SetActiveCell(ColName, row);
    m_pGrid->ShowCell(ColName, row);
    HighlightRow(row);
}

void CIncExpItemDlg::ShowTypePicker() {
    if (m_pTypePicker == nullptr) {
        m_pTypePicker = new CDatePeriodDlg(this);
    }
    // The flag covers the setFocus below; without it eventFilter would take that focus as a
    // request to open the picker once more.
    m_bOpeningPicker = TRUE;
    m_editType->setFocus(); // its keys drive the pop-up
    QWidget* mainWindow = CPopupHost::MainWindow() != nullptr ? CPopupHost::MainWindow() : window();
    m_pTypePicker->ShowBelow(m_editType, nullptr, nullptr, mainWindow,
                             CDatePeriodDlg::TypeIncomeExpense);
    m_bOpeningPicker = FALSE;
}

// Climbs the parents because a key can arrive at a widget inside the grid instead of the grid
// itself.
bool CIncExpItemDlg::IsInGrid(const QWidget* widget) const {
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (w == m_pGrid) {
            return true;
        }
    }
    return false;
}

// Returns true when the key is used up. Escape is used up without any action, and so is Enter on a
// control not named here. Enter in the name field saves, as it does on the save button.
bool CIncExpItemDlg::PreTranslateKey(QWidget* target, int key) {
    if (key == Qt::Key_Escape) {
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (m_pTypePicker != nullptr && m_pTypePicker->isVisible()) {
            return false; // the pop-up takes its anchor's Enter
        }
        if (target == m_btnNew) {
            NewItem();
        } else if (target == m_editName || target == m_btnSave) {
            SaveItem();
        } else if (target == m_btnCancel) {
            CancelItem();
        } else if (target == m_btnType) {
            ShowTypePicker();
        }
        return true;
    }
    return false;
}

bool CIncExpItemDlg::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::KeyPress:
        // Hidden before the key is handled, so a hint that SaveItem raises for this very key stays
        // visible.
        m_tipHint->HideHint();
        // Keys from the grid are left out because its keyPressed handler deals with them.
        if (widget != nullptr && !IsInGrid(widget) &&
            PreTranslateKey(widget, static_cast<QKeyEvent*>(event)->key())) {
            return true;
        }
        break;
    case QEvent::FocusIn:
        // The read-only type edit opens its pop-up when the focus comes to it.
        if (!m_bOpeningPicker && watched == m_editType &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason &&
            (m_pTypePicker == nullptr || !m_pTypePicker->isVisible())) {
            // Queued so that the picker opens once the focus change is complete, not in the middle
            // of it. The test for the pop-up reason keeps a closing pop-up that hands the focus
            // back from opening the picker again.
            QMetaObject::invokeMethod(
                this, [this] { ShowTypePicker(); }, Qt::QueuedConnection);
        }
        break;
    case QEvent::MouseButtonRelease:
        // The filter runs before the button emits clicked, so a hint raised by that click is not
        // hidden here.
        m_tipHint->HideHint();
        break;
    default:
        break;
    }
    return CFunctionPage::eventFilter(watched, event);
}

// The filter is installed on the children only, so a click on the page's own background is handled
// here.
void CIncExpItemDlg::mouseReleaseEvent(QMouseEvent* event) {
    m_tipHint->HideHint();
    CFunctionPage::mouseReleaseEvent(event);
}
