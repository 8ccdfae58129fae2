#include "SkinLink.h"

#include "QtText.h"
#include "SkinFonts.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

namespace {

CSkinLink::UrlOpener& Opener() {
    static CSkinLink::UrlOpener opener = [](const CString& url) {
        return QDesktopServices::openUrl(QUrl(QStringOf(url)));
    };
    return opener;
}

} // namespace

CSkinLink::CSkinLink(QWidget* parent)
    : QLabel(parent), m_normalFont(SkinFont(12, 400)), m_hoverFont(SkinFont(12, 400, true)) {
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
}

CSkinLink::~CSkinLink() = default;

void CSkinLink::SetUrlOpener(UrlOpener opener) {
    Opener() = std::move(opener);
}

void CSkinLink::SetColors(COLORREF normal, COLORREF hover) {
    m_normalColor = normal;
    m_hoverColor = hover;
    update();
}

void CSkinLink::SetFonts(const QFont& normal, const QFont& hover) {
    m_normalFont = normal;
    m_hoverFont = hover;
    update();
}

void CSkinLink::TrackHover(const QPoint& point) {
    const bool hover = rect().contains(point);
    if (hover != m_hover) {
        m_hover = hover;
    }
    repaint();
}

void CSkinLink::mouseMoveEvent(QMouseEvent* event) {
    TrackHover(event->position().toPoint());
    QLabel::mouseMoveEvent(event);
}

void CSkinLink::leaveEvent(QEvent* event) {
    TrackHover(QPoint(-1, -1));
    QLabel::leaveEvent(event);
}

void CSkinLink::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && !m_url.IsEmpty() && !Opener()(m_url)) {
        qWarning("[link] cannot open %s", m_url.ToUtf8().c_str());
    }
    QLabel::mouseReleaseEvent(event);
}

void CSkinLink::paintEvent(QPaintEvent*) {
    QPainter dc(this);
    QFont font = m_hover ? m_hoverFont : m_normalFont;
    if (m_drawMode == 0) {
        // Over the parent's pixels: the label does not fill, so they show through.
        font = m_normalFont;
        if (m_pointSize > 0) {
            font.setPixelSize(m_pointSize * logicalDpiY() / 72);
        }
        font.setWeight(m_bold ? static_cast<QFont::Weight>(800) : QFont::Normal);
    }
    dc.setFont(font);
    dc.setPen(ToQColor(CurrentColor()));
    const QString shown =
        QFontMetrics(font).elidedText(text(), Qt::ElideRight, width(), Qt::TextExpandTabs);
    dc.drawText(rect(), Qt::AlignLeft | Qt::AlignTop, shown);
}
