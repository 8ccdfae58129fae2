/*
 * Lists products matching a typed text in a pop-up under an edit or a grid cell and hands the
 * chosen ones to the owner's parent. A Show call stores owner and mode, a fill turns matching
 * entries into m_rows, FinishFill sizes the list and marks a row, and PlaceBelowOwner shows the
 * pop-up, or hides it when nothing matched. m_rows holds the data a choice is built from, while
 * table cells are made late, for rows in view or marked. Clicks, keys and the OK button end in
 * ReturnSelection, which sends the message, hides the pop-up and clears m_hOwner. The mode decides
 * whether a click picks at once or only selects.
 */
#include "ProdSelectDlg.h"

#include "CommonTool.h"
#include "MessageIds.h"
#include "PageContext.h"
#include "PickerList.h"
#include "ProductsBLL.h"
#include "QtText.h"
#include "SkinBtn.h"
#include "SkinFonts.h"
#include "SkinLabel.h"
#include "SkinPaint.h"
#include "SpreadGrid.h"
#include "SysBLL.h"
#include "Util.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {

// ColCount has to stay last, as the constructor takes it for the number of list columns. ColCode
// and ColPrice stay hidden in both fills; ColUnit shows only after FillWithUnits has found rows.
enum Column { ColName, ColCode, ColUnit, ColPrice, ColCount };

const char16_t* const kAllRow = u"全部货品";

// The row icons: 0 a product of the industry library, 1 one of the shop's own.
QIcon RowIcon(int index) {
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter dc(&picture);
    // Any index but 1 gives the green face. The cache fill reads the index with _wtoi, so a last
    // field that is no number counts as 0 and shows green too.
    const QColor face = index == 1 ? QColor(0x4A, 0x90, 0xD9) : QColor(0x8C, 0xB8, 0x4A);
    dc.setPen(face.darker(130));
    dc.setBrush(face);
    dc.drawRect(2, 4, 11, 9);
    dc.setPen(Qt::white);
    dc.drawLine(4, 7, 11, 7);
    return QIcon(picture);
}

} // namespace

CProdSelectDlg::CProdSelectDlg(QWidget* parent)
    : CDropDownPopup(parent),
      m_lblHint(new CSkinLabel(QStringLiteral("按Ctrl或Shift键可多选货品"), this)),
      m_list(new CPickerList(ColCount, kRowHeight, this)), m_btnOK(new CSkinBtn(this)),
      m_btnCancel(new CSkinBtn(this)),
      m_chkIncludeNet(new QCheckBox(QStringLiteral("包含行业产品库"), this)) {
    // Shown as a tip window: no window system activates it, so the owner keeps the keyboard
    // and a grid keeps the cell editor the user types into.
    setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | Qt::ToolTip);
    LoadFramePictures();
    const CString folder = CSkinPaint::GetAppPath();
    m_btnOK->setText(QStringLiteral("确定"));
    m_btnOK->SetBitmaps(folder + u"\\Skin2\\dialog\\btn_l_normal.bmp",
                        folder + u"\\Skin2\\dialog\\btn_l_on.bmp",
                        folder + u"\\Skin2\\dialog\\btn_l_press.bmp",
                        folder + u"\\Skin2\\dialog\\btn_l_disable.bmp");
    // The buttons refuse the focus so that a click on them leaves the keyboard with the owner.
    m_btnOK->setFocusPolicy(Qt::NoFocus);
    m_btnCancel->setText(QStringLiteral("取消"));
    m_btnCancel->setFocusPolicy(Qt::NoFocus);
    m_btnCancel->hide();
    m_chkIncludeNet->setFocusPolicy(Qt::NoFocus);
    m_chkIncludeNet->hide();

    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setHorizontalHeaderLabels({QStringLiteral("品名规格"), QStringLiteral("货号"),
                                       QStringLiteral("单位"), QStringLiteral("货价")});
    QHeaderView* header = m_list->horizontalHeader();
    header->show();
    // A click on a clickable header selects the whole column, and GetSelectedRows would then take
    // every row of the list.
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setFixedHeight(kRowHeight);
    m_list->setColumnWidth(ColName, 269);
    for (int column : {ColCode, ColUnit, ColPrice}) {
        m_list->setColumnWidth(column, 0);
        m_list->setColumnHidden(column, true);
    }
    m_list->setIconSize(QSize(16, 16));
    m_list->setFont(SkinFontNormal());
    connect(m_list, &QTableWidget::cellClicked, this, [this](int row, int) { OnListClick(row); });
    connect(m_list, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { OnListDblClk(row); });
    // Scrolling brings rows into view that have no cells yet; without this connection they would
    // stay blank.
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { MakeCellsInView(); });
    connect(m_btnOK, &QPushButton::clicked, this, [this] { GetSelectedRows(); });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { hide(); });
    resize(kPopupWidth, kPopupHeight);
}

