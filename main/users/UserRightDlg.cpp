/*
 * Edits the rights of one user at a time: the grid picks the user, the tree shows his rights, and
 * m_xmlDoc is the working copy that the boxes change. A change of row runs OnUserRowChanged, which
 * loads the user's document and sets the boxes from it. A click on a box goes through
 * SetItemState, which changes the box and the working copy together; the database sees nothing
 * until SaveRights stores the whole document. The tree items are built once from RightTable and
 * found again by their table indexes, so BuildTree has to run before the first LoadUsers.
 */
#include "UserRightDlg.h"

#include "CommonTool.h"
#include "LogLine.h"
#include "MsgBoxDlg.h"
#include "PageContext.h"
#include "PermissionDoc.h"
#include "QtText.h"
#include "RightTable.h"
#include "RightTree.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinFonts.h"
#include "SpreadGrid.h"
#include "Util.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <map>

namespace {

constexpr int kCols = 5;
constexpr int kHeaderHeight = 26;
constexpr int kRowHeight = 23;
// Left edge and the pixel after the right edge of the user grid, which is thus 174 - 6 = 168 wide.
constexpr int kGridLeft = 6;
constexpr int kGridRight = 174;
// The grid's own border line, one pixel on each side.
constexpr int kGridFrame = 2;
constexpr COLORREF kHighlightBack = 0xFFEBE1;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kAdminText = 0xFF0000;
// Data roles that tie a tree item to RightTable: the index of its function, and the index of the
// action within it, or -1 on the function's own item.
constexpr int kFunctionRole = Qt::UserRole + 2;
constexpr int kActionRole = Qt::UserRole + 3;
constexpr const char16_t* kRefused = u"无法修改管理员权限";

// Joined without a separator, so the relative path brings its leading backslash.
CString SkinPath(const char16_t* relative) {
    CCommonTool tool;
    return tool.GetAppPath() + relative;
}

// The one picture serves all four states, so the piece never changes its look. The parent widget
// owns it.
CSkinBtn* MakeBarPiece(QWidget* parent, const char16_t* picture) {
    auto* piece = new CSkinBtn(parent);
    const CString path = SkinPath(picture);
    piece->SetBitmaps(path, path, path, path);
    piece->setFocusPolicy(Qt::NoFocus);
    return piece;
}

} // namespace

CUserRightDlg::CUserRightDlg(CPageContext& context, QWidget* parent)
    : CMessageWindow<QWidget>(parent), m_context(context), m_fontNormal(SkinFont(12, 400)),
      m_fontBold(SkinFont(12, 700)) {
    setFont(SkinFontNormal());
    m_grid = new CSpreadGrid(this);
    m_tree = new CRightTree(this);
    m_btnSelectAll = new CSkinBitmapButton(QStringLiteral("全选"), this);
    m_btnExpand = new CSkinBitmapButton(QStringLiteral("展开"), this);
    m_btnGrant = new CSkinBitmapButton(QStringLiteral("授权"), this);
    m_btnSelectNone = new CSkinBitmapButton(QStringLiteral("全不选"), this);
    // These two buttons stay hidden here, though OnUserRowChanged still enables and disables them
    // with the selection.
    m_btnGrant->hide();
    m_btnSelectNone->hide();
    m_barTop = MakeBarPiece(this, u"\\Skin2\\verbar\\verbar_up.bmp");
    m_barMiddle = MakeBarPiece(this, u"\\Skin2\\verbar\\verbar.bmp");
    m_barBottom = MakeBarPiece(this, u"\\Skin2\\verbar\\verbar_down.bmp");
    for (CSkinBitmapButton* button : {m_btnSelectAll, m_btnExpand, m_btnGrant}) {
        button->setAutoDefault(false);
    }

    InitUserGrid();
    m_tree->setFont(SkinFontNormal());
    m_tree->LoadStatePictures(CSkinBtn::LoadBitmapFile(SkinPath(u"\\Skin2\\tree_state.bmp")));
    // LoadUsers at the end sets the state of each tree item, so the items must exist by then.
    BuildTree();

    // The single way from the grid to the selected user. It keeps m_nActiveRow within m_users,
    // which OnUserRowChanged relies on when it indexes the list.
    connect(m_grid, &CSpreadGrid::activeCellChanged, this, [this](int, int row) {
        if (row > static_cast<int>(m_users.size())) {
            // An empty row is no user: the selected one stays, and so does his row.
            if (m_nActiveRow >= 1) {
                m_grid->SetActiveCell(1, m_nActiveRow);
            }
            return;
        }
        m_nActiveRow = row;
        OnUserRowChanged();
    });
    connect(m_tree, &CRightTree::stateClicked, this, &CUserRightDlg::OnStateClicked);
    connect(m_btnSelectAll, &QPushButton::clicked, this, &CUserRightDlg::OnSelectAll);
    connect(m_btnExpand, &QPushButton::clicked, this, &CUserRightDlg::OnExpandAll);
    connect(m_btnGrant, &QPushButton::clicked, this, &CUserRightDlg::Save);

    resize(600, 400);
    // Fills the page at once, so a user can be selected by SelectUserRow before the page has been
    // shown.
    LoadUsers();
}

