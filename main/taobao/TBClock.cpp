#include "TBClock.h"

#include <chrono>

void CTBCancelEvent::Set() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_set = true;
    }
    m_changed.notify_all();
}

void CTBCancelEvent::Reset() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_set = false;
}

bool CTBCancelEvent::IsSet() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_set;
}

bool CTBCancelEvent::Wait(int ms) const {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (ms > 0) {
        m_changed.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_set; });
    }
    return m_set;
}

ITBClock& TBSystemClock() {
    static CTBSystemClock clock;
    return clock;
}
