#include "GlobalHotKeys.h"

#include "LogLine.h"
#include "X11Display.h"

#include <QByteArray>
#include <QGuiApplication>

#ifdef LUMARO_HAVE_X11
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

// Set while the grabs are made: a key that another client holds answers BadAccess.
bool g_grabRefused = false;

int RecordGrabError(Display*, XErrorEvent* error) {
    if (error->error_code == BadAccess) {
        g_grabRefused = true;
    }
    return 0;
}

// The keyboard's mapping, read once for all the keys that are grabbed.
class KeyboardMapping {
public:
    explicit KeyboardMapping(Display* display) {
        XDisplayKeycodes(display, &m_first, &m_last);
        m_map = XGetKeyboardMapping(display, static_cast<KeyCode>(m_first), m_last - m_first + 1,
                                    &m_perCode);
    }
    ~KeyboardMapping() {
        if (m_map != nullptr) {
            XFree(m_map);
        }
    }
    KeyboardMapping(const KeyboardMapping&) = delete;
    KeyboardMapping& operator=(const KeyboardMapping&) = delete;

    // Every key of the keyboard that gives the symbol at any level: a keymap may carry a
    // symbol on more than one key (KP_Decimal on the keypad's key and on a key no keyboard
    // has), and XKeysymToKeycode names only the first.
    std::vector<unsigned int> KeycodesOf(KeySym symbol) const {
        std::vector<unsigned int> codes;
        if (m_map == nullptr) {
            return codes;
        }
        for (int code = m_first; code <= m_last; ++code) {
            for (int level = 0; level < m_perCode; ++level) {
                if (m_map[(code - m_first) * m_perCode + level] == symbol) {
                    codes.push_back(static_cast<unsigned int>(code));
                    break;
                }
            }
        }
        return codes;
    }

private:
    int m_first = 0;
    int m_last = 0;
    int m_perCode = 0;
    KeySym* m_map = nullptr;
};

// The modifier that Num Lock sets (Mod2 on the usual keymaps).
unsigned int NumLockMask(Display* display) {
    unsigned int mask = Mod2Mask;
    const KeyCode numLock = XKeysymToKeycode(display, XK_Num_Lock);
    XModifierKeymap* modifiers = XGetModifierMapping(display);
    if (modifiers == nullptr || numLock == 0) {
        if (modifiers != nullptr) {
            XFreeModifiermap(modifiers);
        }
        return mask;
    }
    for (int index = 0; index < 8; ++index) {
        for (int k = 0; k < modifiers->max_keypermod; ++k) {
            if (modifiers->modifiermap[index * modifiers->max_keypermod + k] == numLock) {
                mask = 1u << index;
            }
        }
    }
    XFreeModifiermap(modifiers);
    return mask;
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
            // The keypad's decimal key gives KP_Decimal with Num Lock on, KP_Delete off.
            {kAltDecimal, XK_KP_Decimal, Mod1Mask},
            {kAltDecimal, XK_KP_Delete, Mod1Mask}};
#else
    (void)kCtrlDown, (void)kCtrlUp, (void)kCtrlRight, (void)kAltDelete, (void)kAltDecimal;
    return {};
#endif
}

bool CGlobalHotKeys::Register(const std::vector<Key>& keys) {
    Unregister();
#ifdef LUMARO_HAVE_X11
    Display* display = ApplicationX11Display();
    if (display == nullptr) {
        return false;
    }
    m_display = display;
    m_root = DefaultRootWindow(display);
    const KeyboardMapping mapping(display);
    const unsigned int numLock = NumLockMask(display);
    for (const Key& key : keys) {
        for (const unsigned int keycode : mapping.KeycodesOf(key.keysym)) {
            GrabKey(key, keycode, numLock);
        }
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

void CGlobalHotKeys::GrabKey(const Key& key, unsigned int keycode, unsigned int numLock) {
#ifdef LUMARO_HAVE_X11
    auto* display = static_cast<Display*>(m_display);
    for (const Grab& grab : m_grabbed) {
        if (grab.keycode == keycode && grab.modifiers == key.modifiers) {
            return; // two key symbols of one key
        }
    }
    const unsigned int locks[] = {0, LockMask, numLock, LockMask | numLock};
    g_grabRefused = false;
    XErrorHandler previous = XSetErrorHandler(RecordGrabError);
    for (unsigned int lock : locks) {
        XGrabKey(display, keycode, key.modifiers | lock, m_root, False, GrabModeAsync,
                 GrabModeAsync);
    }
    XSync(display, False);
    XSetErrorHandler(previous);
    if (g_grabRefused) {
        // Another program holds it: that key is simply not delivered.
        for (unsigned int lock : locks) {
            XUngrabKey(display, keycode, key.modifiers | lock, m_root);
        }
        WriteLogFormat(u"热键 %d 已被其他程序占用", key.id);
        return;
    }
    m_grabbed.push_back({key.id, keycode, key.modifiers, numLock});
#else
    (void)key;
    (void)keycode;
    (void)numLock;
#endif
}

void CGlobalHotKeys::Unregister() {
#ifdef LUMARO_HAVE_X11
    auto* display = static_cast<Display*>(m_display);
    if (display != nullptr && display == ApplicationX11Display()) {
        for (const Grab& grab : m_grabbed) {
            for (unsigned int lock :
                 {0u, unsigned(LockMask), grab.numLock, unsigned(LockMask) | grab.numLock}) {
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
    for (const Grab& grab : m_grabbed) {
        const unsigned int state = key->state & ~(LockMask | grab.numLock);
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
