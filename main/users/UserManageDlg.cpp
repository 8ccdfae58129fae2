/*
 * Lists the users in a grid whose user rows mirror m_rows, and carries out the rename, disable,
 * enable and delete buttons drawn in the cells. LoadUsers rebuilds grid and list together, so a
 * changed user is seen only after it has run. OnGridClick turns the clicked row into a user and
 * the column into an action, which works on the store by user name and then reloads. PlaceControls
 * measures how many rows fit; LoadUsers uses that number to pad the grid, and ShowBarPictures to
 * choose whether the scroll-bar pictures appear.
 */
#include "UserManageDlg.h"

#include "ChangeUserNameDlg.h"
#include "CommonTool.h"
#include "GrapChexBox.h"
#include "LayoutAnchor.h"
#include "LogLine.h"
#include "MessageBox.h"
#include "MessageIds.h"
#include "MsgBoxDlg.h"
#include "OperatorNameDlg.h"
#include "PageContext.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinFonts.h"
#include "SpreadGrid.h"
#include "Util.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr int kHeaderHeight = 26;
constexpr int kRowHeight = 23;
constexpr int kBarWidth = 15;
// Height of the top and the bottom piece; the middle piece fills what is left between them.
constexpr int kBarCap = 18;
// The grid's own border line, one pixel on each side.
constexpr int kGridFrame = 2;
// A COLORREF keeps red in its lowest byte: 0x6F5033 is red 0x33, green 0x50, blue 0x6F, and
// 0xFF0000 below is blue, not red.
constexpr COLORREF kButtonText = 0x6F5033;
constexpr COLORREF kGreyText = 0x828282;
constexpr COLORREF kAdminText = 0xFF0000;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kHighlightBack = 0xFFEBE1;
constexpr const char16_t* kDisabledUser = u"该用户已被停用，请先启用该用户!";

// The two parts are joined without a separator, so the relative path has to begin with its own
// backslash.
CString SkinPath(const char16_t* relative) {
    CCommonTool tool;
    return tool.GetAppPath() + relative;
}

// The caption must be UTF-8. Only the text colour is given; the other four colours are passed as
// invalid QColors.
CSpreadCellType ButtonType(const char* caption, COLORREF text) {
    CSpreadCellType type = CSpreadCellType::Button(QString::fromUtf8(caption));
    type.SetButtonColors(CSpreadGrid::ColorFromRef(text), QColor(), QColor(), QColor(), QColor());
    return type;
}

} // namespace

// The grid is set up before LoadUsers fills it, and the signals are connected afterwards, so this
// first load marks the active row by its direct call alone. The visible row count is still 0 then,
// which keeps the bar pictures hidden until a resize event has run PlaceControls.
CUserManageDlg::CUserManageDlg(CPageContext& context, QWidget* parent)
    : CMessageWindow<QWidget>(parent), m_context(context) {
    setFont(SkinFontNormal());
    m_grid = new CSpreadGrid(this);
    m_btnAdd = new CSkinBitmapButton(QStringLiteral("新增用户"), this);
    m_btnRights = new CSkinBitmapButton(QStringLiteral("权限管理"), this);
    m_chkHide = new CGrapChexBox(this);
    m_chkHide->setText(QStringLiteral("隐藏停用的账户"));
    const char16_t* const pictures[] = {u"\\Skin2\\verbar\\verbar_up.bmp",
                                        u"\\Skin2\\verbar\\verbar.bmp",
                                        u"\\Skin2\\verbar\\verbar_down.bmp"};
    for (int i = 0; i < 3; ++i) {
        m_bars[i] = new CSkinBtn(this);
        const CString path = SkinPath(pictures[i]);
        // The same picture four times, so the piece looks alike in all its states; it is
        // decoration and takes no focus either.
        m_bars[i]->SetBitmaps(path, path, path, path);
        m_bars[i]->setFocusPolicy(Qt::NoFocus);
    }
    for (CSkinBitmapButton* button : {m_btnAdd, m_btnRights}) {
        button->setAutoDefault(false);
    }
    InitGrid();
    LoadUsers();
    m_chkHide->SetBkColor(0xFAFAFA);
    LayoutAttachBySize(this, m_btnAdd, 5, -34, 80, 24);
    LayoutAttachBySize(this, m_btnRights, 95, -34, 80, 24);
    LayoutAttachBySize(this, m_chkHide, -120, -28, 120, 20);

    connect(m_grid, &CSpreadGrid::clicked, this, &CUserManageDlg::OnGridClick);
    connect(m_grid, &CSpreadGrid::activeCellChanged, this,
            [this](int, int row) { HighlightActiveRow(row); });
    connect(m_btnAdd, &QPushButton::clicked, this, &CUserManageDlg::OnAddUser);
    connect(m_btnRights, &QPushButton::clicked, this, &CUserManageDlg::OnShowRights);
    connect(m_chkHide, &QPushButton::clicked, this, &CUserManageDlg::OnHideDisabled);
    resize(600, 400);
}

