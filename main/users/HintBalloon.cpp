#include "HintBalloon.h"

#include "SkinFonts.h"

#include <QLinearGradient>
#include <QPainter>

namespace {

// Border 0xC8A08C and the white to 0xFFF5EB background, as colour references (BGR).
const QColor kBorder(0x8C, 0xA0, 0xC8);
const QColor kTop(0xFF, 0xFF, 0xFF);
const QColor kBottom(0xEB, 0xF5, 0xFF);
const QColor kText(0x3C, 0x3C, 0x3C);
constexpr int kBorderWidth = 1;
constexpr int kMargin = 6;

} // namespace

CHintBalloon::CHintBalloon(QWidget* owner)
    : QLabel(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    // An opaque window that paints every pixel itself: no alpha channel for an X server
    // without a compositor to show black, and no style sheet (the application's included)
    // between the balloon and its background.
    setAttribute(Qt::WA_TranslucentBackground, false);
    setAttribute(Qt::WA_NoSystemBackground, false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(SkinFont(12));
    setContentsMargins(kBorderWidth, kBorderWidth, kBorderWidth, kBorderWidth);
    setMargin(kMargin);
    m_hideTimer.setSingleShot(true);
    connect(&m_hideTimer, &QTimer::timeout, this, &CHintBalloon::HideHint);
}

CHintBalloon::~CHintBalloon() = default;

void CHintBalloon::ShowHint(const CString& text, const QPoint& screenPoint, int autoHideMs) {
    m_hideTimer.stop();
    setText(QString::fromStdU16String(text.str()));
    adjustSize();
    move(screenPoint);
    show();
    raise();
    if (autoHideMs > 0) {
        m_hideTimer.start(autoHideMs);
    }
}

void CHintBalloon::HideHint() {
    m_hideTimer.stop();
    hide();
}

CString CHintBalloon::ShownText() const {
    return isVisible() ? CString(text().toStdU16String()) : CString();
}

void CHintBalloon::paintEvent(QPaintEvent*) {
    QPainter dc(this);
    const QRect all = rect();
    QLinearGradient fill(all.topLeft(), all.bottomLeft());
    fill.setColorAt(0, kTop);
    fill.setColorAt(1, kBottom);
    dc.fillRect(all, fill);
    dc.setPen(kBorder);
    dc.drawRect(all.adjusted(0, 0, -1, -1));
    dc.setPen(kText);
    dc.setFont(font());
    dc.drawText(contentsRect().adjusted(kMargin, kMargin, -kMargin, -kMargin),
                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
}
