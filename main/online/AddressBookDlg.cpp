/*
 * Lets the user manage contact groups and contacts and pick recipients, with the database as the
 * source of truth for both lists and ticks. The constructor builds the controls, wires the signals
 * and fills the dialog, so it is loaded before DoModal() runs. Choosing a tree item sets
 * m_strCurrentGroup and refills the grid through LoadContacts(); grid buttons arrive in
 * OnCellButton(), which finds the contact by the id kept in the row. Edits go through sub-dialogs
 * or the business layer and are followed by a reload. Confirm() reads the ticks back from the
 * database and not from the grid.
 */
#include "AddressBookDlg.h"

#include "ContactEditDlg.h"
#include "ContactGroupDlg.h"
#include "DialogRunner.h"
#include "GrapChexBox.h"
#include "LayoutAnchor.h"
#include "LogLine.h"
#include "MessageIds.h"
#include "MsgBoxDlg.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "QtText.h"
#include "SQLiteTransaction.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SkinFonts.h"
#include "SkinPaint.h"
#include "SpreadGrid.h"
#include "Util.h"
#include "WndSkin.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QTreeWidget>

namespace {

constexpr int kHintMs = 3000;
constexpr COLORREF kLine = 0xB2B2B2;
// A COLORREF keeps red in the lowest byte and blue in the highest, so 0xFFEBE1 is red E1, green
// EB, blue FF: a pale blue, not a pale orange.
constexpr COLORREF kHighlightBack = 0xFFEBE1;
constexpr COLORREF kText = 0x3C3C3C;
constexpr COLORREF kNormalBack = 0xFFFFFF;
constexpr const char16_t* kSearchHint = u"联系人或拼音首字母或电话号码";
constexpr const char16_t* kRoot = u"全部";
// The top and bottom edges of the tree and grid. OnInitDialog() places the controls with both
// constants and OnMessage() draws the separator lines from them, so the two stay aligned when a
// value changes.
constexpr int kGridTop = 74;
constexpr int kBottomBand = 44;

QColor Colour(COLORREF colour) {
    return CSpreadGrid::ColorFromRef(colour);
}

} // namespace

CAddressBookDlg::CAddressBookDlg(CPageContext& context, QWidget* parent)
    : CMessageWindow<QDialog>(parent, Qt::Dialog | Qt::FramelessWindowHint), m_context(context) {
    setModal(true);
    setFont(SkinFontNormal());
    resize(Width, Height);
    m_btnAddContact = new CSkinBitmapButton(QStringLiteral("新增联系人"), this);
    m_btnImport = new CSkinBitmapButton(QStringLiteral("导入"), this);
    m_editSearch = new CSkinEdit(this);
    m_btnSearch = new CSkinBitmapButton(QStringLiteral("查询"), this);
    m_tree = new QTreeWidget(this);
    m_grid = new CSpreadGrid(this);
    m_btnBarUp = new CSkinBtn(this);
    m_btnBar = new CSkinBtn(this);
    m_btnBarDown = new CSkinBtn(this);
    m_btnAddGroup = new CSkinBitmapButton(QStringLiteral("新增联系人组"), this);
    m_chkSelectAll = new CGrapChexBox(this);
    m_chkSelectAll->setText(QStringLiteral("全选"));
    m_btnOK = new CSkinBitmapButton(QStringLiteral("确定"), this);
    m_btnCancel = new CSkinBitmapButton(QStringLiteral("取消"), this);
    m_btnClose = new CSkinBtn(this);
    m_balloon = new CPPToolTip(this);
    for (QPushButton* button :
         {static_cast<QPushButton*>(m_btnAddContact), static_cast<QPushButton*>(m_btnImport),
          static_cast<QPushButton*>(m_btnSearch), static_cast<QPushButton*>(m_btnAddGroup),
          static_cast<QPushButton*>(m_chkSelectAll), static_cast<QPushButton*>(m_btnOK),
          static_cast<QPushButton*>(m_btnCancel), static_cast<QPushButton*>(m_btnClose)}) {
        // QDialog would otherwise let Enter press an auto-default button even when the focus is
        // elsewhere. With both flags off, keyPressEvent() alone decides what Enter does.
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    m_editSearch->installEventFilter(this);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_btnAddContact, &QPushButton::clicked, this, &CAddressBookDlg::AddContacts);
    connect(m_btnImport, &QPushButton::clicked, this, &CAddressBookDlg::ImportContacts);
    connect(m_btnSearch, &QPushButton::clicked, this, &CAddressBookDlg::Search);
    connect(m_btnAddGroup, &QPushButton::clicked, this, &CAddressBookDlg::AddGroup);
    connect(m_chkSelectAll, &QPushButton::clicked, this, &CAddressBookDlg::SelectAll);
    connect(m_btnOK, &QPushButton::clicked, this, &CAddressBookDlg::Confirm);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem*, QTreeWidgetItem*) { OnGroupSelected(); });
    connect(m_tree, &QTreeWidget::customContextMenuRequested, this,
            &CAddressBookDlg::OnTreeContextMenu);
    connect(m_grid, &CSpreadGrid::buttonClicked, this, &CAddressBookDlg::OnCellButton);
    connect(m_grid, &CSpreadGrid::activeCellChanged, this,
            [this](int, int row) { MoveHighlight(row); });
    // Runs last because it uses the controls created above, and selecting the root item in it
    // already reaches the slots connected above.
    OnInitDialog();
}

