#include "HintBalloon.h"

#include "SkinFonts.h"

CHintBalloon::CHintBalloon(QWidget* owner)
    : QLabel(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFont(SkinFont(12));
    setMargin(6);
    // Border 0xC8A08C and the white to 0xFFF5EB background, as colour references (BGR).
    setStyleSheet(
        QStringLiteral("QLabel { color: #3C3C3C; border: 1px solid #8CA0C8; border-radius: 1px;"
                       " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FFFFFF,"
                       " stop:1 #EBF5FF); }"));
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
