/*
 * Passes the table view's keys, mouse, focus, editor and scroll events on to the grid, mostly
 * after Qt's own handling. Model rows count from 0 and the grid's data rows from 1, so each row is
 * shifted by one on the way; columns go through unchanged. A mouse press or release beside the
 * cells is passed on as column -1 and row -1. Keys go the other way round: the grid sees a key
 * first, and the view handles it only if the grid does not take it.
 */
#include "SpreadGridView.h"

#include "SpreadGrid.h"
#include "SpreadStyle.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>

CSpreadGridView::CSpreadGridView(CSpreadGrid* grid) : QTableView(grid), m_grid(grid) {
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(23);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setTabKeyNavigation(true);
    // Tracking makes move events arrive with no button held, so mouseMoveEvent can report plain
    // hovering.
    setMouseTracking(true);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // Nor does a drag past the edge scroll it.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // Setting the minimum fires this signal once more, but then the value equals the minimum
        // and the recursion ends there.
        if (horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff &&
            value != horizontalScrollBar()->minimum()) {
            horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
        }
    });
}

void CSpreadGridView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) {
        QTableView::scrollTo(index, hint);
        return;
    }
    // Qt's scrollTo does the vertical part, and the sideways part is undone. With the bar's
    // signals blocked its passing change never shifts the cells, so the restored value still
    // matches what is on screen. The vertical bar is not blocked and scrolls as usual.
    QScrollBar* bar = horizontalScrollBar();
    const QSignalBlocker blocker(bar);
    const int left = bar->value();
    QTableView::scrollTo(index, hint);
    bar->setValue(left);
}

void CSpreadGridView::SetSpans(const std::vector<SpreadSpan>& spans) {
    clearSpans();
    for (const SpreadSpan& span : spans) {
        // Row 0 and the negative header row number have no model row, so header spans are left
        // out. One-cell spans are skipped because Qt expects a span to cover more than one cell. A
        // span at grid row 3 goes in at model row 2.
        if (span.row >= 1 && (span.rows > 1 || span.cols > 1)) {
            setSpan(span.row - 1, span.col, span.rows, span.cols);
        }
    }
}

bool CSpreadGridView::event(QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A key taken by the grid ends here and reaches neither Qt's handling nor a parent widget.
        if (m_grid->m_inViewKey == 0 && m_grid->OfferViewKey(key)) {
            return true;
        }
        // While the view handles the key it may hand it on to a new editor, which must not
        // offer it to the page a second time.
        ++m_grid->m_inViewKey;
        // The mark is a counter because this call can nest: when an inner key returns, the outer
        // one is still counted.
        const bool result = QTableView::event(event);
        --m_grid->m_inViewKey;
        return result;
    }
    return QTableView::event(event);
}

bool CSpreadGridView::viewportEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::ToolTip:
        // The grid shows its own tips.
        return true;
    case QEvent::Leave:
        m_grid->ViewLeft();
        break;
    default:
        break;
    }
    return QTableView::viewportEvent(event);
}

void CSpreadGridView::paintEvent(QPaintEvent* event) {
    // Spans changed since the last paint are handed over before the cells are drawn.
    m_grid->FlushSpans();
    QTableView::paintEvent(event);
}

void CSpreadGridView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter belongs to the grid; it must not reach the dialog's default button.
        event->accept();
        return;
    case Qt::Key_Space: {
        const QModelIndex current = currentIndex();
        // Space works a clickable cell only without modifiers, in a data column and outside
        // read-only mode. In other cases it goes on to Qt, where it can start an editor like any
        // typed key.
        if (current.isValid() && event->modifiers() == Qt::NoModifier) {
            const int col = current.column();
            const int row = current.row() + 1;
            if (col >= 1 && m_grid->GetCellType(col, row).IsClickable() &&
                m_grid->GetOperationMode() != CSpreadGrid::OperationReadOnly) {
                m_grid->ActivateClickable(col, row);
                event->accept();
                return;
            }
        }
        break;
    }
    default:
        break;
    }
    QTableView::keyPressEvent(event);
}

void CSpreadGridView::keyReleaseEvent(QKeyEvent* event) {
    m_grid->ViewKeyReleased(event);
    QTableView::keyReleaseEvent(event);
}

void CSpreadGridView::mousePressEvent(QMouseEvent* event) {
    // The cell is looked up before Qt handles the press, because that handling may scroll and put
    // another cell under the same point.
    const QModelIndex index = indexAt(event->position().toPoint());
    QTableView::mousePressEvent(event);
    m_grid->ViewMousePressed(event, index.isValid() ? index.column() : -1,
                             index.isValid() ? index.row() + 1 : -1);
}

void CSpreadGridView::mouseReleaseEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    QTableView::mouseReleaseEvent(event);
    m_grid->ViewMouseReleased(event, index.isValid() ? index.column() : -1,
                              index.isValid() ? index.row() + 1 : -1);
}

void CSpreadGridView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    QTableView::mouseDoubleClickEvent(event);
    // Unlike a press or release, a double click beside the cells or with another button is not
    // reported at all.
    if (index.isValid() && event->button() == Qt::LeftButton) {
        m_grid->ViewDoubleClicked(index.column(), index.row() + 1);
    }
}

void CSpreadGridView::mouseMoveEvent(QMouseEvent* event) {
    QTableView::mouseMoveEvent(event);
    m_grid->ViewMouseMoved(event->position().toPoint());
}

void CSpreadGridView::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    m_grid->UpdateRow(m_grid->GetActiveRow());
    emit m_grid->focusChanged(true);
}

void CSpreadGridView::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    m_grid->UpdateRow(m_grid->GetActiveRow());
    emit m_grid->focusChanged(false);
}

bool CSpreadGridView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    const bool editing = QTableView::edit(index, trigger, event);
    // With NoEditTriggers Qt only offers a mouse event to the delegate, so true then does not mean
    // that an editor opened. The position check makes sure the grid's current editor belongs to
    // this index: model row 4 must match m_editRow 5.
    if (editing && trigger != QAbstractItemView::NoEditTriggers && m_grid->m_editor &&
        m_grid->m_editCol == index.column() && m_grid->m_editRow == index.row() + 1) {
        m_grid->EditorOpened();
    }
    return editing;
}

void CSpreadGridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // With a hint such as EditNextItem this call can already open the next editor. The grid
    // therefore gets the pointer of the closed one and can tell the two apart.
    QTableView::closeEditor(editor, hint);
    m_grid->EditorClosed(editor);
}

void CSpreadGridView::keyboardSearch(const QString& search) {
    // Typing into a read-only cell must not jump to another row.
    Q_UNUSED(search);
}

void CSpreadGridView::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    // Scrolling changes the cell under a resting pointer, so it is treated like the pointer
    // leaving the view.
    m_grid->ViewLeft();
    // Qt gives -1 where no cell lies at the edge, and both numbers then become 0. Row 0 thus means
    // no row, while model row 4 at the top is sent as 5.
    emit m_grid->topLeftChanged(columnAt(0) < 0 ? 0 : columnAt(0), rowAt(0) < 0 ? 0 : rowAt(0) + 1);
}

void CSpreadGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // There is no previous cell when the first one becomes current, and no current one when the
    // selection model loses it.
    if (previous.isValid()) {
        m_grid->UpdateRow(previous.row() + 1);
    }
    if (current.isValid()) {
        m_grid->UpdateRow(current.row() + 1);
    }
}
