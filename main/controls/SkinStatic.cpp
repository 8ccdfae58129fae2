#include "SkinStatic.h"

#include "SkinFonts.h"

#include <QPainter>

CSkinStatic::CSkinStatic(QWidget* parent) : CSkinStatic(QString(), parent) {}

CSkinStatic::CSkinStatic(const QString& text, QWidget* parent) : QLabel(text, parent) {
    // The pages' shared normal font, as the main window hands it to its statics.
    setFont(SkinFontNormal());
}

CSkinStatic& CSkinStatic::SetTextColor(COLORREF colour) {
    m_crText = colour;
    update();
    return *this;
}

CSkinStatic& CSkinStatic::SetBkColor(COLORREF colour) {
    m_crBack = colour;
    update();
    return *this;
}

void CSkinStatic::SetFont(const QFont* font, BOOL redraw) {
    m_pFont = font;
    if (redraw != FALSE) {
        update();
    }
}

void CSkinStatic::paintEvent(QPaintEvent*) {
    QPainter dc(this);
    const QRect client = rect();
    dc.fillRect(client, ToQColor(m_crBack));
    const QString label = text();
    if (label.isEmpty()) {
        return;
    }
    int align = Qt::AlignLeft;
    if (alignment() & Qt::AlignRight) {
        align = Qt::AlignRight;
    } else if (alignment() & Qt::AlignHCenter) {
        align = Qt::AlignHCenter;
    }
    dc.setFont(m_pFont != nullptr ? *m_pFont : font());
    dc.setPen(ToQColor(m_crText));
    dc.drawText(client, align | Qt::AlignVCenter | Qt::TextSingleLine, label);
}
