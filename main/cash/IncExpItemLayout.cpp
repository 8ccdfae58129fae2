// CIncExpItemDlg: the look of the controls, the layout and painting.

#include "IncExpItemDlg.h"

#include "CommonTool.h"
#include "PageContext.h"
#include "ProgramFolder.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SkinFonts.h"
#include "SkinImageCache.h"
#include "SkinLabel.h"
#include "SkinPaint.h"
#include "SpreadGrid.h"
#include "Util.h"

#include <QListWidget>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

namespace {

// Red and blue are both 0xFF, so this value reads the same in COLORREF and in RGB byte order.
constexpr COLORREF kKey = 0xFF00FF;
constexpr int kTitleHeight = 33;
// The band picture is painted at 79 to 199 whether or not the form is open. The grid and the type
// list are children and cover what lies under them: from 80 on with the form closed, from 159 on
// with it open.
constexpr int kBandTop = 79;
constexpr int kBandBottom = 199;
constexpr int kListWidth = 105;

// Negative sizes become 0. On a page 80 wide the grid would get 80 - 105 = -25 and is given width
// 0 instead.
void Place(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(left, top, std::max(0, width), std::max(0, height));
}

// The arrow picture at its own size, centred in its place (stretched it shows two arrows).
void PlaceArrow(QWidget* button, int left, int top, int width, int height) {
    const QImage* picture =
        CSkinImageCache::GetInstance()->GetBitmap(u"\\Skin2\\droparrow_normal.bmp");
    // Without a picture, or with one as wide as the place or wider, the button takes the whole
    // place, so it can still be clicked.
    if (picture == nullptr || picture->isNull() || picture->width() >= width) {
        Place(button, left, top, width, height);
        return;
    }
    // Only the height is cut to the place. A picture 9 by 30 in a place of 25 by 24 goes 8 to the
    // right, keeps its width and is 24 high.
    const int shown = std::min(picture->height(), height);
    button->setGeometry(left + (width - picture->width()) / 2, top + (height - shown) / 2,
                        picture->width(), shown);
}

CString Skin(const char16_t* path) {
    return CSkinPaint::GetAppPath() + path;
}

// All four states get the same picture, so the scroll pieces look alike at rest, hovered, pressed
// and disabled.
void SetOnePicture(CSkinBtn* button, const char16_t* relative) {
    const CString path = Skin(relative);
    button->SetBitmaps(path, path, path, path);
}

} // namespace

void CIncExpItemDlg::InitSkin() {
    m_bmpTitle = CCommonTool::LoadImageAsBitmap(ResolveProgramPath(u"\\Skin2\\childtitle.bmp"));
    // The result is dropped here; paintEvent asks for the same path at each paint and draws the
    // band only if it gets a picture.
    CSkinImageCache::GetInstance()->GetBitmap(u"\\Skin2\\elseoprate.bmp");
    for (CSkinBtn* bar : {m_btnBarUp, m_btnBar, m_btnBarDown}) {
        bar->SetBtnCursor(nullptr);
    }
    SetOnePicture(m_btnBarUp, u"\\Skin2\\verbar\\verbar_up.bmp");
    SetOnePicture(m_btnBar, u"\\Skin2\\verbar\\verbar.bmp");
    SetOnePicture(m_btnBarDown, u"\\Skin2\\verbar\\verbar_down.bmp");
    const CString arrow = Skin(u"\\Skin2\\droparrow");
    m_btnType->SetBitmaps(arrow + u"_normal.bmp", arrow + u"_on.bmp", arrow + u"_press.bmp",
                          arrow + u"_disable.bmp");
    m_btnTitle->SetFontStyle(800, FALSE);
    m_btnTitle->SetTextColors(0x3C3C3C, 0x3C3C3C);
    m_btnTitle->SetTextLeftAlign(TRUE);
    m_btnTitle->SetBtnCursor(nullptr);
    const QFont& font = SkinFontNormal();
    for (QWidget* widget : std::initializer_list<QWidget*>{m_listType, m_editName, m_editType}) {
        widget->setFont(font);
    }
    m_listType->setFrameShape(QFrame::NoFrame);
    // The selection colour #E1EBFF equals m_clrSelBack (0xFFEBE1), because COLORREF keeps blue in
    // the high byte. Change both together, or list and grid highlights differ.
    m_listType->setStyleSheet(
        QStringLiteral("QListWidget { background: #FFFFFF; color: #3C3C3C; outline: 0; }"
                       "QListWidget::item { height: 24px; padding-left: 10px; border: none; }"
                       "QListWidget::item:selected { background: #E1EBFF; color: #3C3C3C; }"));
}

void CIncExpItemDlg::resizeEvent(QResizeEvent* event) {
    CFunctionPage::resizeEvent(event);
    // LayoutPage does not store its argument, so whoever opens or closes the form must also set
    // m_bFormOpen, or the next resize brings the old state back.
    LayoutPage(m_bFormOpen);
    m_pGrid->update();
}

