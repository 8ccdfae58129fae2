#include "SkinFrame.h"

#include "CommonTool.h"
#include "QtText.h"

#include <QPainter>

#include <QWidget>
#include <algorithm>

namespace smallui {

QFont ArialFont(int weight, bool underline, int pixelHeight) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(9);
    if (pixelHeight > 0) {
        font.setPixelSize(pixelHeight);
    }
    if (weight > 0) {
        // Windows weights 100..900 to Qt's scale.
        font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 100, 900)));
    }
    font.setUnderline(underline);
    return font;
}

CSkinFrame::CSkinFrame(FrameOptions options) : m_options(std::move(options)) {}

void CSkinFrame::LoadBackground() {
    CCommonTool tool;
    m_background = CCommonTool::LoadImageAsBitmap(tool.GetAppPath() + m_options.backgroundPicture);
}

QImage CSkinFrame::Paint(const QWidget& window, const CString& title) const {
    QImage image(window.size(), QImage::Format_RGB32);
    QPainter dc(&image);
    const QRect client(QPoint(0, 0), window.size());
    if (m_options.keyColorRim) {
        image.fill(ToQColor(kKeyColor));
        dc.fillRect(client.adjusted(1, 10, -1, -10), ToQColor(m_options.fillColor));
    } else {
        image.fill(ToQColor(m_options.fillColor));
    }
    if (!m_background.isNull()) {
        CCommonTool::DrawBitmapNineGrid(m_background, dc, client, m_options.leftWidth,
                                        m_options.topHeight, m_options.rightWidth,
                                        m_options.bottomHeight, TRUE);
    }
    if (!title.IsEmpty()) {
        QFont font(QStringLiteral("宋体"));
        font.setPointSize(10);
        dc.setFont(font);
        dc.setPen(ToQColor(m_options.titleColor));
        const QRect rect(QPoint(32, 7), QPoint(client.right() - m_options.titleRightGap, 26));
        const QString text =
            dc.fontMetrics().elidedText(QStringOf(title), Qt::ElideRight, rect.width());
        dc.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }
    return image;
}

void CSkinFrame::CutShape(QWidget& window, const QImage& painted) const {
    if (m_background.isNull()) {
        window.clearMask();
        return;
    }
    CCommonTool::SetWindowRegionFromCorners(&window, painted, kKeyColor, m_options.cornerSize);
}

void CWindowDrag::Press(QWidget& window, const QPoint& globalPos) {
    m_dragging = true;
    m_offset = globalPos - window.frameGeometry().topLeft();
}

void CWindowDrag::Move(QWidget& window, const QPoint& globalPos) {
    if (m_dragging) {
        window.move(globalPos - m_offset);
    }
}

void CWindowDrag::Release() {
    m_dragging = false;
}

} // namespace smallui