CProdSelectDlg::~CProdSelectDlg() = default;

// ---- Showing ----

int CProdSelectDlg::ShowForEdit(CString text, QWidget* edit, CPageContext* main, CString category,
                                BOOL allRow) {
    if (edit == nullptr || main == nullptr) {
        return 0;
    }
    // The earlier showing ends before the owner changes. Mode and m_bAllRow must be set before the
    // fill, because BeginFill lays out by the mode and the fill adds the first row by the flag;
    // placing comes last, as it needs the row count.
    hide();
    m_hOwner = edit;
    m_nMode = ModeEdit;
    m_bAllRow = allRow;
    m_pMainDlg = main;
    FillFromCache(text, category);
    PlaceBelowOwner();
    return 0;
}

int CProdSelectDlg::ShowForEditWithUnits(CString text, QWidget* edit, CPageContext* main,
                                         CString category, BOOL allRow) {
    if (edit == nullptr || main == nullptr) {
        return 0;
    }
    hide();
    m_hOwner = edit;
    m_nMode = ModeEdit;
    m_bAllRow = allRow;
    m_pMainDlg = main;
    FillWithUnits(text, category);
    PlaceBelowOwner();
    return 0;
}

int CProdSelectDlg::ShowForGrid(CString text, QWidget* grid, int col, CPageContext* main,
                                BOOL /*unused*/) {
    if (grid == nullptr || main == nullptr) {
        return 0;
    }
    // Unlike the two edit variants this one doesn't hide the pop-up first, so a call during typing
    // refills a list that is already showing.
    m_pMainDlg = main;
    m_hOwner = grid;
    m_nMode = ModeGrid;
    m_bAllRow = FALSE;
    m_nTargetCol = col;
    FillFromCache(text, CString());
    PlaceBelowOwner();
    return 0;
}

// ---- Filling ----

void CProdSelectDlg::BeginFill() {
    LayoutControls();
    m_list->clearContents();
    m_list->setRowCount(0);
    m_rows.clear();
    m_cellsMade.clear();
    // With -1 and 0 an empty result leaves Enter unhandled in OnAnchorKey and makes
    // PlaceBelowOwner hide the pop-up.
    m_nCurSel = -1;
    m_nItemCount = 0;
}

// Stores the data only. The position in m_rows is also the row number in the list, so rows must be
// added in display order and before FinishFill.
void CProdSelectDlg::AddRow(const CString& name, const CString& unit, const CString& price,
                            int icon) {
    m_rows.push_back({name, unit, price, icon});
}

void CProdSelectDlg::MakeCells(int first, int last) {
    // Callers may ask for rows past either end; the range is cut to the existing rows, and with no
    // rows the loop doesn't run.
    first = std::max(first, 0);
    last = std::min(last, static_cast<int>(m_rows.size()) - 1);
    for (int row = first; row <= last; ++row) {
        if (m_cellsMade[row]) {
            continue;
        }
        m_cellsMade[row] = true;
        const PickRow& pick = m_rows[row];
        auto* cell = new QTableWidgetItem(RowIcon(pick.icon), QStringOf(pick.name));
        cell->setToolTip(QStringOf(pick.name));
        m_list->setItem(row, ColName, cell);
        m_list->SetCellText(row, ColCode, QStringOf(pick.name));
        m_list->SetCellText(row, ColUnit, QStringOf(pick.unit));
        m_list->SetCellText(row, ColPrice, QStringOf(pick.price));
    }
}

// Makes cells from the first visible row on. At the default height this is 200 / 22 + 2 = 11, so
// from row 0 it covers rows 0 to 11, a little more than fits. Rows that already have cells are
// skipped, so it can run on every scroll step and resize.
void CProdSelectDlg::MakeCellsInView() {
    if (m_rows.empty()) {
        return;
    }
    const int top = std::max(m_list->rowAt(0), 0);
    // The list's own height: a hidden list's viewport learns its size only when shown.
    const int rowsInView = std::max(m_list->height(), kPopupHeight) / kRowHeight + 2;
    MakeCells(top, top + rowsInView);
}

