#include "XInputWatcher.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr int kLeftButton = 1;
constexpr int kRightButton = 3;

Display* AsDisplay(void* display) {
    return static_cast<Display*>(display);
}

} // namespace

std::unique_ptr<CXInputWatcher> CXInputWatcher::Start(std::function<void()> onPress) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return nullptr;
    }
    int opcode = 0;
    int firstEvent = 0;
    int firstError = 0;
    int major = 2;
    int minor = 1;
    // Raw events reach root-window listeners during other clients' grabs from 2.1 on.
    if (!XQueryExtension(display, "XInputExtension", &opcode, &firstEvent, &firstError) ||
        XIQueryVersion(display, &major, &minor) != Success || major < 2 ||
        (major == 2 && minor < 1)) {
        XCloseDisplay(display);
        return nullptr;
    }
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawButtonPress);
    XIEventMask mask{};
    mask.deviceid = XIAllMasterDevices; // one event a press, not one per device level
    mask.mask_len = sizeof(bits);
    mask.mask = bits;
    XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
    XSync(display, False); // presses from now on are reported

    std::unique_ptr<CXInputWatcher> watcher(new CXInputWatcher());
    if (pipe2(watcher->m_wake, O_CLOEXEC) != 0) {
        XCloseDisplay(display);
        return nullptr;
    }
    watcher->m_display = display;
    watcher->m_opcode = opcode;
    watcher->m_onPress = std::move(onPress);
    watcher->m_thread = std::thread([raw = watcher.get()]() { raw->Run(); });
    return watcher;
}

CXInputWatcher::~CXInputWatcher() {
    if (m_thread.joinable()) {
        const char stop = 1;
        while (write(m_wake[1], &stop, 1) < 0 && errno == EINTR) {
        }
        m_thread.join();
    }
    for (int fd : m_wake) {
        if (fd >= 0) {
            close(fd);
        }
    }
    if (m_display != nullptr) {
        XCloseDisplay(AsDisplay(m_display));
    }
}

void CXInputWatcher::Run() {
    Display* display = AsDisplay(m_display);
    pollfd waits[2] = {{ConnectionNumber(display), POLLIN, 0}, {m_wake[0], POLLIN, 0}};
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            XGenericEventCookie* cookie = &event.xcookie;
            if (cookie->type != GenericEvent || cookie->extension != m_opcode ||
                !XGetEventData(display, cookie)) {
                continue;
            }
            if (cookie->evtype == XI_RawButtonPress) {
                const auto* press = static_cast<const XIRawEvent*>(cookie->data);
                if (press->detail == kLeftButton || press->detail == kRightButton) {
                    m_onPress();
                }
            }
            XFreeEventData(display, cookie);
        }
        waits[0].revents = 0;
        waits[1].revents = 0;
        if (poll(waits, 2, -1) < 0 && errno != EINTR) {
            return;
        }
        if (waits[1].revents != 0) {
            return;
        }
        if ((waits[0].revents & (POLLERR | POLLHUP)) != 0) {
            return; // the server went away
        }
    }
}
