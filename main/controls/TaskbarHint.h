#pragma once

// Pop-ups (drop lists, calendars, name lists) are windows of their own: on X11 each one
// asks the window manager and the panel to leave it off the taskbar and the pager, at
// every showing (the state goes when the window is withdrawn). Elsewhere nothing is done.

class QWidget;

void KeepOffTaskbar(QWidget* window);
