/*
 * Paints the header rows over QHeaderView's sections and turns presses there into header clicks
 * that name a column and a header row. The model's blocks are cached until InvalidateBlocks, while
 * their rectangles are worked out from the section sizes at each use, so a changed width needs no
 * new blocks. Qt's click signal carries only the column; the press handler therefore stores the
 * header row and whether a resize began before Qt sees the event, and the click slot reads both.
 */
#include "SpreadHeaderView.h"

#include "SpreadGrid.h"
#include "SpreadGridDelegate.h"
#include "SpreadGridModel.h"

#include <QMouseEvent>
#include <QPainter>

CSpreadHeaderView::CSpreadHeaderView(CSpreadGrid* grid, CSpreadGridModel* model, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), m_grid(grid), m_model(model) {
    // QHeaderView emits sectionClicked only while its sections are clickable.
    setSectionsClickable(true);
    setHighlightSections(false);
    setSortIndicatorShown(false);
    // Qt stops a dragged section at this size, so a column can be made as narrow as one pixel.
    setMinimumSectionSize(1);
    setDefaultSectionSize(80);
    setSectionResizeMode(QHeaderView::Interactive);
    connect(this, &QHeaderView::sectionResized, this, [this](int logical, int, int) {
        // Widths set by code fire this signal too; only changes while the left button is down are
        // noted for the release.
        if (m_mouseDown) {
            m_resized.insert(logical);
        }
        // One width moves all the columns after it and stretches any block across it, so the whole
        // header is painted again.
        viewport()->update();
    });
    connect(this, &QHeaderView::sectionClicked, this, [this](int logical) {
        if (!m_pressOnHandle) {
            m_grid->HeaderClicked(logical, m_pressIndex);
        }
    });
}

QSize CSpreadHeaderView::sizeHint() const {
    return QSize(QHeaderView::sizeHint().width(), TotalHeight());
}

void CSpreadHeaderView::SetRowHeight(int headerIndex, int pixels) {
    if (headerIndex < 0 || headerIndex > 1) {
        return;
    }
    // A negative height counts as 0, which makes the row vanish. The height of an unused second
    // row is kept but does not enter the total.
    m_rowHeights[headerIndex] = qMax(0, pixels);
    setFixedHeight(TotalHeight());
    viewport()->update();
}

int CSpreadHeaderView::RowHeight(int headerIndex) const {
    return (headerIndex >= 0 && headerIndex <= 1) ? m_rowHeights[headerIndex] : 0;
}

int CSpreadHeaderView::TotalHeight() const {
    int total = 0;
    for (int h = 0; h < m_model->HeaderRows(); ++h) {
        total += m_rowHeights[h];
    }
    return total;
}

void CSpreadHeaderView::InvalidateBlocks() {
    m_blocksValid = false;
    viewport()->update();
}

const std::vector<SpreadSpan>& CSpreadHeaderView::Blocks() const {
    // The list is fetched on first use after an invalidation. The returned reference stays in
    // place, but its contents are replaced at the next fetch.
    if (!m_blocksValid) {
        m_blocks = m_model->HeaderBlocks();
        m_blocksValid = true;
    }
    return m_blocks;
}

QRect CSpreadHeaderView::BlockRect(const SpreadSpan& block) const {
    int left = 0;
    int right = -1;
    bool any = false;
    // Hidden columns add nothing, so the block runs from its first to its last visible column, and
    // columns past the last section are cut off. This relies on the sections standing in logical
    // order.
    for (int c = block.col; c < block.col + block.cols && c < count(); ++c) {
        if (isSectionHidden(c) || sectionSize(c) <= 0) {
            continue;
        }
        const int x = sectionViewportPosition(c);
        if (!any) {
            left = x;
            any = true;
        }
        // QRect corners are inclusive: two visible columns of 80 pixels starting at 0 give a right
        // edge of 159.
        right = x + sectionSize(c) - 1;
    }
    // A block with no visible column gives a null rectangle, which paintEvent skips. A block of
    // height 0 is skipped as well, since its bottom lies above its top.
    if (!any) {
        return QRect();
    }
    int top = 0;
    for (int h = 0; h < block.row; ++h) {
        top += m_rowHeights[h];
    }
    int height = 0;
    for (int h = block.row; h < block.row + block.rows && h < 2; ++h) {
        height += m_rowHeights[h];
    }
    return QRect(QPoint(left, top), QPoint(right, top + height - 1));
}

bool CSpreadHeaderView::CellAt(const QPoint& pos, int* col, int* headerIndex) const {
    const int logical = logicalIndexAt(pos.x());
    if (logical < 0) {
        return false;
    }
    int index = 0;
    int y = pos.y();
    // With two rows of 26 pixels, y 30 leaves 4 and gives index 1. The last row also takes any
    // point below it. Inside a block the result is the single cell under the point, not the
    // block's first cell.
    while (index < m_model->HeaderRows() - 1 && y >= m_rowHeights[index]) {
        y -= m_rowHeights[index];
        ++index;
    }
    if (col) {
        *col = logical;
    }
    if (headerIndex) {
        *headerIndex = index;
    }
    return true;
}

