#include "SkinEdit.h"

#include "QtText.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPalette>
#include <QTextBlock>

#include <cstdlib>

namespace smallui {

CSkinEdit::CSkinEdit(QWidget* parent, EditOptions options)
    : QPlainTextEdit(parent), m_options(std::move(options)) {
    setFont(ArialFont());
    if (m_options.singleLine) {
        setLineWrapMode(QPlainTextEdit::NoWrap);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setTabChangesFocus(true);
    }
    ApplyColours();
    ShowHint(true);
}

bool CSkinEdit::AcceptsChar(const EditOptions& options, const CString& text, int cursor,
                            bool selected, char16_t ch) {
    const bool backspace = ch == u'\b';
    if (options.maxLength > 0 && text.GetLength() >= options.maxLength && !backspace &&
        ch != u'.' && !selected) {
        return false;
    }
    if (!options.numeric || backspace) {
        return true;
    }
    if (ch >= u'0' && ch <= u'9') {
        // Nothing in front of the sign.
        return !(cursor == 0 && text.GetLength() > 0 && text.GetAt(0) == u'-' && !selected);
    }
    if (ch == u'.') {
        const bool decimalsAllowed = options.decimals > 0;
        return decimalsAllowed && (text.Find(u'.') < 0 || selected);
    }
    if (ch == u'-') {
        return cursor == 0 && (text.Find(u'-') < 0 || selected);
    }
    return false;
}

CString CSkinEdit::FormatNumber(const CString& text, int decimals) {
    CString trimmed(text);
    trimmed.Trim();
    if (trimmed == u"+" || trimmed == u"-" || trimmed == u".") {
        return CString(u"0");
    }
    const int places = decimals >= 1 && decimals <= 8 ? decimals : 2;
    CString format;
    format.Format(u"%%.%df", places);
    CString number;
    number.Format(format.GetString(), std::atof(trimmed.ToUtf8().c_str()));
    return number;
}

void CSkinEdit::keyPressEvent(QKeyEvent* event) {
    if (m_options.singleLine && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->ignore();
        return;
    }
    const QString typed = event->text();
    if (typed.size() == 1 && (typed[0].isPrint() || typed[0] == QChar(u'\b'))) {
        const QTextCursor cursor = textCursor();
        const char16_t ch = typed[0] == QChar(u'\b') ? u'\b' : typed[0].unicode();
        if (!AcceptsChar(m_options, GetWindowText(), cursor.position(), cursor.hasSelection(),
                         ch)) {
            event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void CSkinEdit::insertFromMimeData(const QMimeData* source) {
    if (!m_options.singleLine && !m_options.numeric && m_options.maxLength <= 0) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    // Pasted text passes the same rules as typed text, one character after another.
    QString pasted = source->text();
    if (m_options.singleLine) {
        pasted = pasted.section(QChar(u'\n'), 0, 0).remove(QChar(u'\r'));
    }
    for (const QChar ch : pasted) {
        const QTextCursor cursor = textCursor();
        if (AcceptsChar(m_options, GetWindowText(), cursor.position(), cursor.hasSelection(),
                        ch.unicode())) {
            insertPlainText(QString(ch));
        }
    }
}

void CSkinEdit::focusInEvent(QFocusEvent* event) {
    ShowHint(false);
    QPlainTextEdit::focusInEvent(event);
}

void CSkinEdit::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    if (m_options.numeric && !toPlainText().isEmpty()) {
        SetNumberText(FormatNumber(GetWindowText(), m_options.decimals));
    }
    ShowHint(toPlainText().isEmpty());
}

void CSkinEdit::ShowHint(bool show) {
    setPlaceholderText(show ? QStringOf(m_options.hintText) : QString());
}

void CSkinEdit::SetNumberText(const CString& text) {
    // "\r\n" of the texts is one line end here.
    QString shown = QStringOf(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    setPlainText(shown);
    if (!hasFocus()) {
        ShowHint(shown.isEmpty());
    }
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
    colours.setColor(QPalette::PlaceholderText, ToQColor(m_options.hintColor));
    setPalette(colours);
}

} // namespace smallui
