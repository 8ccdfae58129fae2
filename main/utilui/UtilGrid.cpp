// CUtil: the common look of the grids, column widths by ratio, cell texts and colours.

#include "Util.h"

#include "SkinFonts.h"
#include "SpreadGrid.h"

namespace {

// COLORREF keeps blue in its high byte and red in its low one. The selection colour 0xFFEBE1 is
// therefore red E1, green EB, blue FF, a pale blue and not a pale orange.
constexpr COLORREF kText = 0x3C3C3C;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kHeaderBack = 0xF0F0F0;
constexpr COLORREF kHeaderDarkEdge = 0xB2B2B2;
constexpr COLORREF kSelectionBack = 0xFFEBE1;
constexpr COLORREF kScrollBar = 0xFFF0E6;
constexpr COLORREF kTipBack = 0xFFFDFA;
constexpr COLORREF kTipText = 0xA50000;
constexpr int kTipDelayMs = 30;

CString TrimmedRight(CString text) {
    text.TrimRight(u" \t\r\n");
    return text;
}

} // namespace

// A null grid is ignored. The order matters: the colours for all rows are set first, and the
// header row's own font and colours are laid over row 1 last.
void CUtil::InitGridStyle(CSpreadGrid* grid, BOOL first, BOOL headerRow) {
    if (grid == nullptr) {
        return;
    }
    grid->SetCursorShape(CSpreadGrid::CursorDefault, Qt::ArrowCursor);
    grid->SetCursorShape(CSpreadGrid::CursorButton, Qt::PointingHandCursor);
    // With first set, the operation mode and selection colours stay as the grid already has them.
    if (!first) {
        grid->SetOperationMode(CSpreadGrid::OperationRow);
        grid->SetSelColor(kSelectionBack, kText);
    }
    grid->SetColor(CSpreadGrid::AllCols, CSpreadGrid::AllRows, kWhite, kText);
    grid->SetGrayAreaColor(kWhite, kWhite);
    grid->SetShadowColor(kHeaderBack, kText, kHeaderDarkEdge, kHeaderBack);
    grid->SetScrollBarColors(kScrollBar, kScrollBar);
    grid->SetTextTip(true, kTipDelayMs, kTipBack, kTipText);
    grid->SetDefaultFont(SkinFontNormal());
    if (headerRow) {
        grid->SetCellFont(CSpreadGrid::AllCols, 1, SkinFont(12, 600));
        grid->SetColor(CSpreadGrid::AllCols, 1, kHeaderBack, kTipText);
    }
}

// Each ratio is a share of width, cut down to whole pixels, and a negative ratio marks the column
// that takes what is left. With width 300 and ratios 0.25, -1, 0.5, columns 0 and 2 get 75 and
// 150, and column 1 gets the remaining 75.
void CUtil::ApplyColWidthRatios(CSpreadGrid* grid, int width, int count, const double* ratios,
                                int ratioCount) {
    if (grid == nullptr || ratios == nullptr) {
        return;
    }
    // The smaller count keeps the loop inside the ratios array.
    const int n = count < ratioCount ? count : ratioCount;
    int sum = 0;
    int fillCol = -1;
    for (int i = 0; i < n; ++i) {
        const double ratio = ratios[i];
        if (ratio < 0) {
            // If several ratios are negative, the last one wins and the earlier columns keep their
            // width.
            fillCol = i;
            continue;
        }
        const int pixels = static_cast<int>(ratio * width);
        grid->SetColWidth(i, pixels);
        sum += pixels;
        // A zero ratio hides the column, and the resize lock keeps the user from dragging it open
        // again.
        if (ratio == 0) {
            grid->SetUserResizeCol(i, false);
        }
    }
    if (fillCol > 0) {
        grid->SetColWidth(fillCol, width - sum);
    }
}

// Only trailing blanks, tabs and line ends are cut; leading ones stay. A null grid reads as an
// empty text.
CString CUtil::GetCellText(CSpreadGrid* grid, int col, int row) {
    if (grid == nullptr) {
        return CString();
    }
    return TrimmedRight(grid->GetData(col, row));
}

CString CUtil::GetCellTag(CSpreadGrid* grid, int col, int row) {
    if (grid == nullptr) {
        return CString();
    }
    return TrimmedRight(CSpreadGrid::ToCString(grid->GetCellTag(col, row)));
}

void CUtil::SetRowFontColor(CSpreadGrid* grid, int row, COLORREF back, COLORREF fore) {
    if (grid != nullptr) {
        grid->SetColor(CSpreadGrid::AllCols, row, back, fore);
    }
}

void CUtil::SetCellFontColor(CSpreadGrid* grid, int col, int row, COLORREF back, COLORREF fore) {
    if (grid != nullptr) {
        grid->SetColor(col, row, back, fore);
    }
}
