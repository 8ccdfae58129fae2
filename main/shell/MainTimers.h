#pragma once

// The main window's timers: ids and periods in milliseconds.

#include "WinTypes.h"

namespace main_timer {

constexpr UINT_PTR UpgradeCheck = 2;
constexpr UINT_PTR ProdCache = 3;
constexpr UINT_PTR Usage = 4;
constexpr UINT_PTR BackOnline = 6;
constexpr UINT_PTR MsgCount = 7;
constexpr UINT_PTR UsedHours = 8;
constexpr UINT_PTR TrayMenuRelease = 9;
constexpr UINT_PTR MemoCheck = 10;
constexpr UINT_PTR AppStore = 11;
constexpr UINT_PTR TaobaoKeepAlive = 12;
constexpr UINT_PTR MonthReport = 14;
// Armed by a finished cloud kit download; nothing to do, so it ends at its first tick.
constexpr UINT_PTR KitInstalled = 15;

constexpr UINT UpgradeCheckMs = 30000;
constexpr UINT UpgradeRetryMs = 60000;
constexpr UINT ProdCacheMs = 10;
constexpr UINT UsageMs = 30000;
constexpr UINT BackOnlineMs = 10000;
constexpr UINT MsgCountMs = 300000;
constexpr UINT UsedHoursMs = 1800000;
constexpr UINT MemoCheckMs = 120000;
constexpr UINT AppStoreMs = 10000;
constexpr UINT TrayMenuReleaseMs = 350;
constexpr UINT TaobaoKeepAliveMs = 1500000;

// Seconds of running after which the day mark comes (timer 4 adds 30 per tick).
constexpr int DaySeconds = 86400;

} // namespace main_timer

// Worker results posted to the main window; numbers of its own, above the shared ones.
// wParam the count of unread forum messages (below 1 hides the badge).
constexpr UINT WM_MSGCOUNT_RESULT = 0x7F9;
// wParam the timer id, lParam its period: a worker asks for a timer on the UI thread.
constexpr UINT WM_ARM_TIMER = 0x7FA;

// The mouse message of a tray notification (lParam of WM_TRAYNOTIFY).
constexpr LPARAM WM_TRAY_LBUTTONDBLCLK = 0x203;
constexpr LPARAM WM_TRAY_RBUTTONUP = 0x205;
