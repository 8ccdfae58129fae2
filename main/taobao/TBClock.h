#pragma once

// The pauses of the item workers and their cancel event. The workers never sleep or wait
// directly: they ask a clock, which tests replace by one that only records.

#include <condition_variable>
#include <mutex>

// A manual-reset event: once set it stays set until reset; waiting ends early when it is set.
class CTBCancelEvent {
public:
    void Set();
    void Reset();
    bool IsSet() const;
    // Waits up to ms for the event; true when it is set.
    bool Wait(int ms) const;

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    bool m_set = false;
};

class ITBClock {
public:
    virtual ~ITBClock() = default;
    // A cancel checkpoint: waits up to ms on the event; true when it is set.
    virtual bool WaitForCancel(const CTBCancelEvent& cancel, int ms) = 0;
    // A pause between requests; ends early when the event is set.
    virtual void Pause(const CTBCancelEvent& cancel, int ms) = 0;
};

// Real time.
class CTBSystemClock : public ITBClock {
public:
    bool WaitForCancel(const CTBCancelEvent& cancel, int ms) override { return cancel.Wait(ms); }
    void Pause(const CTBCancelEvent& cancel, int ms) override { cancel.Wait(ms); }
};

// The clock of the program's workers (one object, no state).
ITBClock& TBSystemClock();
