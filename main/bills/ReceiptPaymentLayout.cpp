// CReceiptPaymentDlg: the two grids, the skin, placing the controls and painting.

#include "ReceiptPaymentDlg.h"

#include "CommonTool.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "ProgramFolder.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SkinFonts.h"
#include "SkinLabel.h"
#include "SpreadGrid.h"
#include "Util.h"

#include <QDateEdit>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

namespace {

// Bounds of the money cells in both grids; the lower one is its negative, so negative amounts can
// be typed.
constexpr double kAmountLimit = 1e15;
constexpr int kTextLimit = 100;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kButtonEdge = 0xBEBEBE;
// A COLORREF keeps blue in the high byte and red in the low one: 0xFFEBE1 is red 0xE1, green 0xEB
// and blue 0xFF, a pale blue.
constexpr COLORREF kFooterBack = 0xFFEBE1;
constexpr COLORREF kLine = 0xB2B2B2;
constexpr COLORREF kKey = 0xFF00FF;
constexpr int kTitleHeight = 33;
// Counts the row header as column 0, so the footer grid gets kFooterCols - 1 = 4 columns, while
// its width shares need all 5 entries.
constexpr int kFooterCols = 5;

// Takes edges, not a size, as the layout is written in distances from the page's edges. A page too
// narrow for a control gives it no width instead of a negative one: on a page 50 wide the memo
// would run from 64 to 40, and -24 becomes 0.
void Place(QWidget* widget, int left, int top, int right, int bottom) {
    widget->setGeometry(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

} // namespace

// Row 0 is the column header of the accounts grid and its entries start at row 1; the footer grid
// has no header, so its single row is row 1. Cell types are first set for whole ranges and then
// replaced for single columns, so the general call has to come before the special ones.
void CReceiptPaymentDlg::InitGrids() {
    const int moneyDecimals = m_context.m_nMoneyDecimal;
    CSpreadGrid* grid = m_pGridAccounts;
    CUtil::InitGridStyle(grid, FALSE, FALSE);
    grid->SetMaxCols(kLastCol);
    grid->SetHeaderAutoMerge(false);
    grid->SetColHeaderRows(1);
    grid->SetMaxRows(kStartRows);
    grid->SetRowHeight(0, kHeaderHeight);
    grid->SetRowHeight(CSpreadGrid::AllRows, kRowHeight);
    grid->SetEditModePermanent(true);
    grid->SetScrollBarPolicy(Qt::ScrollBarAlwaysOff, Qt::ScrollBarAlwaysOn);
    const std::pair<int, const char16_t*> headers[] = {
        {ColRowNo, u"行号"},        {ColAccount, u"账户名称"}, {ColAccountBtn, u"账户名称"},
        {ColBankName, u"银行名称"}, {ColBankNo, u"银行账号"},  {ColAmount, u"金额"},
        {ColRemark, u"备注"},       {ColKnown, u"CZ"},
    };
    for (const auto& [col, text] : headers) {
        grid->SetText(col, 0, CString(text));
    }
    // The name column and the button column beside it carry the same heading. Automatic merging is
    // off, so the two header cells are joined by hand.
    grid->AddCellSpan(ColAccount, 0, 2, 1);
    grid->SetCellType(1, CSpreadGrid::AllRows, kLastCol, CSpreadGrid::AllRows,
                      CSpreadCellType::Edit(kTextLimit));
    // The account cell is edited in the form's own editor laid over it, with the picker.
    grid->SetLock(ColAccount, CSpreadGrid::AllRows, true);
    grid->SetCellType(ColAccountBtn, CSpreadGrid::AllRows, CSpreadCellType::StaticText());
    grid->SetCellType(ColAmount, CSpreadGrid::AllRows,
                      CSpreadCellType::Number(moneyDecimals, -kAmountLimit, kAmountLimit, true));
    grid->SetCellBorder(ColAccount, CSpreadGrid::AllRows, ColAccount, CSpreadGrid::AllRows,
                        CSpreadGrid::BorderRight, CSpreadGrid::BorderStyleSolid, kWhite);
    grid->SetCellBorder(ColAccountBtn, CSpreadGrid::AllRows, ColAccountBtn, CSpreadGrid::AllRows,
                        CSpreadGrid::BorderBottom, CSpreadGrid::BorderStyleSolid, kButtonEdge);

    CSpreadGrid* total = m_pGridTotal;
    CUtil::InitGridStyle(total, FALSE, FALSE);
    total->SetMaxCols(kFooterCols - 1);
    total->SetColHeaderRows(0);
    total->SetMaxRows(1);
    total->SetRowHeight(CSpreadGrid::AllRows, kFooterHeight);
    total->SetOperationMode(CSpreadGrid::OperationReadOnly);
    total->SetRowHeaderAutoNumbers(false);
    total->SetScrollBarPolicy(Qt::ScrollBarAlwaysOff, Qt::ScrollBarAlwaysOff);
    total->SetCellType(1, 1, kFooterCols - 1, 1, CSpreadCellType::StaticText());
    total->SetCellType(kFooterTotalCol, 1,
                       CSpreadCellType::Number(moneyDecimals, -kAmountLimit, kAmountLimit, true));
    total->SetText(ColRowNo, 1, CString(u"合计"));
    CUtil::SetRowFontColor(total, 1, kFooterBack, m_clrFooterText);
    total->SetColor(ColRowNo, 1, kFooterBack, m_clrFooterText);
}

namespace {

// The middle of a bar picture is its face, its left edge the track around it.
void StyleScrollBar(CSpreadGrid* grid) {
    // A missing picture leaves the grid's own scroll bar colours. Below 3 pixels there is no
    // middle apart from the edges: at width 2 the middle index is 1, the right edge, while at
    // width 3 it is 1 with an edge on both sides.
    const QImage bar =
        CCommonTool::LoadImageAsBitmap(ResolveProgramPath(u"\\Skin2\\verbar\\verbar.bmp"));
    if (bar.isNull() || bar.width() < 3) {
        return;
    }
    const QColor face = bar.pixelColor(bar.width() / 2, bar.height() / 2);
    const QColor track = bar.pixelColor(0, bar.height() / 2);
    grid->SetScrollBarColors(CSpreadGrid::ColorToRef(track), CSpreadGrid::ColorToRef(face));
}

} // namespace

void CReceiptPaymentDlg::InitSkin() {
    StyleScrollBar(m_pGridAccounts);
    m_hTitleBmp = CCommonTool::LoadImageAsBitmap(ResolveProgramPath(u"\\Skin2\\childtitle.bmp"));
    // The four pictures are for the normal, hover, pressed and disabled states, as the drop arrow
    // below shows; giving one file four times keeps the bar looking the same in each.
    m_btnBarUp->SetBitmaps(u"\\Skin2\\verbar\\verbar_up.bmp", u"\\Skin2\\verbar\\verbar_up.bmp",
                           u"\\Skin2\\verbar\\verbar_up.bmp", u"\\Skin2\\verbar\\verbar_up.bmp");
    m_btnBar->SetBitmaps(u"\\Skin2\\verbar\\verbar.bmp", u"\\Skin2\\verbar\\verbar.bmp",
                         u"\\Skin2\\verbar\\verbar.bmp", u"\\Skin2\\verbar\\verbar.bmp");
    m_btnBarDown->SetBitmaps(
        u"\\Skin2\\verbar\\verbar_down.bmp", u"\\Skin2\\verbar\\verbar_down.bmp",
        u"\\Skin2\\verbar\\verbar_down.bmp", u"\\Skin2\\verbar\\verbar_down.bmp");
    for (CSkinBtn* bar : {m_btnBarUp, m_btnBar, m_btnBarDown}) {
        bar->SetBtnCursor(nullptr);
    }
    m_btnTitle->SetFontStyle(800, FALSE);
    m_btnTitle->SetTextLeftAlign(TRUE);
    m_btnTitle->SetTextColors(0x3C3C3C, 0x3C3C3C);
    m_btnTitle->SetBtnCursor(nullptr);
    m_btnBalance->SetTextLeftAlign(TRUE);
    m_btnBalance->SetTextColors(0x000000, 0x000000);
    m_btnBalance->SetBtnCursor(nullptr);
    m_btnBalance->setText(QString());
    m_btnPrint->UsePrintSplitBitmaps(FALSE);
    m_btnPreview->UsePrintSplitBitmaps(TRUE);
    m_btnPartner->SetBitmaps(u"\\Skin2\\droparrow_normal.bmp", u"\\Skin2\\droparrow_on.bmp",
                             u"\\Skin2\\droparrow_press.bmp", u"\\Skin2\\droparrow_disable.bmp");
    const QFont& font = SkinFontNormal();
    for (QWidget* widget : std::initializer_list<QWidget*>{m_dtpBizDate, m_editMemo, m_editPartner,
                                                           m_editCell, m_stcBillCode}) {
        widget->setFont(font);
    }
}

void CReceiptPaymentDlg::resizeEvent(QResizeEvent* event) {
    CFunctionPage::resizeEvent(event);
    LayoutControls();
}

void CReceiptPaymentDlg::LayoutControls() {
    // Resize events can come before the form is set up, and a minimised window has no useful size.
    // In both cases the last placement stays.
    if (!m_bInitialised || isMinimized()) {
        return;
    }
    const int W = width();
    const int H = height();
    Place(m_btnTitle, 20, 5, 120, 29);
    // The partner fields keep fixed distances from the left edge, the date and the number from the
    // right one, so a wider page only opens the gap between them.
    Place(m_stcPartnerLabel, 20, 43, 95, 67);
    Place(m_editPartner, 97, 43, 257, 67);
    Place(m_btnPartner, 257, 43, 282, 67);
    Place(m_btnBalance, 297, 43, 497, 67);
    Place(m_lblDate, W - 330, 43, W - 270, 67);
    Place(m_dtpBizDate, W - 268, 43, W - 165, 67);
    // Kept inside the page, so that a wide number is not cut at the right edge.
    Place(m_stcBillCode, W - 160, 43, W - 2, 67);

    CSpreadGrid* grid = m_pGridAccounts;
    m_nGridTop = kGridTop;
    // Integer division counts the whole rows in what is left after the header, the footer and 90
    // pixels for the memo and buttons. On a low page the result can even be negative, and
    // m_nMinRows takes over. If 7.4 rows fit and the minimum is lower, this gives 7; a grid
    // holding 10 rows then shows 8, and one holding 5 grows to 7.
    m_nVisibleRows =
        std::max((H - 90 - kGridTop - kHeaderHeight - kFooterHeight) / kRowHeight, m_nMinRows);
    if (m_nVisibleRows > m_nMinRows && m_nVisibleRows < grid->GetMaxRows()) {
        ++m_nVisibleRows; // one row more than fits, so the grid shows it scrolls
    }
    if (m_nVisibleRows > grid->GetMaxRows()) {
        grid->SetMaxRows(m_nVisibleRows);
        // The rows that came with the height take the colours of the others.
        HighlightRow();
    }
    const int gridBottom = kGridTop + kHeaderHeight + kRowHeight * m_nVisibleRows;
    Place(grid, 0, kGridTop, W, gridBottom);
    Place(m_pGridTotal, 0, gridBottom, W, gridBottom + kFooterHeight);
    m_nGridWidth = grid->width();
    const int footerBottom = gridBottom + kFooterHeight;
    Place(m_btnBarUp, W - 16, kGridTop, W - 1, kGridTop + 26);
    Place(m_btnBarDown, W - 16, footerBottom - 26, W - 1, footerBottom);
    Place(m_btnBar, W - 16, kGridTop + 26, W - 1, footerBottom - 26);
    // The grid's own bar, in the colours of the bar pictures, scrolls the rows; the
    // pictures would only cover it.
    for (CSkinBtn* bar : {m_btnBarUp, m_btnBar, m_btnBarDown}) {
        bar->hide();
    }

    Place(m_lblMemo, 0, H - 69, 60, H - 45);
    Place(m_editMemo, 64, H - 69, W - 10, H - 45);
    Place(m_btnClear, W - 85, H - 35, W - 10, H - 10);
    Place(m_btnPreview, W - 150, H - 35, W - 95, H - 10);
    Place(m_btnPrint, W - 215, H - 35, W - 150, H - 10);
    const bool canPrint = m_context.CheckRight(Right(u"03"));
    // Either right shows the save button; which of the two is needed depends on the entry, and
    // OnOK checks it: 01 for a new one, 04 for a stored one.
    const bool canSave = m_context.CheckRight(Right(u"01")) || m_context.CheckRight(Right(u"04"));
    m_btnPrint->setVisible(canPrint);
    m_btnPreview->setVisible(canPrint);
    m_btnSave->setVisible(canSave);
    // The save button sits left of the leftmost other button that shows. With printing it spans W
    // - 315 to W - 225; without, it moves into the free place, W - 185 to W - 95.
    const int leftmost = canPrint ? W - 215 : W - 85;
    Place(m_btnSave, leftmost - 10 - 90, H - 35, leftmost - 10, H - 10);

    m_dtpBizDate->show();
    m_dtpBizDate->update();
    // 16 pixels are the bar pictures over the grids' right edge.
    const double accountShares[] = {0.06, -1, 0.03, 0, 0.26, 0.18, 0, 0};
    CUtil::ApplyColWidthRatios(grid, m_nGridWidth - 16, kLastCol + 1, accountShares, kLastCol + 1);
    // The shares 0.06, 0.26 and 0.18 repeat those of the grid above, and both calls get the same
    // total width, so these columns are equally wide in both. The footer has no button column, so
    // its fixed shares add up to 0.50 instead of 0.53.
    const double footerShares[] = {0.06, -1, 0, 0.26, 0.18};
    CUtil::ApplyColWidthRatios(m_pGridTotal, m_nGridWidth - 16, kFooterCols, footerShares,
                               kFooterCols);
    grid->update();
    update();
}

void CReceiptPaymentDlg::paintEvent(QPaintEvent*) {
    QPainter dc(this);
    dc.fillRect(rect(), CSpreadGrid::ColorFromRef(0xFAFAFA));
    if (!m_hTitleBmp.isNull()) {
        CCommonTool::DrawBitmapHorz3Alpha(dc, m_hTitleBmp, QRect(0, 0, width(), kTitleHeight), kKey,
                                          255, 4);
        CCommonTool::DrawBitmapHorz3Alpha(dc, m_hTitleBmp, QRect(0, height() - 60, width(), 20),
                                          kKey, 255, 4);
    }
    dc.setPen(CSpreadGrid::ColorFromRef(0x3C3C3C));
    const QFont font = SkinFontNormal();
    m_context.PaintControlText(&dc, this, m_stcBillCode, &font);
    dc.setPen(CSpreadGrid::ColorFromRef(kLine));
    // Both values come from LayoutControls: the line runs in the pixel row just above the grid and
    // as far as the grid is wide.
    dc.drawLine(0, m_nGridTop - 1, m_nGridWidth, m_nGridTop - 1);
}
