#pragma once

// Routes every change of the view's current cell through the grid, so that the grid can
// announce the cell being left (and let the page cancel or redirect the move) before the
// view follows.

#include <QItemSelectionModel>

class CSpreadGrid;

class CSpreadSelectionModel : public QItemSelectionModel {
    Q_OBJECT

public:
    // The grid is not owned.
    CSpreadSelectionModel(CSpreadGrid* grid, QAbstractItemModel* model, QObject* parent);

    void setCurrentIndex(const QModelIndex& index,
                         QItemSelectionModel::SelectionFlags command) override;
    // Moves the current cell without asking the grid.
    void SetCurrentDirect(const QModelIndex& index);

private:
    CSpreadGrid* m_grid;
    bool m_direct = false;
};
