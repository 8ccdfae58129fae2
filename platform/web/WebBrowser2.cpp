/*
 * Provides the browser control's base: page operations that do nothing or answer false, plus
 * creation, synthetic input and key filtering for derived controls. Create asks the installed
 * factory first and falls back to this class. Synthetic input goes to whatever InputWidget
 * returns, and eventFilter handles the key presses of widgets given to WatchInput.
 */
#include "WebBrowser2.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

namespace {

// A local static exists from its first use, whatever the order of static initialisation; it is
// empty until SetFactory fills it.
CWebBrowser2::Factory& InstalledFactory() {
    static CWebBrowser2::Factory factory;
    return factory;
}

struct VirtualKey {
    UINT code;
    int key;
    const char* text;
};

// The keys the pages are sent.
constexpr VirtualKey kVirtualKeys[] = {
    {13, Qt::Key_Return, "\r"}, {187, Qt::Key_Equal, "="}, // VK_OEM_PLUS
};

} // namespace

CWebBrowser2::CWebBrowser2(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    WatchInput(this);
}

CWebBrowser2::~CWebBrowser2() = default;

CWebBrowser2* CWebBrowser2::Create(QWidget* parent) {
    if (const Factory& factory = InstalledFactory()) {
        // A factory that returns null also leads to the plain control below, so Create does not
        // return null.
        if (CWebBrowser2* browser = factory(parent)) {
            return browser;
        }
    }
    return new CWebBrowser2(parent);
}

CWebBrowser2::Factory CWebBrowser2::SetFactory(Factory factory) {
    // The caller receives the old factory and can put it back with a second call.
    Factory previous = std::move(InstalledFactory());
    InstalledFactory() = std::move(factory);
    return previous;
}

void CWebBrowser2::Navigate(const CString&) {}

void CWebBrowser2::put_Silent(BOOL silent) {
    m_bSilent = silent;
}

void CWebBrowser2::Quit() {}

bool CWebBrowser2::HasDocument() const {
    return false;
}

bool CWebBrowser2::HasBody() const {
    return false;
}

void CWebBrowser2::put_BodyScroll(const CString&) {}

QWidget* CWebBrowser2::InputWidget() {
    return this;
}

void CWebBrowser2::SendClick(const QPoint& at) {
    QPointer<QWidget> input = InputWidget();
    // The point is given in this control's coordinates: for a direct child at (10, 20), a click at
    // (15, 50) becomes (5, 30).
    const QPoint local = input == this ? at : input->mapFrom(this, at);
    const QPointF global = input->mapToGlobal(QPointF(local));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(local), global, Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(input, &press);
    // Handling the press may destroy the input widget; the QPointer is then null and no release is
    // sent.
    if (input != nullptr) {
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(local), global, Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(input, &release);
    }
}

void CWebBrowser2::SendVirtualKey(UINT virtualKey) {
    // A code outside the table sends nothing; 13 sends Key_Return with the text "\r", first as a
    // press and then as a release.
    for (const VirtualKey& known : kVirtualKeys) {
        if (known.code != virtualKey) {
            continue;
        }
        QPointer<QWidget> input = InputWidget();
        const QString text = QString::fromLatin1(known.text);
        QKeyEvent press(QEvent::KeyPress, known.key, Qt::NoModifier, 0, virtualKey, 0, text);
        QCoreApplication::sendEvent(input, &press);
        if (input != nullptr) {
            QKeyEvent release(QEvent::KeyRelease, known.key, Qt::NoModifier, 0, virtualKey, 0,
                              text);
            QCoreApplication::sendEvent(input, &release);
        }
        return;
    }
}

bool CWebBrowser2::eventFilter(QObject* watched, QEvent* event) {
    // Key releases and mouse events are not offered to the filter.
    if (event->type() == QEvent::KeyPress && m_keyFilter) {
        if (m_keyFilter(*static_cast<QKeyEvent*>(event))) {
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CWebBrowser2::WatchInput(QWidget* widget) {
    if (widget != nullptr) {
        // The same widget may be passed again; afterwards the filter is installed once, and as the
        // newest one, which Qt runs first.
        widget->removeEventFilter(this);
        widget->installEventFilter(this);
    }
}
