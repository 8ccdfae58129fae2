#pragma once

// The X server's pointer driven by XTest on a connection of the test's own, as another
// client (a touchpad, a user) drives it; the wait for a condition comes with it.

#include "WaitForCondition.h"

#include <QPoint>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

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
    // Button 1 is the left one, 2 the middle, 3 the right, 4 and 5 the wheel.
    void Button(unsigned int button, bool down) {
        XTestFakeButtonEvent(m_display, button, down ? True : False, CurrentTime);
        XSync(m_display, False);
    }
    // Press and release of the button in the same instant.
    void Click(unsigned int button = 1) {
        XTestFakeButtonEvent(m_display, button, True, CurrentTime);
        XTestFakeButtonEvent(m_display, button, False, CurrentTime);
        XSync(m_display, False);
    }

protected:
    Display* m_display;
};
