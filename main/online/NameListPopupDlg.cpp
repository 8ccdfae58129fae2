/*
 * Shows a two-column table as a drop-down under an owner widget and hands back what the user
 * picks. ShowBelow stores the owner and the click mode, fills the table, then sizes, places and
 * shows the window. Clicks and keys go through ReturnSelection or ReturnSelectedRows to
 * SendResult, which hides the popup, writes the text into the owner if it is a line edit, and then
 * notifies the parent. m_nRowCount and m_nCurrentRow are kept beside the table's own state and
 * bound the keyboard navigation.
 */
#include "NameListPopupDlg.h"

#include "QtText.h"
#include "SkinFonts.h"
#include "TaskbarHint.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>

namespace {

constexpr int kInset = 2;

} // namespace

CNameListPopupDlg::CNameListPopupDlg(QWidget* parent) : CSkinPopupDlg(parent) {
    // Placed and stacked by the program alone: a window manager would put a managed window
    // where it likes and may keep it under the owner's modal dialog.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    // Showing the popup must not take activation from the edit being typed in; FocusList is the
    // deliberate way to activate it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    KeepOffTaskbar(this);
    m_list = new QTableWidget(0, 2, this);
    m_list->setHorizontalHeaderLabels({QStringLiteral("项目ID"), QStringLiteral("项目名称")});
    m_list->horizontalHeader()->hide();
    m_list->horizontalHeader()->setEnabled(false);
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setDefaultSectionSize(RowHeight);
    m_list->verticalHeader()->setMinimumSectionSize(RowHeight);
    m_list->setColumnWidth(0, 0);
    m_list->setColumnHidden(0, true);
    m_list->setColumnWidth(1, 285);
    m_list->setShowGrid(true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setFont(SkinFontNormal());
    // Clicks and Tab do not move the focus to the table. FocusList can still set it, since the
    // policy does not limit setFocus.
    m_list->setFocusPolicy(Qt::NoFocus);
    // In other modes a single click changes only the table's own selection; m_nCurrentRow moves
    // through Highlight alone.
    connect(m_list, &QTableWidget::cellClicked, this, [this](int row, int) {
        if (m_nPickOnClick == 1) {
            Highlight(row);
            ReturnSelection();
        }
    });
    connect(m_list, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        Highlight(row);
        ReturnSelection();
    });
}

CNameListPopupDlg::~CNameListPopupDlg() = default;

int CNameListPopupDlg::NameColumnWidth() const {
    return m_list->columnWidth(1);
}

void CNameListPopupDlg::FillList(const std::vector<NameListItem>& items) {
    if (items.empty()) {
        return;
    }
    m_list->clearContents();
    m_list->setRowCount(static_cast<int>(items.size()));
    for (int row = 0; row < static_cast<int>(items.size()); ++row) {
        CString id;
        id.Format(u"%d", items[row].id);
        // The table owns its items and deletes the one that setItem replaces.
        m_list->setItem(row, 0, new QTableWidgetItem(QStringOf(id)));
        m_list->setItem(row, 1, new QTableWidgetItem(QStringOf(items[row].name)));
    }
    m_nRowCount = static_cast<int>(items.size());
    Highlight(0);
}

void CNameListPopupDlg::ShowBelow(QWidget* owner, const std::vector<NameListItem>& items,
                                  int pickOnClick, BOOL showNow) {
    m_owner = owner;
    m_nPickOnClick = pickOnClick;
    FillList(items);
    // Owner, mode and rows are already updated here, so a popup that is open gets new contents
    // without being moved or resized.
    if (!showNow || isVisible() || pickOnClick == 0 || owner == nullptr) {
        return;
    }
    const int width = owner->width() + 18;
    const int height = owner->width();
    resize(width, height);
    PlaceBelowOwner();
    // The window manager may still place the owner's dialog after this: the popup follows.
    if (m_ownerWindow != owner->window()) {
        // The filter sits on the top-level window because the owner gets no move event when its
        // dialog is dragged. The old window is released first, unless it is gone and the QPointer
        // is null.
        if (m_ownerWindow != nullptr) {
            m_ownerWindow->removeEventFilter(this);
        }
        m_ownerWindow = owner->window();
        m_ownerWindow->installEventFilter(this);
    }
    // An owner 200 wide gives a popup of 218 by 200. Eight rows need 192 and fit, so the column is
    // 210 wide; nine need 216, so it shrinks to 193.
    const bool overflows = m_nRowCount * RowHeight > height;
    m_list->setColumnWidth(1, width - (overflows ? 25 : 8));
    if (m_nRowCount > 0) {
        show();
        raise();
    } else {
        hide();
    }
}