CAddressBookDlg::~CAddressBookDlg() = default;

void CAddressBookDlg::OnInitDialog() {
    setWindowTitle(QStringLiteral("通讯录"));
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);
    m_tree->setFont(SkinFontNormal());
    m_editSearch->setFont(SkinFontNormal());
    m_editSearch->SetHintText(kSearchHint);
    const CString folder = CSkinPaint::GetAppPath();
    m_btnClose->SetBitmaps(folder + u"\\Skin2\\standard\\close_normal.bmp",
                           folder + u"\\skin2\\standard\\close_over.bmp",
                           folder + u"\\skin2\\standard\\close_down.bmp",
                           folder + u"\\Skin2\\standard\\close_normal.bmp");
    const CString up = folder + u"\\Skin2\\verbar\\verbar_up.bmp";
    const CString bar = folder + u"\\Skin2\\verbar\\verbar.bmp";
    const CString down = folder + u"\\Skin2\\verbar\\verbar_down.bmp";
    m_btnBarUp->SetBitmaps(up, up, up, up);
    m_btnBar->SetBitmaps(bar, bar, bar, bar);
    m_btnBarDown->SetBitmaps(down, down, down, down);
    // These three parts only draw a scroll bar look over the right edge of the grid. They take
    // neither focus nor mouse input, so clicks reach the grid beneath them, and one picture serves
    // for all four button states.
    for (CSkinBtn* part : {m_btnBarUp, m_btnBar, m_btnBarDown}) {
        part->SetBtnCursor(nullptr);
        part->setFocusPolicy(Qt::NoFocus);
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    m_balloon->SetAutoHideTime(kHintMs);
    InitGrid();

    AttachWindowSkin(this, TRUE, TRUE);
    // Negative coordinates count from the right or bottom edge. At the initial width of 760 the
    // search box therefore runs from x = 370 to x = 670, and it moves with the right edge.
    LayoutAttach(this, m_btnAddContact, 10, 40, 87, 65);
    LayoutAttach(this, m_btnImport, 97, 40, 174, 65);
    LayoutAttach(this, m_btnSearch, -80, 40, -10, 65);
    LayoutAttach(this, m_editSearch, -390, 40, -90, 65);
    LayoutAttach(this, m_tree, 1, kGridTop, 128, -kBottomBand);
    LayoutAttach(this, m_grid, 130, kGridTop, -2, -kBottomBand);
    LayoutAttach(this, m_btnBarUp, -17, kGridTop, -2, kGridTop + 15);
    LayoutAttach(this, m_btnBar, -17, kGridTop + 15, -2, -kBottomBand - 15);
    LayoutAttach(this, m_btnBarDown, -17, -kBottomBand - 15, -2, -kBottomBand);
    LayoutAttach(this, m_btnAddGroup, 10, -35, 130, -10);
    LayoutAttach(this, m_chkSelectAll, 164, -35, 214, -10);
    LayoutAttach(this, m_btnCancel, -87, -35, -10, -10);
    LayoutAttach(this, m_btnOK, -174, -35, -97, -10);
    LayoutAttach(this, m_btnClose, -38, 0, 0, 24);
    // The layout has to be applied before the next call, which reads the grid's width to size the
    // columns.
    LayoutApply(this);
    // One ratio for each column from 0 to ColID, nine in all. ColType and ColID get 0: they carry
    // data for the handlers without taking up space. A new column needs a ratio here and a header
    // text in InitGrid().
    CUtil::SetColWidthsByRatio(m_grid, m_grid->width(), ColID + 1, 0.06, 0.06, 0.12, 0.3, -1, 0.08,
                               0.08, 0, 0);

    LoadGroupTree();
    m_tree->setCurrentItem(m_rootItem);
    LoadContacts(CString(), CString());
}