void CProdSelectDlg::FillFromCache(CString text, CString category) {
    BeginFill();
    m_list->setColumnWidth(ColName, 269);
    m_list->setColumnHidden(ColUnit, true);
    // Alone, the name reaches the pop-up's edge.
    m_list->horizontalHeader()->setSectionResizeMode(ColName, QHeaderView::Stretch);
    CStringArray entries;
    m_pMainDlg->SearchProdListCache(text, kMaxRows, entries, category);
    int highlight = -1;
    if (entries.GetSize() > 0 && m_bAllRow) {
        AddRow(kAllRow, CString(), CString(), 1);
    }
    for (int i = 0; i < entries.GetSize(); ++i) {
        CStringArray fields;
        // The name is the second field and the icon the last one: "7|Bolt M6|1" gives the name
        // "Bolt M6" and icon 1. An entry with fewer than two fields is still listed, with an empty
        // name.
        CUtil::SplitString(entries[i], u'|', fields);
        const CString name = fields.GetSize() > 1 ? fields[1] : CString();
        const int icon = fields.GetSize() > 0 ? _wtoi(fields[fields.GetSize() - 1]) : 1;
        AddRow(name, CString(), u"0", icon);
        // The first product only when every listed name holds the text; else the first row.
        if (!text.IsEmpty() && name.Find(text) >= 0) {
            // Only -1 is replaced here, so a 0 set by a name without the text stays. With the
            // all-products row at 0 and three products after it, the result is 1 if all three
            // names hold the text and 0 if one of them doesn't. An empty text also gives 0.
            if (highlight == -1) {
                highlight = static_cast<int>(m_rows.size()) - 1;
            }
        } else {
            highlight = 0;
        }
    }
    FinishFill(highlight);
}

void CProdSelectDlg::FillWithUnits(CString text, CString category) {
    BeginFill();
    // The rows are kept for the life of the pop-up, so products changed after the first load don't
    // show up here. An empty result is not remembered and is loaded again at the next fill.
    if (m_arrUnitRows.IsEmpty()) {
        CProductsBLL().GetProdListWithUnit(m_pMainDlg->m_db, m_arrUnitRows, 0);
    }
    CStringArray entries;
    // With a category the entries stay empty, and the pop-up is then hidden instead of shown.
    if (category.IsEmpty()) {
        CSysBLL::GetSafeString(text);
        text.MakeLower();
        for (int i = 0; i < m_arrUnitRows.GetSize() && entries.GetSize() < kMaxRows; ++i) {
            CString lower = m_arrUnitRows[i];
            lower.MakeLower();
            // The search ignores case and looks through the whole entry, so a text found only in
            // the unit or another field lists the row as well. The loop stops at kMaxRows matches.
            if (text.IsEmpty() || lower.Find(text) >= 0) {
                entries.Add(m_arrUnitRows[i] + u"|1");
            }
        }
    }
    int highlight = -1;
    if (entries.GetSize() > 0) {
        if (m_bAllRow) {
            AddRow(kAllRow, CString(), CString(), 1);
        }
        // The unit keeps its width; the name takes the rest, up to the pop-up's edge.
        m_list->horizontalHeader()->setSectionResizeMode(ColName, QHeaderView::Stretch);
        m_list->setColumnHidden(ColUnit, false);
        // The constructor gave this column the width 0, so making it visible is not enough.
        m_list->setColumnWidth(ColUnit, 69);
    }
    for (int i = 0; i < entries.GetSize(); ++i) {
        CStringArray fields;
        CUtil::SplitString(entries[i], u'|', fields);
        const CString name = fields.GetSize() > 1 ? fields[1] : CString();
        const CString unit = fields.GetSize() > 2 ? fields[2] : CString();
        AddRow(name, unit, u"0", 1);
        if (!text.IsEmpty() && name.Find(text) >= 0) {
            if (highlight == -1) {
                highlight = static_cast<int>(m_rows.size()) - 1;
            }
        } else {
            highlight = 0;
        }
    }
    FinishFill(highlight);
}

