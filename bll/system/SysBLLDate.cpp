// CSysBLL: the date and time texts of the account set and their conversions.

#include "SysBLL.h"

namespace {

// Texts this short hold no date; they read as the first day of the time values.
constexpr int kShortestDateText = 8;

struct DateFields {
    CString year;
    int month = 0;
    int day = 0;
};

// Splits "year-month-day...": the year is the text before the first "-", month and day
// are the leading digits after the first and the second "-". False without two "-".
bool SplitDate(const CString& text, DateFields& fields) {
    const int first = text.Find(u'-');
    const int second = first < 0 ? -1 : text.Find(u'-', first + 1);
    if (second < 0) {
        return false;
    }
    fields.year = text.Left(first);
    fields.month = _ttoi(text.Mid(first + 1));
    fields.day = _ttoi(text.Mid(second + 1));
    return true;
}

// The year compares as text, so "999" counts as later than "2038".
int ClampedYear(const CString& year) {
    if (year.Compare(u"1970") < 0) {
        return 1970;
    }
    if (year.Compare(u"2038") > 0) {
        return 2038;
    }
    return _ttoi(year);
}

// A local moment; daylight saving is decided by the time zone's rules. East of Greenwich
// the first hours of 1970-01-01 precede the first time value, which then stands for them
// so that the date still reads 1970-01-01.
CTime LocalTime(int year, int month, int day, int hour, int minute) {
    const CTime time(year, month, day, hour, minute, 0);
    if (!time.IsValid() && year == 1970 && month == 1 && day == 1) {
        return CTime(0);
    }
    return time;
}

CTime FirstDay() {
    return LocalTime(1970, 1, 1, 0, 0);
}

CString DateText(int year, int month, int day) {
    CString text;
    text.Format(u"%d-%02d-%02d", year, month, day);
    return text;
}

} // namespace

CString CSysBLL::GetTimeNowLong() const {
    return CTime::GetCurrentTime().Format(u"%Y-%m-%d %H:%M:%S");
}

CString CSysBLL::GetTimeNowShort() const {
    return CTime::GetCurrentTime().Format(u"%Y-%m-%d");
}

CString CSysBLL::GetSysStartDate() const {
    return u"1970-01-01";
}

CString CSysBLL::CTime2CString(CTime time) const {
    if (time.GetTime() < 0) {
        time = CTime::GetCurrentTime();
    }
    return DateText(time.GetYear(), time.GetMonth(), time.GetDay());
}

CTime CSysBLL::CString2CTime(const CString& date) const {
    DateFields fields;
    if (date.GetLength() < kShortestDateText || !SplitDate(date, fields)) {
        return FirstDay();
    }
    return LocalTime(ClampedYear(fields.year), fields.month, fields.day, 0, 0);
}

CString CSysBLL::COleDateTime2CString(const COleDateTime& date) const {
    return DateText(date.GetYear(), date.GetMonth(), date.GetDay());
}

COleDateTime CSysBLL::CString2COleDateTime(const CString& date) const {
    COleDateTime result;
    DateFields fields;
    if (date.GetLength() < kShortestDateText || !SplitDate(date, fields)) {
        result.SetDateTime(1970, 1, 1, 0, 0, 0);
        return result;
    }
    result.SetDateTime(_ttoi(fields.year), fields.month, fields.day, 0, 0, 0);
    return result;
}

CTime CSysBLL::CString2LongCTime(const CString& dateTime) const {
    DateFields fields;
    if (dateTime.GetLength() < kShortestDateText || !SplitDate(dateTime.Left(10), fields)) {
        return FirstDay();
    }
    // A text without a time of day (no ":" in its last five characters) means midnight.
    const CString clock = dateTime.Right(5);
    const int colon = clock.Find(u':');
    const int hour = colon < 0 ? 0 : _ttoi(clock.Left(colon));
    const int minute = colon < 0 ? 0 : _ttoi(clock.Mid(colon + 1));
    return LocalTime(ClampedYear(fields.year), fields.month, fields.day, hour, minute);
}

CString CSysBLL::LongCTime2CString(CTime time) const {
    return time.Format(u"%Y-%m-%d %H:%M");
}

int CSysBLL::GetMonthDays(CTime time) const {
    const int month = time.GetMonth();
    if (month == 4 || month == 6 || month == 9 || month == 11) {
        return 30;
    }
    if (month == 2) {
        const int year = time.GetYear();
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return leap ? 29 : 28;
    }
    return 31;
}
