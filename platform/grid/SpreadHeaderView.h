#pragma once

// The column header of a spread grid: one or two header rows painted over the columns'
// sections, with spans, merged equal cells and the sort indicator.

#include "SpreadStyle.h"

#include <QHeaderView>

#include <set>
#include <vector>

class CSpreadGrid;
class CSpreadGridModel;

class CSpreadHeaderView : public QHeaderView {
    Q_OBJECT

public:
    // Neither is owned.
    CSpreadHeaderView(CSpreadGrid* grid, CSpreadGridModel* model, QWidget* parent);

    QSize sizeHint() const override;
    void SetRowHeight(int headerIndex, int pixels);
    int RowHeight(int headerIndex) const;
    int TotalHeight() const;
    // The rectangle of a header block in the header's viewport.
    QRect BlockRect(const SpreadSpan& block) const;
    const std::vector<SpreadSpan>& Blocks() const;
    // The header cell under a viewport point: column and header index.
    bool CellAt(const QPoint& pos, int* col, int* headerIndex) const;
    void InvalidateBlocks();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void PaintBlock(QPainter* painter, const SpreadSpan& block, const QRect& rect) const;

    CSpreadGrid* m_grid;
    CSpreadGridModel* m_model;
    int m_rowHeights[2] = {26, 26};
    mutable std::vector<SpreadSpan> m_blocks;
    mutable bool m_blocksValid = false;
    bool m_mouseDown = false;
    bool m_pressOnHandle = false;
    int m_pressIndex = 0;
    std::set<int> m_resized;
};
