#pragma once

#include "CString.h"
#include "CTimeSpan.h"
#include "SystemTime.h"

#include <cstdint>
#include <ctime>

// A moment as seconds since 1970-01-01 00:00 UTC (64-bit), read and built in local time.
// A date that cannot be built (month or day out of range, before 1970-01-01 00:00 UTC or
// after 3000-12-31) gives the invalid value -1, as MFC's CTime does.
class CTime {
public:
    CTime() = default;
    explicit CTime(std::int64_t seconds) : m_time(seconds) {}
    // Local time; dst < 0 lets the C library decide daylight saving.
    CTime(int year, int month, int day, int hour, int minute, int second, int dst = -1);
    explicit CTime(const SYSTEMTIME& time, int dst = -1);

    static CTime GetCurrentTime();

    std::int64_t GetTime() const { return m_time; }
    bool IsValid() const { return m_time >= 0; }

    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const; // 1 = Sunday .. 7 = Saturday
    bool GetLocalTm(std::tm* out) const;
    bool GetAsSystemTime(SYSTEMTIME& out) const;

    // strftime conversions (%Y %m %d %H %M %S %A %B %a %b %j %w %y %%).
    CString Format(const char16_t* format) const;
    CString FormatGmt(const char16_t* format) const;

    CTime operator+(CTimeSpan span) const { return CTime(m_time + span.GetTimeSpan()); }
    CTime operator-(CTimeSpan span) const { return CTime(m_time - span.GetTimeSpan()); }
    CTimeSpan operator-(CTime other) const { return CTimeSpan(m_time - other.m_time); }
    CTime& operator+=(CTimeSpan span) { m_time += span.GetTimeSpan(); return *this; }
    CTime& operator-=(CTimeSpan span) { m_time -= span.GetTimeSpan(); return *this; }
    bool operator==(CTime other) const { return m_time == other.m_time; }
    bool operator!=(CTime other) const { return m_time != other.m_time; }
    bool operator<(CTime other) const { return m_time < other.m_time; }
    bool operator>(CTime other) const { return m_time > other.m_time; }
    bool operator<=(CTime other) const { return m_time <= other.m_time; }
    bool operator>=(CTime other) const { return m_time >= other.m_time; }

private:
    std::int64_t m_time = 0;
};