CUserManageDlg::~CUserManageDlg() = default;

void CUserManageDlg::InitGrid() {
    CUtil::InitGridStyle(m_grid, FALSE, FALSE);
    m_grid->SetMaxCols(MaxCols);
    m_grid->SetMaxRows(MinRows);
    // Six texts for columns 0 to MaxCols, column 0 being the row header; a change of MaxCols needs
    // a matching entry here.
    const char16_t* const headers[] = {u"行号", u"用户", u"管理", u"", u"", u"ID"};
    for (int col = 0; col <= MaxCols; ++col) {
        m_grid->SetText(col, 0, CString(headers[col]));
        m_grid->SetUserResizeCol(col, false);
    }
    // The header "管理" stretches over columns 2 to 4, the three button columns, which is why the
    // next two header texts are empty.
    m_grid->AddCellSpan(2, 0, 3, 1);
    m_grid->SetRowHeight(0, kHeaderHeight);
    m_grid->SetRowHeight(CSpreadGrid::AllRows, kRowHeight);
    m_grid->SetCellType(1, CSpreadGrid::AllRows, MaxCols, CSpreadGrid::AllRows,
                        CSpreadCellType::StaticText());
}

// Built once per load and shared by the rows. Grey is only a look: a click on a grey button still
// arrives in OnGridClick, and RequireEnabled turns it down.
void CUserManageDlg::BuildCellTypes() {
    m_typeText = CSpreadCellType::StaticText();
    m_typeRename = ButtonType("修改", kButtonText);
    m_typeRenameGrey = ButtonType("修改", kGreyText);
    m_typeDisable = ButtonType("停用", kButtonText);
    m_typeEnable = ButtonType("启动", kButtonText);
    m_typeDelete = ButtonType("删除", kButtonText);
    m_typeDeleteGrey = ButtonType("删除", kGreyText);
}

// Grid rows count from 1 and m_rows from 0: with three users row 3 reads m_rows[2], and row 4, a
// filler, is black. An administrator keeps his colour even when disabled, since that test comes
// first.
COLORREF CUserManageDlg::RowTextColor(int row) const {
    if (row < 1 || row > static_cast<int>(m_rows.size())) {
        return kBlack;
    }
    const LocalUser& user = m_rows[static_cast<size_t>(row - 1)];
    return user.admin ? kAdminText : (user.disabled ? kGreyText : kBlack);
}

void CUserManageDlg::FillRow(int row, const LocalUser& user) {
    CString name = user.name;
    // The suffix goes into the cell only; the store calls use user.name, which stays without it.
    if (user.admin) {
        name += u"(管理员)";
    }
    m_grid->SetText(1, row, name);
    m_grid->SetCellType(2, row, user.disabled ? m_typeRenameGrey : m_typeRename);
    m_grid->SetText(2, row, CString(u"修改"));
    // An administrator can be renamed but neither disabled nor deleted, so his columns 3 and 4 are
    // plain text. OnGridClick repeats this test, because a click on a plain cell is reported too.
    if (user.admin) {
        m_grid->SetCellType(3, row, m_typeText);
        m_grid->SetCellType(4, row, m_typeText);
    } else {
        m_grid->SetCellType(3, row, user.disabled ? m_typeEnable : m_typeDisable);
        m_grid->SetText(3, row, CString(user.disabled ? u"启动" : u"停用"));
        m_grid->SetCellType(4, row, user.disabled ? m_typeDeleteGrey : m_typeDelete);
        m_grid->SetText(4, row, CString(u"删除"));
    }
    m_grid->SetText(5, row, user.id);
    CUtil::SetRowFontColor(m_grid, row, kWhite, RowTextColor(row));
}

