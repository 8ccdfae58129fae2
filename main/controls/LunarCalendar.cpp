/*
 * Converts a Gregorian date by counting days from the start of the lunar table, then taking off
 * one lunar month after another until the rest fits into a month. SolarToLunar yields the date and
 * leap flag, which FormatLunarText turns into the short text of a calendar cell.
 */
#include "LunarCalendar.h"

namespace {

const int kMonthStart[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

const char16_t* const kMonthNames[13] = {u"*",  u"正", u"二", u"三", u"四",   u"五", u"六",
                                         u"七", u"八", u"九", u"十", u"十一", u"腊"};

const char16_t* const kDayNames[31] = {
    u"*",    u"初一", u"初二", u"初三", u"初四", u"初五", u"初六", u"初七",
    u"初八", u"初九", u"初十", u"十一", u"十二", u"十三", u"十四", u"十五",
    u"十六", u"十七", u"十八", u"十九", u"二十", u"廿一", u"廿二", u"廿三",
    u"廿四", u"廿五", u"廿六", u"廿七", u"廿八", u"廿九", u"三十"};

bool IsGregorianLeap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInGregorianMonth(int year, int month) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsGregorianLeap(year) ? 29 : kDays[month - 1];
}

// Days since 7 February 1921, so that 8 February 1921 is day 1. The whole Gregorian leap
// rule is applied: counting every fourth year would put 2100 one day off from March on.
long DaysSinceLunarEpoch(int year, int month, int day) {
    const int years = year - LUNAR_FIRST_YEAR;
    // The 38 makes the first day of the table come out as 1: 8 February 1921 gives 0 + 8 + 31 - 38
    // = 1. Leap days follow below, first for the full years, then for this year once February is
    // over.
    long n = static_cast<long>(years) * 365 + day + kMonthStart[month - 1] - 38;
    for (int y = LUNAR_FIRST_YEAR; y < year; ++y) {
        if (IsGregorianLeap(y)) {
            ++n;
        }
    }
    if (IsGregorianLeap(year) && month > 2) {
        ++n;
    }
    return n;
}

} // namespace

int LunarMonthCount(int32_t entry) {
    // The number of a leap month sits from bit 16 up, so such entries are 65536 or more.
    return entry >= 4095 ? 13 : 12;
}

BOOL SolarToLunar(int year, int month, int day, LunarDate& lunar, BOOL& leap) {
    // The first weeks of 2101 still belong to lunar year 2100, hence the extra year. The month is
    // tested before DaysInGregorianMonth uses it as an index.
    if (year < LUNAR_FIRST_YEAR || year > LUNAR_LAST_YEAR + 1 || month < 1 || month > 12 ||
        day < 1 || day > DaysInGregorianMonth(year, month)) {
        return FALSE;
    }
    long n = DaysSinceLunarEpoch(year, month, day);
    if (n < 1) {
        return FALSE;
    }
    for (int index = 0; index < LUNAR_YEAR_COUNT; ++index) {
        const int32_t entry = LunarYearTable[index];
        const int months = LunarMonthCount(entry);
        for (int position = 1; position <= months; ++position) {
            // The first month has the highest bit; a set bit means 30 days, a clear one 29.
            const int length = 29 + ((entry >> (months - position)) & 1);
            if (n > length) {
                n -= length;
                continue;
            }
            lunar.year = LUNAR_FIRST_YEAR + index;
            lunar.day = static_cast<int>(n);
            leap = FALSE;
            lunar.month = position;
            if (months == 13) {
                // With leapAfter 4, position 5 is the leap month 4 and position 6 is month 5.
                const int leapAfter = entry >> 16;
                if (position == leapAfter + 1) {
                    lunar.month = leapAfter;
                    leap = TRUE;
                } else if (position > leapAfter + 1) {
                    lunar.month = position - 1;
                }
            }
            return TRUE;
        }
    }
    return FALSE;
}

CString FormatLunarText(const LunarDate& lunar, BOOL leap) {
    if (lunar.month >= 13 || lunar.month < 0) {
        return CString(u"Error Month");
    }
    CString monthText;
    if (leap) {
        monthText.Format(u"闰%s", CString(kMonthNames[lunar.month]));
    } else {
        monthText = kMonthNames[lunar.month];
    }
    monthText += u"月";
    // Day 30 is the last index of kDayNames.
    if (lunar.day > 30 || lunar.day < 0) {
        return CString(u"Error Day");
    }
    return lunar.day == 1 ? monthText : CString(kDayNames[lunar.day]);
}
