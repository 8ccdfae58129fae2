/*
 * Builds the account page, fills its list and total from the database, and routes clicks, messages
 * and keys. The constructor makes the controls, and OnInitDialog then prepares the grids and
 * fields and connects the signals. LoadAccounts is the path by which accounts reach the list: it
 * reads, sorts, writes the cells, and then colours and sums what the cells hold. Refresh, tab
 * change, keyword change and moved balances all end there. The highlighted row and the visible row
 * count are members, so they outlast a reload.
 */
#include "SettleAcctDlg.h"

#include "AccInfoBLL.h"
#include "ControlId.h"
#include "MessageBox.h"
#include "MessageIds.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "QtText.h"
#include "SettleAcctKeywordSearch.h"
#include "SettleAcctRows.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SkinFonts.h"
#include "SkinLabel.h"
#include "SpreadGrid.h"
#include "SysBLL.h"
#include "Util.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QRegularExpressionValidator>

#include <algorithm>
#include <vector>

namespace {

constexpr double kAmountLimit = 1e15;
// COLORREF holds blue, green, red from the high byte down: 0x0000FF is pure red, and 0xFFEBE1 is a
// light blue with red E1, green EB and blue FF.
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kText = 0x3C3C3C;
constexpr COLORREF kHighlight = 0xFFEBE1;
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kButtonText = 0x6F5033;

CSpreadCellType LinkButton(const char* caption) {
    const QColor white = CSpreadGrid::ColorFromRef(kWhite);
    CSpreadCellType type = CSpreadCellType::Button(QString::fromUtf8(caption));
    type.SetButtonColors(CSpreadGrid::ColorFromRef(kButtonText), white, white, white, white);
    return type;
}

} // namespace

CSettleAcctDlg::CSettleAcctDlg(CPageContext& context, const CString& name, QWidget* parent)
    : CFunctionPage(name, parent), m_context(context) {
    // The control members are raw pointers without initial values, so nothing may touch a control
    // before this call has run.
    CreateControls();
    InitSkin();
}

CSettleAcctDlg::~CSettleAcctDlg() = default;

void CSettleAcctDlg::CreateControls() {
    auto button = [this](int id, const char16_t* text) {
        auto* control = new CSkinBitmapButton(QStringOf(CString(text)), this);
        SetDlgCtrlID(control, id);
        // Inside a QDialog, Enter in a field can press an auto-default button. With this off,
        // HandleKey decides what Enter does.
        control->setAutoDefault(false);
        return control;
    };
    auto label = [this](int id, const char16_t* text) {
        auto* control = new CSkinLabel(QStringOf(CString(text)), this);
        SetDlgCtrlID(control, id);
        return control;
    };
    auto edit = [this](int id) {
        auto* control = new CSkinEdit(this);
        SetDlgCtrlID(control, id);
        return control;
    };
    m_btnTitle = new CSkinBtn(this);
    SetDlgCtrlID(m_btnTitle, 2426);
    m_btnTitle->setFocusPolicy(Qt::NoFocus);
    m_btnNew = button(2390, u"新增账户(&N)");
    m_btnPrint = button(1530, u"打印(&P)");
    m_btnPreview = button(1587, u"预览");
    m_btnRefresh = button(2421, u"刷 新(&R)");
    m_lblName = label(2395, u"账户名称：");
    m_editName = edit(1295);
    m_lblBankName = label(2393, u"银行名称：");
    m_editBankName = edit(1293);
    m_lblBankNo = label(2396, u"银行账号：");
    m_editBankNo = edit(1296);
    m_lblInitAmount = label(2394, u"初始余额：");
    m_editInitAmount = edit(1294);
    m_lblCurAmount = label(2397, u"当前余额：");
    m_editCurAmount = edit(1297);
    m_btnSave = button(2398, u"保存(&O)");
    m_btnCancel = button(2400, u"取消(&C)");
    m_pGrid = new CSpreadGrid(this);
    SetDlgCtrlID(m_pGrid, 2388);
    m_pGridTotal = new CSpreadGrid(this);
    SetDlgCtrlID(m_pGridTotal, 2389);
    m_pGridTotal->hide();
    // The order of this array fixes the control IDs: 2401 for the upper piece, 2402 for the
    // middle, 2403 for the lower.
    CSkinBtn** bars[] = {&m_btnBarUp, &m_btnBar, &m_btnBarDown};
    for (int i = 0; i < 3; ++i) {
        *bars[i] = new CSkinBtn(this);
        SetDlgCtrlID(*bars[i], 2401 + i);
        (*bars[i])->setFocusPolicy(Qt::NoFocus);
    }
    m_tooltip = new CPPToolTip(this);
    // LoadAccounts tests this pointer and reads with an empty keyword while the box does not
    // exist. OnInitDialog creates it.
    m_pSearchDlg = nullptr;
}