// Clears the grid, reads the users again and brings back the active row. The steps between the two
// SetRedraw calls must all be passed, or the grid stays frozen.
void CUserManageDlg::LoadUsers() {
    m_grid->SetRedraw(false);
    m_grid->ClearRange(1, CSpreadGrid::AllRows, MaxCols, CSpreadGrid::AllRows);
    BuildCellTypes();
    m_grid->SetCellType(1, CSpreadGrid::AllRows, MaxCols, CSpreadGrid::AllRows, m_typeText);
    m_grid->SetColor(CSpreadGrid::AllCols, CSpreadGrid::AllRows, kWhite, kBlack);
    // All row colours were just reset, so there is no old highlight to take back.
    m_nHighlightRow = 0;
    std::vector<LocalUser> users;
    ReadLocalUsers(m_sysBll, m_context.m_db, true, users);
    m_rows.clear();
    for (const LocalUser& user : users) {
        // Hidden users never enter m_rows, so row numbers, clicks and colours count the shown
        // users alone.
        if (!(m_bHideDisabled && user.disabled)) {
            m_rows.push_back(user);
        }
    }
    // Empty rows pad the page. With room for 14 rows, 3 users give 14 rows and 20 users give 20;
    // before the first layout the minimum of 11 applies.
    const int rows = std::max({MinRows, m_nVisibleRows, static_cast<int>(m_rows.size())});
    m_grid->SetMaxRows(rows);
    for (size_t i = 0; i < m_rows.size(); ++i) {
        FillRow(static_cast<int>(i) + 1, m_rows[i]);
    }
    m_grid->SetRedraw(true);
    ShowBarPictures();
    // If the last of five users was active and is deleted, row 4 becomes active. With no users
    // left it is 0: the cell then rests on row 1, but nothing is highlighted.
    if (m_nActiveRow > static_cast<int>(m_rows.size())) {
        m_nActiveRow = static_cast<int>(m_rows.size());
    }
    m_grid->SetActiveCell(1, std::max(m_nActiveRow, 1));
    // Called directly because the active cell may not have moved, while its highlight was wiped
    // above.
    HighlightActiveRow(m_nActiveRow);
    m_grid->setFocus();
    update();
}

// With 14 visible rows, a grid of 14 rows shows the pictures and one of 20 hides them. Run it
// again after either number changes. The pieces are raised because they lie over the right edge of
// the grid, their sibling.
void CUserManageDlg::ShowBarPictures() {
    // The pictures stand in for a scroll bar only while every row fits, that is while the
    // grid shows none of its own.
    const bool fits = m_nVisibleRows > 0 && m_grid->GetMaxRows() <= m_nVisibleRows;
    for (CSkinBtn* piece : m_bars) {
        piece->setVisible(fits);
        piece->raise();
    }
}

// Moves the highlight: the old row gets its plain colours back, computed anew from m_rows, so the
// list and the grid must belong to the same load. A row without a user only removes the old
// highlight.
void CUserManageDlg::HighlightActiveRow(int row) {
    if (m_nHighlightRow >= 1 && m_nHighlightRow <= m_grid->GetMaxRows()) {
        m_grid->SetColorRange(1, m_nHighlightRow, MaxCols, m_nHighlightRow, kWhite,
                              RowTextColor(m_nHighlightRow));
    }
    m_nHighlightRow = 0;
    if (row < 1 || row > static_cast<int>(m_rows.size())) {
        return;
    }
    // The row keeps its own text colour (administrator, disabled) on the highlight.
    m_grid->SetColorRange(1, row, MaxCols, row, kHighlightBack, RowTextColor(row));
    m_nHighlightRow = row;
}

