#include "TaskbarHint.h"

#include "X11Display.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#ifdef LUMARO_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace {

// Adds _NET_WM_STATE_SKIP_TASKBAR and _NET_WM_STATE_SKIP_PAGER to the unmapped window;
// Qt keeps states it finds there when it maps the window.
void MarkSkipTaskbar(QWidget* window) {
#ifdef LUMARO_HAVE_X11
    Display* display = ApplicationX11Display();
    if (display == nullptr) {
        return;
    }
    const Window id = static_cast<Window>(window->winId());
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom wanted[] = {XInternAtom(display, "_NET_WM_STATE_SKIP_TASKBAR", False),
                           XInternAtom(display, "_NET_WM_STATE_SKIP_PAGER", False)};
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    unsigned long have[2] = {0, 0};
    if (XGetWindowProperty(display, id, state, 0, 1024, False, XA_ATOM, &type, &format, &count,
                           &after, &data) == Success &&
        data != nullptr) {
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count; ++i) {
            for (int k = 0; k < 2; ++k) {
                have[k] |= atoms[i] == wanted[k] ? 1 : 0;
            }
        }
        XFree(data);
    }
    for (int k = 0; k < 2; ++k) {
        if (have[k] == 0) {
            XChangeProperty(display, id, state, XA_ATOM, 32, PropModeAppend,
                            reinterpret_cast<const unsigned char*>(&wanted[k]), 1);
        }
    }
    XFlush(display);
#else
    (void)window;
#endif
}

// Asks the window manager to add the states to the mapped window (a manager that is still
// taking back the states of the last withdrawal sees this after the new map).
void AskSkipTaskbar(QWidget* window) {
#ifdef LUMARO_HAVE_X11
    Display* display = ApplicationX11Display();
    if (display == nullptr || !window->isVisible()) {
        return;
    }
    XEvent message = {};
    message.xclient.type = ClientMessage;
    message.xclient.window = static_cast<Window>(window->winId());
    message.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = 1; // _NET_WM_STATE_ADD
    message.xclient.data.l[1] =
        static_cast<long>(XInternAtom(display, "_NET_WM_STATE_SKIP_TASKBAR", False));
    message.xclient.data.l[2] =
        static_cast<long>(XInternAtom(display, "_NET_WM_STATE_SKIP_PAGER", False));
    message.xclient.data.l[3] = 1; // a normal application
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &message);
    XFlush(display);
#else
    (void)window;
#endif
}

class CTaskbarHint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Sent before the window is mapped.
        if (event->type() == QEvent::Show && watched == parent()) {
            auto* window = static_cast<QWidget*>(watched);
            MarkSkipTaskbar(window);
            QPointer<QWidget> shown(window);
            QTimer::singleShot(0, this, [shown] {
                if (shown != nullptr) {
                    AskSkipTaskbar(shown);
                }
            });
        }
        return false;
    }
};

} // namespace

void KeepOffTaskbar(QWidget* window) {
    if (window == nullptr || QGuiApplication::platformName() != QStringLiteral("xcb")) {
        return;
    }
    window->installEventFilter(new CTaskbarHint(window));
}
