// CSupplierDlg: placing the top bar and the tool row, and the painting.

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

#include <algorithm>

namespace {

// Grey and magenta have equal red and blue bytes, so both values read the same in COLORREF's
// blue-green-red order as in RGB.
constexpr COLORREF kLine = 0xB2B2B2;
constexpr COLORREF kKey = 0xFF00FF;
constexpr int kTitleHeight = 33;
constexpr int kBarWidth = 15;
constexpr int kTopRowTop = 3;
constexpr int kTopRowBottom = 27;
constexpr int kToolTop = 42;
constexpr int kToolBottom = 67;

// Takes edges, not sizes: 15, 3, 147, 27 gives a widget 132 wide and 24 high. Edges that cross
// give size 0 instead of a negative one.
void Place(QWidget* widget, int left, int top, int right, int bottom) {
    widget->setGeometry(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

} // namespace

// The search controls are chained leftwards from the right edge, so each position depends on the
// one before. At W = 1000 the search button spans 925 to 990, the drop button 890 to 915, the edit
// 710 to 890 and the label 660 to 710.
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
    // x is shared by reference, so the order of the calls is the order on screen. With every right
    // granted the buttons start at 10, 110, 180, 250, 310 and 360; without right 1304 the export
    // button moves from 180 to 110.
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
    // The gap of 0 joins print and preview into one block, and both depend on the same right, so
    // neither shows alone.
    place(m_btnPrint, 60, canPrint, 0);
    place(m_btnPreview, 40, canPrint, 10);
    place(m_btnZeroPayable, 85, true, 10);
    return kToolBottom;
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
        // The band behind the edit panel is drawn only while the panel is open. QRect built from
        // two points includes both, so it covers rows 79 to 299, 221 in all.
        if (m_bPanelDisplayed) {
            CCommonTool::DrawBitmapAlpha(dc, m_bmpBand, QRect(QPoint(0, 79), QPoint(W, 299)), kKey,
                                         255);
        }
        CCommonTool::DrawBitmapAlpha(dc, m_bmpBand, QRect(0, H - 55, W, 55), kKey, 255);
    }
    dc.setPen(CSpreadGrid::ColorFromRef(kLine));
    dc.drawLine(0, m_nGridTop - 1, W, m_nGridTop - 1);
    // The painter must let go of the buffer before the buffer is drawn onto the page.
    dc.end();
    QPainter screen(this);
    screen.drawPixmap(0, 0, buffer);
}

void CSupplierDlg::FillAfterLayout() {
    m_pGrid->SetMaxRows(m_nRowCount);
    RefreshList();
    m_pGrid->SetActiveCell(ColCode, 1);
    PaintRows();
}
