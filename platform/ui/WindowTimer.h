#pragma once

// Timers by id, as windows keep them: SetTimer repeats until KillTimer; setting an id
// that runs restarts it with the new period. Each expiry reaches the target as WM_TIMER
// (wParam the id), which CMessageReceiver turns into OnTimer(id).

#include "WinTypes.h"

class QObject;

// The shortest period; shorter ones (also 0) are raised to it.
constexpr UINT USER_TIMER_MINIMUM = 0x0A;

// Call on the target's thread. Every id works, 0 included. Returns non-zero on success:
// the id, or 1 for id 0 (as windows do); 0 when there is no target or the caller is on
// another thread (said on standard error).
UINT_PTR SetTimer(QObject* target, UINT_PTR id, UINT elapseMs);
// TRUE when the timer was running. No expiry of that id arrives after it returns.
BOOL KillTimer(QObject* target, UINT_PTR id);