CUserRightDlg::~CUserRightDlg() = default;

void CUserRightDlg::InitUserGrid() {
    CUtil::InitGridStyle(m_grid, FALSE, FALSE);
    m_grid->SetMaxCols(kCols);
    m_grid->SetMaxRows(m_nFitRows);
    // Six texts for columns 0 to kCols; column 0 is the row header.
    const char16_t* const headers[] = {u"行号", u"用户", u"操作员类型", u"停用", u"IsAdmin", u"ID"};
    for (int col = 0; col <= kCols; ++col) {
        m_grid->SetText(col, 0, CString(headers[col]));
        m_grid->SetUserResizeCol(col, false);
    }
    m_grid->SetRowHeight(0, kHeaderHeight);
    m_grid->SetRowHeight(CSpreadGrid::AllRows, kRowHeight);
    // The first user row is as tall as the header. PlaceControls counts two header heights for
    // this reason, so the two must stay in step.
    m_grid->SetRowHeight(1, kHeaderHeight);
    m_grid->SetCellType(1, CSpreadGrid::AllRows, kCols, CSpreadGrid::AllRows,
                        CSpreadCellType::StaticText());
    SetColumnWidths();
}

void CUserRightDlg::SetColumnWidths() {
    // The name takes the whole list; room for a scroll bar and the border stays free.
    CUtil::SetColWidthsByRatioEx(m_grid, kGridRight - kGridLeft, 6, 0, -1, 0, 0, 0, 0,
                                 16 + kGridFrame);
}

void CUserRightDlg::BuildTree() {
    // The items stand for the table of rights and live as long as the page; a user's
    // document only sets their boxes.
    const std::vector<RightFunction>& table = RightTable();
    for (size_t f = 0; f < table.size(); ++f) {
        // Giving the parent to the constructor appends the item and makes the tree its owner; the
        // vectors below only point to it.
        auto* function = new QTreeWidgetItem(m_tree, QStringList(QStringOf(table[f].name)));
        function->setData(0, kFunctionRole, static_cast<int>(f));
        function->setData(0, kActionRole, -1);
        m_tree->SetState(function, CRightTree::StateUnchecked);
        std::vector<QTreeWidgetItem*> actions;
        for (size_t a = 0; a < table[f].actions.size(); ++a) {
            auto* action =
                new QTreeWidgetItem(function, QStringList(QStringOf(table[f].actions[a].name)));
            action->setData(0, kFunctionRole, static_cast<int>(f));
            action->setData(0, kActionRole, static_cast<int>(a));
            m_tree->SetState(action, CRightTree::StateUnchecked);
            actions.push_back(action);
        }
        // m_functionItems[f] and m_actionItems[f][a] follow the order of the table, so one pair of
        // indexes serves the table, the tree and the rights read from a document.
        m_functionItems.push_back(function);
        m_actionItems.push_back(actions);
    }
}

// Searches the table, not the tree, function by function with each function's actions behind it.
// The first match wins; an unknown code gives nullptr, which the caller has to expect.
QTreeWidgetItem* CUserRightDlg::ItemOfCode(const CString& code) const {
    const std::vector<RightFunction>& table = RightTable();
    for (size_t f = 0; f < table.size(); ++f) {
        if (code == table[f].code) {
            return m_functionItems[f];
        }
        for (size_t a = 0; a < table[f].actions.size(); ++a) {
            if (code == table[f].actions[a].code) {
                return m_actionItems[f][a];
            }
        }
    }
    return nullptr;
}