// Meant to run once per page: a second run would connect every signal again, so that one click on
// Save or on a row's delete button would be handled twice.
BOOL CSettleAcctDlg::OnInitDialog() {
    m_btnTitle->setText(QStringLiteral("结算账户"));
    m_pGridTotal->show();
    CUtil::InitGridStyle(m_pGrid, FALSE, FALSE);
    CUtil::InitGridStyle(m_pGridTotal, TRUE, FALSE);
    InitGrids();
    InitPanelEdits();
    // Made and kept hidden: the page offers no control that shows it.
    m_pSearchDlg = new CKeywordSearchDlg(this);
    m_pSearchDlg->SetHintText(u"请输入账户名称关键字查询");
    m_pSearchDlg->hide();
    m_tooltip->SetAutoHideTime(3000);
    ShowPanelControls(false);
    ConnectControls();
    // Comes after the search box and the other controls are made, because WatchKeys reaches only
    // the children that exist when it runs.
    WatchKeys(this);
    LayoutControls();
    // Postings of other pages move the balances.
    WatchFigures(m_context, CPageContext::FiguresAccounts);
    return TRUE;
}

// The whole list is read, not just the amounts, since a changed balance also affects the order of
// colours and the total.
void CSettleAcctDlg::RefreshFigures() {
    LoadAccounts();
}

void CSettleAcctDlg::InitGrids() {
    const int moneyDecimals = m_context.m_nMoneyDecimal;
    const CSpreadCellType number =
        CSpreadCellType::Number(moneyDecimals, -kAmountLimit, kAmountLimit, true);
    const char16_t* const headers[] = {u"行号", u"账户名称", u"银行名称", u"银行账号", u"当前余额",
                                       u"操作", u"",         u"账户ID",   u"账户代码"};
    m_pGrid->SetColHeaderRows(1);
    // The total grid is one row under the list's columns; its header stays hidden.
    m_pGridTotal->SetColHeaderRows(0);
    // Both grids get the same columns and cell types, so an amount in the total grid is formatted
    // like those in the list.
    for (CSpreadGrid* grid : {m_pGrid, m_pGridTotal}) {
        grid->SetMaxCols(kColumnCount);
        grid->SetHeaderAutoMerge(false);
        // Column 0 is the row header, so the loop needs kColumnCount + 1 captions, 9 for 8
        // columns. A new column needs its own entry in the array, or the loop reads past the end.
        for (int col = 0; col <= kColumnCount; ++col) {
            grid->SetText(col, 0, CString(headers[col]));
        }
        // The delete and edit columns share one header cell, which is why the caption after "操作"
        // is empty.
        grid->AddCellSpan(kColDelete, 0, 2, 1);
        // The static type goes to all columns first and the number type then replaces it in the
        // amount column; the other way round the number type would be lost.
        grid->SetCellType(1, CSpreadGrid::AllRows, kColumnCount, CSpreadGrid::AllRows,
                          CSpreadCellType::StaticText());
        grid->SetCellType(kColAmount, CSpreadGrid::AllRows, number);
    }
    m_pGrid->SetMaxRows(kInitialRows);
    m_pGrid->SetRowHeight(0, kHeaderHeight);
    m_pGrid->SetRowHeight(CSpreadGrid::AllRows, kRowHeight);
    m_pGrid->SetScrollBarPolicy(Qt::ScrollBarAlwaysOff, Qt::ScrollBarAsNeeded);

    m_pGridTotal->SetMaxRows(1);
    m_pGridTotal->SetRowHeight(CSpreadGrid::AllRows, kHeaderHeight);
    m_pGridTotal->SetOperationMode(CSpreadGrid::OperationReadOnly);
    m_pGridTotal->SetRowHeaderAutoNumbers(false);
    m_pGridTotal->SetScrollBarPolicy(Qt::ScrollBarAlwaysOff, Qt::ScrollBarAlwaysOff);
    m_pGridTotal->SetText(0, 1, CString(u"合计"));
    m_pGridTotal->AddCellSpan(kColDelete, 1, 2, 1);
}