void CProdSelectDlg::FinishFill(int highlight) {
    m_list->setFont(SkinFontNormal());
    // The marks must match m_rows before the row count changes: MakeCells reads them by row
    // number, and it can be reached through the scroll bar as well as by the call below.
    m_cellsMade.assign(m_rows.size(), false);
    m_list->setRowCount(static_cast<int>(m_rows.size()));
    MakeCellsInView();
    m_nItemCount = m_list->rowCount();
    if (m_nItemCount > 0) {
        m_nCurSel = highlight < 0 ? 0 : highlight;
        MarkRow(m_nCurSel);
    }
}

// Makes this the one selected row. A row outside the list just leaves nothing selected.
void CProdSelectDlg::MarkRow(int row) {
    m_list->clearSelection();
    if (row < 0 || row >= m_list->rowCount()) {
        return;
    }
    // The marked row may lie outside the view and have no cell yet, and scrollToItem needs its
    // item.
    MakeCells(row, row);
    m_list->scrollToItem(m_list->item(row, ColName));
    // Moves the current cell without touching the selection, so that a later Shift click or key
    // step starts from this row; selectRow then does the selecting.
    m_list->setCurrentCell(row, ColName, QItemSelectionModel::NoUpdate);
    m_list->selectRow(row);
}

// ---- Placing and layout ----

void CProdSelectDlg::ReturnToTargetCell() {
    auto* grid = qobject_cast<CSpreadGrid*>(m_hOwner.data());
    if (grid == nullptr) {
        return;
    }
    // Only the column is set back; the row stays the grid's active one. The cell has to be active
    // before edit mode starts, so that the editor opens in it.
    grid->SetActiveCell(m_nTargetCol, grid->GetActiveRow());
    // The caret stays at the end of what was typed, so typing goes on.
    grid->SetEditMode(true, false);
}

void CProdSelectDlg::PlaceBelowOwner() {
    QWidget* owner = m_hOwner.data();
    if (owner == nullptr) {
        return;
    }
    if (m_nItemCount == 0) {
        hide();
        RestoreOwnerFocus();
        return;
    }
    QWidget* focus = QApplication::focusWidget();
    // Remembered before the pop-up shows, so that RestoreOwnerFocus can go back to the very child
    // that had the keyboard, such as a cell editor, and not just to the owner.
    if (focus != nullptr && (focus == owner || owner->isAncestorOf(focus))) {
        m_focusBefore = focus;
    }
    if (m_nMode == ModeEdit) {
        const QRect anchor = ScreenRectOf(owner);
        // The pop-up is never narrower than kPopupWidth: an edit of 200 gives 300, one of 300
        // gives 318.
        const int width = anchor.width() < kPopupWidth ? kPopupWidth : anchor.width() + 18;
        ShowUnder(owner, anchor, width, kPopupHeight, kPopupHeight);
        LayoutControls();
        return;
    }
    auto* grid = qobject_cast<CSpreadGrid*>(owner);
    if (grid == nullptr) {
        hide();
        return;
    }
    const QRect cell = grid->GetCellScreenRect(m_nTargetCol, grid->GetActiveRow());
    ShowUnder(grid, cell, kPopupWidth, kPopupHeight, kPopupHeight);
    LayoutControls();
    ReturnToTargetCell();
}

// Places the controls by the current size and mode. In a 300 by 200 pop-up the grid mode list ends
// at y 160, leaving the bottom 40 pixels to the hint and the OK button; in the other modes the
// list runs to 198, since one click picks and no button is needed.
void CProdSelectDlg::LayoutControls() {
    const int w = width();
    const int h = height();
    auto place = [](QWidget* widget, int left, int top, int right, int bottom) {
        widget->setGeometry(left, top, qMax(0, right - left), qMax(0, bottom - top));
    };
    place(m_btnOK, w - 60, h - 33, w - 10, h - 8);
    place(m_lblHint, 5, h - 28, 205, h - 3);
    const bool grid = m_nMode == ModeGrid;
    if (grid) {
        place(m_list, 2, 2, w - 2, h - 40);
    } else {
        place(m_list, 2, 2, w - 2, h - 2);
    }
    m_btnOK->setVisible(grid);
    m_lblHint->setVisible(grid);
    m_chkIncludeNet->hide();
    m_btnCancel->hide();
}

void CProdSelectDlg::resizeEvent(QResizeEvent* event) {
    // The layout, the number of rows in view and the window's cut corners all depend on the size,
    // so each is done again here.
    CDropDownPopup::resizeEvent(event);
    LayoutControls();
    MakeCellsInView();
    CutFrameCorners();
}

