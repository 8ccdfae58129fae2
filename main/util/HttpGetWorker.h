#pragma once

// One asynchronous GET on a worker thread with its own connection: connect and idle
// time-outs of the caller's milliseconds, a stop flag, and a callback on the worker
// thread with the result.

#include "CString.h"
#include "WinTypes.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

class CHttpGetWorker {
public:
    using Callback = std::function<void(const CString& result)>;

    CHttpGetWorker() = default;
    // Stops and joins a worker still running.
    ~CHttpGetWorker();
    CHttpGetWorker(const CHttpGetWorker&) = delete;
    CHttpGetWorker& operator=(const CHttpGetWorker&) = delete;

    // False while an earlier request still runs, and from inside its callback.
    bool Start(const CString& url, BOOL ansi, DWORD timeout, Callback callback);
    // Sets the stop flag and joins.
    void Stop();
    // Joins without stopping.
    void Join();
    bool IsRunning() const { return m_running.load(); }

private:
    std::mutex m_mutex;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_running{false};
};