void CUserRightDlg::PlaceControls() {
    const int w = width();
    const int h = height();
    m_btnSelectAll->setGeometry(QRect(QPoint(180, 25), QPoint(244, 46)));
    m_btnExpand->setGeometry(QRect(QPoint(250, 25), QPoint(314, 46)));
    // At a height of 400, (400 - 27 - 2) / 23 gives 16 rows. The lower edge is then 1 + 2 * 26 +
    // 15 * 23 + 2 = 400: header and first row at 26 pixels, the other fifteen at 23. At least one
    // row is kept on a very low page.
    m_nFitRows = std::max(1, (h - 27 - kGridFrame) / kRowHeight);
    // Filler rows fill the page, but there are never fewer rows than users.
    m_grid->SetMaxRows(std::max(m_nFitRows, static_cast<int>(m_users.size())));
    const int bottom = 1 + 2 * m_grid->GetRowHeight(0) + (m_nFitRows - 1) * kRowHeight + kGridFrame;
    // A QRect made of two points includes both, so each right and lower edge is given as the last
    // pixel inside.
    m_grid->setGeometry(QRect(QPoint(kGridLeft, 1), QPoint(kGridRight - 1, bottom - 1)));
    SetColumnWidths();
    m_barTop->setGeometry(QRect(QPoint(159, 1), QPoint(kGridRight - 1, 18)));
    m_barMiddle->setGeometry(QRect(QPoint(159, 19), QPoint(kGridRight - 1, bottom - 19)));
    m_barBottom->setGeometry(QRect(QPoint(159, bottom - 18), QPoint(kGridRight - 1, bottom - 1)));
    // Raised because they lie over the right end of the grid, their sibling.
    for (CSkinBtn* piece : {m_barTop, m_barMiddle, m_barBottom}) {
        piece->raise();
        piece->show();
    }
    m_tree->setGeometry(QRect(QPoint(179, 60), QPoint(w - 11, bottom - 1)));
    m_grid->show();
}

void CUserRightDlg::resizeEvent(QResizeEvent* event) {
    CMessageWindow<QWidget>::resizeEvent(event);
    PlaceControls();
}

// Each showing reads the users again, which picks up changes made elsewhere. It also loads the
// selected user's document anew, so the working copy starts from the stored state.
void CUserRightDlg::showEvent(QShowEvent* event) {
    CMessageWindow<QWidget>::showEvent(event);
    LoadUsers();
}

void CUserRightDlg::paintEvent(QPaintEvent*) {
    QPainter dc(this);
    dc.fillRect(rect(), QColor(0xFA, 0xFA, 0xFA));
    const int bottom = m_grid->geometry().bottom() + 1;
    dc.setPen(QColor(0xC4, 0xC4, 0xC4));
    dc.setBrush(QColor(0xF2, 0xF2, 0xF2));
    dc.drawRect(QRect(QPoint(5, 0), QPoint(174, bottom - 1)));
    dc.setBrush(Qt::NoBrush);
    dc.setPen(Qt::black);
    // The name is shortened and measured in the bold font it is drawn with, since the normal text
    // starts 2 pixels behind its end. Without a user the name is empty and only that text appears.
    const QString name =
        QFontMetrics(m_fontBold).elidedText(QStringOf(m_strSelName), Qt::ElideRight, NameMaxWidth);
    const int nameWidth = QFontMetrics(m_fontBold).horizontalAdvance(name);
    dc.setFont(m_fontBold);
    dc.drawText(QRect(HeaderLeft, 3, nameWidth, 18),
                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
    dc.setFont(m_fontNormal);
    const int left = HeaderLeft + nameWidth + 2;
    // The width is held at 0 or more, as a narrow page could otherwise make the rectangle
    // negative.
    dc.drawText(QRect(left, 3, std::max(0, width() - 5 - left), 18),
                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                QStringLiteral("的权限设置"));
}

void CUserRightDlg::keyPressEvent(QKeyEvent* event) {
    // Enter and Esc never close the page or the settings centre around it.
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
        // Accepting the event keeps Qt from passing the key on to the parent.
        event->accept();
        return;
    }
    CMessageWindow<QWidget>::keyPressEvent(event);
}

