#include "GlobalHotKeys.h"

#include "LogLine.h"

#include <QByteArray>
#include <QGuiApplication>

#ifdef LUMARO_HAVE_X11
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>
#endif

namespace {

// Hot-key ids of the main window.
constexpr int kCtrlDown = 1792;
constexpr int kCtrlUp = 1793;
constexpr int kCtrlRight = 1810;
constexpr int kAltDelete = 1811;
constexpr int kAltDecimal = 1812;

#ifdef LUMARO_HAVE_X11
// Caps Lock and Num Lock change the state of a key press: each key is grabbed with every
// combination of them, and they are left out when a press is matched.
constexpr unsigned int kLockMasks[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};
constexpr unsigned int kIgnoredMasks = LockMask | Mod2Mask;

// Set while the grabs are made: a key that another client holds answers BadAccess.
bool g_grabRefused = false;

int RecordGrabError(Display*, XErrorEvent* error) {
    if (error->error_code == BadAccess) {
        g_grabRefused = true;
    }
    return 0;
}

Display* ApplicationDisplay() {
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                   : nullptr;
    return x11 != nullptr ? x11->display() : nullptr;
}
#endif

} // namespace

CGlobalHotKeys::CGlobalHotKeys(Handler handler) : m_handler(std::move(handler)) {}

CGlobalHotKeys::~CGlobalHotKeys() {
    Unregister();
}

std::vector<CGlobalHotKeys::Key> CGlobalHotKeys::MainWindowKeys() {
#ifdef LUMARO_HAVE_X11
    return {{kCtrlDown, XK_Down, ControlMask},
            {kCtrlUp, XK_Up, ControlMask},
            {kCtrlRight, XK_Right, ControlMask},
            {kAltDelete, XK_Delete, Mod1Mask},
            {kAltDecimal, XK_KP_Decimal, Mod1Mask}};
#else
    (void)kCtrlDown, (void)kCtrlUp, (void)kCtrlRight, (void)kAltDelete, (void)kAltDecimal;
    return {};
#endif
}

bool CGlobalHotKeys::Register(const std::vector<Key>& keys) {
    Unregister();
#ifdef LUMARO_HAVE_X11
    Display* display = ApplicationDisplay();
    if (display == nullptr) {
        return false;
    }
    m_display = display;
    m_root = DefaultRootWindow(display);
    for (const Key& key : keys) {
        const KeyCode keycode = XKeysymToKeycode(display, key.keysym);
        if (keycode == 0) {
            continue; // the keyboard has no such key
        }
        g_grabRefused = false;
        XErrorHandler previous = XSetErrorHandler(RecordGrabError);
        for (unsigned int lock : kLockMasks) {
            XGrabKey(display, keycode, key.modifiers | lock, m_root, False, GrabModeAsync,
                     GrabModeAsync);
        }
        XSync(display, False);
        XSetErrorHandler(previous);
        if (g_grabRefused) {
            // Another program holds it: that key is simply not delivered.
            for (unsigned int lock : kLockMasks) {
                XUngrabKey(display, keycode, key.modifiers | lock, m_root);
            }
            WriteLogFormat(u"热键 %d 已被其他程序占用", key.id);
            continue;
        }
        m_grabbed.push_back({key.id, keycode, key.modifiers});
    }
    XFlush(display);
    if (!m_filterInstalled) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        m_filterInstalled = true;
    }
    return true;
#else
    (void)keys;
    return false;
#endif
}

void CGlobalHotKeys::Unregister() {
#ifdef LUMARO_HAVE_X11
    auto* display = static_cast<Display*>(m_display);
    if (display != nullptr && display == ApplicationDisplay()) {
        for (const Grab& grab : m_grabbed) {
            for (unsigned int lock : kLockMasks) {
                XUngrabKey(display, grab.keycode, grab.modifiers | lock, m_root);
            }
        }
        XFlush(display);
    }
#endif
    m_grabbed.clear();
    m_display = nullptr;
    if (m_filterInstalled && QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
    m_filterInstalled = false;
}

bool CGlobalHotKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
#ifdef LUMARO_HAVE_X11
    if (m_grabbed.empty() || eventType != "xcb_generic_event_t" || message == nullptr) {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const int type = event->response_type & 0x7F;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) {
        return false;
    }
    const auto* key = static_cast<const xcb_key_press_event_t*>(message);
    if (key->event != m_root) {
        return false; // a key of one of the program's own windows
    }
    const unsigned int state = key->state & ~kIgnoredMasks;
    for (const Grab& grab : m_grabbed) {
        if (grab.keycode == key->detail &&
            (state & (ControlMask | Mod1Mask | ShiftMask)) == grab.modifiers) {
            if (type == XCB_KEY_PRESS && m_handler) {
                m_handler(grab.id);
            }
            return true;
        }
    }
    return false;
#else
    (void)eventType;
    (void)message;
    return false;
#endif
}