void CAddressBookDlg::InitGrid() {
    CUtil::InitGridStyle(m_grid, FALSE, FALSE);
    m_grid->SetColHeaderRows(1);
    m_grid->SetMaxCols(ColID);
    m_grid->SetMaxRows(kMinRows);
    m_grid->SetHeaderAutoMerge(false);
    // The index is the column number, with 0 as the row header. The text for ColChange is empty
    // because the header of ColDelete is spanned over both button columns below.
    const char16_t* const headers[] = {u"行号", u"选择", u"联系人组",    u"联系人", u"手机号码",
                                       u"操作", u"",     u"CompanyType", u"ID"};
    for (int col = 0; col <= ColID; ++col) {
        m_grid->SetText(col, 0, CString(headers[col]));
    }
    m_grid->AddCellSpan(ColDelete, 0, 2, 1);
    m_grid->SetCellType(1, CSpreadGrid::AllRows, ColID, CSpreadGrid::AllRows,
                        CSpreadCellType::StaticText());
    m_grid->SetCursorShape(CSpreadGrid::CursorButton, Qt::PointingHandCursor);
    m_grid->SetScrollBarPolicy(Qt::ScrollBarAlwaysOff, Qt::ScrollBarAsNeeded);
}

int CAddressBookDlg::DoModal() {
    return exec();
}

// Rebuilds the tree with its signals blocked, since clearing it changes the current item and would
// otherwise run OnGroupSelected() halfway through. Old item pointers, m_rootItem included, are
// invalid after clear(). If the query fails, the root and the groups read so far remain.
void CAddressBookDlg::LoadGroupTree() {
    m_tree->blockSignals(true);
    m_tree->clear();
    m_rootItem = new QTreeWidgetItem(m_tree, QStringList(QStringOf(CString(kRoot))));
    try {
        CppSQLite3Query query = m_customerBll.GetContactGroup(m_context.m_db, CString(), 1);
        while (!query.eof()) {
            auto* item = new QTreeWidgetItem(
                m_rootItem, QStringList(QStringOf(CString(query.getStringField(u"ProjectName")))));
            item->setData(0, Qt::UserRole, query.getIntField(u"IsSystem"));
            query.nextRow();
        }
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CAddressBookDlg::LoadGroupTree() %s", e.errorMessage());
    }
    m_rootItem->setExpanded(true);
    m_tree->blockSignals(false);
}

