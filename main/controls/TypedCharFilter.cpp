#include "TypedCharFilter.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

bool CTypedCharFilter::FeedKey(QKeyEvent* event, const CharHandler& onChar) {
    if (event->matches(QKeySequence::Paste)) {
        Paste(onChar);
        return true;
    }
    const QString text = event->text();
    if (text.isEmpty() || (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        return false;
    }
    for (const QChar ch : text) {
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7F) {
            return false; // Backspace, Enter, Tab, Esc: the edit's own keys.
        }
    }
    FeedText(text, onChar);
    return true;
}

bool CTypedCharFilter::FeedInputMethod(QInputMethodEvent* event, const CharHandler& onChar) {
    if (event->commitString().isEmpty() || !event->preeditString().isEmpty()) {
        return false;
    }
    FeedText(event->commitString(), onChar);
    return true;
}

void CTypedCharFilter::FeedText(const QString& text, const CharHandler& onChar) {
    for (const QChar ch : text) {
        if (ch.unicode() == u'\r' || ch.unicode() == u'\n') {
            continue; // One line: a pasted line break is dropped.
        }
        onChar(ch.unicode());
    }
}

void CTypedCharFilter::Paste(const CharHandler& onChar) {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard != nullptr) {
        FeedText(clipboard->text(), onChar);
    }
}

QMenu* CTypedCharFilter::ContextMenu(QLineEdit* edit, const CharHandler& onChar) {
    QMenu* menu = edit->createStandardContextMenu();
    for (QAction* action : menu->actions()) {
        if (action->objectName() == QLatin1String("edit-paste")) {
            QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
            QObject::connect(action, &QAction::triggered, edit, [onChar] { Paste(onChar); });
        }
    }
    return menu;
}
