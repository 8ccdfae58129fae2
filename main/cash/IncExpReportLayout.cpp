// CIncExpReportDlg: the look of the controls, the layout, visibility by rights and painting.

#include "IncExpReportDlg.h"

#include "CommonTool.h"
#include "GrapRadioBox.h"
#include "MSChart.h"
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

#include <QDateTimeEdit>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

namespace {

constexpr COLORREF kKey = 0xFF00FF;
constexpr int kTitleHeight = 33;
constexpr int kGridTop = 80;

// Negative sizes become 0, so a window narrower than the layout gives empty controls: the chart's
// width W - 10 at W = 6 is -4 and is set as 0. Left and top pass through unchanged and may be
// negative.
void Place(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(left, top, std::max(0, width), std::max(0, height));
}

// The drop arrows' slot: their picture's width (stretched or squeezed it is no arrow).
int ArrowWidth() {
    const QImage* picture =
        CSkinImageCache::GetInstance()->GetBitmap(u"\\Skin2\\droparrow_normal.bmp");
    // The 25 stands in when the picture can't be loaded, so the fields left of the arrows still
    // get a defined place.
    return picture != nullptr && !picture->isNull() ? picture->width() : 25;
}

// The arrow picture at its own size, centred in its place.
void PlaceArrow(QWidget* button, int left, int top, int width, int height) {
    const QImage* picture =
        CSkinImageCache::GetInstance()->GetBitmap(u"\\Skin2\\droparrow_normal.bmp");
    if (picture == nullptr || picture->isNull() || picture->width() >= width) {
        Place(button, left, top, width, height);
        return;
    }
    const int shown = std::min(picture->height(), height);
    button->setGeometry(left + (width - picture->width()) / 2, top + (height - shown) / 2,
                        picture->width(), shown);
}

CString Skin(const char16_t* path) {
    return CSkinPaint::GetAppPath() + path;
}

// The stem is a path without its state suffix: "\\Skin2\\droparrow" gives droparrow_normal.bmp,
// the same file ArrowWidth measures, and the _on, _press and _disable pictures beside it.
void SetStatePictures(CSkinBtn* button, const char16_t* stem) {
    const CString base = Skin(stem);
    button->SetBitmaps(base + u"_normal.bmp", base + u"_on.bmp", base + u"_press.bmp",
                       base + u"_disable.bmp");
}

// The same picture serves the four states, so the button looks the same when pointed at, pressed
// or disabled.
void SetOnePicture(CSkinBtn* button, const char16_t* relative) {
    const CString path = Skin(relative);
    button->SetBitmaps(path, path, path, path);
}

} // namespace

void CIncExpReportDlg::InitSkin() {
    m_bmpTitle = CCommonTool::LoadImageAsBitmap(ResolveProgramPath(u"\\Skin2\\childtitle.bmp"));
    for (const char16_t* picture : {u"\\Skin2\\topbgR.jpg", u"\\Skin2\\bgline.bmp"}) {
        CSkinImageCache::GetInstance()->GetBitmap(picture);
    }
    for (CSkinBtn* bar : {m_btnBarUp, m_btnBar, m_btnBarDown}) {
        bar->SetBtnCursor(nullptr);
    }
    SetOnePicture(m_btnBarUp, u"\\Skin2\\verbar\\verbar_up.bmp");
    SetOnePicture(m_btnBar, u"\\Skin2\\verbar\\verbar.bmp");
    SetOnePicture(m_btnBarDown, u"\\Skin2\\verbar\\verbar_down.bmp");
    SetStatePictures(m_btnChartMode, u"\\Skin2\\chartmode\\chartmode");
    SetStatePictures(m_btnGridMode, u"\\Skin2\\chartmode\\gridmode");
    for (CSkinBtn* arrow : {m_btnType, m_btnItem, m_btnPeriod, m_btnTopCount}) {
        SetStatePictures(arrow, u"\\Skin2\\droparrow");
    }
    m_btnPrint->UsePrintSplitBitmaps(FALSE);
    m_btnPreview->UsePrintSplitBitmaps(TRUE);
    m_btnTitle->SetFontStyle(800, FALSE);
    m_btnTitle->SetTextColors(0x3C3C3C, 0x3C3C3C);
    m_btnTitle->SetTextLeftAlign(TRUE);
    m_btnTitle->SetBtnCursor(nullptr);
    const QFont& font = SkinFontNormal();
    for (QWidget* widget : std::initializer_list<QWidget*>{m_editType, m_editItem, m_editPeriod,
                                                           m_dtpFrom, m_dtpTo, m_editTopCount}) {
        widget->setFont(font);
    }
    for (QDateTimeEdit* picker : {m_dtpFrom, m_dtpTo}) {
        picker->setStyleSheet(QStringLiteral("QDateTimeEdit { background: #FFFFFF; border: 1px "
                                             "solid #B2B2B2; padding: 0px 2px; }"));
    }
}

