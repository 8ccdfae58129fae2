/*
 * Shows plain text in a frameless tool-tip window that takes its size from the text and appears
 * without activating itself.
 */
#include "SpreadTextTip.h"

CSpreadTextTip::CSpreadTextTip(QWidget* parent)
    : QLabel(parent, Qt::ToolTip | Qt::FramelessWindowHint) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    SetColors(QColor(0xFA, 0xFD, 0xFF), QColor(0x00, 0x00, 0xA5));
}

void CSpreadTextTip::SetColors(const QColor& back, const QColor& fore) {
    setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border: 1px solid #B2B2B2; "
                                 "padding: 2px 4px; }")
                      .arg(back.name(), fore.name()));
}

void CSpreadTextTip::ShowText(const QString& text, const QPoint& globalPos) {
    setText(text);
    // Must follow setText, because the size is worked out from the new text.
    adjustSize();
    move(globalPos);
    show();
}
