/*
 * Measures a font's real line height and uses it as a floor for item heights, through a delegate
 * that FitRowsToFont installs on a view.
 */
#include "RowHeightDelegate.h"

#include <QAbstractItemView>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// Two pixels above and below the line.
constexpr int kRowPadding = 4;

} // namespace

int FontLineHeight(const QFont& font) {
    // A laid-out line takes the ascent and descent of every face its glyphs come from.
    QTextLayout layout(QStringLiteral("宋体货品Ag9"), font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const int laidOut = line.isValid() ? static_cast<int>(std::ceil(line.height())) : 0;
    // QFontMetrics covers the font itself, not its fallback faces, so the larger value wins.
    return std::max(laidOut, QFontMetrics(font).height());
}

CRowHeightDelegate::CRowHeightDelegate(int minimumHeight, QObject* parent)
    : QStyledItemDelegate(parent), m_nMinimumHeight(minimumHeight) {}

int CRowHeightDelegate::RowHeight(const QFont& font) const {
    // With a minimum of 24, a 17-pixel line gives 24 (21 is too low) and a 22-pixel line gives 26.
    return std::max(m_nMinimumHeight, FontLineHeight(font) + kRowPadding);
}

QSize CRowHeightDelegate::sizeHint(const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(std::max(size.height(), RowHeight(option.font)));
    return size;
}

void FitRowsToFont(QAbstractItemView* view, int minimumHeight) {
    // A view does not own its delegate, so the view is passed as parent to delete it.
    view->setItemDelegate(new CRowHeightDelegate(minimumHeight, view));
}
