#pragma once

// The X server's pointer driven by XTest on a connection of the test's own, as another
// client (a touchpad, a user) drives it; and a wait for a condition while events run.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPoint>
#include <QThread>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

// Runs the events until the condition holds or 10 s have gone (a bound, not a goal).
template <typename Condition> bool WaitForCondition(Condition condition) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > 10000) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return true;
}

class XTestPointer {
public:
    XTestPointer() : m_display(XOpenDisplay(nullptr)) {}
    ~XTestPointer() {
        if (m_display != nullptr) {
            XCloseDisplay(m_display);
        }
    }
    XTestPointer(const XTestPointer&) = delete;
    XTestPointer& operator=(const XTestPointer&) = delete;

    bool Open() const { return m_display != nullptr; }
    void MoveTo(const QPoint& global) {
        XTestFakeMotionEvent(m_display, -1, global.x(), global.y(), CurrentTime);
        XSync(m_display, False);
    }
    // Press and release of the left button in the same instant.
    void Click() {
        XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
        XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
        XSync(m_display, False);
    }

protected:
    Display* m_display;
};
