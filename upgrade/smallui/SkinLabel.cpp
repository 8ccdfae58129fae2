#include "SkinLabel.h"

#include "QtText.h"
#include "SkinLink.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

#include <algorithm>

namespace smallui {

CSkinLabel::CSkinLabel(QWidget* parent, LabelOptions options)
    : QWidget(parent), m_options(std::move(options)) {
    setFont(m_options.font);
    setAttribute(Qt::WA_TranslucentBackground);
}

void CSkinLabel::SetWindowText(const CString& text) {
    if (text == m_strText) {
        return;
    }
    m_strText = text;
    update();
}

void CSkinLabel::SetTextColor(COLORREF colour) {
    m_options.textColor = colour;
    update();
}

void CSkinLabel::SetFramedMode() {
    m_nMode = kFramedMode;
    update();
}

void CSkinLabel::SetLink(const CString& url, const CString& tip) {
    m_strUrl = url;
    setToolTip(QStringOf(tip.IsEmpty() ? url : tip));
    if (url.IsEmpty()) {
        unsetCursor();
        m_bHover = false;
    } else {
        setCursor(Qt::PointingHandCursor);
    }
    update();
}

void CSkinLabel::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    if (IsLink()) {
        m_bHover = true;
        repaint();
    }
}

void CSkinLabel::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (m_bHover) {
        m_bHover = false;
        repaint();
    }
}

void CSkinLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !IsLink() ||
        !rect().contains(event->position().toPoint())) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_bHover = false;
    repaint();
    CSkinLink::OpenAddress(m_strUrl);
}

void CSkinLabel::SetProgressMode(COLORREF colour) {
    m_nMode = kProgressMode;
    if (colour != 0) {
        m_options.textColor = colour;
    }
    update();
}

void CSkinLabel::SetShowPercent(BOOL show) {
    m_bShowPercent = show != FALSE;
    update();
}

void CSkinLabel::SetProgress(int value) {
    if (value < 0 || value > 100) {
        return;
    }
    m_nProgress = value;
    repaint();
}

void CSkinLabel::RedrawInParent() {
    if (parentWidget() != nullptr) {
        parentWidget()->update(geometry());
    }
    update();
}

QRect CSkinLabel::BarArea() const {
    return rect().adjusted(3, 2, -3, -2);
}

int CSkinLabel::BlockCount() const {
    if (m_nProgress <= 0) {
        return 0;
    }
    const int step = m_options.blockWidth + m_options.blockGap;
    const int fit = BarArea().width() / step;
    return fit * m_nProgress / 100 + 1;
}

void CSkinLabel::PaintProgress(QPainter& dc) {
    const QColor face = palette().color(QPalette::Button);
    const QColor border(std::max(0, face.red() - 32), std::max(0, face.green() - 32),
                        std::max(0, face.blue() - 32));
    dc.setRenderHint(QPainter::Antialiasing, false);
    dc.setPen(border);
    dc.setBrush(Qt::white);
    dc.drawRoundedRect(rect().adjusted(0, 0, -1, -1), m_options.barCorner, m_options.barCorner);
    if (m_nProgress <= 0) {
        return;
    }
    const QRect area = BarArea();
    const int step = m_options.blockWidth + m_options.blockGap;
    const int blocks = BlockCount();
    for (int i = 0; i < blocks; ++i) {
        const int left = area.left() + i * step;
        if (left > area.right()) {
            break;
        }
        const int right = std::min(left + m_options.blockWidth - 1, area.right());
        dc.fillRect(QRect(QPoint(left, area.top()), QPoint(right, area.bottom())),
                    ToQColor(m_options.blockColor));
    }
    if (m_bShowPercent) {
        dc.setPen(ToQColor(m_options.textColor));
        dc.drawText(rect(), Qt::AlignCenter, QStringLiteral("%1%").arg(m_nProgress));
    }
}

void CSkinLabel::PaintFramed(QPainter& dc) {
    dc.setFont(font());
    const int captionHeight = dc.fontMetrics().height();
    const QRect frame = rect().adjusted(0, captionHeight / 2, -1, -1);
    dc.setPen(ToQColor(m_options.frameColor));
    dc.setBrush(Qt::NoBrush);
    if (m_options.roundedFrame) {
        dc.setRenderHint(QPainter::Antialiasing, true);
        dc.drawRoundedRect(frame, 10, 10);
        dc.setRenderHint(QPainter::Antialiasing, false);
    } else {
        dc.drawRect(frame);
        dc.setPen(Qt::white);
        dc.drawRect(frame.adjusted(1, 1, 1, 1));
    }
    const QString caption = QStringOf(m_strText);
    if (caption.isEmpty()) {
        return;
    }
    const int captionWidth =
        std::min(dc.fontMetrics().horizontalAdvance(caption) + 4, std::max(0, width() - 30));
    const QRect strip(15, 0, captionWidth, captionHeight);
    dc.fillRect(strip, ToQColor(m_options.frameBackground));
    dc.setPen(ToQColor(m_options.textColor));
    dc.drawText(strip, Qt::AlignCenter | Qt::TextSingleLine,
                dc.fontMetrics().elidedText(caption, Qt::ElideRight, captionWidth));
}

void CSkinLabel::paintEvent(QPaintEvent*) {
    QPainter dc(this);
    if (m_nMode == kProgressMode) {
        if (m_nProgress <= 100) {
            PaintProgress(dc);
        }
        return;
    }
    if (m_nMode == kFramedMode) {
        PaintFramed(dc);
        return;
    }
    dc.setFont(font());
    dc.setPen(ToQColor(m_bHover ? m_options.hoverColor : m_options.textColor));
    const QString text = dc.fontMetrics().elidedText(QStringOf(m_strText), Qt::ElideRight, width());
    dc.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

} // namespace smallui