// Rebuilds the tree but loads no contacts: the selection is restored with signals blocked, so
// OnGroupSelected() does not run. Callers that also need fresh contacts use ReloadAll().
void CAddressBookDlg::ReloadGroupTree() {
    const CString current = m_strCurrentGroup;
    LoadGroupTree();
    // The group shown stays selected when it still exists.
    QTreeWidgetItem* select = m_rootItem;
    for (int i = 0; i < m_rootItem->childCount(); ++i) {
        if (CStringOf(m_rootItem->child(i)->text(0)) == current) {
            select = m_rootItem->child(i);
        }
    }
    m_tree->blockSignals(true);
    m_tree->setCurrentItem(select);
    m_tree->blockSignals(false);
    // A group that has vanished falls back to the root, which is stored as an empty name. This
    // keeps m_strCurrentGroup in step with the item selected in the tree.
    m_strCurrentGroup = select == m_rootItem ? CString() : current;
}

void CAddressBookDlg::ReloadAll() {
    ReloadGroupTree();
    LoadContacts(m_strCurrentGroup, CString());
}

// Refills the grid from one query. An empty group means every group, and the root's caption is
// turned into that; group is taken by value because it may be emptied here. The old rows are
// cleared before the query, so a failure at the start leaves a blank grid, while a later one keeps
// the rows already filled.
void CAddressBookDlg::LoadContacts(CString group, const CString& search) {
    m_lContactCount = 0;
    // Makes StoreTick() ignore changes while the rows are being filled, so that loading a tick
    // does not write it back.
    m_bLoading = true;
    if (group == kRoot) {
        group.Empty();
    }
    m_grid->SetRedraw(false);
    if (m_grid->GetMaxRows() >= 1) {
        m_grid->ClearRange(1, 1, ColID, m_grid->GetMaxRows());
    }
    // Turns check boxes and buttons of the previous list back into plain text; otherwise a shorter
    // list would leave them standing in its blank rows.
    m_grid->SetCellType(1, 1, ColID, m_grid->GetMaxRows(), CSpreadCellType::StaticText());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        long count = 0;
        CppSQLite3Query query =
            m_customerBll.GetContactsByGroup(m_context.m_db, group, search, count);
        m_lContactCount = count;
        // Keeps at least 11 rows and one blank row after the last contact: 3 contacts give max(11,
        // 4) = 11 rows, 20 contacts give 21.
        m_grid->SetMaxRows(std::max<long>(kMinRows, count + 1));
        m_grid->SetCellType(1, 1, ColID, m_grid->GetMaxRows(), CSpreadCellType::StaticText());
        int row = 0;
        for (; !query.eof(); query.nextRow()) {
            ++row;
            // Covers a query that returns more rows than count announced: the grid grows before
            // the row is written, again with one spare row.
            if (row >= m_grid->GetMaxRows()) {
                m_grid->SetMaxRows(row + 1);
            }
            m_grid->SetCellType(ColSelect, row, CSpreadCellType::CheckBox());
            m_grid->SetText(ColSelect, row, CString(query.getStringField(u"IsSelect")));
            m_grid->SetText(ColGroup, row, CString(query.getStringField(u"ContactGroup")));
            m_grid->SetText(ColName, row, CString(query.getStringField(u"CompanyName")));
            m_grid->SetText(ColMobile, row, CString(query.getStringField(u"Mobile")));
            m_grid->SetCellType(ColDelete, row, CSpreadCellType::Button(QStringLiteral("删除")));
            m_grid->SetCellType(ColChange, row, CSpreadCellType::Button(QStringLiteral("修改")));
            m_grid->SetText(ColType, row, CString(query.getStringField(u"CompanyType")));
            m_grid->SetText(ColID, row, CString(query.getStringField(u"CompanyID")));
        }
    } catch (const CppSQLite3Exception& e) {
        ShowMsgBox(u"提示信息", e.errorMessage(), MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK, this);
    }
    QApplication::restoreOverrideCursor();
    m_grid->SetRedraw(true);
    m_bLoading = false;
}

// Runs whenever the tree's current item changes, by a click, a right click or the removal of an
// item. The root is recognised by its pointer and stored as an empty group name.
void CAddressBookDlg::OnGroupSelected() {
    QTreeWidgetItem* item = m_tree->currentItem();
    if (item == nullptr) {
        return;
    }
    m_strCurrentGroup = item == m_rootItem ? CString() : CStringOf(item->text(0));
    LoadContacts(m_strCurrentGroup, CString());
    // The check box describes the list just replaced, so it starts unticked for the new one. The
    // stored ticks of the contacts are not touched.
    m_chkSelectAll->SetCheck(0);
}

