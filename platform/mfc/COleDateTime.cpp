/*
 * Converts between calendar fields and the OLE day count, and does arithmetic, parsing and
 * formatting on it. Fields become a value in SetDateTime, which checks their ranges, and a value
 * becomes fields in FieldsOf, which checks the day range again. The stored value is not monotonic
 * before day 0, so sums, differences and comparisons go through ToLinear, and sums return through
 * FromLinear. A failed set or parse leaves the value 0 with the status invalid.
 */
#include "COleDateTime.h"

#include "TimeText.h"

#include <cmath>
#include <cstdint>

namespace {

// The range of the OLE date type: 100-01-01 to 9999-12-31, as day numbers.
constexpr std::int64_t kFirstDay = -657434;
constexpr std::int64_t kLastDay = 2958465;
constexpr double kSecondsPerDay = 86400.0;

bool IsLeapYear(int year) {
    // Century years are leap years only when divisible by 400: 2000 is one, 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// month must be 1 to 12, as it indexes the table; SetDateTime tests it before calling.
int DaysInMonth(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days since 1899-12-30 of a proleptic Gregorian date (the civil-from-days algorithms of
// H. Hinnant), so that every year of the OLE range works without the C library.
std::int64_t DayNumber(int year, int month, int day) {
    // Years are counted from March, which puts the leap day last; January and February therefore
    // belong to the year before.
    const std::int64_t y = year - (month <= 2 ? 1 : 0);
    // An era is 400 years or 146097 days. Subtracting 399 first makes the division round down for
    // negative years.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yearOfEra = y - era * 400;
    // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: 0 for March,
    // 31 for April, 61 for May.
    const std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 719468 moves the origin to 1970-01-01 and 25569 moves it on to 1899-12-30. For 1970-01-01
    // the era is 4 and dayOfEra 135080, which gives 719468 before the shifts and 25569 after them.
    return era * 146097 + dayOfEra - 719468 + 25569;
}

// The inverse of DayNumber. Day 25569 gives z 719468, era 4, dayOfEra 135080, yearOfEra 369,
// dayOfYear 306 and mp 10, hence 1970-01-01.
void CivilDate(std::int64_t dayNumber, int& year, int& month, int& day) {
    const std::int64_t z = dayNumber - 25569 + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t dayOfEra = z - era * 146097;
    // Taking the leap days out first makes every year 365 days long, so that the division does not
    // slip into the next year on a leap year's last day.
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

// An OLE date keeps the time of day as the fraction's magnitude on both sides of day 0
// (-1.25 is 1899-12-29 06:00); on the linear scale the fraction always counts forward.
double ToLinear(double date) {
    if (date >= 0) {
        return date;
    }
    // For -1.25 the day is -1 and the fraction 0.25, which gives -0.75. Values between -1 and 0
    // fall on day 0, so -0.5 and 0.5 are the same moment.
    const double day = std::trunc(date);
    return day + (day - date);
}

double FromLinear(double linear) {
    const double day = std::floor(linear);
    if (day >= 0) {
        return linear;
    }
    // Turns -0.75 back into -1.25: floor gives -1, and the 0.25 since then is subtracted. The
    // result is never between -1 and 0.
    return day - (linear - day);
}

struct Fields {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int dayOfWeek = 0; // 0 = Sunday
    int dayOfYear = 0; // 1 = 1 January
};

// Returns false for a value outside the OLE range and leaves out untouched then.
bool FieldsOf(double date, Fields& out) {
    const double linear = ToLinear(date);
    // Comparisons with NaN are false, so isfinite has to reject it; the range test also keeps
    // llround within what it can represent.
    if (!std::isfinite(linear) || linear < kFirstDay || linear >= kLastDay + 1) {
        return false;
    }
    // To the nearest second, as the OLE conversions do.
    const std::int64_t seconds = std::llround(linear * kSecondsPerDay);
    std::int64_t dayNumber = seconds / 86400;
    std::int64_t secondOfDay = seconds % 86400;
    // Division truncates toward zero, so times before day 0 need a borrow. Linear -0.75 is -64800
    // seconds, that is day 0 and -64800, corrected to day -1 and 21600, which is 06:00.
    if (secondOfDay < 0) {
        secondOfDay += 86400;
        --dayNumber;
    }
    // Rounding can carry the last half second of 9999-12-31 into the next day, which the test
    // above let through.
    if (dayNumber < kFirstDay || dayNumber > kLastDay) {
        return false;
    }
    CivilDate(dayNumber, out.year, out.month, out.day);
    out.hour = static_cast<int>(secondOfDay / 3600);
    out.minute = static_cast<int>(secondOfDay / 60 % 60);
    out.second = static_cast<int>(secondOfDay % 60);
    // Day 0, 1899-12-30, was a Saturday.
    out.dayOfWeek = static_cast<int>(((dayNumber + 6) % 7 + 7) % 7);
    out.dayOfYear = static_cast<int>(dayNumber - DayNumber(out.year, 1, 1) + 1);
    return true;
}

// ASCII digits only; a date typed with full-width digits does not parse, though IsBlank accepts
// the ideographic space.
bool IsDigit(char16_t ch) {
    return ch >= u'0' && ch <= u'9';
}

// Reads 1 to maxDigits decimal digits.
bool ReadNumber(const char16_t*& p, int maxDigits, int& value) {
    value = 0;
    int digits = 0;
    while (IsDigit(*p) && digits < maxDigits) {
        value = value * 10 + (*p - u'0');
        ++p;
        ++digits;
    }
    // A further digit means the number is too long, and it is refused rather than split. p is left
    // on the first unread character.
    return digits > 0 && !IsDigit(*p);
}

bool IsBlank(char16_t ch) {
    return ch == u' ' || ch == u'\t' || ch == 0x3000;
}

// One field of a valid date plus offset; error for an invalid date.
int FieldOf(const COleDateTime& date, int Fields::*field, int offset = 0) {
    Fields fields;
    // m_dt is public and can be set without touching the status, so the range is checked as well.
    // The offset is not applied to error, which stays -1.
    return date.GetStatus() == COleDateTime::valid && FieldsOf(date.m_dt, fields)
               ? fields.*field + offset
               : COleDateTime::error;
}

} // namespace

// The parts may be negative or exceed their usual range: 36 hours give 1.5 days. Converting hours
// to double first keeps the products from overflowing an int.
COleDateTimeSpan::COleDateTimeSpan(long days, int hours, int minutes, int seconds)
    : m_span(static_cast<double>(days) +
             ((static_cast<double>(hours) * 60 + minutes) * 60 + seconds) / kSecondsPerDay) {}

COleDateTime::COleDateTime(int year, int month, int day, int hour, int minute, int second) {
    SetDateTime(year, month, day, hour, minute, second);
}

// The weekday and the milliseconds of time are not used.
COleDateTime::COleDateTime(const SYSTEMTIME& time) {
    SetDateTime(time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond);
}

COleDateTime::COleDateTime(std::time_t time) {
    std::tm fields{};
    // localtime_r returns null when the local year does not fit into tm.
    if (!localtime_r(&time, &fields)) {
        m_dt = 0.0;
        m_status = invalid;
        return;
    }
    SetDateTime(fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour,
                fields.tm_min, fields.tm_sec);
}

COleDateTime COleDateTime::GetCurrentTime() {
    return COleDateTime(std::time(nullptr));
}

int COleDateTime::SetDate(int year, int month, int day) {
    return SetDateTime(year, month, day, 0, 0, 0);
}

int COleDateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second) {
    // The month test must stand before DaysInMonth, which relies on it.
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59) {
        m_dt = 0.0;
        m_status = invalid;
        return invalid;
    }
    const double dayNumber = static_cast<double>(DayNumber(year, month, day));
    const double time = ((hour * 60.0 + minute) * 60.0 + second) / kSecondsPerDay;
    // Before day 0 the time is subtracted, as the fraction counts by magnitude: 1899-12-29 06:00
    // is day -1 and 0.25, stored as -1.25.
    m_dt = dayNumber >= 0 ? dayNumber + time : dayNumber - time;
    m_status = valid;
    return valid;
}

bool COleDateTime::ParseDateTime(const char16_t* text) {
    // Year, month and day joined by "-" or "/", then an optional time of hours and
    // minutes with optional seconds.
    const char16_t* p = text;
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool ok = p != nullptr;
    if (ok) {
        while (IsBlank(*p)) {
            ++p;
        }
        ok = ReadNumber(p, 4, year);
    }
    // Remembered because the second separator must equal the first: "2012-03/05" is refused.
    const char16_t separator = ok ? *p : u'\0';
    ok = ok && (separator == u'-' || separator == u'/');
    if (ok) {
        ++p;
        ok = ReadNumber(p, 2, month) && *p == separator;
    }
    if (ok) {
        ++p;
        ok = ReadNumber(p, 2, day);
    }
    if (ok && IsBlank(*p)) {
        while (IsBlank(*p)) {
            ++p;
        }
        // Blanks alone after the date are accepted and mean midnight; once an hour is there,
        // minutes must follow.
        if (*p) {
            ok = ReadNumber(p, 2, hour) && *p == u':';
            if (ok) {
                ++p;
                ok = ReadNumber(p, 2, minute);
            }
            if (ok && *p == u':') {
                ++p;
                ok = ReadNumber(p, 2, second);
            }
            while (ok && IsBlank(*p)) {
                ++p;
            }
        }
    }
    // The text must be used up to its end. SetDateTime then rejects well-formed but impossible
    // dates such as 2012-02-30.
    if (ok && *p == u'\0' && SetDateTime(year, month, day, hour, minute, second) == valid) {
        return true;
    }
    m_dt = 0.0;
    m_status = invalid;
    return false;
}

int COleDateTime::GetYear() const {
    return FieldOf(*this, &Fields::year);
}

int COleDateTime::GetMonth() const {
    return FieldOf(*this, &Fields::month);
}

int COleDateTime::GetDay() const {
    return FieldOf(*this, &Fields::day);
}

int COleDateTime::GetHour() const {
    return FieldOf(*this, &Fields::hour);
}

int COleDateTime::GetMinute() const {
    return FieldOf(*this, &Fields::minute);
}

int COleDateTime::GetSecond() const {
    return FieldOf(*this, &Fields::second);
}

int COleDateTime::GetDayOfWeek() const {
    return FieldOf(*this, &Fields::dayOfWeek, 1);
}

int COleDateTime::GetDayOfYear() const {
    return FieldOf(*this, &Fields::dayOfYear);
}

// Here Sunday is 0, as SYSTEMTIME has it, while GetDayOfWeek gives 1. On false, out is unchanged.
bool COleDateTime::GetAsSystemTime(SYSTEMTIME& out) const {
    Fields fields;
    if (m_status != valid || !FieldsOf(m_dt, fields)) {
        return false;
    }
    out.wYear = static_cast<WORD>(fields.year);
    out.wMonth = static_cast<WORD>(fields.month);
    out.wDayOfWeek = static_cast<WORD>(fields.dayOfWeek);
    out.wDay = static_cast<WORD>(fields.day);
    out.wHour = static_cast<WORD>(fields.hour);
    out.wMinute = static_cast<WORD>(fields.minute);
    out.wSecond = static_cast<WORD>(fields.second);
    out.wMilliseconds = 0;
    return true;
}

CString COleDateTime::Format(const char16_t* format) const {
    if (m_status == null) {
        return CString();
    }
    Fields fields;
    if (m_status != valid || !FieldsOf(m_dt, fields)) {
        return CString(u"Invalid DateTime");
    }
    // Weekday and day of the year are filled in by hand, since nothing here normalises tm. It
    // counts years from 1900, and months and days of the year from 0.
    std::tm tm{};
    tm.tm_year = fields.year - 1900;
    tm.tm_mon = fields.month - 1;
    tm.tm_mday = fields.day;
    tm.tm_hour = fields.hour;
    tm.tm_min = fields.minute;
    tm.tm_sec = fields.second;
    tm.tm_wday = fields.dayOfWeek;
    tm.tm_yday = fields.dayOfYear - 1;
    return FormatTimeFields(format, tm);
}

COleDateTime COleDateTime::operator+(COleDateTimeSpan span) const {
    COleDateTime result(*this);
    if (m_status != valid) {
        return result;
    }
    // Adding to m_dt directly would go wrong before day 0. For -1.25 plus 0.5 the linear sum is
    // -0.25, stored as -1.75, which is 18:00 on 1899-12-29; the direct sum -0.75 would mean the
    // day after.
    result.m_dt = FromLinear(ToLinear(m_dt) + span.GetTotalDays());
    Fields fields;
    // Called only for its range check; a sum out of range keeps its value but becomes invalid.
    if (!FieldsOf(result.m_dt, fields)) {
        result.m_status = invalid;
    }
    return result;
}

COleDateTime COleDateTime::operator-(COleDateTimeSpan span) const {
    return *this + COleDateTimeSpan(-span.GetTotalDays());
}

// A date that is not valid gives a zero span, the same as two equal dates, so the status must be
// asked separately.
COleDateTimeSpan COleDateTime::operator-(const COleDateTime& other) const {
    if (m_status != valid || other.m_status != valid) {
        return COleDateTimeSpan();
    }
    return COleDateTimeSpan(ToLinear(m_dt) - ToLinear(other.m_dt));
}

// The comparison operators rest on this value alone; the status plays no part in them.
double COleDateTime::LinearDays() const {
    return ToLinear(m_dt);
}