// Refills the grid and then selects again through OnUserRowChanged. Row i shows m_users[i - 1], an
// order the rest of the page depends on.
void CUserRightDlg::LoadUsers() {
    m_grid->SetRedraw(false);
    m_grid->ClearRange(1, CSpreadGrid::AllRows, kCols, CSpreadGrid::AllRows);
    m_grid->SetColor(CSpreadGrid::AllCols, CSpreadGrid::AllRows, kWhite, kBlack);
    // The saved colours belong to the old filling, so HighlightRow must not put them back.
    m_nHighlightRow = 0;
    ReadLocalUsers(m_sysBll, m_context.m_db, false, m_users);
    const int userRows = static_cast<int>(m_users.size());
    m_grid->SetMaxRows(std::max(m_nFitRows, userRows));
    // Returns each row to plain text first; otherwise a check box of an earlier, longer list would
    // remain in a row that is now empty.
    m_grid->SetCellType(1, CSpreadGrid::AllRows, kCols, CSpreadGrid::AllRows,
                        CSpreadCellType::StaticText());
    for (int row = 1; row <= userRows; ++row) {
        const LocalUser& user = m_users[static_cast<size_t>(row - 1)];
        CString name = user.name;
        if (user.admin) {
            name += u"(管理员)";
        }
        m_grid->SetText(1, row, name);
        m_grid->SetText(2, row, CString(user.admin ? u"管理员" : u"普通操作员"));
        m_grid->SetCellType(3, row, CSpreadCellType::CheckBox());
        m_grid->SetText(3, row, CString(user.disabled ? u"1" : u"0"));
        m_grid->SetText(4, row, CString(user.admin ? u"1" : u"0"));
        m_grid->SetText(5, row, user.id);
        // The plain colours have to be in place before the row is selected, because HighlightRow
        // saves whatever it finds.
        CUtil::SetRowFontColor(m_grid, row, kWhite, user.admin ? kAdminText : kBlack);
    }
    m_grid->SetRedraw(true);
    // A reload that leaves the active row beyond the users (one was disabled meanwhile)
    // selects the last user.
    if (m_nActiveRow > userRows) {
        m_nActiveRow = userRows;
    }
    if (m_nActiveRow >= 1) {
        m_grid->SetActiveCell(1, m_nActiveRow);
    }
    m_grid->setFocus();
    // Called directly, since setting the same active cell again need not raise the signal, and the
    // rights must follow the new list in any case.
    OnUserRowChanged();
}

// Selects a user from outside the grid. The row is brought into range: of four users, row 9
// selects the fourth, while a negative row or an empty list gives 0, no user.
void CUserRightDlg::SelectUserRow(int row) {
    m_nActiveRow = std::clamp(row, 0, static_cast<int>(m_users.size()));
    if (m_nActiveRow >= 1) {
        m_grid->SetActiveCell(1, m_nActiveRow);
    }
    OnUserRowChanged();
}

// Brings name, ID, buttons, tree and highlight in line with m_nActiveRow. The callers see to it
// that the row is not beyond the users; below 1 stands for no selection.
void CUserRightDlg::OnUserRowChanged() {
    if (m_nActiveRow < 1 || m_users.empty()) {
        // No user: nothing can be stored, and the tree shows the document of no one.
        m_bNoUser = true;
        m_bSelIsAdmin = false;
        m_strSelUserID.Empty();
        m_strSelName.Empty();
        m_btnGrant->setEnabled(false);
        m_btnSelectNone->setEnabled(false);
        LoadUserRights(CString());
        HighlightRow(0);
        update();
        return;
    }
    m_bNoUser = false;
    m_btnGrant->setEnabled(true);
    m_btnSelectNone->setEnabled(true);
    const LocalUser& user = m_users[static_cast<size_t>(m_nActiveRow - 1)];
    // Taken from the cell, so the heading shows an administrator with the suffix that user.name
    // lacks.
    m_strSelName = CUtil::GetCellText(m_grid, 1, m_nActiveRow);
    m_strSelUserID = user.id;
    // Must be set before LoadUserRights, which shows an administrator's boxes as checked whatever
    // his document says.
    m_bSelIsAdmin = user.admin;
    // The switch starts anew for each user, so the first click on the button selects everything.
    m_bSelectAll = false;
    m_btnSelectAll->setText(QStringLiteral("全选"));
    LoadUserRights(m_strSelUserID);
    HighlightRow(m_nActiveRow);
    update();
}

