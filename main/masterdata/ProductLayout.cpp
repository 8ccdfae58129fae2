// CProductDlg: rights, placing the controls, the look of the buttons and the painting.

#include "ProductDlg.h"

#include "CommonTool.h"
#include "PageContext.h"
#include "ProgramFolder.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SkinFonts.h"
#include "SkinImageCache.h"
#include "SkinLabel.h"
#include "SpreadGrid.h"
#include "Util.h"

#include <QPainter>
#include <QResizeEvent>
#include <QTreeWidget>

#include <algorithm>

namespace {

// Colours are COLORREF values, so the low byte is red. This grey has equal bytes and reads the
// same in either order; any other colour passed to ColorFromRef has to follow that order.
constexpr COLORREF kLine = 0xB2B2B2;
// Magenta marks the see-through parts of the skin pictures. The drawing calls in paintEvent and
// the corner cut in resizeEvent must use the same key, or the edges would show in magenta.
constexpr COLORREF kKey = 0xFF00FF;
constexpr int kTitleHeight = 33;
constexpr int kBarWidth = 15;
constexpr int kBarCap = 18;
constexpr int kToolTop = 42;
constexpr int kToolBottom = 67;
constexpr int kTreeWidth = 110;

// Takes edges rather than a size, with right and bottom exclusive. An inverted span is clamped to
// zero, so a page that is too small gives an empty widget; four zeros are used to collapse a
// control.
void Place(QWidget* widget, int left, int top, int right, int bottom) {
    widget->setGeometry(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

void SetSkin(CSkinBtn* button, const char16_t* normal, const char16_t* hot, const char16_t* pressed,
             const char16_t* disabled) {
    button->SetBitmaps(ResolveProgramPath(normal), ResolveProgramPath(hot),
                       ResolveProgramPath(pressed), ResolveProgramPath(disabled));
}

} // namespace

void CProductDlg::InitSkin() {
    // The cache may return null. The band then stays a null image, which paintEvent tests before
    // drawing.
    if (const QImage* band =
            CSkinImageCache::GetInstance()->GetBitmap(u"\\Skin2\\elseoprate.bmp")) {
        m_bmpBand = *band;
    }
    m_bmpTitle = CCommonTool::LoadImageAsBitmap(ResolveProgramPath(u"\\Skin2\\childtitle.bmp"));
    SetSkin(m_btnBarUp, u"\\Skin2\\verbar\\verbar_up.bmp", u"\\Skin2\\verbar\\verbar_up.bmp",
            u"\\Skin2\\verbar\\verbar_up.bmp", u"\\Skin2\\verbar\\verbar_up.bmp");
    SetSkin(m_btnBar, u"\\Skin2\\verbar\\verbar.bmp", u"\\Skin2\\verbar\\verbar.bmp",
            u"\\Skin2\\verbar\\verbar.bmp", u"\\Skin2\\verbar\\verbar.bmp");
    SetSkin(m_btnBarDown, u"\\Skin2\\verbar\\verbar_down.bmp", u"\\Skin2\\verbar\\verbar_down.bmp",
            u"\\Skin2\\verbar\\verbar_down.bmp", u"\\Skin2\\verbar\\verbar_down.bmp");
    for (CSkinBtn* bar : {m_btnBarUp, m_btnBar, m_btnBarDown}) {
        bar->SetBtnCursor(nullptr);
    }
    m_btnTitle->setText(QStringLiteral("货品库存"));
    m_btnTitle->SetFontStyle(800, FALSE);
    m_btnTitle->SetTextColors(0x3C3C3C, 0x3C3C3C);
    m_btnTitle->SetTextLeftAlign(TRUE);
    m_btnTitle->SetBtnCursor(nullptr);
    m_btnReport->setText(QStringLiteral("库存统计报告"));
    m_btnReport->SetTextLeftAlign(TRUE);
    m_btnReport->SetTextColors(0x3C3C3C, 0xFA0000);
    m_btnReportIcon->setText(QString());
    const CString icon = ResolveProgramPath(u"\\Skin2\\FunIcon\\stockreport_mini.bmp");
    m_btnReportIcon->SetIconBitmaps(icon, icon, 0, 0);
    m_btnPrint->UsePrintSplitBitmaps(FALSE);
    m_btnPreview->UsePrintSplitBitmaps(TRUE);
    for (CSkinBtn* drop : {m_btnDrop, m_btnTypePick, m_btnUnitPick, m_btnSecUnitPick}) {
        SetSkin(drop, u"\\Skin2\\droparrow_normal.bmp", u"\\Skin2\\droparrow_on.bmp",
                u"\\Skin2\\droparrow_press.bmp", u"\\Skin2\\droparrow_disable.bmp");
    }
    m_editSearch->setFont(SkinFontNormal());
    m_tree->setFont(SkinFontNormal());
    m_lblSearch->SetRightAlign(TRUE);
}

// Sets visibility only. LayoutControls checks the same codes for the widths in the tool row, so a
// changed right must be changed in both places. The print buttons are not touched here;
// LayoutControls gives them zero width without "1009".
void CProductDlg::ApplyRights() {
    m_btnAdd->setVisible(m_context.CheckRight(u"1001"));
    m_btnImport->setVisible(m_context.CheckRight(u"1004"));
    m_btnExport->setVisible(m_context.CheckRight(u"1005"));
    m_btnAddType->setVisible(m_context.CheckRight(u"1006"));
    const bool report = m_context.CheckRight(u"0500");
    m_btnReportIcon->setVisible(report);
    m_btnReport->setVisible(report);
}

// Needs m_nGridWidth, which LayoutControls sets just before. The values follow the Column enum
// from ColRowNo to ColRemark, so a new column needs its value at the same position. The name
// column has -1 instead of a share; the others add up to at most 0.87. Columns at 0 still exist
// and can carry data such as the product ID.
void CProductDlg::SetColumnWidths() {
    const double code = m_context.m_bProdCode ? 0.12 : 0;
    const double inPrice = m_context.CheckRight(u"0100") ? 0.1 : 0;
    const double del = m_context.CheckRight(u"1003") ? 0.06 : 0;
    const double edit = m_context.CheckRight(u"1002") ? 0.06 : 0;
    CUtil::SetColWidthsByRatio(m_pGrid, m_nGridWidth, kLastCol + 1, 0.08, code, -1, 0, 0.1, 0.05,
                               0.1, inPrice, 0.1, 0.1, 0, 0, 0, 0, 0, 0, del, edit, 0, 0);
}

// Rows are 34 apart and 24 high. The row helper returns the widget's right edge, so each x feeds
// the next control and changing one width shifts the rest of its row. For example, the name label
// spans 5 to 85 and its edit starts at 85.
void CProductDlg::PlacePanel(int top) {
    auto rowTop = [top](int index) { return top + index * 34; };
    auto row = [&rowTop](QWidget* widget, int index, int left, int width) {
        Place(widget, left, rowTop(index), left + width, rowTop(index) + 24);
        return left + width;
    };
    // Row 1: name and, with product codes, the code.
    int x = row(m_lblName, 0, 5, 80);
    if (m_context.m_bProdCode) {
        x = row(m_editName, 0, x, 450) + 10;
        x = row(m_lblCode, 0, x, 85);
        row(m_editCode, 0, x, 167);
    } else {
        // Without product codes the name edit takes over the room of the code controls: 85 + 712
        // ends at 797, the same edge as 630 + 167 with them.
        row(m_editName, 0, x, 712);
        Place(m_lblCode, 0, 0, 0, 0);
        Place(m_editCode, 0, 0, 0, 0);
    }
    // Row 2: category, unit, purchase price (or its mask).
    x = row(m_lblType, 1, 5, 80);
    x = row(m_editType, 1, x, 153);
    x = row(m_btnTypePick, 1, x, 25) + 10;
    x = row(m_lblUnit, 1, x, 85);
    x = row(m_editUnit, 1, x, 153);
    x = row(m_btnUnitPick, 1, x, 25) + 10;
    x = row(m_lblInPrice, 1, x, 85);
    const bool inPrice = m_context.CheckRight(u"0100");
    // Exactly one of the two edits gets the slot and the other is collapsed, so the purchase price
    // has no area on screen without right "0100". SetColumnWidths closes the grid's price column
    // by the same right.
    row(inPrice ? m_editInPrice : m_editInPriceMask, 1, x, 166);
    Place(inPrice ? m_editInPriceMask : m_editInPrice, 0, 0, 0, 0);
    Place(m_editMask2, 0, 0, 0, 0);
    // Row 3: wholesale, retail, current stock.
    x = row(m_lblWholesale, 2, 5, 80);
    x = row(m_editWholesale, 2, x, 178) + 30;
    x = row(m_lblPrice, 2, x, 65);
    x = row(m_editPrice, 2, x, 178);
    x = row(m_lblCurStock, 2, x, 90);
    row(m_editCurStock, 2, x, 166);
    // Row 4: auxiliary unit, coefficient, initial stock.
    x = row(m_lblSecUnit, 3, 5, 80);
    x = row(m_editSecUnit, 3, x, 153);
    x = row(m_btnSecUnitPick, 3, x, 25);
    x = row(m_lblCoefficient, 3, x, 90);
    x = row(m_editCoefficient, 3, x, 178) + 10;
    x = row(m_lblInitStockCaption, 3, x, 85);
    row(m_lblInitStock, 3, x, 166);
    // Row 5: limits and remark.
    x = row(m_lblHighLimit, 4, 5, 80);
    x = row(m_editHighLimit, 4, x, 178) + 20;
    x = row(m_lblLowLimit, 4, x, 65);
    x = row(m_editLowLimit, 4, x, 178) + 15;
    x = row(m_lblRemark, 4, x, 90);
    const int remarkRight = row(m_editRemark, 4, x, 166);
    // Row 6: the buttons, ending under the remark's right edge.
    const int buttonsTop = rowTop(4) + 24 + 10;
    // With remarkRight at 797, cancel spans 737 to 797 and save 667 to 727.
    Place(m_btnCancel, remarkRight - 60, buttonsTop, remarkRight, buttonsTop + 25);
    Place(m_btnSave, remarkRight - 130, buttonsTop, remarkRight - 70, buttonsTop + 25);
}

void CProductDlg::LayoutControls(BOOL panel) {
    if (!m_bInitialised || isMinimized()) {
        return;
    }
    const int W = width();
    const int H = height();
    Place(m_btnTitle, 15, 3, 118, 28);
    Place(m_btnSearch, W - 70, 3, W - 10, 27);
    Place(m_btnDrop, W - 105, 3, W - 80, 27);
    Place(m_editSearch, W - 105 - 193, 3, W - 105, 27);
    Place(m_lblSearch, W - 105 - 193 - 40, 3, W - 105 - 193, 27);

    int x = 0;
    auto place = [&x](QWidget* button, int width, bool granted, int gap) {
        // A denied button gets zero width, but its gap is still added. Import starts at 100 when
        // add is granted and at 20 when it is not.
        const int w = granted ? width : 0;
        Place(button, x + gap, kToolTop, x + gap + w, kToolBottom);
        x += gap + w;
    };
    const bool canPrint = m_context.CheckRight(u"1009");
    place(m_btnAdd, 80, m_context.CheckRight(u"1001"), 10);
    place(m_btnImport, 60, m_context.CheckRight(u"1004"), 10);
    place(m_btnExport, 60, m_context.CheckRight(u"1005"), 10);
    place(m_btnPrint, 60, canPrint, 10);
    place(m_btnPreview, 40, canPrint, 0);
    place(m_btnZeroStock, 85, canPrint, 10);

    int bottom = kToolBottom;
    if (panel) {
        m_bPanelShown = TRUE;
        const int top = kToolBottom + 20;
        PlacePanel(top);
        // Must match PlacePanel: four row steps, the last row's height, a gap of 10 and the
        // buttons. With the panel at 87 this gives 282, so the grid top is 292.
        bottom = top + 4 * 34 + 24 + 10 + 25;
    } else {
        m_bPanelShown = FALSE;
    }
    m_nGridTop = bottom + 10;
    m_nBottomMargin = 77;
    // Whole rows only. At a height of 700 without the panel, the grid top is 77 and 520 / 23 gives
    // 22 rows.
    int rows = (H - m_nBottomMargin - m_nGridTop - kHeaderHeight) / kRowHeight;
    if (panel) {
        --rows;
    }
    // Keeps four rows even when the division gives zero or less; the grid may then run past the
    // bottom of a short page.
    rows = std::max(rows, 4);
    // Compares with the row count from before this layout, so it must precede SetMaxRows. The
    // extra row uses part of the bottom margin.
    if (rows > 15 && rows < m_pGrid->GetMaxRows()) {
        ++rows;
    }
    m_nVisibleRows = rows;
    // Blank rows fill the view when there are few products: 12 products in 22 visible rows still
    // give 22, while 100 products give 100.
    m_pGrid->SetMaxRows(std::max(m_nVisibleRows, m_nNextRow - 1));
    const int gridBottom = m_nGridTop + 1 + kHeaderHeight + kRowHeight * m_nVisibleRows;
    Place(m_pGrid, kTreeWidth, m_nGridTop + 1, W, gridBottom);
    const bool fits = m_nVisibleRows >= m_pGrid->GetMaxRows();
    const int barLeft = W - kBarWidth;
    Place(m_btnBarUp, barLeft, m_nGridTop + 1, W, m_nGridTop + 1 + kBarCap);
    Place(m_btnBar, barLeft, m_nGridTop + 1 + kBarCap, W, gridBottom - kBarCap);
    Place(m_btnBarDown, barLeft, gridBottom - kBarCap, W, gridBottom);
    for (CSkinBtn* piece : {m_btnBarUp, m_btnBar, m_btnBarDown}) {
        // The bar pieces cover the grid's right edge only while there is nothing to scroll. They
        // are raised because they overlap the grid, a sibling widget.
        piece->setVisible(fits);
        piece->raise();
    }
    // Read after the grid is placed, since SetColumnWidths below works from this width.
    m_nGridWidth = m_pGrid->width();

    const bool report = m_context.CheckRight(u"0500");
    Place(m_btnReportIcon, 5, H - 47, 40, H - 12);
    Place(m_btnReport, 45, H - 47, 135, H - 12);
    m_btnReportIcon->setVisible(report);
    m_btnReport->setVisible(report);

    Place(m_btnAddType, 0, gridBottom - 25, kTreeWidth, gridBottom);
    Place(m_tree, 0, m_nGridTop, kTreeWidth, gridBottom - 26);
    m_pGrid->SetActiveCell(ColCode, 1);
    SetColumnWidths();
    // PlacePanel only sets positions; showing or hiding the panel is left to this call.
    ShowEditPanel(panel);
    update();
}

void CProductDlg::resizeEvent(QResizeEvent* event) {
    CFunctionPage::resizeEvent(event);
    if (m_bInitialised && !isMinimized()) {
        // Uses the requested state, because LayoutControls itself overwrites m_bPanelShown.
        LayoutControls(m_bPanelWanted);
    }
    // The title picture's key-coloured corners are cut out of the page.
    CCommonTool::CutTitleBandCorners(this, m_bmpTitle, kTitleHeight, kKey);
}

// Everything is composed in a pixmap and copied in one step, which avoids flicker. Later drawing
// covers earlier, so the white fill comes first.
void CProductDlg::paintEvent(QPaintEvent*) {
    const int W = width();
    const int H = height();
    QPixmap buffer(size());
    QPainter dc(&buffer);
    dc.fillRect(rect(), Qt::white);
    if (!m_bmpBand.isNull()) {
        // The band follows m_nGridTop, so it stretches behind the edit panel: it ends at 75
        // without the panel and at 290 with it.
        CCommonTool::DrawBitmapVert3Alpha(
            dc, m_bmpBand, QRect(QPoint(0, kToolTop - 8), QPoint(W, m_nGridTop - 2)), kKey, 255, 4);
        CCommonTool::DrawBitmapAlpha(dc, m_bmpBand, QRect(0, H - 55, W, 55), kKey, 255);
    }
    if (!m_bmpTitle.isNull()) {
        CCommonTool::DrawBitmapHorz3Alpha(dc, m_bmpTitle, QRect(0, 0, W, kTitleHeight), kKey, 255,
                                          4);
    }
    dc.setPen(CSpreadGrid::ColorFromRef(kLine));
    dc.drawLine(0, m_nGridTop, kTreeWidth, m_nGridTop);
    dc.drawLine(0, m_nGridTop, 0, m_nGridTop + 20);
    // The painter has to release the pixmap before it is drawn to the screen.
    dc.end();
    QPainter screen(this);
    screen.drawPixmap(0, 0, buffer);
}