// Compares the grid's row count with m_nVisibleRows, so it must run after both are up to date, as
// at the end of LayoutPage.
void CIncExpItemDlg::UpdateScrollPieces() {
    // The drawn bar stands where the grid's own bar would be while every row fits.
    const bool fits = m_pGrid->GetMaxRows() <= m_nVisibleRows;
    for (CSkinBtn* bar : {m_btnBarUp, m_btnBar, m_btnBarDown}) {
        bar->setVisible(fits && m_pGrid->height() > 0);
        // The pieces are siblings of the grid and lie over its right 15 pixels; without raising
        // they could end up behind it.
        bar->raise();
    }
}

void CIncExpItemDlg::LayoutPage(BOOL formOpen) {
    const int W = width();
    const int H = height();
    Place(m_btnTitle, 15, 5, 118 - 15, 30 - 5);

    // The tool row.
    const bool canAdd = m_context.CheckRight(u"1401");
    Place(m_btnNew, 10, 45, canAdd ? 80 : 0, 25);
    m_btnNew->setVisible(canAdd);

    // The form band.
    const bool open = formOpen != FALSE;
    for (QWidget* widget : std::initializer_list<QWidget*>{
             m_lblName, m_editName, m_lblType, m_editType, m_btnType, m_btnSave, m_btnCancel}) {
        widget->setVisible(open);
    }
    // The bottom of the tool row, 45 + 25. With the form open it moves to the bottom of the
    // buttons, 124 + 25 = 149.
    int lastBottom = 70;
    if (open) {
        Place(m_lblName, 10, 90, 100, 24);
        Place(m_editName, 110, 90, 667 - 110, 24);
        Place(m_lblType, 677, 90, 70, 24);
        Place(m_editType, 747, 90, 50, 24);
        PlaceArrow(m_btnType, 797, 90, 25, 24);
        const int right = 797 + 25;
        Place(m_btnCancel, right - 70, 124, 70, 25);
        Place(m_btnSave, right - 150, 124, 70, 25);
        lastBottom = 149;
    }

    // The grid: whole rows under the header, at least as many rows as it shows.
    const int gridTop = lastBottom + 10;
    // With H = 600 and the form closed, room is 600 - 80 - 10 - 26 - 2 = 482, which holds 20 rows
    // of 23; the grid is then 26 + 460 + 2 = 488 high. A page too low for one row still gets one.
    const int room = H - gridTop - 10 - kHeaderHeight - 2;
    m_nVisibleRows = std::max(room / kRowHeight, 1);
    const int gridHeight = kHeaderHeight + kRowHeight * m_nVisibleRows + 2;
    m_pGrid->SetMaxRows(std::max(m_nRowCount, m_nVisibleRows));
    Place(m_pGrid, kListWidth, gridTop, W - kListWidth, gridHeight);
    Place(m_listType, 0, gridTop, kListWidth, gridHeight);
    // The nine ratios stand for columns 0 to 8 in the order of the Column enum, so a new or moved
    // column needs its ratio here.
    CUtil::SetColWidthsByRatio(m_pGrid, W - kListWidth, 9, 0.06, -1, 0, 0.2, 0, 0, 0, 0.06, 0.06);

    const int right = W;
    Place(m_btnBarUp, right - 15, gridTop + 1, 15, 18);
    Place(m_btnBarDown, right - 15, gridTop + gridHeight - 19, 15, 18);
    // Fills what the end pieces leave: 1 pixel of edge and 18 of piece at each end make 38. A grid
    // 488 high gives 450.
    Place(m_btnBar, right - 15, gridTop + 19, 15, std::max(0, gridHeight - 38));
    UpdateScrollPieces();
    update();
}

void CIncExpItemDlg::paintEvent(QPaintEvent* /*event*/) {
    QPainter dc(this);
    const int W = width();
    dc.fillRect(rect(), Qt::white);
    if (!m_bmpTitle.isNull()) {
        CCommonTool::DrawBitmapHorz3Alpha(dc, m_bmpTitle, QRect(0, 0, W, kTitleHeight), kKey, 255,
                                          4);
    }
    const QImage* band = CSkinImageCache::GetInstance()->GetBitmap(u"\\Skin2\\elseoprate.bmp");
    if (band != nullptr && !band->isNull()) {
        CCommonTool::DrawBitmapAlpha(dc, *band, QRect(0, kBandTop, W, kBandBottom - kBandTop), kKey,
                                     255);
    }
    const QRect grid = m_pGrid->geometry();
    dc.setPen(QColor(0xB2, 0xB2, 0xB2));
    // Drawn one pixel above the grid, since the page cannot paint over its children.
    dc.drawLine(0, grid.top() - 1, W, grid.top() - 1);
    dc.drawLine(grid.left() - 1, grid.top() - 1, grid.left() - 1, grid.bottom());
}