// Puts back the old row's saved colours, then saves and paints the new one. In this order a second
// call for the same row saves its plain colours and not those of the highlight. The text turns
// black while selected, for administrators too.
void CUserRightDlg::HighlightRow(int row) {
    if (m_nHighlightRow >= 1 && m_nHighlightRow <= m_grid->GetMaxRows()) {
        m_grid->SetColorRange(1, m_nHighlightRow, kCols, m_nHighlightRow, m_crSavedBack,
                              m_crSavedText);
    }
    m_nHighlightRow = 0;
    if (row < 1) {
        return;
    }
    m_grid->GetColor(1, row, &m_crSavedBack, &m_crSavedText);
    m_grid->SetColorRange(1, row, kCols, row, kHighlightBack, kBlack);
    m_nHighlightRow = row;
}

// Replaces the working copy by the user's document and sets the boxes from it. Changes to the
// previous copy that were not saved are dropped here.
void CUserRightDlg::LoadUserRights(const CString& userID) {
    CString document;
    if (!userID.IsEmpty()) {
        document = m_sysBll.GetXmlFromDataBase(m_context.m_db, userID);
    }
    if (document.IsEmpty()) {
        // Shown, not stored: saving stores it.
        try {
            // If this fails, the document stays empty: each box of an ordinary user is then
            // unchecked and disabled.
            document = CUtil::BuildResourceTreeXml(m_context.m_db, userID);
        } catch (const CppSQLite3Exception& e) {
            WriteLogFormat(u"CUserRightDlg::LoadUserRights() %s", e.errorMessage());
        }
    }
    m_xmlDoc.SetText(document);

    // The boxes answer as the permission check answers: each element found where the
    // check finds it, granted only when the check would grant its code. An element the
    // document lacks is no right at all: unchecked, and not offered for editing.
    const std::vector<RightFunction>& table = RightTable();
    std::vector<std::vector<bool>> present(table.size());
    // Slot 0 is the function itself and slot a + 1 its action a, so a function with three actions
    // has four slots.
    for (size_t f = 0; f < table.size(); ++f) {
        present[f].assign(table[f].actions.size() + 1, false);
    }
    // Answers are kept by code. emplace leaves an entry that is already there, so for a code met
    // twice the first element decides.
    std::map<CString, bool> answers;
    CXmlDoc reader;
    WalkRightDocument(reader, document,
                      [&](const RightFunction& function, const RightAction* action,
                          const CString& id, const CString& value) {
                          // The indexes come from the distance to the start of the arrays. This
                          // holds only while the walk hands out references into RightTable()
                          // itself, not copies.
                          const size_t f = static_cast<size_t>(&function - table.data());
                          const size_t slot =
                              action == nullptr
                                  ? 0
                                  : static_cast<size_t>(action - function.actions.data()) + 1;
                          present[f][slot] = true;
                          answers.emplace(id, RightValueGranted(value));
                          return false;
                      });
    auto stateOf = [&](size_t f, size_t slot, const char16_t* code) {
        if (m_bSelIsAdmin) {
            return static_cast<int>(CRightTree::StateChecked);
        }
        const auto answer = answers.find(CString(code));
        // A box is checked when its element is present, its table code was met as an ID, and the
        // value kept for that code grants the right. If any of the three is missing, it is
        // unchecked.
        const bool granted = present[f][slot] && answer != answers.end() && answer->second;
        return static_cast<int>(granted ? CRightTree::StateChecked : CRightTree::StateUnchecked);
    };
    for (size_t f = 0; f < table.size(); ++f) {
        m_tree->SetState(m_functionItems[f], stateOf(f, 0, table[f].code));
        // For an administrator nothing is disabled, so his clicks reach the handler and get the
        // refusal message.
        m_functionItems[f]->setDisabled(!m_bSelIsAdmin && !present[f][0]);
        for (size_t a = 0; a < table[f].actions.size(); ++a) {
            QTreeWidgetItem* item = m_actionItems[f][a];
            m_tree->SetState(item, stateOf(f, a + 1, table[f].actions[a].code));
            item->setDisabled(!m_bSelIsAdmin && !present[f][a + 1]);
        }
    }
}

