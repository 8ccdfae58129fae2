#pragma once

// The X server connection of the program's Qt application, for the few requests Qt does not
// make itself (where a window lies, key grabs, the pointer's buttons, the keyboard's lights).

struct _XDisplay; // Xlib's Display

// Null on another platform, before the application exists and where the program was built
// without X11.
_XDisplay* ApplicationX11Display();