// Searches across all groups by passing an empty group. The tree selection and m_strCurrentGroup
// stay as they are, so the next ReloadAll() shows that group again without the search text.
void CAddressBookDlg::Search() {
    CString text = m_editSearch->GetWindowText();
    CSysBLL::GetSafeString(text);
    // The box may hand back its own hint as text; that counts as an empty search, which lists
    // everyone.
    if (text == kSearchHint) {
        text.Empty();
    }
    LoadContacts(CString(), text);
}

// Writes the tick of one row to the database as soon as it changes, because Confirm() reads only
// the database. Header rows, blank rows without an id and changes during loading are skipped.
void CAddressBookDlg::StoreTick(int row) {
    if (row <= 0 || m_bLoading) {
        return;
    }
    const CString id = m_grid->GetData(ColID, row);
    if (id.IsEmpty()) {
        return;
    }
    const int ticked = m_grid->GetText(ColSelect, row) == QStringLiteral("1") ? 1 : 0;
    m_customerBll.UpdateIsSelectByID(m_context.m_db, ticked, _ttoi(id));
}

// Flips the check box and gives each listed contact the same state, in the grid and in the
// database. Only the rows on display are covered, so after a search just the matches change; ticks
// of other contacts stay. With an empty list it returns before the box is flipped.
void CAddressBookDlg::SelectAll() {
    if (m_lContactCount == 0) {
        return;
    }
    m_chkSelectAll->SetCheck(m_chkSelectAll->GetCheck() != 0 ? 0 : 1);
    const QString value =
        m_chkSelectAll->GetCheck() != 0 ? QStringLiteral("1") : QStringLiteral("0");
    // Blocks the delete and change buttons in OnCellButton() while the rows are being worked
    // through, since both can reload the grid under the loop.
    m_bSelectAll = true;
    try {
        // One transaction around all updates makes the ticks take effect together at commit() and
        // spares a separate commit for each row.
        CSQLiteTransaction transaction(m_context.m_db);
        for (int row = 1; row <= m_lContactCount; ++row) {
            m_grid->SetText(ColSelect, row, value);
            const CString id = m_grid->GetData(ColID, row);
            if (!id.IsEmpty()) {
                m_customerBll.UpdateIsSelectByID(m_context.m_db, value == u"1" ? 1 : 0, _ttoi(id));
            }
        }
        transaction.commit();
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CAddressBookDlg::SelectAll() %s", e.errorMessage());
    }
    m_bSelectAll = false;
}

// Dispatches a click in the grid by its column. The id check also drops clicks on the blank rows
// that pad the grid to its minimum size.
void CAddressBookDlg::OnCellButton(int col, int row) {
    if (col <= 0 || row <= 0 || m_grid->GetData(ColID, row).IsEmpty()) {
        return;
    }
    if (col == ColSelect) {
        StoreTick(row);
    } else if (col == ColDelete && !m_bSelectAll) {
        DeleteContact(row);
    } else if (col == ColChange && !m_bSelectAll) {
        ChangeContact(row);
    }
}

// Shows the balloon near the row's check box, 20 pixels right of and 10 below the cell's top left
// corner, converted to screen coordinates.
void CAddressBookDlg::ShowRowHint(int row, const CString& text) {
    const QRect cell = m_grid->GetCellRect(ColSelect, row);
    m_balloon->ShowHint(text, m_grid->mapToGlobal(cell.topLeft() + QPoint(20, 10)), kHintMs);
}

// Shows the balloon at the last right click in the tree, so it relies on OnTreeContextMenu()
// having stored that point first.
void CAddressBookDlg::ShowPointHint(const CString& text) {
    m_balloon->ShowHint(text, m_rightClickPoint, kHintMs);
}

