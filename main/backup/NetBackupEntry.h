#pragma once

// What the main window keeps for the cloud backup's entry over the program run: where the
// install balloon was shown, whether a kit download runs, and the request flag. One per
// process, as there is one main window.

#include <QPoint>
#include <QPointer>

#include <atomic>
#include <thread>

class CPPToolTip;
class QWidget;

struct CNetBackupEntryState {
    QPoint balloonPoint;              // (0, 0) while no balloon was shown
    std::atomic<bool> pending{false}; // a download worker runs
    std::atomic<bool> cloudRequest{false};
    QPointer<CPPToolTip> balloon; // the main window's balloon, made on first use
    std::thread worker;

    ~CNetBackupEntryState() { Join(); }
    static CNetBackupEntryState& Instance();
    // Waits for a running download (the main window's close, tests).
    void Join();
};

// The main window's timer armed by a finished kit download; killed at its first tick.
constexpr unsigned kKitInstalledTimer = 15;
