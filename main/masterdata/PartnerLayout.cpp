// CPartnerDlg: the layout both kinds share below their top bar and tool row (the panel, the
// list with its total and scroll bar, the links at the foot) and when it runs.

#include "PartnerDlg.h"

#include "CommonTool.h"
#include "PageContext.h"
#include "SkinBtn.h"
#include "SpreadGrid.h"
#include "Util.h"

#include <QPainter>
#include <QResizeEvent>
#include <QShowEvent>
#include <QTimer>

#include <algorithm>

namespace {

constexpr COLORREF kKey = 0xFF00FF;
constexpr int kTitleHeight = 33;
constexpr int kBarWidth = 15;
constexpr int kBarCap = 18;
// The grid's own border line, one pixel on each side.
constexpr int kGridFrame = 2;
// The panel's six rows, 35 pixels apart and 25 high.
constexpr int kPanelHeight = 200;

void Place(QWidget* widget, int left, int top, int right, int bottom) {
    widget->setGeometry(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

} // namespace

void CPartnerDlg::RecalcLayout(bool showPanel) {
    if (!m_bInitialised || isMinimized()) {
        return;
    }
    const int W = width();
    const int H = height();
    PlaceTopBar(W);
    int lastBottom = PlaceToolRow();
    if (showPanel) {
        const int top = m_traits.panelTop > 0 ? m_traits.panelTop : lastBottom + 20;
        PlacePanel(top);
        lastBottom = top + kPanelHeight;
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
    // The bar beside the list and its total, or beside the list's rows below its top line.
    const int barTop = m_traits.barBesideTotal ? m_nGridTop : m_nGridTop + 1;
    const int barBottom = m_traits.barBesideTotal ? totalBottom : listBottom;
    Place(m_btnBarUp, barLeft, barTop, W, barTop + kBarCap);
    Place(m_btnBar, barLeft, barTop + kBarCap, W, barBottom - kBarCap);
    Place(m_btnBarDown, barLeft, barBottom - kBarCap, W, barBottom);

    Place(m_btnReportIcon, 10, H - 47, 45, H - 12);
    Place(m_btnReport, 55, H - 47, 135, H - 12);
    Place(m_btnStatementIcon, 145, H - 47, 180, H - 12);
    Place(m_btnStatement, 190, H - 47, 270, H - 12);

    // The link columns take their width only with their rights; the total grid keeps the
    // list's columns, so that its sum stands under the amounts.
    const double deleteShare = m_context.CheckRight(m_traits.deleteRight) ? 0.06 : 0;
    const double editShare = m_context.CheckRight(m_traits.editRight) ? 0.06 : 0;
    const double linkShare = m_context.CheckRight(m_traits.linkRight) ? 0.06 : 0;
    for (CSpreadGrid* grid : {m_pGrid, m_pGridTotal}) {
        CUtil::SetColWidthsByRatio(grid, W, kLastCol + 1, 0.05, 0, -1, 0.15, 0.15, 0, 0.15, 0, 0,
                                   deleteShare, editShare, linkShare);
    }
    FillAfterLayout();
    ShowPanelControls(showPanel);
    ApplyRights();
    m_laidOutSize = size();
    update();
}

void CPartnerDlg::LayOutOnceSized() {
    if (testAttribute(Qt::WA_Resized) || isVisible()) {
        RecalcLayout(m_bPanelWanted);
    }
}

void CPartnerDlg::showEvent(QShowEvent* event) {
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

void CPartnerDlg::resizeEvent(QResizeEvent* event) {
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
    m_pGrid->update();
    CCommonTool::CutTitleBandCorners(this, m_bmpTitle, kTitleHeight, kKey);
}
