#pragma once

// The main window's worker threads in one registry. A worker gets its own HTTP client,
// opens its own database connections, checks its stop flag, and reaches the main window
// only through its channel: messages posted by value and the two cooperative markers.
// Once the registry is stopped the channel is closed, so a worker that outlives the
// bounded wait touches nothing of the window.

#include "CString.h"
#include "WinTypes.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CCommonTool;
class QObject;

// The window side that workers may reach. Every call is safe from any thread, also after
// Close (then it does nothing and reports failure).
class CWorkerChannel {
public:
    // Not owned: the window, its busy flag and its message-count marker.
    CWorkerChannel(QObject* target, std::atomic<bool>* busy, std::atomic<bool>* msgCountRunning);

    BOOL Post(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostText(UINT message, WPARAM wParam, const CString& text);
    // One test-and-set of the busy flag: true when this caller now holds it.
    bool TryTakeBusy();
    void ReleaseBusy();
    bool IsBusy();
    void SetMsgCountRunning(bool running);
    // From now on nothing reaches the window; a busy flag still held by a worker is given
    // back so that the close path can book its last minutes.
    void Close();

private:
    std::mutex m_mutex;
    QObject* m_target;
    std::atomic<bool>* m_busy;
    std::atomic<bool>* m_msgCountRunning;
    int m_busyHeld = 0;
    bool m_closed = false;
};

class CWorkerContext {
public:
    CWorkerContext(std::shared_ptr<CWorkerChannel> channel);
    ~CWorkerContext();
    CWorkerContext(const CWorkerContext&) = delete;
    CWorkerContext& operator=(const CWorkerContext&) = delete;

    bool StopRequested() const { return m_stop.load(); }
    CWorkerChannel& Channel() { return *m_channel; }
    // The worker's own HTTP client; a stop request aborts its request under way.
    CCommonTool& Tool() { return *m_tool; }

private:
    friend class CMainWorkers;
    void RequestStop();

    std::shared_ptr<CWorkerChannel> m_channel;
    std::unique_ptr<CCommonTool> m_tool;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_done{false};
};

class CMainWorkers {
public:
    using Body = std::function<void(CWorkerContext& context)>;

    CMainWorkers(QObject* target, std::atomic<bool>* busy, std::atomic<bool>* msgCountRunning);
    // Stops within the default bound.
    ~CMainWorkers();
    CMainWorkers(const CMainWorkers&) = delete;
    CMainWorkers& operator=(const CMainWorkers&) = delete;

    // Runs the body on a new thread; false once stopped or when the thread cannot start.
    bool Start(const std::string& name, Body body);
    // Workers of that name not yet finished.
    int Running(const std::string& name);
    // Asks every worker to stop, closes the channel and waits at most boundMs for them.
    // True when all have ended; the others are left to end on their own (they hold
    // nothing of the window).
    bool StopAll(int boundMs = kDefaultStopBoundMs);

    static constexpr int kDefaultStopBoundMs = 2000;

private:
    struct Worker;
    void Reap();

    std::shared_ptr<CWorkerChannel> m_channel;
    std::mutex m_mutex;
    std::vector<std::unique_ptr<Worker>> m_workers;
    bool m_stopped = false;
};