void CSpreadHeaderView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const SpreadLook& look = m_model->Look();
    // This fill stays visible to the right of the last column, where no block is painted.
    painter.fillRect(event->rect(), look.grayBack);
    for (const SpreadSpan& block : Blocks()) {
        const QRect rect = BlockRect(block);
        if (rect.isValid() && rect.intersects(event->rect())) {
            PaintBlock(&painter, block, rect);
        }
    }
}

void CSpreadHeaderView::PaintBlock(QPainter* painter, const SpreadSpan& block,
                                   const QRect& rect) const {
    const SpreadLook& look = m_model->Look();
    const int row = CSpreadGridModel::HeaderRowNumber(block.row);
    // The whole block takes its style and text from its top left cell.
    const SpreadResolvedStyle style = m_model->Resolve(block.col, row);
    painter->save();
    painter->setClipRect(rect);
    painter->fillRect(rect, style.backSet ? style.back : look.shadowBack);
    painter->setPen(look.shadowLight);
    painter->drawLine(rect.topLeft(), rect.topRight());
    painter->drawLine(rect.topLeft(), rect.bottomLeft());
    // The dark lines come second and so win the two corners they share with the light ones.
    painter->setPen(look.shadowDark);
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());

    QRect textRect = rect.adjusted(CSpreadGridDelegate::kTextMargin, 0,
                                   -CSpreadGridDelegate::kTextMargin - 1, -1);
    // Only a block reaching the last header row may carry the arrow. With two header rows, one
    // covering both qualifies (0 + 2 >= 2), while one in the upper row alone does not (0 + 1 < 2).
    const bool bottom = block.row + block.rows >= m_model->HeaderRows();
    const bool sorted = look.sortIndicator != CSpreadGrid::SortIndicatorNone && bottom &&
                        block.cols == 1 && block.col == look.sortCol;
    if (sorted) {
        // A small triangle at the right edge, pointing up for ascending.
        const int size = 7;
        // With a right edge of 99 the arrow covers 87 to 93 and the text ends at 85, centred in
        // the narrower space so that the two never overlap.
        const int x = rect.right() - size - 5;
        const int y = rect.center().y();
        QPolygon arrow;
        if (look.sortIndicator == CSpreadGrid::SortIndicatorAscending) {
            arrow << QPoint(x, y + 2) << QPoint(x + size - 1, y + 2) << QPoint(x + size / 2, y - 2);
        } else {
            arrow << QPoint(x, y - 2) << QPoint(x + size - 1, y - 2) << QPoint(x + size / 2, y + 2);
        }
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(Qt::NoPen);
        painter->setBrush(look.shadowDark.darker(130));
        painter->drawPolygon(arrow);
        painter->setRenderHint(QPainter::Antialiasing, false);
        textRect.setRight(x - 2);
    }
    painter->setFont(style.font);
    painter->setPen(style.foreSet ? style.fore : look.shadowText);
    painter->drawText(textRect, Qt::AlignCenter | Qt::TextWordWrap,
                      m_model->RawText(block.col, row));
    painter->restore();
}

void CSpreadHeaderView::mousePressEvent(QMouseEvent* event) {
    // A right press is reported at once and kept from Qt, so it neither starts a resize nor leads
    // to a section click.
    if (event->button() == Qt::RightButton) {
        int col = 0;
        int index = 0;
        if (CellAt(event->position().toPoint(), &col, &index)) {
            m_grid->HeaderRightClicked(col, index, event->globalPosition().toPoint());
        }
        event->accept();
        return;
    }
    m_mouseDown = event->button() == Qt::LeftButton;
    m_resized.clear();
    // A press near a section edge starts a resize, not a click.
    m_pressOnHandle = cursor().shape() == Qt::SplitHCursor;
    int col = 0;
    // CellAt leaves its outputs alone when no column lies under the point, so the index of an
    // earlier press must be cleared first.
    m_pressIndex = 0;
    CellAt(event->position().toPoint(), &col, &m_pressIndex);
    QHeaderView::mousePressEvent(event);
}

void CSpreadHeaderView::mouseReleaseEvent(QMouseEvent* event) {
    // Qt goes first because it emits the click from here, and its slot still needs the state
    // stored by the press.
    QHeaderView::mouseReleaseEvent(event);
    m_mouseDown = false;
    // Listeners get each column once, however many steps the drag took. The copy and the cleared
    // flag let a listener change widths without touching the set being walked or adding to it.
    const std::set<int> resized = m_resized;
    m_resized.clear();
    for (int col : resized) {
        emit m_grid->columnWidthChanged(col);
    }
}

void CSpreadHeaderView::mouseDoubleClickEvent(QMouseEvent* event) {
    int col = 0;
    int index = 0;
    // Qt shows the split cursor over an edge that can be dragged, so the cursor's shape tells a
    // double click there from one on a cell.
    const bool onHandle = cursor().shape() == Qt::SplitHCursor;
    if (!onHandle && event->button() == Qt::LeftButton &&
        CellAt(event->position().toPoint(), &col, &index)) {
        m_grid->HeaderDoubleClicked(col, index);
    }
    // Qt's handler is not called, so its own double click signals are not emitted, for cells or
    // for edges.
    event->accept();
}
