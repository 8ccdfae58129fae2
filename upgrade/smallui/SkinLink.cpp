#include "SkinLink.h"

#include "CommonTool.h"
#include "QtText.h"

#include <QMouseEvent>
#include <QPainter>

namespace smallui {

namespace {

CSkinLink::UrlOpener& Opener() {
    static CSkinLink::UrlOpener opener;
    return opener;
}

} // namespace

CSkinLink::CSkinLink(QWidget* parent, LinkOptions options)
    : QWidget(parent), m_options(std::move(options)) {
    setFont(m_options.font);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

CSkinLink::UrlOpener CSkinLink::SetUrlOpener(UrlOpener opener) {
    UrlOpener previous = std::move(Opener());
    Opener() = std::move(opener);
    return previous;
}

void CSkinLink::SetWindowText(const CString& text) {
    m_strText = text;
    update();
}

void CSkinLink::SetNormalColor(COLORREF colour) {
    m_options.normalColor = colour;
    update();
}

void CSkinLink::enterEvent(QEnterEvent*) {
    m_bHover = true;
    repaint();
}

void CSkinLink::leaveEvent(QEvent*) {
    m_bHover = false;
    repaint();
}

void CSkinLink::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || m_strUrl.IsEmpty() ||
        !rect().contains(event->position().toPoint())) {
        return;
    }
    OpenAddress(m_strUrl);
}

bool CSkinLink::OpenAddress(const CString& url) {
    if (Opener()) {
        return Opener()(url);
    }
    return CCommonTool::OpenUrl(url) != FALSE;
}

void CSkinLink::paintEvent(QPaintEvent*) {
    QPainter dc(this);
    QFont linkFont = font();
    linkFont.setUnderline(false);
    dc.setFont(linkFont);
    dc.setPen(ToQColor(m_bHover ? m_options.hoverColor : m_options.normalColor));
    const QString text = dc.fontMetrics().elidedText(QStringOf(m_strText), Qt::ElideRight, width());
    dc.drawText(rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

} // namespace smallui
