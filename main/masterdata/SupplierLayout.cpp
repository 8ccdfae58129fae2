// CSupplierDlg: placing the controls and the painting.

#include "SupplierDlg.h"

#include "CommonTool.h"
#include "PageContext.h"
#include "ProgramFolder.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SkinLabel.h"
#include "SpreadGrid.h"
#include "Util.h"

#include <QPainter>
#include <QResizeEvent>
#include <QShowEvent>
#include <QTimer>

#include <algorithm>

namespace {

constexpr COLORREF kLine = 0xB2B2B2;
constexpr COLORREF kKey = 0xFF00FF;
constexpr int kTitleHeight = 33;
constexpr int kBarWidth = 15;
constexpr int kBarCap = 18;
constexpr int kTopRowTop = 3;
constexpr int kTopRowBottom = 27;
constexpr int kToolTop = 42;
constexpr int kToolBottom = 67;
constexpr int kPanelTop = 87;
constexpr int kPanelBottom = 287;
// The grid's own border line, one pixel on each side.
constexpr int kGridFrame = 2;

void Place(QWidget* widget, int left, int top, int right, int bottom) {
    widget->setGeometry(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

} // namespace

void CSupplierDlg::PlaceTopBar(int W) {
    Place(m_btnTitle, 15, kTopRowTop, 147, kTopRowBottom);
    const int searchLeft = W - 75;
    Place(m_btnSearch, searchLeft, kTopRowTop, W - 10, kTopRowBottom);
    const int dropRight = searchLeft - 10;
    Place(m_btnDrop, dropRight - 25, kTopRowTop, dropRight, kTopRowBottom);
    const int boxRight = dropRight - 25;
    Place(m_editSearch, boxRight - 180, kTopRowTop, boxRight, kTopRowBottom);
    Place(m_lblSearch, boxRight - 230, kTopRowTop, boxRight - 180, kTopRowBottom);
}

int CSupplierDlg::PlaceToolRow() {
    // A button without its right takes no width and no gap, so the others close up.
    int x = 10;
    auto place = [&x](QWidget* button, int width, bool granted, int gap) {
        if (!granted) {
            Place(button, x, kToolTop, x, kToolBottom);
            return;
        }
        Place(button, x, kToolTop, x + width, kToolBottom);
        x += width + gap;
    };
    const bool canPrint = m_context.CheckRight(u"1306");
    place(m_btnNew, 90, m_context.CheckRight(u"1301"), 10);
    place(m_btnImport, 60, m_context.CheckRight(u"1304"), 10);
    place(m_btnExport, 60, m_context.CheckRight(u"1305"), 10);
    place(m_btnPrint, 60, canPrint, 0);
    place(m_btnPreview, 40, canPrint, 10);
    place(m_btnZeroPayable, 85, true, 10);
    return kToolBottom;
}

void CSupplierDlg::RecalcLayout(bool showPanel) {
    if (!m_bInitialised || isMinimized()) {
        return;
    }
    const int W = width();
    const int H = height();
    PlaceTopBar(W);
    int lastBottom = PlaceToolRow();
    if (showPanel) {
        PlacePanel(kPanelTop);
        lastBottom = kPanelBottom;
    }
    m_bPanelDisplayed = showPanel;

    m_nGridTop = lastBottom + 10;
    int rows = (H - kBottomBand - m_nGridTop - 2 * kHeaderHeight) / kRowHeight;
    if (showPanel) {
        --rows;
    }
    m_nRowCount = std::max(rows, kMinRows);
    m_nVisibleRows = m_nRowCount;
    const int listBottom = m_nGridTop + m_nRowCount * kRowHeight + kHeaderHeight + kGridFrame;
    Place(m_pGrid, 0, m_nGridTop, W, listBottom);
    const int totalBottom = listBottom + kHeaderHeight + kGridFrame;
    Place(m_pGridTotal, 0, listBottom, W, totalBottom);
    const int barLeft = W - kBarWidth;
    Place(m_btnBarUp, barLeft, m_nGridTop + 1, W, m_nGridTop + 1 + kBarCap);
    Place(m_btnBar, barLeft, m_nGridTop + 1 + kBarCap, W, listBottom - kBarCap);
    Place(m_btnBarDown, barLeft, listBottom - kBarCap, W, listBottom);

    Place(m_btnPayReportIcon, 10, H - 47, 45, H - 12);
    Place(m_btnPayReport, 55, H - 47, 135, H - 12);
    Place(m_btnStatementIcon, 145, H - 47, 180, H - 12);
    Place(m_btnStatement, 190, H - 47, 270, H - 12);

    // The link columns take their width only with their rights; the total grid keeps the
    // list's columns, so that its sum stands under the payables.
    const double deleteShare = m_context.CheckRight(u"1303") ? 0.06 : 0;
    const double editShare = m_context.CheckRight(u"1302") ? 0.06 : 0;
    const double paymentShare = m_context.CheckRight(u"2300") ? 0.06 : 0;
    for (CSpreadGrid* grid : {m_pGrid, m_pGridTotal}) {
        CUtil::SetColWidthsByRatio(grid, W, kLastCol + 1, 0.05, 0, -1, 0.15, 0.15, 0, 0.15, 0, 0,
                                   deleteShare, editShare, paymentShare);
    }
    m_pGrid->SetMaxRows(m_nRowCount);
    RefreshList();
    m_pGrid->SetActiveCell(ColCode, 1);
    PaintRows();
    ShowPanelControls(showPanel);
    ApplyRights();
    m_laidOutSize = size();
    update();
}

void CSupplierDlg::LayOutOnceSized() {
    if (testAttribute(Qt::WA_Resized) || isVisible()) {
        RecalcLayout(m_bPanelWanted);
    }
}

void CSupplierDlg::showEvent(QShowEvent* event) {
    CFunctionPage::showEvent(event);
    if (m_bInitialised && !m_laidOutSize.isValid()) {
        // Shown before anyone sized it: laid out at the size it has once the opener is done.
        QTimer::singleShot(0, this, [this] {
            if (!m_laidOutSize.isValid()) {
                RecalcLayout(m_bPanelWanted);
            }
        });
    }
}

void CSupplierDlg::resizeEvent(QResizeEvent* event) {
    CFunctionPage::resizeEvent(event);
    if (!m_bInitialised || isMinimized()) {
        return;
    }
    // The router makes a page before it gives it its place, and Qt repeats a hidden page's
    // size when it is first shown: a page nobody has sized yet waits for its size, and a
    // repeat of the last layout's size needs no new layout nor fill of the list.
    if (testAttribute(Qt::WA_Resized) &&
        (event->size() != m_laidOutSize || m_bPanelDisplayed != m_bPanelWanted)) {
        RecalcLayout(m_bPanelWanted);
    }
    if (!m_bmpTitle.isNull() && width() > 0 && height() > 0) {
        QImage drawing(size(), QImage::Format_RGB32);
        drawing.fill(Qt::white);
        QPainter dc(&drawing);
        // Under the title the key colour, so that its keyed corners keep it for the cut.
        dc.fillRect(QRect(0, 0, width(), kTitleHeight), ToQColor(kKey));
        CCommonTool::DrawBitmapHorz3Alpha(dc, m_bmpTitle, QRect(0, 0, width(), kTitleHeight), kKey,
                                          255, 4);
        dc.end();
        CCommonTool::SetWindowRegionFromCorners(this, drawing, kKey, 0);
    }
}

void CSupplierDlg::paintEvent(QPaintEvent*) {
    const int W = width();
    const int H = height();
    QPixmap buffer(size());
    QPainter dc(&buffer);
    dc.fillRect(rect(), Qt::white);
    if (!m_bmpTitle.isNull()) {
        CCommonTool::DrawBitmapHorz3Alpha(dc, m_bmpTitle, QRect(0, 0, W, kTitleHeight), kKey, 255,
                                          4);
    }
    if (!m_bmpBand.isNull()) {
        if (m_bPanelDisplayed) {
            CCommonTool::DrawBitmapAlpha(dc, m_bmpBand, QRect(QPoint(0, 79), QPoint(W, 299)), kKey,
                                         255);
        }
        CCommonTool::DrawBitmapAlpha(dc, m_bmpBand, QRect(0, H - 55, W, 55), kKey, 255);
    }
    dc.setPen(CSpreadGrid::ColorFromRef(kLine));
    dc.drawLine(0, m_nGridTop - 1, W, m_nGridTop - 1);
    dc.end();
    QPainter screen(this);
    screen.drawPixmap(0, 0, buffer);
}