void CIncExpReportDlg::resizeEvent(QResizeEvent* event) {
    CFunctionPage::resizeEvent(event);
    // A resize can arrive before the grid exists, and a minimized window has no useful size, so
    // both leave the last layout as it is.
    if (isMinimized() || m_pGrid == nullptr) {
        return;
    }
    // The grid stays hidden while its rows, widths and place change, and comes back only in the
    // grid view; the chart's visibility is settled inside LayoutControls.
    m_pGrid->hide();
    LayoutControls(!m_bChartView);
    if (!m_bChartView) {
        m_pGrid->show();
    }
}

void CIncExpReportDlg::ShowScrollPieces(bool shown) {
    for (CSkinBtn* bar : {m_btnBarUp, m_btnBar, m_btnBarDown}) {
        bar->setVisible(shown);
        // The pieces cover the right 15 px of the grid, so they must lie above it to be seen.
        bar->raise();
    }
}

// Recomputes each place from the current window size, so it can be called again after a change of
// level, view or chart content as well as after a resize. showGrid is separate from m_bChartView:
// with showGrid FALSE in the grid view, neither the grid nor the chart controls get room.
void CIncExpReportDlg::LayoutControls(BOOL showGrid) {
    const int W = width();
    const int H = height();
    Place(m_btnTitle, 10, 5, 180, 25);

    // Row 1: the filters from the right edge inwards.
    const int top = 3;
    const int high = 24;
    // x is the right edge of the next control and moves left by its width plus a gap. With W =
    // 1000 the query button takes 930 to 990, the end date 824 to 920, the label 810 to 822 and
    // the start date 712 to 808. A changed width must be changed in both the Place call and the
    // step after it.
    int x = W - 10;
    Place(m_btnQuery, x - 60, top, 60, high);
    x -= 70;
    // "至" keeps 2 px clear of either picker.
    Place(m_dtpTo, x - 96, top, 96, high);
    x -= 98;
    Place(m_lblTo, x - 12, top, 12, high);
    x -= 14;
    Place(m_dtpFrom, x - 96, top, 96, high);
    x -= 101;
    // Measured once and used for the arrows of both rows, so that the steps of x match the places
    // given.
    const int arrow = ArrowWidth();
    PlaceArrow(m_btnPeriod, x - arrow, top, arrow, high);
    x -= arrow + 1;
    Place(m_editPeriod, x - 50, top, 50, high);
    x -= 58;
    PlaceArrow(m_btnItem, x - arrow, top, arrow, high);
    x -= arrow + 1;
    Place(m_editItem, x - 110, top, 110, high);
    x -= 118;
    PlaceArrow(m_btnType, x - arrow, top, arrow, high);
    x -= arrow + 1;
    Place(m_editType, x - 50, top, 50, high);

    // Row 2: back, export and print from the toolbar start, the view buttons at the right.
    const int rowTop = 42;
    const int rowHeight = 25;
    Place(m_btnBack, 10, rowTop, 60, rowHeight);
    m_btnBack->setVisible(m_nLevel == 2);
    const bool canExport = m_context.CheckRight(u"1602");
    const bool canPrint = m_context.CheckRight(u"1601");
    x = m_nToolbarStart;
    // Export moves the print buttons on by 70 px only when it is allowed; without that right they
    // begin at m_nToolbarStart and leave no hole.
    if (canExport) {
        Place(m_btnExport, x, rowTop, 60, rowHeight);
        x += 70;
    }
    m_btnExport->setVisible(canExport);
    Place(m_btnPrint, x, rowTop, 60, rowHeight);
    Place(m_btnPreview, x + 60, rowTop, 40, rowHeight);
    m_btnPrint->setVisible(canPrint);
    m_btnPreview->setVisible(canPrint);
    Place(m_btnGridMode, W - 37, rowTop, 27, rowHeight);
    Place(m_btnChartMode, W - 65, rowTop, 28, rowHeight);
    // The button of the view already shown is disabled, so only the other one can be pressed.
    m_btnChartMode->setEnabled(!m_bChartView);
    m_btnGridMode->setEnabled(m_bChartView);

    // The chart view's own controls, in row 2 before the view buttons.
    const bool chart = !showGrid && m_bChartView;
    x = W - 75;
    Place(m_radPie, x - 55, rowTop, 55, rowHeight);
    x -= 60;
    Place(m_radBar, x - 65, rowTop, 65, rowHeight);
    x -= 80;
    Place(m_lblTopAfter, x - 40, rowTop, 40, rowHeight);
    x -= 42;
    PlaceArrow(m_btnTopCount, x - arrow, rowTop, arrow, rowHeight);
    x -= arrow + 1;
    Place(m_editTopCount, x - 30, rowTop, 30, rowHeight);
    x -= 32;
    Place(m_lblTopBefore, x - 40, rowTop, 40, rowHeight);
    for (QWidget* widget : std::initializer_list<QWidget*>{
             m_radPie, m_radBar, m_lblTopAfter, m_btnTopCount, m_editTopCount, m_lblTopBefore}) {
        widget->setVisible(chart);
    }
    Place(m_chart, 5, kGridTop, W - 10, H - kGridTop - 5);
    // Without chart items the chart is hidden, but its radio buttons and count field stay, as they
    // depend on the view alone.
    m_chart->setVisible(chart && m_nChartItems > 0);
    ResizeGrid(showGrid);
    // paintEvent takes its frame from the geometry of the grid or chart, so the repaint is asked
    // for after both have been placed.
    update();
}

