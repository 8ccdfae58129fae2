/*
 * Runs named background jobs on threads of their own and ends them within a time limit. Each job
 * gets a context with its stop flag and HTTP tool, and reaches the main window only through the
 * shared channel. StopAll closes that channel first, after which no worker touches the target or
 * the two flags. A thread that does not finish in time is detached and keeps its context and
 * channel alive through shared pointers.
 */
#include "MainWorkers.h"

#include "CommonTool.h"
#include "LogLine.h"
#include "WindowMessage.h"

#include <chrono>
#include <exception>
#include <thread>

CWorkerChannel::CWorkerChannel(QObject* target, std::atomic<bool>* busy,
                               std::atomic<bool>* msgCountRunning)
    : m_target(target), m_busy(busy), m_msgCountRunning(msgCountRunning) {}

BOOL CWorkerChannel::Post(UINT message, WPARAM wParam, LPARAM lParam) {
    // Posting happens under the lock, so once Close has returned no post is under way and later
    // ones give FALSE. The target only has to live until then.
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_closed ? FALSE : PostMessage(m_target, message, wParam, lParam);
}

BOOL CWorkerChannel::PostText(UINT message, WPARAM wParam, const CString& text) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_closed ? FALSE : PostMessageText(m_target, message, wParam, text);
}

bool CWorkerChannel::TryTakeBusy() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // exchange returns the old value: when the flag was already set it stays set and the call
    // fails. A closed channel is tested first, so the flag is not touched any more.
    if (m_closed || m_busy->exchange(true)) {
        return false;
    }
    ++m_busyHeld;
    return true;
}

void CWorkerChannel::ReleaseBusy() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only a flag taken through TryTakeBusy is cleared here; one set elsewhere stays. After Close
    // the count still falls, but the flag is left alone.
    if (m_busyHeld > 0) {
        --m_busyHeld;
        if (!m_closed) {
            m_busy->store(false);
        }
    }
}

bool CWorkerChannel::IsBusy() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_closed && m_busy->load();
}

void CWorkerChannel::SetMsgCountRunning(bool running) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_closed) {
        m_msgCountRunning->store(running);
    }
}

void CWorkerChannel::Close() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_closed) {
        return;
    }
    m_closed = true;
    // Holders can no longer clear the flag themselves once the channel is closed, so it is done
    // for them.
    if (m_busyHeld > 0) {
        m_busy->store(false);
    }
    m_msgCountRunning->store(false);
}

CWorkerContext::CWorkerContext(std::shared_ptr<CWorkerChannel> channel)
    : m_channel(std::move(channel)), m_tool(std::make_unique<CCommonTool>()) {}

CWorkerContext::~CWorkerContext() = default;

void CWorkerContext::RequestStop() {
    m_stop = true;
    // Aborts the request under way; a request that starts just now is caught by the
    // next call, which the stopping loop repeats.
    m_tool->StopHttpGetAsync();
}

struct CMainWorkers::Worker {
    std::string name;
    std::shared_ptr<CWorkerContext> context;
    std::thread thread;
};

CMainWorkers::CMainWorkers(QObject* target, std::atomic<bool>* busy,
                           std::atomic<bool>* msgCountRunning)
    : m_channel(std::make_shared<CWorkerChannel>(target, busy, msgCountRunning)) {}

CMainWorkers::~CMainWorkers() {
    StopAll();
}

// The caller must hold m_mutex. A finished thread still has to be joined, since destroying a
// joinable std::thread ends the program. The wait is short because m_done is set as the body's
// last step.
void CMainWorkers::Reap() {
    for (auto it = m_workers.begin(); it != m_workers.end();) {
        if ((*it)->context->m_done.load()) {
            (*it)->thread.join();
            it = m_workers.erase(it);
        } else {
            ++it;
        }
    }
}

bool CMainWorkers::Start(const std::string& name, Body body) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_stopped) {
        return false;
    }
    Reap();
    auto worker = std::make_unique<Worker>();
    worker->name = name;
    worker->context = std::make_shared<CWorkerContext>(m_channel);
    try {
        // The thread captures its own shared pointer to the context and nothing of the Worker
        // entry, so it may run before the entry is in the list and outlive its removal.
        worker->thread = std::thread([context = worker->context, body = std::move(body), name]() {
            try {
                body(*context);
            } catch (const std::exception& error) {
                WriteLogLine(CString(name) + u" 线程异常: " + CString(error.what()));
            }
            // Set after the catch, so a job that ended with a logged exception also counts as
            // done.
            context->m_done = true;
        });
    } catch (const std::system_error& error) {
        WriteLogLine(CString(name) + u" 线程无法启动: " + CString(error.what()));
        return false;
    }
    m_workers.push_back(std::move(worker));
    return true;
}

int CMainWorkers::Running(const std::string& name) {
    std::lock_guard<std::mutex> lock(m_mutex);
    int count = 0;
    for (const auto& worker : m_workers) {
        if (worker->name == name && !worker->context->m_done.load()) {
            ++count;
        }
    }
    return count;
}

// Returns true when every thread left in the list was joined. A later call finds the list empty
// and returns true at once, as when the destructor runs after an explicit stop.
bool CMainWorkers::StopAll(int boundMs) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stopped = true;
    m_channel->Close();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    for (;;) {
        bool allDone = true;
        for (const auto& worker : m_workers) {
            if (!worker->context->m_done.load()) {
                // Repeated about every 10 ms until the job is done, so a request begun after the
                // previous round is aborted too. Even a limit of 0 gives one round.
                worker->context->RequestStop();
                allDone = allDone && worker->context->m_done.load();
            }
        }
        if (allDone || std::chrono::steady_clock::now() >= deadline) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    bool allJoined = true;
    for (const auto& worker : m_workers) {
        // Asked again here, so a job that finished just after the last round is still joined. Each
        // thread must be joined or detached before the list is cleared.
        if (worker->context->m_done.load()) {
            worker->thread.join();
        } else {
            WriteLogLine(CString(worker->name) + u" 线程未在限时内结束");
            worker->thread.detach();
            allJoined = false;
        }
    }
    m_workers.clear();
    return allJoined;
}
