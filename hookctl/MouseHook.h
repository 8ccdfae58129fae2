#pragma once

// hookctl: reports every left or right mouse-button press anywhere on the desktop to one
// registered window as message 1234 (wParam 0, lParam 0), without taking the press from
// the window it lands on. The main program loads it by name around its tray menus.

#define HOOKCTL_API __attribute__((visibility("default")))

class HOOKCTL_API CMouseHook {
public:
    CMouseHook();
    // Stops a hook that is still installed.
    ~CMouseHook();
    CMouseHook& operator=(const CMouseHook& other);

    // window: the QObject that receives numbered messages (null: the hook runs and sends
    // nothing). Called on the user-interface thread. 1 when the hook is installed, 0
    // otherwise; the window is stored in both cases. A start while a hook is installed
    // keeps that hook and only replaces the window.
    int StartHook(void* window);
    // 0 without an installed hook (the window stays); otherwise removes it, clears the
    // window and returns 1.
    int StopHook();
};

extern "C" {
HOOKCTL_API int StartMouseHook(void* window);
HOOKCTL_API int ReleaseMouseHook();
}
