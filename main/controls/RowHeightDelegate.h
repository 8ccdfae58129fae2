#pragma once

// List and tree rows as high as their font's line (Latin and Chinese faces together) and
// a little room, never lower than the row height the view asks for.

#include <QFont>
#include <QStyledItemDelegate>

class QAbstractItemView;

// The height of one line of mixed Chinese and Latin text in the font, fallback faces
// included.
int FontLineHeight(const QFont& font);

class CRowHeightDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    CRowHeightDelegate(int minimumHeight, QObject* parent);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The height of a row in that font.
    int RowHeight(const QFont& font) const;

private:
    int m_nMinimumHeight;
};

// Gives the view rows of at least minimumHeight that fit its font.
void FitRowsToFont(QAbstractItemView* view, int minimumHeight);
