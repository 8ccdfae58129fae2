#pragma once

// What the two entry views of the customer price page share: the look of their grids,
// the reading of picker results and the row count after a resize.

#include "CString.h"
#include "SpreadCellType.h"

#include <initializer_list>
#include <vector>

class CSkinBtn;
class CSpreadGrid;
class QPainter;
class QWidget;

namespace CustPriceEntry {

void Place(QWidget* widget, int left, int top, int right, int bottom);
void SetDropSkin(CSkinBtn* button);
// 0 to 999999.999999 with the price decimals.
CSpreadCellType PriceCell(int decimals);
// Gives the row before its plain colours back and paints row in the highlight colours.
void Highlight(CSpreadGrid* grid, int lastCol, int previousRow, int row);
// The fields of each non-empty "~"-piece of a picker result, split at ",".
std::vector<std::vector<CString>> PickedRows(const CString& picked);
// Field `field` of every picked row that has it and is not empty.
std::vector<CString> PickedNames(const CString& picked, int field);
// The last row with text in any of the columns; 0 when none.
int LastFilledRow(const CSpreadGrid* grid, std::initializer_list<int> cols);
// The rows after a resize: as many as fit, never dropping a filled line (it keeps one
// empty row below the last) and never fewer than minRows.
int RowsAfterResize(int fit, int lastFilledRow, int minRows);
// The cell's number with the decimals; "0" style for an empty cell.
CString PriceText(const CSpreadGrid* grid, int col, int row, int decimals);
void PaintGridLines(QPainter& dc, const QWidget* grid);
// The widget exists and shows.
bool Visible(const QWidget* widget);
// Keys that move around instead of typing: arrows, Tab, paging, Home/End, Esc, modifiers.
bool IsNavigationKey(int key);

} // namespace CustPriceEntry