// Deletes a contact only after GetTipsMsgByCompanies() has ruled on it: 1 asks the user and then
// deletes, 2 reports that business records exist, and any other value shows the text it returned.
// The type is read afresh from the database; a contact that is already gone ends the call
// silently.
void CAddressBookDlg::DeleteContact(int row) {
    const int id = _ttoi(m_grid->GetData(ColID, row));
    int type = 0;
    try {
        CString error;
        // The query lives only inside the try block, so its statement is finalized before the
        // message box opens and the delete runs.
        CppSQLite3Query query = m_customerBll.QueryCompanyByID(m_context.m_db, id, error);
        if (query.eof()) {
            return;
        }
        type = query.getIntField(u"CompanyType");
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CAddressBookDlg::DeleteContact() %s", e.errorMessage());
        return;
    }
    CString text;
    const int verdict = m_sysBll.GetTipsMsgByCompanies(m_context.m_db, type, id, text);
    if (verdict == 1) {
        if (ShowMsgBox(u"提示信息", u"您确定要删除此联系人吗？", MSGBOX_ICON_QUESTION,
                       MSGBOX_BUTTONS_OKCANCEL, this) != 1) {
            return;
        }
        CString error;
        if (m_customerBll.DeleteCompany(m_context.m_db, id, error) < 0) {
            ShowRowHint(row, error);
            return;
        }
        LoadContacts(m_strCurrentGroup, CString());
    } else if (verdict == 2) {
        ShowRowHint(row, u"已经发生业务，无法删除！");
    } else {
        ShowRowHint(row, text);
    }
}

// Hands the row's values to the editor and reloads tree and grid only if it reports a change. The
// id is nonzero here, whereas AddContacts() passes 0 for a new contact.
void CAddressBookDlg::ChangeContact(int row) {
    CContactEditDlg editor(m_context, this);
    editor.m_strGroup = m_grid->GetData(ColGroup, row);
    editor.m_strName = m_grid->GetData(ColName, row);
    editor.m_strMobile = m_grid->GetData(ColMobile, row);
    editor.m_nContactID = _ttoi(m_grid->GetData(ColID, row));
    editor.DoModal();
    if (editor.m_nChanged != 0) {
        ReloadAll();
    }
}

void CAddressBookDlg::AddContacts() {
    CContactEditDlg editor(m_context, this);
    editor.m_strGroup = m_strCurrentGroup;
    editor.m_nContactID = 0;
    // Lets the editor refresh this dialog while it is still open. Capturing this is fine for
    // lifetime, as the editor is a local object that ends before this method returns.
    editor.m_reloadOwner = [this] { ReloadAll(); };
    editor.DoModal();
    if (editor.m_nChanged != 0) {
        ReloadAll();
    }
}

void CAddressBookDlg::ImportContacts() {
    DataImportRequest request;
    request.m_nImportType = 7;
    if (CDialogRunner::Current().RunDataImport(m_context, request, this) == QDialog::Accepted) {
        ReloadAll();
    }
}

// Builds the menu from the user's rights. With all three rights a group gives {1031, 1032, 1033},
// while the root or empty space gives {1031}. Without any matching right the list is empty and no
// menu opens.
std::vector<int> CAddressBookDlg::GroupMenuCommands(QTreeWidgetItem* item) {
    std::vector<int> commands;
    if (m_context.CheckRight(u"1006")) {
        commands.push_back(kAddGroup);
    }
    if (item != nullptr && item != m_rootItem) {
        if (m_context.CheckRight(u"1007")) {
            commands.push_back(kRenameGroup);
        }
        if (m_context.CheckRight(u"1008")) {
            commands.push_back(kDeleteGroup);
        }
    }
    return commands;
}