// Derives the row count from the height, then the grid's height from the row count, so that the
// grid ends on a whole row. The order matters: the scroll pieces use the resulting height and the
// final number of rows.
void CIncExpReportDlg::ResizeGrid(BOOL showGrid) {
    const int W = width();
    const int H = height();
    // The + 1 is the totals row, which the height below takes out again with - 1. If kRowHeight
    // were 24, H = 622 would give 480 / 24 + 1 = 21: 20 data rows and the totals. Small or
    // negative results are raised to kMinVisibleRows.
    m_nVisibleRows = std::max((H - 142) / kRowHeight + 1, kMinVisibleRows);
    if (m_nGridRows > m_nVisibleRows && m_nVisibleRows > kMinVisibleRows) {
        ++m_nVisibleRows;
    }
    // The grid grows here but does not shrink, and it holds at least m_nLastWritten rows, so a
    // smaller window doesn't cut off written ones.
    const int rows = std::max(m_nVisibleRows, m_nLastWritten);
    if (m_pGrid->GetMaxRows() < rows) {
        m_pGrid->SetMaxRows(rows);
    }
    NumberRows();
    // The header and totals rows, the data rows shown and the grid's frame.
    const int height = showGrid ? 2 * kHeaderHeight + kRowHeight * (m_nVisibleRows - 1) + 2 : 0;
    Place(m_pGrid, 0, kGridTop, W, height);
    // Eleven values follow the column count 11 in both calls; a column added to one level needs
    // the count and the values changed together.
    if (m_nLevel == 1) {
        CUtil::SetColWidthsByRatio(m_pGrid, W, 11, 0.06, -1, 0.15, 0.15, 0, 0, 0, 0, 0, 0, 0.06);
    } else {
        CUtil::SetColWidthsByRatio(m_pGrid, W, 11, 0.06, 0.10, 0.12, 0.15, -1, 0.15, 0.20, 0, 0, 0,
                                   0);
    }
    Place(m_btnBarUp, W - 15, kGridTop + 1, 15, 18);
    Place(m_btnBarDown, W - 15, kGridTop + height - 19, 15, 18);
    // The three pieces join without a gap: for a grid height of 500 the upper one covers 81 to 99,
    // the bar 99 to 561 and the lower one 561 to 579, one pixel inside the grid's end at 580.
    Place(m_btnBar, W - 15, kGridTop + 19, 15, std::max(0, height - 38));
    // They appear only when the rows do not exceed the visible ones, that is, when there is
    // nothing to scroll.
    ShowScrollPieces(showGrid && m_pGrid->GetMaxRows() <= m_nVisibleRows);
}

void CIncExpReportDlg::paintEvent(QPaintEvent* /*event*/) {
    QPainter dc(this);
    const int W = width();
    dc.fillRect(rect(), Qt::white);
    if (!m_bmpTitle.isNull()) {
        CCommonTool::DrawBitmapHorz3Alpha(dc, m_bmpTitle, QRect(0, 0, W, kTitleHeight), kKey, 255,
                                          4);
    }
    dc.setPen(QColor(0xB2, 0xB2, 0xB2));
    const QRect area = m_bChartView ? m_chart->geometry() : m_pGrid->geometry();
    // The frame lies just outside the area: for a grid 500 px high from 80, the lines run at y =
    // 79 and y = 580.
    dc.drawRect(QRect(0, kGridTop - 1, W - 1, std::max(area.height(), 0) + 1));
}
