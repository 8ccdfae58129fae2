#pragma once

// The list view inside the drop-down pickers: rows of a fixed height, grid lines, full-row
// selection, no headers, never takes the focus (the anchor keeps it).

#include <QTableWidget>

class CPickerList : public QTableWidget {
    Q_OBJECT

public:
    CPickerList(int columns, int rowHeight, QWidget* parent);

    // Unselects all and selects, focuses and scrolls to row (nothing for -1).
    void MarkRow(int row);
    // The row after (down) or before row among count rows, wrapping at both ends.
    static int StepRow(int row, int count, bool down);
    // The text of a cell; empty when there is none.
    QString CellText(int row, int column) const;
    void SetCellText(int row, int column, const QString& text);
};