void CSettleAcctDlg::InitPanelEdits() {
    const int moneyDecimals = m_context.m_nMoneyDecimal;
    const QFont& font = SkinFontNormal();
    for (CSkinEdit* edit :
         {m_editName, m_editBankName, m_editBankNo, m_editInitAmount, m_editCurAmount}) {
        edit->setFont(font);
    }
    // The opening balance is for display only: it is locked here, and RedrawEditBand locks it
    // again whenever the band is redrawn.
    m_editInitAmount->SetNumeric(TRUE, moneyDecimals);
    m_editInitAmount->setReadOnly(true);
    m_editInitAmount->setEnabled(false);
    // A balance may be negative, so the minus sign is taken; 14 integer digits at most.
    m_editCurAmount->SetNumeric(TRUE, moneyDecimals).SetMaxLength(14 + moneyDecimals);
    // Digits only; an empty number stays empty (no "0"), so the bank checks see it so.
    m_editBankNo->SetMaxLength(25);
    // The pattern accepts no digits at all, so the field can be cleared again. The validator
    // belongs to the edit and is deleted with it.
    m_editBankNo->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,25}")), m_editBankNo));
    m_editName->SetMaxLength(50);
}

void CSettleAcctDlg::ConnectControls() {
    connect(m_pGrid, &CSpreadGrid::clicked, this, &CSettleAcctDlg::OnGridClick);
    connect(m_pGrid, &CSpreadGrid::buttonClicked, this, &CSettleAcctDlg::OnGridButton);
    connect(m_pGrid, &CSpreadGrid::doubleClicked, this, &CSettleAcctDlg::OnGridDblClick);
    connect(m_btnNew, &QPushButton::clicked, this, [this] { OnNewAccount(); });
    connect(m_btnPrint, &QPushButton::clicked, this, [this] { PrintAccounts(2); });
    connect(m_btnPreview, &QPushButton::clicked, this, [this] { PrintAccounts(4); });
    connect(m_btnRefresh, &QPushButton::clicked, this, [this] { OnRefresh(); });
    // HandleKey runs the same pair of calls for Enter, so a click and the key leave the panel in
    // the same state.
    connect(m_btnSave, &QPushButton::clicked, this, [this] {
        OnSave();
        RedrawEditBand();
    });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { OnCancelEdit(); });
}

// A failed read still goes through all steps with no rows: the list ends up empty, the total zero,
// and the error is shown last. The steps after the read depend on the cells being written, because
// colours and total are taken from the grid and not from the rows vector.
void CSettleAcctDlg::LoadAccounts() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CSpreadGrid* grid = m_pGrid;
    grid->SetRedraw(false);
    // The old texts and buttons are removed before the row count changes. After a list of 20
    // accounts shrinks to 3, rows 4 to 20 would otherwise keep old names and buttons.
    if (grid->GetMaxRows() >= 1) {
        grid->ClearRange(1, 1, kColumnCount, grid->GetMaxRows());
    }
    // Filler rows carry no buttons.
    grid->SetCellType(kColDelete, CSpreadGrid::AllRows, kColEdit, CSpreadGrid::AllRows,
                      CSpreadCellType::StaticText());
    CString keyword = m_pSearchDlg != nullptr ? m_pSearchDlg->GetKeyword() : CString();
    CSysBLL::GetSafeString(keyword);
    CString error;
    std::vector<SettleAcctRow> rows;
    bool read = false;
    try {
        CppSQLite3Query query = CAccInfoBLL().GetAccDateForList(m_context.m_db, keyword, error);
        // A null query is a failure the service reports through the error text. A query without
        // rows is a success and gives an empty list without a message.
        if (!query.isNull()) {
            rows = ReadSettleAcctRows(query);
            read = true;
        }
    } catch (const CppSQLite3Exception& e) {
        error = e.errorMessage();
    }
    SortSettleAcctRowsByKeyword(rows, keyword);
    const int count = static_cast<int>(rows.size());
    // The grid never has fewer rows than the page shows. With 16 visible rows, 5 accounts give 16
    // rows, 11 of them filler, while 40 accounts give 40. Loops over the grid therefore have to
    // skip rows without a name.
    grid->SetMaxRows(std::max(count, m_nVisibleRows));
    const CSpreadCellType deleteButton = LinkButton("删除");
    const CSpreadCellType editButton = LinkButton("修改");
    const int moneyDecimals = m_context.m_nMoneyDecimal;
    for (int i = 0; i < count; ++i) {
        const SettleAcctRow& account = rows[static_cast<size_t>(i)];
        // Row 0 of the grid is the header, so the first account goes to row 1.
        const int row = i + 1;
        grid->SetText(kColName, row, account.name);
        grid->SetText(kColBankName, row, account.bankName);
        grid->SetText(kColBankNo, row, account.bankNo);
        // Written with the money decimals as they are, not cut to two first.
        grid->SetText(kColAmount, row, CUtil::FormatDecimal(account.curAmount, moneyDecimals));
        grid->SetText(kColID, row, account.id);
        grid->SetText(kColSearchCode, row, account.searchCode);
        // Only the exact text "0" brings a delete button; an empty or different value is treated
        // like a system account. DeleteAccountRow asks the database again before it deletes.
        if (account.isSystem == u"0") {
            grid->SetCellType(kColDelete, row, deleteButton);
            grid->SetText(kColDelete, row, CString(u"删除"));
        }
        grid->SetCellType(kColEdit, row, editButton);
        grid->SetText(kColEdit, row, CString(u"修改"));
    }
    // Reads the amounts back from the cells, so it has to follow the loop above.
    PaintRowColours();
    grid->SetRedraw(true);
    ShowBarPictures();
    UpdateTotal();
    QApplication::restoreOverrideCursor();
    // The message waits until redrawing is on and the normal cursor is back, as the box blocks
    // here until it is answered.
    if (!read) {
        AfxMessageBox(error, MB_OK);
    }
}