void CUserRightDlg::RefuseAdministratorEdit() {
    ShowMsgBox(u"提示信息", kRefused, MSGBOX_ICON_HINT, MSGBOX_BUTTONS_OK);
}

// Turns the clicked box, carries the new state down to its actions, and adjusts the function above
// it.
void CUserRightDlg::OnStateClicked(QTreeWidgetItem* item) {
    if (m_bSelIsAdmin) {
        RefuseAdministratorEdit();
        return;
    }
    if (item == nullptr || item->isDisabled()) {
        return;
    }
    m_tree->setCurrentItem(item);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Anything that is not checked becomes checked.
    const int state = CRightTree::GetState(item) == CRightTree::StateChecked
                          ? CRightTree::StateUnchecked
                          : CRightTree::StateChecked;
    // The clicked box still has its old state during both calls. That does no harm, as
    // ApplyToAncestors leaves the item itself out of its comparison.
    ApplyToDescendants(item, state);
    ApplyToAncestors(item, state);
    // The page alone turns the clicked box; the tree never does.
    SetItemState(item, state);
    item->setExpanded(true);
    QApplication::restoreOverrideCursor();
}

// Edits go through here so that box and working copy agree. LoadUserRights sets the tree directly
// instead, because showing a document must not write to it.
void CUserRightDlg::SetItemState(QTreeWidgetItem* item, int state) {
    m_tree->SetState(item, state);
    UpdateDocValue(item, state);
}

// A disabled child keeps its state, but the walk still goes on below it.
void CUserRightDlg::ApplyToDescendants(QTreeWidgetItem* item, int state) {
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem* child = item->child(i);
        if (!child->isDisabled() && CRightTree::GetState(child) != CRightTree::StateNone) {
            SetItemState(child, state);
        }
        ApplyToDescendants(child, state);
    }
}

// Only siblings that differ from the new state touch the parent. With actions A and B checked,
// unchecking A finds B different, and the function is set to checked. With B already unchecked,
// nothing differs and the function keeps its box. An only child changes nothing above it.
void CUserRightDlg::ApplyToAncestors(QTreeWidgetItem* item, int state) {
    QTreeWidgetItem* parent = item->parent();
    if (parent == nullptr) {
        return;
    }
    bool mixed = false;
    for (int i = 0; i < parent->childCount() && !mixed; ++i) {
        QTreeWidgetItem* sibling = parent->child(i);
        if (sibling != item && !sibling->isDisabled() &&
            CRightTree::GetState(sibling) != CRightTree::StateNone) {
            mixed = CRightTree::GetState(sibling) != state;
        }
    }
    if (!mixed) {
        // Equal siblings leave the parent's box as it is; the rule goes one level up.
        ApplyToAncestors(parent, state);
        return;
    }
    // One granted action needs its function, so the boxes above are checked here even when the
    // click itself removed a right.
    for (QTreeWidgetItem* up = parent; up != nullptr; up = up->parent()) {
        if (!up->isDisabled() && CRightTree::GetState(up) != CRightTree::StateNone) {
            SetItemState(up, CRightTree::StateChecked);
        }
    }
}

// Writes 1 or 0 into the value attribute of the item's element in the working copy. False means
// that the element was not found and nothing was written. Elements are looked up by the names in
// the table, not by their codes.
bool CUserRightDlg::UpdateDocValue(QTreeWidgetItem* item, int state) {
    const int value = state == CRightTree::StateChecked ? 1 : 0;
    const int f = item->data(0, kFunctionRole).toInt();
    const int a = item->data(0, kActionRole).toInt();
    const std::vector<RightFunction>& table = RightTable();
    if (f < 0 || f >= static_cast<int>(table.size())) {
        return false;
    }
    const RightFunction& function = table[static_cast<size_t>(f)];
    // The document keeps a current position between calls, so each search starts again from the
    // top.
    m_xmlDoc.ResetPosition();
    if (!m_xmlDoc.FindElement(u"item")) {
        return false;
    }
    m_xmlDoc.EnterElement();
    // The element the check reads: the first of its name at its level.
    bool written = false;
    m_xmlDoc.ResetMainPosition();
    if (m_xmlDoc.FindElement(function.name)) {
        // -1 marks a function, whose own attribute is written; otherwise the action is looked for
        // among the children.
        if (a < 0) {
            written = m_xmlDoc.SetAttributeInt(u"value", value);
        } else if (a < static_cast<int>(function.actions.size())) {
            // Keeps the function as the current element but clears the child position, so that the
            // search begins at its first child.
            m_xmlDoc.SetPosition(m_xmlDoc.GetParentPosition(), m_xmlDoc.GetCurrentPosition(), 0);
            if (m_xmlDoc.FindChildElement(function.actions[static_cast<size_t>(a)].name)) {
                written = m_xmlDoc.SetChildAttributeInt(u"value", value);
            }
        }
    }
    m_xmlDoc.LeaveElement();
    return written;
}