// At 600 by 400 with a 26 pixel header, (400 - 35 - 26 - 1 - 2) / 23 gives 14 rows. The grid is
// then 588 wide and 26 + 14 * 23 + 2 = 350 high, so no row is cut at its lower edge.
void CUserManageDlg::PlaceControls() {
    const int w = width();
    const int h = height();
    const int header = m_grid->GetRowHeight(0);
    m_nVisibleRows = std::max(0, (h - 35 - header - 1 - kGridFrame) / kRowHeight);
    const int gridWidth = std::max(0, w - 12);
    m_grid->setGeometry(6, 1, gridWidth, header + m_nVisibleRows * kRowHeight + kGridFrame);
    // Only adds filler rows; LoadUsers sets the count afresh.
    if (m_grid->GetMaxRows() < m_nVisibleRows) {
        m_grid->SetMaxRows(m_nVisibleRows);
    }
    // Room for the scroll bar and the border, so that a scroll bar never needs a second.
    CUtil::SetColWidthsByRatioEx(m_grid, gridWidth, 6, 0.1, -1, 0.1, 0.1, 0.1, 0, 16 + kGridFrame);
    const QRect grid = m_grid->geometry();
    // QRect::right() and bottom() name the last pixel inside, hence the + 1. In the 600 by 400
    // case the pieces start at x 579, and the middle one is 351 - 1 - 36 = 314 high.
    const int left = grid.right() + 1 - kBarWidth;
    const int top = grid.top();
    const int bottom = grid.bottom() + 1;
    m_bars[0]->setGeometry(left, top, kBarWidth, kBarCap);
    m_bars[1]->setGeometry(left, top + kBarCap, kBarWidth, std::max(0, bottom - top - 2 * kBarCap));
    m_bars[2]->setGeometry(left, bottom - kBarCap, kBarWidth, kBarCap);
    ShowBarPictures();
    LayoutApply(this);
}

void CUserManageDlg::resizeEvent(QResizeEvent* event) {
    CMessageWindow<QWidget>::resizeEvent(event);
    PlaceControls();
}

// The frame starts one pixel left of and above the grid, which covers its inside. With a one pixel
// pen drawRect strokes one pixel past the rectangle's lower edge, so the bottom line falls just
// under the grid.
void CUserManageDlg::paintEvent(QPaintEvent*) {
    QPainter dc(this);
    dc.fillRect(rect(), QColor(0xFA, 0xFA, 0xFA));
    dc.setPen(QColor(0xC4, 0xC4, 0xC4));
    dc.setBrush(QColor(0xF2, 0xF2, 0xF2));
    dc.drawRect(QRect(QPoint(5, 0), QPoint(width() - 22, m_grid->geometry().bottom())));
}

// Asks the store instead of trusting user.disabled, which is as old as the last load. A failed
// read counts as a refusal, so the caller needs no handling of its own.
bool CUserManageDlg::RequireEnabled(const LocalUser& user) {
    try {
        if (m_sysBll.IsEnableUserItem(m_context.m_db, user.name)) {
            return true;
        }
        MessageBox(kDisabledUser, u"提示", MB_OK);
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CUserManageDlg: %s", e.errorMessage());
        ShowMsgBox(u"提示信息", u"无法读取该用户的状态，请稍后再试！", MSGBOX_ICON_WARNING,
                   MSGBOX_BUTTONS_OK);
    }
    return false;
}

void CUserManageDlg::OnGridClick(int col, int row) {
    if (col < 1 && row < 1) {
        return;
    }
    // Header clicks and clicks on filler rows end here: with three users in eleven rows, rows 4 to
    // 11 do nothing.
    if (row < 1 || row > static_cast<int>(m_rows.size())) {
        return;
    }
    // Kept for the reload, which returns to this row, and for OnShowRights, which sends it.
    m_nActiveRow = row;
    // A copy: every action reloads the rows.
    const LocalUser user = m_rows[static_cast<size_t>(row - 1)];
    // The column numbers are those FillRow gives to the buttons; both places have to change
    // together.
    if (col == 2) {
        RenameUser(user);
    } else if (col == 3 && !user.admin) {
        ToggleUser(user);
    } else if (col == 4 && !user.admin) {
        DeleteUser(user);
    }
}

