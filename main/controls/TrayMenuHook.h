#pragma once

// A tray pop-up menu tracked while the mouse-hook library reports every left or right
// press on the desktop to a window (message 1234), so that the window learns of a press
// outside the menu. The one loader of the library: the main window's tray menu and the
// tray menus of the login dialog and the first-run wizard call it.

#include "CString.h"

#include <QPoint>

#include <functional>

class QAction;
class QMenu;
class QObject;

// The library's file on this system for the module name the program asks for:
// "hookctl.dll" (any letter case) is libhookctl.so; other names stay as they are.
CString HookLibraryFile(const CString& moduleName);

// Shows the menu at the point and returns the chosen action (null when none); without a
// runner the skinned menu runs modally. Around it the library beside the program is
// loaded, StartMouseHook called with the window and, afterwards, ReleaseMouseHook; their
// results are not used. A missing library or export leaves the menu working alone.
using TrayMenuRunner = std::function<QAction*(QMenu& menu, const QPoint& at)>;
QAction* TrackTrayMenu(QMenu& menu, const QPoint& at, QObject* window,
                       const TrayMenuRunner& runner = {});