void CNameListPopupDlg::resizeEvent(QResizeEvent* event) {
    CSkinPopupDlg::resizeEvent(event);
    m_list->setGeometry(rect().adjusted(kInset, kInset, -kInset, -kInset));
}

// The row must exist, because its item is used for scrolling.
void CNameListPopupDlg::Highlight(int row) {
    m_list->clearSelection();
    m_nCurrentRow = row;
    m_list->setCurrentCell(row, 1, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_list->scrollToItem(m_list->item(row, 1));
}

void CNameListPopupDlg::MoveSelection(BOOL down) {
    if (m_nRowCount <= 0) {
        return;
    }
    // With five rows, down from 4 gives 5 and wraps to 0; up from 0 gives -1 and wraps to 4.
    int row = m_nCurrentRow + (down ? 1 : -1);
    if (row >= m_nRowCount) {
        row = 0;
    } else if (row < 0) {
        row = m_nRowCount - 1;
    }
    Highlight(row);
}

void CNameListPopupDlg::ReturnSelection() {
    // Without a valid highlighted row the popup stays open, since hiding is left to SendResult.
    if (m_nCurrentRow < 0 || m_nCurrentRow >= m_nRowCount) {
        return;
    }
    SendResult(CStringOf(m_list->item(m_nCurrentRow, 1)->text()));
}

void CNameListPopupDlg::ReturnSelectedRows() {
    CString joined;
    for (int row = 0; row < m_nRowCount; ++row) {
        if (m_list->item(row, 1)->isSelected()) {
            joined += CStringOf(m_list->item(row, 1)->text()) + u"~";
        }
    }
    if (joined.IsEmpty()) {
        return;
    }
    // Names A and B are collected as "A~B~", so the closing separator has to go.
    joined.TrimRight(u'~');
    SendResult(joined);
}

void CNameListPopupDlg::SendResult(CString name) {
    hide();
    // This entry stands for all items and is returned as an empty text.
    if (name == u"全部项目") {
        name.Empty();
    }
    // The cast gives null for a destroyed owner as well as for one that is not a line edit.
    if (auto* edit = qobject_cast<QLineEdit*>(m_owner.data())) {
        edit->setText(QStringOf(name));
    }
    if (parentWidget() != nullptr) {
        // Sent after the edit has its new text, so the handler can read it there.
        SendMessage(parentWidget(), WM_NAMELIST_PICKED, 0,
                    reinterpret_cast<LPARAM>(m_owner.data()));
    }
}

void CNameListPopupDlg::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Down:
        MoveSelection(TRUE);
        break;
    case Qt::Key_Up:
        MoveSelection(FALSE);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        ReturnSelectedRows();
        break;
    case Qt::Key_Escape:
        hide();
        break;
    default:
        CSkinPopupDlg::keyPressEvent(event);
        return;
    }
    event->accept();
}

void CNameListPopupDlg::FocusList() {
    if (!isVisible()) {
        return;
    }
    raise();
    activateWindow();
    // At once, not when the platform gets round to it: the next key goes to the list.
    QApplication::setActiveWindow(this);
    m_list->setFocus(Qt::OtherFocusReason);
}

void CNameListPopupDlg::PlaceBelowOwner() {
    if (m_owner != nullptr) {
        move(m_owner->mapToGlobal(QPoint(0, m_owner->height())));
        // ShowBelow calls this before the first show and raises the popup itself afterwards.
        if (isVisible()) {
            raise(); // over the owner's window, which the window manager just moved
        }
    }
}

bool CNameListPopupDlg::eventFilter(QObject* watched, QEvent* event) {
    // The event is only observed and still reaches the window. A hidden popup is skipped because
    // ShowBelow places it afresh.
    if (watched == m_ownerWindow && isVisible() &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        PlaceBelowOwner();
    }
    return CSkinPopupDlg::eventFilter(watched, event);
}

bool CNameListPopupDlg::event(QEvent* event) {
    // Arrives only once the popup has been active, for example after FocusList.
    if (event->type() == QEvent::WindowDeactivate) {
        hide();
    }
    return CSkinPopupDlg::event(event);
}
