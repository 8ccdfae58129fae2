/*
 * Draws a label either as text or, in display mode 2, as a progress bar made of blocks. The
 * setters store a value and call update, and paintEvent later picks PaintText or PaintProgress by
 * the mode. Both painters share the label's font and text colour, so a colour given to
 * SetProgressMode also applies when the label shows text again.
 */
#include "SkinLabel.h"

#include "SkinFonts.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// The button-face colour less 0x20 per channel.
constexpr COLORREF kProgressBorder = RGB(0xF0 - 0x20, 0xF0 - 0x20, 0xF0 - 0x20);
constexpr COLORREF kProgressBlock = 0x0AFF00;

} // namespace

CSkinLabel::CSkinLabel(QWidget* parent) : CSkinLabel(QString(), parent) {}

CSkinLabel::CSkinLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setFont(SkinFont(12, 400));
}

CSkinLabel::~CSkinLabel() = default;

CSkinLabel& CSkinLabel::SetRightAlign(BOOL right) {
    m_bRightAlign = right;
    update();
    return *this;
}

CSkinLabel& CSkinLabel::SetMultiLine(BOOL multiLine) {
    m_bMultiLine = multiLine;
    update();
    return *this;
}

void CSkinLabel::SetDisplayMode(int mode, const CString& caption) {
    m_nDisplayMode = mode;
    // The caption is taken in mode 2 alone; switching to another mode keeps the earlier one.
    if (mode == 2) {
        m_strCaption = caption;
    }
    update();
}

CSkinLabel& CSkinLabel::SetProgressMode(COLORREF colour) {
    m_nDisplayMode = 2;
    // A colour of 0 keeps the current one, so black has to be set through SetTextColor.
    if (colour != 0) {
        m_crText = colour;
    }
    update();
    return *this;
}

void CSkinLabel::SetProgress(int percent) {
    // Values out of range are ignored, not clamped: 120 after 40 leaves the bar at 40.
    if (percent < 0 || percent > 100) {
        return;
    }
    m_nProgress = percent;
    update();
}

CSkinLabel& CSkinLabel::SetShowPercent(BOOL show) {
    m_bShowPercent = show;
    update();
    return *this;
}

CSkinLabel& CSkinLabel::SetTextColor(COLORREF colour) {
    m_crText = colour;
    update();
    return *this;
}

void CSkinLabel::SetFont(const QFont* font) {
    if (font != nullptr) {
        setFont(*font);
    }
}

BOOL CSkinLabel::SetFontSize(int height, int, BOOL bold) {
    // The character width follows from the height for the Song faces we use.
    setFont(SkinFont(height, bold != FALSE ? 700 : 400));
    return TRUE;
}

void CSkinLabel::RedrawInParent() {
    if (QWidget* parent = parentWidget()) {
        // Repainting the parent's area under the label renews the background along with the text.
        parent->update(geometry());
    } else {
        update();
    }
}

CString CSkinLabel::ProgressText() {
    if (m_bShowPercent == FALSE) {
        return CString();
    }
    // Once complete, a captioned bar reads "完成" from then on.
    if (m_nProgress == 100 && !m_strCaption.IsEmpty()) {
        m_strCaption = u"完成";
    }
    CString shown;
    shown.Format(u"%s %d%%", m_strCaption, m_nProgress);
    return shown;
}

void CSkinLabel::PaintText(QPainter& dc) {
    const QRect client = rect();
    int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    // Right alignment wins over multi-line when both are set.
    if (m_bRightAlign != FALSE) {
        flags = Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine;
    } else if (m_bMultiLine != FALSE) {
        flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    }
    dc.setFont(font());
    dc.setPen(ToQColor(m_crText));
    QString shown = text();
    // Only a single line is shortened with an ellipsis; wrapped text is passed on whole.
    if (flags & Qt::TextSingleLine) {
        shown = QFontMetrics(font()).elidedText(shown, Qt::ElideRight, client.width());
    }
    dc.drawText(client, flags, shown);
}

void CSkinLabel::PaintProgress(QPainter& dc) {
    if (m_nProgress > 100) {
        return;
    }
    const QRect client = rect();
    dc.setRenderHint(QPainter::Antialiasing, true);
    dc.setPen(QPen(ToQColor(kProgressBorder), 1));
    dc.setBrush(Qt::white);
    // The half-pixel inset centres the 1-pixel pen on the outermost pixels, keeping the
    // antialiased border sharp and inside the label.
    dc.drawRoundedRect(QRectF(client).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    dc.setRenderHint(QPainter::Antialiasing, false);
    // At 0 just the frame shows, without blocks or text.
    if (m_nProgress == 0) {
        return;
    }
    const QRect inner = client.adjusted(3, 2, -3, -2);
    const int step = m_nBlockWidth + m_nBlockGap;
    // Whole steps that fit the inner width; block width plus gap must not be 0.
    const int blocks = inner.width() / step;
    const int count = static_cast<int>(m_nProgress * blocks / 100.0);
    const int innerRight = inner.left() + inner.width();
    dc.setPen(QPen(ToQColor(kProgressBlock), 1));
    dc.setBrush(ToQColor(kProgressBlock));
    // The loop includes count, so a low percentage still shows one block. With an inner width of
    // 100, blocks of 10 and gaps of 2, there are 8 steps: 50% gives count 4 and five blocks, and
    // at 100% the ninth starts at offset 96 and is cut to 4 pixels.
    for (int i = 0; i <= count; ++i) {
        const int left = inner.left() + i * step;
        const int right = qMin(left + m_nBlockWidth, innerRight);
        if (right > left) {
            // The 1-pixel pen adds a pixel to the width and height of drawRect, so both are passed
            // one smaller.
            dc.drawRect(QRect(left, inner.top(), right - left - 1, inner.height() - 1));
        }
    }
    const CString shown = ProgressText();
    if (!shown.IsEmpty()) {
        dc.setFont(font());
        dc.setPen(ToQColor(m_crText));
        dc.drawText(inner, Qt::AlignCenter, QString::fromStdU16String(shown.str()));
    }
}

void CSkinLabel::paintEvent(QPaintEvent*) {
    // The parent's background is already under the label: Qt paints it first.
    QPainter dc(this);
    if (m_nDisplayMode == 2) {
        PaintProgress(dc);
    } else {
        PaintText(dc);
    }
}