void CUserManageDlg::RenameUser(const LocalUser& user) {
    if (!RequireEnabled(user)) {
        return;
    }
    m_sysBll.AddOperateInfo(m_context.m_dbWeb, u"301");
    CChangeUserNameDlg dialog(m_context, this);
    // The name must be set before OnInitDialog, which is called by hand here, and that before
    // exec. The dialog hands the new name back in the same member, so the comparison below, not
    // the result of exec, tells whether to reload.
    dialog.m_strUserName = user.name;
    dialog.OnInitDialog();
    dialog.exec();
    if (dialog.m_strUserName != user.name) {
        LoadUsers();
    }
}

// Reads the present state from the store and writes its opposite. RequireEnabled is not asked,
// since it would keep a disabled user from being enabled again. The reload also follows a failure,
// so the row shows what the store holds.
void CUserManageDlg::ToggleUser(const LocalUser& user) {
    try {
        const bool enabled = m_sysBll.IsEnableUserItem(m_context.m_db, user.name);
        m_sysBll.EnableUserItem(m_context.m_db, user.name, !enabled);
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CUserManageDlg: %s", e.errorMessage());
        ShowMsgBox(u"提示信息", u"用户状态修改失败！", MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK);
    }
    LoadUsers();
}

// The question to the user comes last, after the checks that could forbid the deletion. UserIsUsed
// answers in three ways: above 0 is in use, below 0 is unknown, and only 0 goes on.
void CUserManageDlg::DeleteUser(const LocalUser& user) {
    if (!RequireEnabled(user)) {
        return;
    }
    const int used = m_sysBll.UserIsUsed(m_context.m_db, user.name);
    if (used > 0) {
        ShowMsgBox(u"", u"用户已使用不可删除，请采取停用功能禁用。", MSGBOX_ICON_HINT,
                   MSGBOX_BUTTONS_OK);
        return;
    }
    if (used < 0) {
        // Unknown whether a bill names him: a deleted author would orphan his bills.
        ShowMsgBox(u"", u"无法确认该用户是否已使用，暂不能删除，请稍后再试！", MSGBOX_ICON_WARNING,
                   MSGBOX_BUTTONS_OK);
        return;
    }
    // The yes/no box reports its yes as MSGBOX_RESULT_OK; any other result keeps the user.
    if (ShowMsgBox(u"提示信息", u"您是否确定删除该用户?", MSGBOX_ICON_QUESTION,
                   MSGBOX_BUTTONS_YESNO) != MSGBOX_RESULT_OK) {
        return;
    }
    try {
        m_sysBll.DeleteUserItem(m_context.m_db, user.name);
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CUserManageDlg: %s", e.errorMessage());
        ShowMsgBox(u"提示信息", u"用户删除失败！", MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK);
    }
    LoadUsers();
}

void CUserManageDlg::OnAddUser() {
    COperatorNameDlg dialog(m_context, this);
    dialog.m_strCaption = u"用户新增";
    // As with the rename dialog, the caption is set first and OnInitDialog runs before exec.
    dialog.OnInitDialog();
    if (dialog.exec() == QDialog::Accepted) {
        LoadUsers();
    }
}

void CUserManageDlg::OnShowRights() {
    // Posted, not sent, so this click handler returns before the parent acts. The row counts from
    // 1 in this grid; 0 means that no user row has been clicked.
    PostMessage(parentWidget(), WM_SHOW_USER_RIGHTS, static_cast<WPARAM>(m_nActiveRow), 0);
}

// Box and flag are flipped separately, so they have to start out in the same state.
void CUserManageDlg::OnHideDisabled() {
    m_chkHide->SetCheck(m_chkHide->GetCheck() != 0 ? 0 : 1);
    m_bHideDisabled = !m_bHideDisabled;
    LoadUsers();
}
