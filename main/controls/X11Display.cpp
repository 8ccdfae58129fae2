/*
 * Gives the display pointer from Qt's native X11 interface, and null where that interface or the
 * application object is missing.
 */
#include "X11Display.h"

#include <QGuiApplication>

#ifdef LUMARO_HAVE_X11
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xlib.h>
#endif

_XDisplay* ApplicationX11Display() {
#ifdef LUMARO_HAVE_X11
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                   : nullptr;
    return x11 != nullptr ? x11->display() : nullptr;
#else
    return nullptr;
#endif
}