void CAddressBookDlg::OnTreeContextMenu(const QPoint& point) {
    m_rightClickPoint = m_tree->viewport()->mapToGlobal(point);
    QTreeWidgetItem* item = m_tree->itemAt(point);
    if (item != nullptr && item != m_rootItem) {
        m_tree->setFocus();
        // Selecting the item runs OnGroupSelected(), which puts its name into m_strCurrentGroup.
        // RenameGroup() and DeleteGroup() act on that name, so this has to happen before the menu
        // command runs.
        m_tree->setCurrentItem(item);
    }
    const std::vector<int> commands = GroupMenuCommands(item);
    if (commands.empty()) {
        return;
    }
    QMenu menu(this);
    for (const int command : commands) {
        const QString text = command == kAddGroup      ? QStringLiteral("增加分组")
                             : command == kRenameGroup ? QStringLiteral("修改组名")
                                                       : QStringLiteral("删除分组");
        menu.addAction(text)->setData(command);
    }
    // exec() waits for the choice and returns null when the menu is dismissed.
    if (QAction* chosen = menu.exec(m_rightClickPoint)) {
        RunGroupCommand(chosen->data().toInt());
    }
}

void CAddressBookDlg::RunGroupCommand(int command) {
    if (command == kAddGroup) {
        AddGroup();
    } else if (command == kRenameGroup) {
        RenameGroup();
    } else if (command == kDeleteGroup) {
        DeleteGroup();
    }
}

void CAddressBookDlg::AddGroup() {
    // The button in the dialog calls this directly, without the filtering done for the menu, so
    // the right is checked here too, this time with a prompt.
    if (!m_context.CheckRightWithPrompt(u"1006")) {
        return;
    }
    CContactGroupDlg dialog(m_context, this);
    dialog.m_reloadOwner = [this] { ReloadGroupTree(); };
    if (dialog.DoModal() == QDialog::Accepted) {
        ReloadAll();
    }
}

void CAddressBookDlg::RenameGroup() {
    if (m_strCurrentGroup.IsEmpty()) {
        return;
    }
    // These groups are recognised by name, whereas DeleteGroup() looks at the IsSystem flag in the
    // database.
    if (m_strCurrentGroup == u"客户" || m_strCurrentGroup == u"供应商") {
        ShowPointHint(u"系统自置分组，不允许被修改！");
        return;
    }
    CContactGroupDlg dialog(m_context, this);
    dialog.m_strGroupName = m_strCurrentGroup;
    if (dialog.DoModal() == QDialog::Accepted) {
        // Set before the reload, because ReloadGroupTree() looks for this name. With the old name
        // it would find nothing and jump to the root.
        m_strCurrentGroup = dialog.m_strGroupName;
        ReloadAll();
    }
}

// Deletes the current group in one of two ways, depending on IsUseGroup(): 1 means it has
// contacts, which go with it in one transaction; 0 means it is empty and is deleted alone. Any
// other result deletes nothing. The tree is changed only after the database reported success.
void CAddressBookDlg::DeleteGroup() {
    if (m_strCurrentGroup.IsEmpty()) {
        return;
    }
    int isSystem = 0;
    try {
        CppSQLite3Query query = m_customerBll.GetContactsGroup(m_context.m_db, m_strCurrentGroup);
        if (!query.eof()) {
            isSystem = query.getIntField(u"IsSystem");
        }
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CAddressBookDlg::DeleteGroup() %s", e.errorMessage());
        return;
    }
    if (isSystem == 1) {
        ShowPointHint(u"系统自置分组，不允许被删除！");
        return;
    }
    const int used = m_customerBll.IsUseGroup(m_context.m_db, m_strCurrentGroup);
    bool deleted = false;
    if (used == 1) {
        if (ShowMsgBox(u"提示信息",
                       u"您需要删除的分组下存在联系人,是否要删除该组及该组下的联系人？",
                       MSGBOX_ICON_QUESTION, MSGBOX_BUTTONS_OKCANCEL, this) != 1) {
            return;
        }
        try {
            CSQLiteTransaction transaction(m_context.m_db);
            const int result =
                m_customerBll.DeletGroupandContacts(m_context.m_db, m_strCurrentGroup);
            // Both negative results leave before commit(), so nothing is committed from a partly
            // done deletion. Only -2, a contact with business records, is explained to the user.
            if (result == -2) {
                ShowPointHint(u"该分组下存在已经发生业务的联系人，不可以删除！");
                return;
            }
            if (result == -1) {
                return;
            }
            transaction.commit();
            deleted = true;
        } catch (const CppSQLite3Exception&) {
            WriteLogLine(CString(u"删除异常！"));
            return;
        }
    } else if (used == 0) {
        if (ShowMsgBox(u"提示信息", u"您确认删除当前选中的分组吗？", MSGBOX_ICON_QUESTION,
                       MSGBOX_BUTTONS_OKCANCEL, this) != 1) {
            return;
        }
        deleted = m_customerBll.DeleteContactsGroup(m_context.m_db, m_strCurrentGroup) == 0;
    }
    if (deleted) {
        QTreeWidgetItem* item = m_tree->currentItem();
        // The root is never removed, as m_rootItem must stay valid. The transaction above has
        // ended by now, so the contact queries started by the new selection run outside it.
        if (item != nullptr && item != m_rootItem) {
            delete item; // the selection moves on and loads its group
        }
    }
}

