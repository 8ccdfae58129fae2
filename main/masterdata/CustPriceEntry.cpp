#include "CustPriceEntry.h"

#include "ProgramFolder.h"
#include "SkinBtn.h"
#include "SpreadGrid.h"
#include "Util.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kText = 0x3C3C3C;
constexpr COLORREF kHighlight = 0xFFEBE1;
constexpr COLORREF kLine = 0xB2B2B2;

std::vector<CString> Split(const CString& text, char16_t separator) {
    std::vector<CString> parts;
    int start = 0;
    while (start <= text.GetLength()) {
        int end = text.Find(separator, start);
        if (end < 0) {
            end = text.GetLength();
        }
        parts.push_back(text.Mid(start, end - start));
        start = end + 1;
    }
    return parts;
}

} // namespace

namespace CustPriceEntry {

void Place(QWidget* widget, int left, int top, int right, int bottom) {
    widget->setGeometry(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

void SetDropSkin(CSkinBtn* button) {
    button->SetBitmaps(ResolveProgramPath(u"\\Skin2\\droparrow_normal.bmp"),
                       ResolveProgramPath(u"\\Skin2\\droparrow_on.bmp"),
                       ResolveProgramPath(u"\\Skin2\\droparrow_press.bmp"),
                       ResolveProgramPath(u"\\Skin2\\droparrow_disable.bmp"));
}

CSpreadCellType PriceCell(int decimals) {
    return CSpreadCellType::Number(decimals, 0, 999999.999999, false);
}

void Highlight(CSpreadGrid* grid, int lastCol, int previousRow, int row) {
    const int rows = grid->GetMaxRows();
    if (previousRow >= 1 && previousRow <= rows) {
        grid->SetColorRange(1, previousRow, lastCol, previousRow, kWhite, kText);
    }
    if (row >= 1 && row <= rows) {
        grid->SetColorRange(1, row, lastCol, row, kHighlight, kText);
    }
}

std::vector<std::vector<CString>> PickedRows(const CString& picked) {
    std::vector<std::vector<CString>> rows;
    for (const CString& piece : Split(picked, u'~')) {
        if (!piece.IsEmpty()) {
            rows.push_back(Split(piece, u','));
        }
    }
    return rows;
}

std::vector<CString> PickedNames(const CString& picked, int field) {
    std::vector<CString> names;
    for (const std::vector<CString>& row : PickedRows(picked)) {
        if (field < static_cast<int>(row.size()) && !row[field].IsEmpty()) {
            names.push_back(row[field]);
        }
    }
    return names;
}

int LastFilledRow(const CSpreadGrid* grid, std::initializer_list<int> cols) {
    for (int row = grid->GetMaxRows(); row >= 1; --row) {
        for (int col : cols) {
            if (!CUtil::GetCellText(const_cast<CSpreadGrid*>(grid), col, row).IsEmpty()) {
                return row;
            }
        }
    }
    return 0;
}

int RowsAfterResize(int fit, int lastFilledRow, int minRows) {
    return std::max({fit, lastFilledRow + 1, minRows});
}

CString PriceText(const CSpreadGrid* grid, int col, int row, int decimals) {
    CString text = CUtil::GetCellText(const_cast<CSpreadGrid*>(grid), col, row);
    text.Trim();
    return CUtil::FormatDecimal(text.IsEmpty() ? 0.0 : _wtof(text), decimals);
}

void PaintGridLines(QPainter& dc, const QWidget* grid) {
    dc.setPen(CSpreadGrid::ColorFromRef(kLine));
    const QRect area = grid->geometry().adjusted(-1, -1, 0, 0);
    dc.drawRect(area);
}

bool Visible(const QWidget* widget) {
    return widget != nullptr && widget->isVisible();
}

bool IsNavigationKey(int key) {
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Escape:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
        return true;
    default:
        return false;
    }
}

} // namespace CustPriceEntry
