/*
 * Hands a requested cell move to the grid instead of carrying it out; the base class changes the
 * current index itself only for an invalid index or while m_direct is set.
 */
#include "SpreadSelectionModel.h"

#include "SpreadGrid.h"

CSpreadSelectionModel::CSpreadSelectionModel(CSpreadGrid* grid, QAbstractItemModel* model,
                                             QObject* parent)
    : QItemSelectionModel(model, parent), m_grid(grid) {}

void CSpreadSelectionModel::setCurrentIndex(const QModelIndex& index,
                                            QItemSelectionModel::SelectionFlags command) {
    if (m_direct || !index.isValid()) {
        QItemSelectionModel::setCurrentIndex(index, command);
        return;
    }
    // The grid's rows are one higher than the model's: model row 0 is passed as 1.
    m_grid->MoveActiveCell(index.column(), index.row() + 1, true);
}

void CSpreadSelectionModel::SetCurrentDirect(const QModelIndex& index) {
    m_direct = true;
    QItemSelectionModel::setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_direct = false;
}
