/*
 * Asks the X server to translate the window's corner to root coordinates, with Qt's own mapping as
 * the fallback.
 */
#include "ScreenOrigin.h"

#include "X11Display.h"

#include <QWidget>

#ifdef LUMARO_HAVE_X11
#include <X11/Xlib.h>
#endif

QPoint ShownClientOrigin(QWidget* window) {
    const QPoint cached = window->mapToGlobal(QPoint(0, 0));
#ifdef LUMARO_HAVE_X11
    Display* display = ApplicationX11Display();
    // internalWinId gives 0 for a window without a native handle, where winId would create one.
    if (display != nullptr && window->isVisible() && window->internalWinId() != 0) {
        int x = 0;
        int y = 0;
        ::Window child = 0;
        if (XTranslateCoordinates(display, static_cast<::Window>(window->internalWinId()),
                                  DefaultRootWindow(display), 0, 0, &x, &y, &child)) {
            return QPoint(x, y);
        }
    }
#endif
    return cached;
}
