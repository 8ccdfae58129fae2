/*
 * Converts between calendar fields and a count of seconds through the C library, in local time
 * except for FormatGmt. The constructors settle on either a moment in range or -1, and the
 * local-time readers go through GetLocalTm, which refuses negative values. Each reader then turns
 * that refusal into its own failure value.
 */
#include "CTime.h"

#include "TimeText.h"

#include <ctime>

namespace {

// The last moment the Windows runtime's 64-bit time functions accept: 3000-12-31 23:59:59 UTC.
constexpr std::int64_t kLastTime = 32535215999;

} // namespace

CTime::CTime(int year, int month, int day, int hour, int minute, int second, int dst) : m_time(-1) {
    // These checks stop mktime from quietly rolling a month 13 into the next year. A day 31 in a
    // 30-day month still passes and becomes the 1st of the next month.
    if (year < 1970 || year > 3000 || month < 1 || month > 12 || day < 1 || day > 31) {
        return;
    }
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    fields.tm_isdst = dst < 0 ? -1 : (dst > 0 ? 1 : 0);
    // mktime also normalises fields beyond their range (hour 24 is the next day).
    const std::time_t seconds = std::mktime(&fields);
    // Catches mktime's failure value -1 as well as local times that fall before 1970 in UTC.
    // m_time then keeps the -1 set at the start.
    if (seconds < 0 || seconds > kLastTime) {
        return;
    }
    m_time = static_cast<std::int64_t>(seconds);
}

CTime::CTime(const SYSTEMTIME& time, int dst)
    : CTime(time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond, dst) {}

CTime CTime::GetCurrentTime() {
    return CTime(static_cast<std::int64_t>(std::time(nullptr)));
}

// On false for an invalid time, out is left untouched.
bool CTime::GetLocalTm(std::tm* out) const {
    if (!out || m_time < 0) {
        return false;
    }
    const std::time_t seconds = static_cast<std::time_t>(m_time);
    return localtime_r(&seconds, out) != nullptr;
}

int CTime::GetYear() const {
    std::tm fields{};
    return GetLocalTm(&fields) ? fields.tm_year + 1900 : 0;
}

int CTime::GetMonth() const {
    std::tm fields{};
    return GetLocalTm(&fields) ? fields.tm_mon + 1 : 0;
}

int CTime::GetDay() const {
    std::tm fields{};
    return GetLocalTm(&fields) ? fields.tm_mday : 0;
}

int CTime::GetHour() const {
    std::tm fields{};
    // Failure is -1 here and in the minute and second, since 0 is a real value; year, month and
    // day use 0.
    return GetLocalTm(&fields) ? fields.tm_hour : -1;
}

int CTime::GetMinute() const {
    std::tm fields{};
    return GetLocalTm(&fields) ? fields.tm_min : -1;
}

int CTime::GetSecond() const {
    std::tm fields{};
    return GetLocalTm(&fields) ? fields.tm_sec : -1;
}

int CTime::GetDayOfWeek() const {
    std::tm fields{};
    return GetLocalTm(&fields) ? fields.tm_wday + 1 : 0;
}

bool CTime::GetAsSystemTime(SYSTEMTIME& out) const {
    std::tm fields{};
    if (!GetLocalTm(&fields)) {
        return false;
    }
    FillSystemTime(fields, 0, &out);
    return true;
}

CString CTime::Format(const char16_t* format) const {
    // An invalid time formats as an empty text, as MFC's does.
    std::tm fields{};
    if (!GetLocalTm(&fields)) {
        return CString();
    }
    return FormatTimeFields(format, fields);
}

// Reads the fields with gmtime_r instead of GetLocalTm, so the time zone has no effect.
CString CTime::FormatGmt(const char16_t* format) const {
    if (m_time < 0) {
        return CString();
    }
    const std::time_t seconds = static_cast<std::time_t>(m_time);
    std::tm fields{};
    if (!gmtime_r(&seconds, &fields)) {
        return CString();
    }
    return FormatTimeFields(format, fields);
}
