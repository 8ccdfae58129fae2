#pragma once

// A click or a double click at a spread grid cell's centre, as the user makes it: the cell
// scrolled into view, then real mouse events on the grid's viewport.

#include "SpreadGrid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>

namespace grid_clicks {

inline QWidget* Viewport(CSpreadGrid* grid) {
    return grid->findChild<QAbstractItemView*>()->viewport();
}

inline QPoint CellCentre(CSpreadGrid* grid, int col, int row) {
    grid->ShowCell(col, row);
    QApplication::processEvents();
    return Viewport(grid)->mapFrom(grid, grid->GetCellRect(col, row).center());
}

inline void ClickCell(CSpreadGrid* grid, int col, int row) {
    QTest::mouseClick(Viewport(grid), Qt::LeftButton, Qt::NoModifier, CellCentre(grid, col, row));
    QApplication::processEvents();
}

inline void DoubleClickCell(CSpreadGrid* grid, int col, int row) {
    QTest::mouseDClick(Viewport(grid), Qt::LeftButton, Qt::NoModifier, CellCentre(grid, col, row));
    QApplication::processEvents();
}

} // namespace grid_clicks