// Paints in layers: the whole list, then the highlighted row, then negative amounts. Until a cell
// is clicked the text is dark grey; after that it is black, with one row highlighted.
void CSettleAcctDlg::PaintRowColours() {
    CSpreadGrid* grid = m_pGrid;
    const int rows = grid->GetMaxRows();
    if (m_bClickedLook) {
        grid->SetColorRange(1, 1, kColumnCount, rows, kWhite, kBlack);
        // The highlight is kept as a row number, and a reload may have left fewer rows than that.
        // Zero means that no row has been chosen.
        if (m_nHighlightRow >= 1 && m_nHighlightRow <= rows) {
            grid->SetColorRange(1, m_nHighlightRow, kColumnCount, m_nHighlightRow, kHighlight,
                                kBlack);
        }
    } else {
        grid->SetColorRange(1, 1, kColumnCount, rows, kWhite, kText);
    }
    // Red comes last, because the range calls above would paint over it. An amount of -0.01 turns
    // red, while zero keeps the normal colour.
    for (int row = 1; row <= rows; ++row) {
        double value = 0;
        if (!CUtil::GetCellText(grid, kColName, row).IsEmpty() &&
            grid->GetFloat(kColAmount, row, &value) && value < 0) {
            grid->SetColor(kColAmount, row, CSpreadGrid::ColorNone, kRed);
        }
    }
}

void CSettleAcctDlg::ShowBarPictures() {
    // LoadAccounts never sets fewer rows than are visible, so this tells whether all accounts fit:
    // with 16 visible rows, 16 accounts show the pictures and 17 hide them.
    const bool fits = m_nVisibleRows >= m_pGrid->GetMaxRows();
    for (CSkinBtn* piece : {m_btnBarUp, m_btnBar, m_btnBarDown}) {
        piece->setVisible(fits);
        // The pictures are siblings of the grid, so they must be raised to lie above it.
        piece->raise();
    }
}

// Adds up the cells as LoadAccounts wrote them, already at the money decimals, so the total agrees
// with the amounts on view. It has to be called again after any change to the list.
void CSettleAcctDlg::UpdateTotal() {
    double total = 0;
    for (int row = 1; row <= m_pGrid->GetMaxRows(); ++row) {
        double value = 0;
        if (!CUtil::GetCellText(m_pGrid, kColName, row).IsEmpty() &&
            m_pGrid->GetFloat(kColAmount, row, &value)) {
            total += value;
        }
    }
    m_pGridTotal->SetText(kColAmount, 1, CUtil::FormatDecimal(total, m_context.m_nMoneyDecimal));
}

