#pragma once

#include "CString.h"
#include "SystemTime.h"

#include <ctime>

class COleDateTimeSpan {
public:
    COleDateTimeSpan() = default;
    explicit COleDateTimeSpan(double days) : m_span(days) {}
    COleDateTimeSpan(long days, int hours, int minutes, int seconds);

    double GetTotalDays() const { return m_span; }
    double GetTotalHours() const { return m_span * 24; }
    double GetTotalMinutes() const { return m_span * 24 * 60; }
    double GetTotalSeconds() const { return m_span * 24 * 60 * 60; }
    long GetDays() const { return static_cast<long>(m_span); }

private:
    double m_span = 0.0;
};

// A date as days since 1899-12-30 (fraction = time of day, also before that day), as the
// OLE DATE type; years 100 to 9999.
class COleDateTime {
public:
    enum DateTimeStatus { error = -1, valid = 0, invalid = 1, null = 2 };

    COleDateTime() = default;
    COleDateTime(int year, int month, int day, int hour, int minute, int second);
    explicit COleDateTime(const SYSTEMTIME& time);
    explicit COleDateTime(std::time_t time);

    static COleDateTime GetCurrentTime();

    // 0 on success, 1 for an invalid date (the value then becomes invalid).
    int SetDate(int year, int month, int day);
    int SetDateTime(int year, int month, int day, int hour, int minute, int second);
    // "2012-03-05", "2012-03-05 08:07:09", "2012/3/5"; false when the text is no date.
    bool ParseDateTime(const char16_t* text);

    DateTimeStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeStatus status) { m_status = status; }
    double m_dt = 0.0;

    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const; // 1 = Sunday .. 7 = Saturday
    int GetDayOfYear() const;
    bool GetAsSystemTime(SYSTEMTIME& out) const;

    // strftime conversions, as CTime::Format; an invalid date gives "Invalid DateTime".
    CString Format(const char16_t* format) const;

    COleDateTime operator+(COleDateTimeSpan span) const;
    COleDateTime operator-(COleDateTimeSpan span) const;
    COleDateTimeSpan operator-(const COleDateTime& other) const;
    // Compared on the time line: before day 0 a larger fraction is a later time.
    bool operator==(const COleDateTime& other) const { return LinearDays() == other.LinearDays(); }
    bool operator!=(const COleDateTime& other) const { return LinearDays() != other.LinearDays(); }
    bool operator<(const COleDateTime& other) const { return LinearDays() < other.LinearDays(); }
    bool operator>(const COleDateTime& other) const { return LinearDays() > other.LinearDays(); }
    bool operator<=(const COleDateTime& other) const { return LinearDays() <= other.LinearDays(); }
    bool operator>=(const COleDateTime& other) const { return LinearDays() >= other.LinearDays(); }

private:
    double LinearDays() const;

    DateTimeStatus m_status = valid;
};
