/*
 * Holds one replaceable clock for the whole process and falls back to the system time when it is
 * empty.
 */
#include "MemoClock.h"

namespace {

MemoClock& Current() {
    static MemoClock clock;
    return clock;
}

} // namespace

MemoClock SetMemoClock(MemoClock clock) {
    MemoClock previous = std::move(Current());
    Current() = std::move(clock);
    return previous;
}

CTime MemoNow() {
    return Current() ? Current()() : CTime::GetCurrentTime();
}
