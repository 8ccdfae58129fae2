/*
 * Holds a signed number of seconds and derives days, hours, minutes and seconds from it on demand.
 * The total getters divide the whole span, and the others subtract the next larger unit's total to
 * leave the remainder.
 */
#pragma once

#include "CString.h"

#include <cstdint>

// A span of seconds, as MFC's CTimeSpan.
class CTimeSpan {
public:
    CTimeSpan() = default;
    explicit CTimeSpan(std::int64_t seconds) : m_seconds(seconds) {}
    // Days are widened to 64 bits before multiplying, so long spans do not overflow an int. Fields
    // need not be in range: 1 day, 2 hours, 3 minutes, 4 seconds gives 93784, and 0 days, 26 hours
    // is the same as 1 day, 2 hours.
    CTimeSpan(long days, int hours, int minutes, int seconds)
        : m_seconds(((static_cast<std::int64_t>(days) * 24 + hours) * 60 + minutes) * 60 + seconds) {}

    // Division truncates toward zero, so parts of a negative span are zero or negative: -90
    // seconds is -1 minute and -30 seconds.
    std::int64_t GetDays() const { return m_seconds / 86400; }
    std::int64_t GetTotalHours() const { return m_seconds / 3600; }
    // For 93784 seconds the total is 26 hours, less 1 day of 24, which leaves 2.
    int GetHours() const { return static_cast<int>(GetTotalHours() - GetDays() * 24); }
    std::int64_t GetTotalMinutes() const { return m_seconds / 60; }
    int GetMinutes() const { return static_cast<int>(GetTotalMinutes() - GetTotalHours() * 60); }
    std::int64_t GetTotalSeconds() const { return m_seconds; }
    int GetSeconds() const { return static_cast<int>(GetTotalSeconds() - GetTotalMinutes() * 60); }
    std::int64_t GetTimeSpan() const { return m_seconds; }

    // %D days, %H hours, %M minutes, %S seconds, %% percent.
    CString Format(const char16_t* format) const;

    CTimeSpan operator+(CTimeSpan other) const { return CTimeSpan(m_seconds + other.m_seconds); }
    CTimeSpan operator-(CTimeSpan other) const { return CTimeSpan(m_seconds - other.m_seconds); }
    CTimeSpan& operator+=(CTimeSpan other) { m_seconds += other.m_seconds; return *this; }
    CTimeSpan& operator-=(CTimeSpan other) { m_seconds -= other.m_seconds; return *this; }
    bool operator==(CTimeSpan other) const { return m_seconds == other.m_seconds; }
    bool operator!=(CTimeSpan other) const { return m_seconds != other.m_seconds; }
    bool operator<(CTimeSpan other) const { return m_seconds < other.m_seconds; }
    bool operator>(CTimeSpan other) const { return m_seconds > other.m_seconds; }
    bool operator<=(CTimeSpan other) const { return m_seconds <= other.m_seconds; }
    bool operator>=(CTimeSpan other) const { return m_seconds >= other.m_seconds; }

private:
    std::int64_t m_seconds = 0;
};
