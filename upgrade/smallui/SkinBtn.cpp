#include "SkinBtn.h"

#include "CommonTool.h"
#include "QtText.h"
#include "WindowMessage.h"

#include <QPainter>

namespace smallui {

CSkinBtn::CSkinBtn(QWidget* parent, ButtonOptions options)
    : QPushButton(parent), m_options(std::move(options)) {
    setFont(ArialFont());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setFlat(true);
    // Enter is the window's own command, never a click of the focused button.
    setAutoDefault(false);
}

void CSkinBtn::SetWindowText(const CString& text) {
    setText(QStringOf(text));
}

CString CSkinBtn::GetWindowText() const {
    return CStringOf(text());
}

void CSkinBtn::SetBitmaps(const CString& normal, const CString& hover, const CString& pressed,
                          const CString& disabled) {
    CCommonTool tool;
    const CString folder = tool.GetAppPath();
    const CString* paths[] = {&normal, &hover, &pressed, &disabled};
    for (int i = 0; i < 4; ++i) {
        m_bitmaps[i] =
            paths[i]->IsEmpty() ? QImage() : CCommonTool::LoadImageAsBitmap(folder + *paths[i]);
    }
    update();
}

void CSkinBtn::SetTextColors(COLORREF normal, COLORREF hover) {
    m_options.normalTextColor = normal;
    m_options.hoverTextColor = hover;
    update();
}

void CSkinBtn::SetFontStyle(int weight, bool underline) {
    m_options.fontWeight = weight;
    m_options.underline = underline;
    update();
}

void CSkinBtn::SetFontHeight(int pixels) {
    m_options.fontHeight = pixels;
    update();
}

void CSkinBtn::SetBtnCursor(bool handCursor) {
    m_bHandCursor = handCursor;
    if (handCursor) {
        setCursor(Qt::PointingHandCursor);
    } else {
        unsetCursor();
    }
}

CSkinBtn::State CSkinBtn::CurrentState() const {
    if (!isEnabled()) {
        return Disabled;
    }
    if (isDown()) {
        return Pressed;
    }
    return m_bHover ? Hover : Normal;
}

QFont CSkinBtn::ButtonFont() const {
    QFont buttonFont = font();
    if (m_options.fontWeight > 0) {
        buttonFont.setWeight(
            static_cast<QFont::Weight>(std::clamp(m_options.fontWeight, 100, 900)));
    }
    buttonFont.setUnderline(m_options.underline);
    if (m_options.fontHeight > 0) {
        buttonFont.setPixelSize(m_options.fontHeight);
    }
    return buttonFont;
}

void CSkinBtn::enterEvent(QEnterEvent* event) {
    QPushButton::enterEvent(event);
    if (!isEnabled() || m_bHover) {
        return;
    }
    m_bHover = true;
    repaint();
    PostMessage(parentWidget(), WM_SKINBTN_HOVER, reinterpret_cast<WPARAM>(this), 0);
}

void CSkinBtn::leaveEvent(QEvent* event) {
    QPushButton::leaveEvent(event);
    if (!m_bHover) {
        return;
    }
    m_bHover = false;
    repaint();
    PostMessage(parentWidget(), WM_SKINBTN_LEAVE, reinterpret_cast<WPARAM>(this), 0);
}

void CSkinBtn::paintEvent(QPaintEvent*) {
    QPainter dc(this);
    const State state = CurrentState();
    const QImage& bitmap = m_bitmaps[state];
    if (!bitmap.isNull()) {
        CCommonTool::DrawBitmapHorz3Alpha(dc, bitmap, rect(), kKeyColor, 255, m_options.capWidth);
    }
    if (text().isEmpty()) {
        return;
    }
    dc.setFont(ButtonFont());
    const bool hot = state == Hover || state == Pressed;
    dc.setPen(ToQColor(hot ? m_options.hoverTextColor : m_options.normalTextColor));
    const QString shown = dc.fontMetrics().elidedText(text(), Qt::ElideRight, width());
    dc.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, shown);
}

} // namespace smallui
