// CSettleAcctDlg: placing the controls, the look of the buttons and the painting.

#include "SettleAcctDlg.h"

#include "CommonTool.h"
#include "PageContext.h"
#include "ProgramFolder.h"
#include "SettleAcctKeywordSearch.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SkinLabel.h"
#include "SpreadGrid.h"
#include "Util.h"

#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

namespace {

constexpr COLORREF kLine = 0xB2B2B2;
constexpr COLORREF kKey = 0xFF00FF;
constexpr int kTitleHeight = 33;
constexpr int kBarWidth = 15;
constexpr int kBarCap = 18;
// The grid's own border line, one pixel on each side.
constexpr int kGridFrame = 2;
const QColor kPageBack(0xFA, 0xFA, 0xFA);
const QColor kBandBack(0xF0, 0xF0, 0xF0);

void Place(QWidget* widget, int left, int top, int right, int bottom) {
    widget->setGeometry(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

} // namespace

void CSettleAcctDlg::InitSkin() {
    m_bmpTitle = CCommonTool::LoadImageAsBitmap(ResolveProgramPath(u"\\Skin2\\childtitle.bmp"));
    const std::pair<CSkinBtn*, const char16_t*> bars[] = {
        {m_btnBarUp, u"\\Skin2\\verbar\\verbar_up.bmp"},
        {m_btnBar, u"\\Skin2\\verbar\\verbar.bmp"},
        {m_btnBarDown, u"\\Skin2\\verbar\\verbar_down.bmp"},
    };
    for (const auto& [bar, picture] : bars) {
        const CString path = ResolveProgramPath(picture);
        bar->SetBitmaps(path, path, path, path);
        bar->SetBtnCursor(nullptr);
    }
    m_btnTitle->SetBtnCursor(nullptr);
    m_btnTitle->SetFontStyle(800, FALSE);
    m_btnTitle->SetTextColors(0x3C3C3C, 0x3C3C3C);
    m_btnTitle->SetTextLeftAlign(TRUE);
    m_btnPrint->UsePrintSplitBitmaps(FALSE);
    m_btnPreview->UsePrintSplitBitmaps(TRUE);
}

void CSettleAcctDlg::resizeEvent(QResizeEvent* event) {
    CFunctionPage::resizeEvent(event);
    LayoutControls();
    CutWindowRegion();
}

void CSettleAcctDlg::LayoutControls() {
    if (m_pSearchDlg == nullptr || isMinimized()) {
        return;
    }
    const int W = width();
    const int H = height();
    m_pGrid->hide();
    // Only shown or hidden here: a resize keeps what the panel holds.
    ShowPanelControls(m_bEditPanel);
    if (m_bEditPanel) {
        m_editName->setFocus();
    }

    Place(m_btnTitle, 20, 5, 120, 29);
    Place(m_btnNew, 25, 44, 103, 66);
    Place(m_btnPrint, 113, 44, 173, 66);
    Place(m_btnPreview, 173, 44, 213, 66);
    Place(m_btnRefresh, 223, 44, 291, 66);
    m_btnNew->setVisible(m_context.CheckRight(u"1801"));
    const bool canPrint = m_context.CheckRight(u"1804");
    m_btnPrint->setVisible(canPrint);
    m_btnPreview->setVisible(canPrint);
    Place(m_pSearchDlg, W - 215, 38, W - 5, 68);

    Place(m_lblName, 50, 78, 130, 102);
    Place(m_editName, 135, 78, 660, 102);
    Place(m_lblBankName, 50, 107, 130, 131);
    Place(m_editBankName, 135, 107, 335, 131);
    Place(m_lblBankNo, 375, 107, 455, 131);
    Place(m_editBankNo, 460, 107, 660, 131);
    Place(m_lblInitAmount, 50, 136, 130, 160);
    Place(m_editInitAmount, 135, 136, 335, 160);
    Place(m_lblCurAmount, 375, 136, 455, 160);
    Place(m_editCurAmount, 460, 136, 660, 160);
    Place(m_btnSave, 485, 170, 565, 195);
    Place(m_btnCancel, 577, 170, 657, 195);

    m_nGridTop = m_bEditPanel ? 204 : kBandTop;
    const int header = kHeaderHeight;
    m_nVisibleRows = std::max(1, (H - 10 - m_nGridTop - 2 * header) / kRowHeight);
    const int listBottom = m_nGridTop + header + m_nVisibleRows * kRowHeight + kGridFrame;
    Place(m_pGrid, 0, m_nGridTop, W, listBottom);
    Place(m_pGridTotal, 0, listBottom, W, listBottom + header + kGridFrame);
    m_nGridWidth = W;

    const int barLeft = W - kBarWidth;
    const int barBottom = listBottom + header + kGridFrame;
    Place(m_btnBarUp, barLeft, m_nGridTop, W, m_nGridTop + kBarCap);
    Place(m_btnBar, barLeft, m_nGridTop + kBarCap, W, barBottom - kBarCap);
    Place(m_btnBarDown, barLeft, barBottom - kBarCap, W, barBottom);

    // Columns 5 and 6 take their width only with their rights; the total grid keeps the
    // list's columns so that its sum stands under the balances.
    const double deleteShare = m_context.CheckRight(u"1803") ? 0.1 : 0;
    const double editShare = m_context.CheckRight(u"1802") ? 0.1 : 0;
    for (CSpreadGrid* grid : {m_pGrid, m_pGridTotal}) {
        CUtil::SetColWidthsByRatioEx(grid, W, kColumnCount + 1, 0.06, -1, 0.2, 0.15, 0.15,
                                     deleteShare, editShare, 0, 0, 16 + kGridFrame);
    }
    m_pGrid->SetMaxRows(m_nVisibleRows);
    LoadAccounts();
    m_pGrid->show();
    m_pGrid->update();
    update();
}

void CSettleAcctDlg::CutWindowRegion() {
    CCommonTool::CutTitleBandCorners(this, m_bmpTitle, kTitleHeight, kKey);
}

void CSettleAcctDlg::paintEvent(QPaintEvent*) {
    QPixmap buffer(size());
    QPainter dc(&buffer);
    dc.fillRect(rect(), kPageBack);
    if (m_bEditPanel) {
        dc.fillRect(QRect(0, kBandTop, width(), kBandBottom - kBandTop), kBandBack);
    }
    if (!m_bmpTitle.isNull()) {
        CCommonTool::DrawBitmapHorz3Alpha(dc, m_bmpTitle, QRect(0, 0, width(), kTitleHeight), kKey,
                                          255, 4);
    }
    dc.setPen(CSpreadGrid::ColorFromRef(kLine));
    dc.drawLine(0, kBandTop - 1, m_nGridWidth, kBandTop - 1);
    dc.drawLine(0, m_nGridTop - 1, m_nGridWidth, m_nGridTop - 1);
    dc.end();
    QPainter screen(this);
    screen.drawPixmap(0, 0, buffer);
}
