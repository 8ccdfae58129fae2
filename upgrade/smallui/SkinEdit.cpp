#include "SkinEdit.h"

#include "QtText.h"

#include <QEvent>
#include <QPalette>

namespace smallui {

CSkinEdit::CSkinEdit(QWidget* parent, EditOptions options)
    : QPlainTextEdit(parent), m_options(std::move(options)) {
    setFont(ArialFont());
    ApplyColours();
}

void CSkinEdit::SetNumberText(const CString& text) {
    // "\r\n" of the texts is one line end here.
    QString shown = QStringOf(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    setPlainText(shown);
}

CString CSkinEdit::GetWindowText() const {
    return CStringOf(toPlainText());
}

void CSkinEdit::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        ApplyColours();
    }
}

void CSkinEdit::ApplyColours() {
    QPalette colours = palette();
    const bool enabled = isEnabled();
    colours.setColor(QPalette::Base,
                     ToQColor(enabled ? m_options.background : m_options.disabledBackground));
    colours.setColor(QPalette::Text,
                     ToQColor(enabled ? m_options.textColor : m_options.disabledTextColor));
    setPalette(colours);
}

} // namespace smallui