void CProdSelectDlg::CutFrameCorners() {
    if (width() <= 0 || height() <= 0) {
        return;
    }
    // The frame's corner pictures over the key colour: where they are keyed the window goes.
    QImage drawing(size(), QImage::Format_RGB32);
    drawing.fill(Qt::white);
    QPainter dc(&drawing);
    const QColor key = ToQColor(SKIN_KEY_COLOR);
    const struct {
        int piece;
        bool right;
        bool bottom;
    } corners[] = {{FRAME_TOPLEFT, false, false},
                   {FRAME_TOPRIGHT, true, false},
                   {FRAME_BOTTOMLEFT, false, true},
                   {FRAME_BOTTOMRIGHT, true, true}};
    for (const auto& corner : corners) {
        if (const QImage* picture = FramePicture(corner.piece)) {
            const int x = corner.right ? width() - picture->width() : 0;
            const int y = corner.bottom ? height() - picture->height() : 0;
            // The key colour goes under each corner picture before the frame is drawn, at the
            // window's far edge for right and bottom pieces: a picture 6 wide in a window of 300
            // starts at x 294.
            dc.fillRect(QRect(QPoint(x, y), picture->size()), key);
        }
    }
    const QImage* frame[FRAME_PIECES];
    for (int piece = 0; piece < FRAME_PIECES; ++piece) {
        frame[piece] = FramePicture(piece);
    }
    DrawPopupFrame(dc, rect(), frame);
    // Painting must be finished before the image's pixels are read for the region.
    dc.end();
    CCommonTool::SetWindowRegionFromCorners(this, drawing, SKIN_KEY_COLOR, 0);
}

void CProdSelectDlg::changeEvent(QEvent* event) {
    CDropDownPopup::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() || m_hOwner.isNull()) {
        return;
    }
    // A window system that activates the pop-up anyway: the keyboard goes back to where
    // the user was typing.
    RestoreOwnerFocus();
}

void CProdSelectDlg::RestoreOwnerFocus() {
    QWidget* owner = m_hOwner.data();
    if (owner == nullptr) {
        return;
    }
    // The window is activated first because a focus set in an inactive window takes effect only
    // once that window becomes active.
    if (!owner->window()->isActiveWindow()) {
        owner->window()->activateWindow();
    }
    QWidget* focus = QApplication::focusWidget();
    const bool inOwner = focus != nullptr && (focus == owner || owner->isAncestorOf(focus));
    if (!inOwner) {
        if (!m_focusBefore.isNull()) {
            m_focusBefore->setFocus(Qt::OtherFocusReason);
        } else {
            owner->setFocus(Qt::OtherFocusReason);
        }
    }
    if (m_nMode == ModeGrid) {
        ReturnToTargetCell();
    }
}

void CProdSelectDlg::paintEvent(QPaintEvent* /*event*/) {
    QPainter dc(this);
    dc.fillRect(rect(), Qt::white);
    PaintFrame(dc, palette().color(QPalette::Base));
    // The outline keeps the list apart from the grid it lies over.
    dc.setPen(QColor(0xB2, 0xB2, 0xB2));
    // A one pixel outline is drawn one pixel beyond the rectangle's width and height; without the
    // -1 the right and bottom lines would fall outside the window.
    dc.drawRect(rect().adjusted(0, 0, -1, -1));
}

// ---- Choosing ----

int CProdSelectDlg::MoveSelection(int delta) {
    m_list->clearSelection();
    if (m_nItemCount == 0) {
        return 1;
    }
    if (delta > 0) {
        // Wraps at both ends: with 5 rows, down from 4 goes to 0 and up from 0 goes to 4. Several
        // rows selected by mouse shrink to the one marked next.
        m_nCurSel = m_nCurSel >= m_nItemCount - 1 ? 0 : m_nCurSel + 1;
    } else {
        m_nCurSel = m_nCurSel <= 0 ? m_nItemCount - 1 : m_nCurSel - 1;
    }
    MarkRow(m_nCurSel);
    return 1;
}

CString CProdSelectDlg::RowName(int row) const {
    return row >= 0 && row < static_cast<int>(m_rows.size()) ? m_rows[row].name : CString();
}

