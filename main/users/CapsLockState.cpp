#include "CapsLockState.h"

#include "X11Display.h"

#ifdef LUMARO_HAVE_X11
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#endif

namespace {

std::function<bool()>& Reader() {
    static std::function<bool()> reader;
    return reader;
}

bool KeyboardCapsLock() {
#ifdef LUMARO_HAVE_X11
    Display* display = ApplicationX11Display();
    if (display == nullptr) {
        return false;
    }
    unsigned int indicators = 0;
    if (XkbGetIndicatorState(display, XkbUseCoreKbd, &indicators) != Success) {
        return false;
    }
    // The bit of the indicator named "Caps Lock"; the first one where the keyboard names none.
    int index = 0;
    const Atom name = XInternAtom(display, "Caps Lock", True);
    if (name == None || !XkbGetNamedIndicator(display, name, &index, nullptr, nullptr, nullptr)) {
        index = 0;
    }
    return (indicators & (1U << index)) != 0;
#else
    return false;
#endif
}

} // namespace

bool IsCapsLockOn() {
    const std::function<bool()>& reader = Reader();
    return reader ? reader() : KeyboardCapsLock();
}

void SetCapsLockReader(std::function<bool()> reader) {
    Reader() = std::move(reader);
}
