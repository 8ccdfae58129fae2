/*
 * A fixed-look table for the drop-down pickers: the constructor strips headers, focus, editing and
 * the horizontal scroll bar. Callers fill it with SetCellText, compute the next row with StepRow
 * and pass that to MarkRow.
 */
#include "PickerList.h"

#include "SkinFonts.h"

#include <QHeaderView>

CPickerList::CPickerList(int columns, int rowHeight, QWidget* parent) : QTableWidget(parent) {
    setColumnCount(columns);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(rowHeight);
    setShowGrid(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWordWrap(false);
    setFont(SkinFontNormal());
    setStyleSheet(QStringLiteral("QTableWidget { gridline-color: #E6E6E6; }"
                                 "QTableWidget::item:selected { background: #3399FF; "
                                 "color: #FFFFFF; }"));
}

// The old selection is cleared before the range check, so -1 or a row past the end leaves nothing
// selected.
void CPickerList::MarkRow(int row) {
    clearSelection();
    if (row < 0 || row >= rowCount()) {
        return;
    }
    scrollToItem(item(row, columnCount() > 1 ? 1 : 0));
    // NoUpdate moves only the current cell; selectRow then selects the whole row.
    setCurrentCell(row, columnCount() > 1 ? 1 : 0, QItemSelectionModel::NoUpdate);
    selectRow(row);
}

// Of 5 rows, down from 4 gives 0 and up from 0 gives 4. From -1, down gives 0 and up 4.
int CPickerList::StepRow(int row, int count, bool down) {
    if (down) {
        return row >= count - 1 ? 0 : row + 1;
    }
    return row <= 0 ? count - 1 : row - 1;
}

QString CPickerList::CellText(int row, int column) const {
    const QTableWidgetItem* cell = item(row, column);
    return cell != nullptr ? cell->text() : QString();
}

// The table owns the new item and deletes the one it replaces. The row must already exist, as
// setItem adds none.
void CPickerList::SetCellText(int row, int column, const QString& text) {
    setItem(row, column, new QTableWidgetItem(text));
}