void CSettleAcctDlg::OnGridClick(int col, int row) {
    // A click on the header row or the row-number column keeps the present highlight; the colours
    // are painted again either way.
    if (col >= 1 && row >= 1) {
        m_bClickedLook = true;
        m_nHighlightRow = row;
    }
    PaintRowColours();
}

void CSettleAcctDlg::OnGridButton(int col, int row) {
    // A filler row has no ID, so a click there is dropped before a handler could turn the empty
    // text into account 0.
    if (row < 1 || CUtil::GetCellText(m_pGrid, kColID, row).IsEmpty()) {
        return;
    }
    if (col == kColDelete) {
        DeleteAccountRow(row);
    } else if (col == kColEdit) {
        EditAccount(row);
    }
}

void CSettleAcctDlg::OnGridDblClick(int /*col*/, int row) {
    if (row < 1) {
        return;
    }
    CString name = CUtil::GetCellText(m_pGrid, kColName, row);
    CSysBLL::GetSafeString(name);
    // The right is asked only when a name is left after cleaning, so a double-click on a filler
    // row ends without that check.
    if (!name.IsEmpty() && m_context.CheckRight(u"1802")) {
        EditAccount(row);
    }
}

void CSettleAcctDlg::OnRefresh() {
    LoadAccounts();
    m_pGrid->update();
}

void CSettleAcctDlg::ShowBalloon(const CString& text, const QPoint& screenPoint) {
    if (m_tooltip != nullptr) {
        m_tooltip->ShowHelpTooltip(text, screenPoint);
    }
}

LRESULT CSettleAcctDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TAB_ACTIVATED) {
        OnRefresh();
        return 0;
    }
    // The message's parameters are not needed, since LoadAccounts fetches the keyword from the
    // search box itself. Returning 0 here ends the handling, and the base class does not see the
    // message.
    if (message == WM_KEYWORD_CHANGED) {
        LoadAccounts();
        return 0;
    }
    return CFunctionPage::OnMessage(message, wParam, lParam);
}

void CSettleAcctDlg::WatchKeys(QWidget* widget) {
    widget->installEventFilter(this);
    // findChildren goes through all levels, so controls nested inside the grids are watched too.
    // The balloon and its children are left out.
    for (QWidget* child : widget->findChildren<QWidget*>()) {
        if (child != m_tooltip && !m_tooltip->isAncestorOf(child)) {
            child->installEventFilter(this);
        }
    }
}

bool CSettleAcctDlg::eventFilter(QObject* watched, QEvent* event) {
    // The filter runs before the control gets the key. Returning true keeps Enter and Esc from it,
    // so a focused button does not also react to Enter by itself.
    if (event->type() == QEvent::KeyPress && HandleKey(static_cast<QKeyEvent*>(event))) {
        return true;
    }
    return CFunctionPage::eventFilter(watched, event);
}

void CSettleAcctDlg::keyPressEvent(QKeyEvent* event) {
    // HandleKey changes nothing for a key it declines, so asking it again after the filter has no
    // effect on other keys.
    if (!HandleKey(event)) {
        CFunctionPage::keyPressEvent(event);
    }
}

bool CSettleAcctDlg::HandleKey(QKeyEvent* event) {
    const int key = event->key();
    // Esc is used up without any action, so it neither cancels the panel nor reaches a surrounding
    // dialog.
    if (key == Qt::Key_Escape) {
        event->accept();
        return true;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter) {
        return false;
    }
    event->accept();
    QWidget* focus = QApplication::focusWidget();
    if (focus == m_btnSave) {
        OnSave();
        RedrawEditBand();
        // OnSave may have moved the focus, to a field that failed its check or to the name field
        // after a save; it is brought back to the button.
        m_btnSave->setFocus();
    } else if (focus == m_btnRefresh || focus == m_btnPrint || focus == m_btnPreview ||
               focus == m_btnNew || focus == m_btnCancel) {
        // The cast holds because each pointer compared above is one of the page's buttons. click()
        // does nothing on a disabled button, so Enter respects that state.
        static_cast<QAbstractButton*>(focus)->click();
    } else if (focus == m_editCurAmount || focus == m_editName || focus == m_editBankName ||
               focus == m_editBankNo) {
        // Enter saves from the four fields a user can fill in; the opening balance is disabled and
        // is not among them.
        OnSave();
        RedrawEditBand();
    }
    // Enter is used up even when the focus is on none of these controls, for example on the grid.
    return true;
}
