/*
 * Provides the Windows clock calls on top of POSIX time functions and std::chrono. The two
 * calendar calls differ only in the flag they pass to one shared reader, which takes the realtime
 * clock, breaks it down as local time or UTC and fills the record. The tick counts read the steady
 * clock instead, so setting the system clock does not move them.
 */
#include "SystemTime.h"

#include <chrono>
#include <ctime>
#include <thread>

void FillSystemTime(const std::tm& fields, long nanoseconds, SYSTEMTIME* out) {
    out->wYear = static_cast<WORD>(fields.tm_year + 1900);
    out->wMonth = static_cast<WORD>(fields.tm_mon + 1);
    out->wDayOfWeek = static_cast<WORD>(fields.tm_wday);
    out->wDay = static_cast<WORD>(fields.tm_mday);
    out->wHour = static_cast<WORD>(fields.tm_hour);
    out->wMinute = static_cast<WORD>(fields.tm_min);
    // A leap second reads as the last ordinary one.
    out->wSecond = static_cast<WORD>(fields.tm_sec > 59 ? 59 : fields.tm_sec);
    // Truncates, so 999999999 ns gives 999 and does not spill into the next second.
    out->wMilliseconds = static_cast<WORD>(nanoseconds / 1000000);
}

namespace {

void ReadClock(bool local, SYSTEMTIME* out) {
    if (!out) {
        return;
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm fields{};
    const std::time_t seconds = now.tv_sec;
    const bool ok =
        local ? localtime_r(&seconds, &fields) != nullptr : gmtime_r(&seconds, &fields) != nullptr;
    // The breakdown fails when the year does not fit in tm; the caller then gets an all-zero
    // record.
    if (!ok) {
        *out = SYSTEMTIME();
        return;
    }
    FillSystemTime(fields, now.tv_nsec, out);
}

} // namespace

void GetLocalTime(SYSTEMTIME* out) {
    ReadClock(true, out);
}

void GetSystemTime(SYSTEMTIME* out) {
    ReadClock(false, out);
}

std::uint64_t GetTickCount64() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

// Wraps after 49.7 days, as on Windows.
DWORD GetTickCount() {
    return static_cast<DWORD>(GetTickCount64());
}

void Sleep(DWORD milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
