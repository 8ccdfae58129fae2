#pragma once

// The main window's hot keys grabbed for the whole X11 display: a key grab on the root
// window for each, delivered to the program while any other window has the focus. Without
// X11 (Wayland, offscreen) nothing is grabbed and the keys work as application shortcuts.

#include <QAbstractNativeEventFilter>

#include <functional>
#include <vector>

class CGlobalHotKeys : public QAbstractNativeEventFilter {
public:
    // One hot key: its id, the X key symbol and the modifiers (X11 modifier masks).
    struct Key {
        int id;
        unsigned long keysym;
        unsigned int modifiers;
    };
    // Told the id of a grabbed key pressed anywhere on the display.
    using Handler = std::function<void(int id)>;

    explicit CGlobalHotKeys(Handler handler);
    ~CGlobalHotKeys() override;
    CGlobalHotKeys(const CGlobalHotKeys&) = delete;
    CGlobalHotKeys& operator=(const CGlobalHotKeys&) = delete;

    // The five keys of the main window: Ctrl+Down, Ctrl+Up, Ctrl+Right, Alt+Delete and
    // Alt with the keypad's decimal key (two entries: its symbols with Num Lock on and off).
    static std::vector<Key> MainWindowKeys();

    // Grabs the keys on the root window, each on every key of the keyboard that gives its
    // symbol; false when the program runs without X11. A key that another program holds
    // already is left out (logged).
    bool Register(const std::vector<Key>& keys);
    // Gives every grab back; nothing when none was made.
    void Unregister();
    // How many keys of the keyboard are grabbed now.
    int GrabbedCount() const { return static_cast<int>(m_grabbed.size()); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    // Grabs one key of the keyboard for the hot key (with Caps Lock and the Num Lock
    // modifier either way).
    void GrabKey(const Key& key, unsigned int keycode, unsigned int numLock);

    struct Grab {
        int id;
        unsigned int keycode;
        unsigned int modifiers;
        unsigned int numLock; // the Num Lock modifier when the key was grabbed
    };

    Handler m_handler;
    std::vector<Grab> m_grabbed;
    void* m_display = nullptr; // Not owned: the Xlib display of the application.
    unsigned long m_root = 0;  // the root window of the grabs
    bool m_filterInstalled = false;
};
