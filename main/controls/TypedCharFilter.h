#pragma once

// Routes what reaches a line edit as text (typed keys, input-method commits, pastes from
// the keyboard or the context menu) one character at a time through the edit's own
// character rules, so that pasted text obeys the same rules as typed text.

#include <QString>

#include <functional>

class QInputMethodEvent;
class QKeyEvent;
class QLineEdit;
class QMenu;

class CTypedCharFilter {
public:
    using CharHandler = std::function<void(char16_t ch)>;

    // True when the event was text (or a paste) and went to onChar; false leaves it to the
    // edit (editing keys, shortcuts).
    static bool FeedKey(QKeyEvent* event, const CharHandler& onChar);
    // A committed input-method text goes to onChar; true when it did.
    static bool FeedInputMethod(QInputMethodEvent* event, const CharHandler& onChar);
    static void FeedText(const QString& text, const CharHandler& onChar);
    // The clipboard's text through onChar.
    static void Paste(const CharHandler& onChar);
    // The edit's standard context menu with its paste going through onChar.
    static QMenu* ContextMenu(QLineEdit* edit, const CharHandler& onChar);
};
