/*
 * Gives report and ledger pages their common window behaviour: painting the frame, hiding the two
 * balloons on input and handling dialog keys. Input on a child control reaches the page through
 * the event filter that RelayToBalloons installs, while keys arriving at the page itself go
 * through keyPressEvent. A ledger page goes back by sending a message to its parent, so it must be
 * a child of its container.
 */
#include "ReportPage.h"

#include "CommonTool.h"
#include "FunctionPage.h"
#include "MessageIds.h"
#include "PPToolTip.h"
#include "ProgramFolder.h"
#include "QtText.h"
#include "SkinBitmapButton.h"
#include "SpreadGrid.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>

namespace {

constexpr int kTitleHeight = 33;
constexpr COLORREF kFrameLine = 0xB2B2B2;
constexpr COLORREF kTransparentKey = 0xFF00FF;

} // namespace

CReportPage::CReportPage(CPageContext& context, QWidget* parent)
    : CMessageWindow<QWidget>(parent), m_context(context), m_tipShort(new CPPToolTip(this)),
      m_tipRun(new CPPToolTip(this)) {
    // Qt no longer clears the background with this attribute, so paintEvent has to fill the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    m_bmpTitle = CCommonTool::LoadImageAsBitmap(ResolveProgramPath(u"\\Skin2\\childtitle.bmp"));
    m_tipShort->SetAutoHideTime(3000);
    m_tipRun->SetAutoHideTime(3000);
}

CReportPage::~CReportPage() = default;

void CReportPage::HideBalloons() {
    m_tipShort->HideHint();
    m_tipRun->HideHint();
}

void CReportPage::RelayToBalloons() {
    // The search covers nested children too, but a control created later gets no filter.
    for (QWidget* child : findChildren<QWidget*>()) {
        if (child != m_tipShort && child != m_tipRun) {
            child->installEventFilter(this);
        }
    }
}

bool CReportPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress) {
        HideBalloons();
    }
    // The balloons hide without consuming the event, so the control still receives its key or
    // click.
    return CMessageWindow<QWidget>::eventFilter(watched, event);
}

void CReportPage::keyPressEvent(QKeyEvent* event) {
    HideBalloons();
    if (SwallowDialogKey(this, event)) {
        return;
    }
    CMessageWindow<QWidget>::keyPressEvent(event);
}

void CReportPage::paintEvent(QPaintEvent*) {
    QPainter dc(this);
    dc.fillRect(rect(), Qt::white);
    if (!m_bmpTitle.isNull()) {
        CCommonTool::DrawBitmapHorz3Alpha(dc, m_bmpTitle, QRect(0, 0, width(), kTitleHeight),
                                          kTransparentKey, 255, 4);
    }
    dc.setPen(CSpreadGrid::ColorFromRef(kFrameLine));
    dc.drawLine(0, m_nGridTop - 1, width(), m_nGridTop - 1);
}

void CReportLedgerPage::ReturnToReport() {
    SendMessage(parentWidget(), WM_RPT_SHOWLEDGER, 0, 0);
}

CSkinBitmapButton* CReportPage::Button(QWidget* page, int id, const char16_t* text) {
    auto* button = new CSkinBitmapButton(QStringOf(CString(text)), page);
    SetDlgCtrlID(button, id);
    return button;
}

void CReportPage::MoveRowsByArrows(CSpreadGrid* grid, const std::function<void(int step)>& move) {
    // The connection keeps its own copy of move and ends with the page, so whatever move captures
    // must live as long as the page and the grid do.
    connect(grid, &CSpreadGrid::keyPressed, this,
            [move](int key, Qt::KeyboardModifiers, bool* handled) {
                if (key == Qt::Key_Down || key == Qt::Key_Up) {
                    move(key == Qt::Key_Down ? 1 : -1);
                    *handled = true;
                }
            });
}