// Sets each enabled box to one state, functions as well as actions, so no pass over the ancestors
// is needed. The label names what the next click will do.
void CUserRightDlg::OnSelectAll() {
    if (m_bSelIsAdmin) {
        RefuseAdministratorEdit();
        return;
    }
    m_bSelectAll = !m_bSelectAll;
    const int state = m_bSelectAll ? CRightTree::StateChecked : CRightTree::StateUnchecked;
    for (QTreeWidgetItem* function : m_functionItems) {
        if (!function->isDisabled()) {
            SetItemState(function, state);
        }
        ApplyToDescendants(function, state);
    }
    m_btnSelectAll->setText(m_bSelectAll ? QStringLiteral("全不选") : QStringLiteral("全选"));
}

// Follows its own switch, not the tree: items the user opened or closed by hand do not change what
// the next click does.
void CUserRightDlg::OnExpandAll() {
    m_bExpandAll = !m_bExpandAll;
    if (m_bExpandAll) {
        m_tree->expandAll();
    } else {
        m_tree->collapseAll();
    }
    m_btnExpand->setText(m_bExpandAll ? QStringLiteral("折叠") : QStringLiteral("展开"));
}

namespace {

// The mark and the current minute and second, "%d-%d", around the store of a document.
CString MinuteSecondLine(const char16_t* mark) {
    // The numbers are not padded: at five minutes and nine seconds past the hour the line ends in
    // "5-9".
    const CTime now = CTime::GetCurrentTime();
    CString line;
    line.Format(u"%s%d-%d", CString(mark), now.GetMinute(), now.GetSecond());
    return line;
}

} // namespace

bool CUserRightDlg::Save() {
    return SaveRights();
}

// Stores the working copy of the selected user. True also covers the cases with nothing to store;
// false means only that the store failed and the message has been shown.
bool CUserRightDlg::SaveRights() {
    if (m_bNoUser || m_strSelUserID.IsEmpty()) {
        return true;
    }
    const CString document = m_xmlDoc.GetDocText();
    // Compares the whole text with the database. A default document built for a user who has none
    // differs from the empty stored text, so saving writes it even when no box was touched.
    if (m_sysBll.GetXmlFromDataBase(m_context.m_db, m_strSelUserID) == document) {
        return true; // nothing changed since the last store
    }
    // Disabled during the store and the message box, so that a second click cannot start another
    // save. Each way out below has to enable it again.
    m_btnGrant->setEnabled(false);
    const int stored = m_sysBll.InsertXmlToDataBase(m_context.m_db, document, m_strSelUserID);
    // Only exactly 1 counts as stored.
    if (stored != 1) {
        // The working copy stays, so that the user can try again.
        ShowMsgBox(u"", u"权限设置失败，请稍后再试！", MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK);
        m_btnGrant->setEnabled(true);
        setFocus();
        return false;
    }
    WriteLogLine(document);
    WriteLogLine(MinuteSecondLine(u"起始"));
    // Resets the button for the next selection; the boxes stay as they were saved.
    if (m_bSelectAll) {
        m_bSelectAll = false;
        m_btnSelectAll->setText(QStringLiteral("全选"));
    }
    WriteLogLine(MinuteSecondLine(u"结束"));
    ShowMsgBox(u"", u"权限设置完毕!", MSGBOX_ICON_HINT, MSGBOX_BUTTONS_OK);
    // The page takes the focus back, so that its own key handling applies again after the message.
    setFocus();
    m_btnGrant->setEnabled(true);
    return true;
}
