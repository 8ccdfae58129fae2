// CCustomerDlg: placing the top bar and the tool row, and the painting.

#include "CustomerDlg.h"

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

constexpr COLORREF kLine = 0xB2B2B2;
constexpr COLORREF kKey = 0xFF00FF;
constexpr int kTitleHeight = 33;
constexpr int kBarWidth = 15;
constexpr int kToolTop = 42;
constexpr int kToolBottom = 67;

// Takes edges, not sizes: 15, 3, 119, 28 gives a widget 104 wide and 25 high. Edges that cross
// give size zero, not a negative one.
void Place(QWidget* widget, int left, int top, int right, int bottom) {
    widget->setGeometry(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

} // namespace

// Everything but the title hangs on the right edge, each control placed from the left edge of its
// neighbour. With W = 1000 the search button takes 930 to 990, the arrow 895 to 920, the box 715
// to 895 and the label 675 to 715. Below a width of 444 the label runs into the title.
void CCustomerDlg::PlaceTopBar(int W) {
    Place(m_btnTitle, 15, 3, 119, 28);
    Place(m_btnSearch, W - 70, 3, W - 10, 27);
    const int dropRight = W - 80;
    Place(m_btnDrop, dropRight - 25, 3, dropRight, 27);
    const int boxRight = dropRight - 25;
    Place(m_editSearch, boxRight - 180, 3, boxRight, 27);
    Place(m_lblSearch, boxRight - 220, 3, boxRight - 180, 27);
}

int CCustomerDlg::PlaceToolRow() {
    // A button without its right takes no width; the gap after it stays.
    int x = 10;
    auto place = [&x](QWidget* button, int width, bool granted, int gap) {
        const int w = granted ? width : 0;
        Place(button, x, kToolTop, x + w, kToolBottom);
        x += w + gap;
    };
    // One right covers both halves of the print button, hence no gap between them. With all rights
    // granted the buttons start at 10, 100, 170, 240, 300 and 350; without 1101 the import button
    // starts at 20.
    const bool canPrint = m_context.CheckRight(u"1106");
    place(m_btnNew, 80, m_context.CheckRight(u"1101"), 10);
    place(m_btnImport, 60, m_context.CheckRight(u"1104"), 10);
    place(m_btnExport, 60, m_context.CheckRight(u"1105"), 10);
    place(m_btnPrint, 60, canPrint, 0);
    place(m_btnPreview, 40, canPrint, 10);
    place(m_btnZeroDebt, 85, true, 10);
    return kToolBottom;
}

void CCustomerDlg::paintEvent(QPaintEvent*) {
    const int W = width();
    const int H = height();
    QPixmap buffer(size());
    QPainter dc(&buffer);
    dc.fillRect(rect(), Qt::white);
    if (!m_bmpBand.isNull()) {
        // A QRect built from two points includes both corners, so this band is 221 pixels high,
        // from 79 to 299.
        CCommonTool::DrawBitmapVert3Alpha(dc, m_bmpBand, QRect(QPoint(0, 79), QPoint(W, 299)), kKey,
                                          255, 4);
    }
    if (!m_bmpTitle.isNull()) {
        CCommonTool::DrawBitmapHorz3Alpha(dc, m_bmpTitle, QRect(0, 0, W, kTitleHeight), kKey, 255,
                                          4);
    }
    if (!m_bmpBand.isNull()) {
        CCommonTool::DrawBitmapAlpha(dc, m_bmpBand, QRect(0, H - 55, W, 55), kKey, 255);
    }
    dc.setPen(CSpreadGrid::ColorFromRef(kLine));
    dc.drawLine(0, m_nGridTop - 1, W - kBarWidth, m_nGridTop - 1);
    // The painter has to let go of the pixmap before the pixmap is drawn to the screen.
    dc.end();
    QPainter screen(this);
    screen.drawPixmap(0, 0, buffer);
}

void CCustomerDlg::FillAfterLayout() {
    m_pGrid->SetActiveCell(ColCode, 1);
    RefreshList();
}
