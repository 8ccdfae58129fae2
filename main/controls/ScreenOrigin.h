#pragma once

// Where a top-level window's client area lies on the screen, as the display server has it.

#include <QPoint>

class QWidget;

// On X11 the X server is asked: the position Qt keeps can be the corner of a window manager's
// frame (a frameless page placed by the manager) or stale (a window the manager maximised).
// Elsewhere, and when the server cannot tell, mapToGlobal(0, 0).
QPoint ShownClientOrigin(QWidget* window);
