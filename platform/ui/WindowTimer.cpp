/*
 * Keeps one host object per target, created by the first SetTimer, which maps ids to QTimers. Each
 * timeout is delivered synchronously to the target as a WM_TIMER event. SetTimer and KillTimer
 * refuse calls from other threads, because the host, its map and its timers belong to the target's
 * thread and have no lock.
 */
#include "WindowTimer.h"

#include "WindowMessage.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>
#include <QTimer>

#include <iostream>
#include <map>

namespace {

const char* const kHostName = "lumaro_timer_host";

// Lives as a child of the target, so its timers go with the target.
class CTimerHost : public QObject {
public:
    explicit CTimerHost(QObject* target) : QObject(target), m_target(target) {
        setObjectName(kHostName);
    }

    void Start(UINT_PTR id, UINT elapseMs) {
        // The map inserts a null pointer for a new id, which tells a first start from a restart; a
        // restart keeps the timer and its connection, so expiries are not doubled.
        QTimer*& timer = m_timers[id];
        if (timer == nullptr) {
            timer = new QTimer(this);
            // Qt's default coarse timers may be off by about 5 percent of the period.
            timer->setTimerType(Qt::PreciseTimer);
            connect(timer, &QTimer::timeout, this, [this, id]() { Fire(id); });
        }
        timer->start(static_cast<int>(elapseMs));
    }

    bool Stop(UINT_PTR id) {
        auto found = m_timers.find(id);
        if (found == m_timers.end()) {
            return false;
        }
        // stop ends the expiries at once, while the object itself lives on until the event loop
        // deletes it.
        found->second->stop();
        // The handler that kills its own timer is still inside the timer's signal.
        found->second->deleteLater();
        m_timers.erase(found);
        return true;
    }

private:
    void Fire(UINT_PTR id) {
        CWindowMessageEvent event(WM_TIMER, static_cast<WPARAM>(id), 0);
        QCoreApplication::sendEvent(m_target, &event);
    }

    QObject* m_target; // Not owned: our parent.
    std::map<UINT_PTR, QTimer*> m_timers;
};

CTimerHost* FindHost(QObject* target) {
    // Only our hosts carry that name.
    return static_cast<CTimerHost*>(
        target->findChild<QObject*>(kHostName, Qt::FindDirectChildrenOnly));
}

bool OnTargetThread(QObject* target, const char* what) {
    if (target->thread() == QThread::currentThread()) {
        return true;
    }
    std::cerr << "[timer] " << what << " called off the target's thread" << std::endl;
    return false;
}

} // namespace

UINT_PTR SetTimer(QObject* target, UINT_PTR id, UINT elapseMs) {
    if (target == nullptr) {
        std::cerr << "[timer] SetTimer without a target, id " << id << std::endl;
        return 0;
    }
    if (!OnTargetThread(target, "SetTimer")) {
        return 0;
    }
    CTimerHost* host = FindHost(target);
    if (host == nullptr) {
        host = new CTimerHost(target);
    }
    // A period of 0 or 5 becomes 10 ms; 250 stays 250.
    host->Start(id, elapseMs < USER_TIMER_MINIMUM ? USER_TIMER_MINIMUM : elapseMs);
    return id == 0 ? 1 : id;
}

BOOL KillTimer(QObject* target, UINT_PTR id) {
    if (target == nullptr || !OnTargetThread(target, "KillTimer")) {
        return FALSE;
    }
    CTimerHost* host = FindHost(target);
    return host != nullptr && host->Stop(id) ? TRUE : FALSE;
}