// Builds the piece from m_rows and not from the cells, so a row never scrolled into view gives a
// full result too. A cache product "Bolt M6" gives "Bolt M6,Bolt M6,,0~"; a row outside the list
// gives four empty fields.
CString CProdSelectDlg::RowPiece(int row) const {
    if (row < 0 || row >= static_cast<int>(m_rows.size())) {
        return u",,,~";
    }
    const PickRow& pick = m_rows[row];
    CString piece;
    piece.Format(u"%s,%s,%s,%s~", pick.name, pick.name, pick.unit, pick.price);
    return piece;
}

void CProdSelectDlg::GetSelectedRows() {
    CString result;
    const QItemSelectionModel* selection = m_list->selectionModel();
    // The pieces come in list order, whatever order the rows were clicked in. With nothing
    // selected no message goes out and the pop-up stays open.
    for (int row = 0; row < m_nItemCount; ++row) {
        if (selection->isSelected(m_list->model()->index(row, ColName))) {
            result += RowPiece(row);
        }
    }
    if (!result.IsEmpty()) {
        ReturnSelection(result);
    }
}

void CProdSelectDlg::OnListClick(int row) {
    if (row < 0 || row >= m_nItemCount) {
        return;
    }
    if (m_nMode == ModeEdit) {
        m_nCurSel = row;
        ReturnSelection(RowPiece(row));
        return;
    }
    // Grid mode: a click only selects (Ctrl or Shift for more); Up and Down go on from it.
    m_nCurSel = row;
}

void CProdSelectDlg::OnListDblClk(int row) {
    if (row < 0 || row >= m_nItemCount) {
        return;
    }
    m_nCurSel = row;
    // Returns the double-clicked row alone, even when more rows are selected. In edit mode the
    // first click has already cleared m_hOwner, so a second call sends nothing.
    ReturnSelection(RowPiece(row));
}

void CProdSelectDlg::ReturnSelection(CString result) {
    QWidget* owner = m_hOwner.data();
    if (owner == nullptr) {
        return;
    }
    CStringArray pieces;
    CUtil::SplitString(result, u'~', pieces);
    CStringArray fields;
    if (pieces.GetSize() > 0) {
        CUtil::SplitString(pieces[0], u',', fields);
    }
    const CString name = fields.GetSize() > 0 ? fields[0] : CString();
    // The receiver's handler may destroy this pop-up during the message, so members may be touched
    // afterwards only if this pointer is still set.
    QPointer<CProdSelectDlg> self(this);
    QWidget* target = owner->parentWidget();
    if (m_nMode == ModeEdit) {
        // As plain text: the number rules of a skinned edit would turn ".5mm" into "0.5mm".
        if (auto* edit = qobject_cast<QLineEdit*>(owner)) {
            // The edit gets the name before the message goes out, so the receiver already finds it
            // there. With several pieces, only the first one's name is shown.
            edit->setText(QStringOf(name));
            // A click into the list may have taken the activation from the owner's window.
            edit->window()->activateWindow();
            edit->setFocus(Qt::OtherFocusReason);
            // With the whole name selected, the next typed character replaces it.
            edit->selectAll();
        }
    }
    // The owner takes the rows before the pop-up hides; the text is the owner's copy.
    const CString picked = result;
    // The call returns only after the message is handled, which is why a pointer to a local string
    // can be passed; a receiver that needs the text later must copy it.
    SendMessage(target, WM_PRODUCTS_PICKED, 0, reinterpret_cast<LPARAM>(&picked));
    if (self.isNull()) {
        return;
    }
    hide();
    m_hOwner = nullptr;
}

bool CProdSelectDlg::OnAnchorKey(int key) {
    switch (key) {
    case Qt::Key_Down:
        MoveSelection(1);
        return true;
    case Qt::Key_Up:
        // MoveSelection takes whatever isn't above 0 as one row up.
        MoveSelection(0);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Without a marked row, as in an empty list, Enter is reported as not handled. With one it
        // counts as handled even if GetSelectedRows finds nothing selected.
        if (m_nCurSel >= 0) {
            GetSelectedRows();
            return true;
        }
        return false;
    default:
        return CDropDownPopup::OnAnchorKey(key);
    }
}

void CProdSelectDlg::OnAnchorFocusOut() {
    // Under a grid the focus moves between the grid's editors while the list shows; the
    // owner page hides it.
    if (m_nMode != ModeGrid) {
        hide();
    }
}

QAbstractScrollArea* CProdSelectDlg::ScrollArea() const {
    return m_list;
}