// Collects the numbers from the stored ticks, so contacts ticked in groups or searches no longer
// on display are included. Contacts without a mobile number are left out: "111", "" and "222"
// build "111,222,", and the trim below makes it "111,222". With no ticks the result is empty and
// the dialog is still accepted.
void CAddressBookDlg::Confirm() {
    m_strSelectedNumbers.Empty();
    try {
        CSQLiteTransaction transaction(m_context.m_db);
        CppSQLite3Query query = m_customerBll.GetContactsBySelect(m_context.m_db);
        for (; !query.eof(); query.nextRow()) {
            const CString mobile = query.getStringField(u"Mobile");
            if (!mobile.IsEmpty()) {
                m_strSelectedNumbers += mobile + u",";
            }
        }
        // Finalized before the commit so that the statement cannot hold its read lock beyond the
        // transaction.
        query.finalize();
        transaction.commit();
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CAddressBookDlg::Confirm() %s", e.errorMessage());
    }
    m_strSelectedNumbers.TrimRight(u',');
    accept();
}

void CAddressBookDlg::MoveHighlight(int row) {
    if (row <= 0) {
        return;
    }
    // The earlier row may no longer exist, since a reload can shrink the grid; its colours are
    // restored only if it lies within the current rows.
    if (m_nHighlightRow > 0 && m_nHighlightRow <= m_grid->GetMaxRows()) {
        m_grid->SetColorRange(1, m_nHighlightRow, ColID, m_nHighlightRow, kNormalBack, kText);
    }
    m_grid->SetColorRange(1, row, ColID, row, kHighlightBack, kText);
    m_nHighlightRow = row;
}

// Handles only the skin's content painting, where wParam carries the painter, and returns 1 for
// it; other messages get 0. At a height of 480 the horizontal lines lie at y = 73 and y = 436, and
// the vertical one at x = 129 fills the gap between tree and grid.
LRESULT CAddressBookDlg::OnMessage(UINT message, WPARAM wParam, LPARAM) {
    if (message != WM_SKIN_PAINTCONTENT) {
        return 0;
    }
    if (auto* dc = reinterpret_cast<QPainter*>(wParam); dc != nullptr) {
        dc->setPen(Colour(kLine));
        const int bottom = height() - kBottomBand;
        dc->drawLine(0, kGridTop - 1, width(), kGridTop - 1);
        dc->drawLine(0, bottom, width(), bottom);
        dc->drawLine(129, kGridTop - 1, 129, bottom);
    }
    return 1;
}

// Enter in the search box starts the search and is consumed here, so it does not travel on to
// keyPressEvent().
bool CAddressBookDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_editSearch && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Search();
            return true;
        }
    }
    return CMessageWindow<QDialog>::eventFilter(watched, event);
}

void CAddressBookDlg::keyPressEvent(QKeyEvent* event) {
    // Swallowed because QDialog would treat Escape as reject() and close the dialog.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        // Enter runs the button that has the focus; elsewhere it does nothing.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
            button->click();
        }
        return;
    }
    CMessageWindow<QDialog>::keyPressEvent(event);
}
