#pragma once

// What the SMS window shares with its worker threads: the way back to the window and the
// count of workers still running. A worker holds only this share and the values it was
// given, so it may outlive the window; once the window has closed the share, its reports
// are dropped.

#include <QObject>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class CSmsWorkShare {
public:
    explicit CSmsWorkShare(QObject* target) : m_target(target) {}

    // Runs body on a thread of its own; false (logged) when no thread could start.
    // A probe is counted apart from the web workers.
    static bool Start(const std::shared_ptr<CSmsWorkShare>& share, std::function<void()> body,
                      bool probe);
    // Has call run on the window's thread by a queued call, unless the share is closed.
    void Report(std::function<void()> call);
    // From now on no report reaches the window.
    void Close();
    // Waits at most boundMs for the workers of that kind; true when none runs.
    bool WaitIdle(bool probe, int boundMs);

private:
    std::mutex m_mutex;
    std::condition_variable m_idle;
    QObject* m_target; // Not owned.
    bool m_closed = false;
    int m_running = 0;
    int m_probing = 0;
};
