/*
 * Checks a date type that keeps its moment as a day count in a double, with the time of day as the
 * fraction, next to a status that tells valid, invalid and null apart. The tests go from calendar
 * fields to the count and back, then through text parsing, formatting, spans and system time. Much
 * of the care goes to dates before day zero, 1899-12-30, where the fraction is a magnitude and the
 * raw number no longer runs in time order. Failed calls are made on dates that were valid before,
 * so the change of status is seen to come from the call.
 */
#include "COleDateTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

// The year is not padded by this format, so year 999 reads "999-01-02". A date with invalid status
// would give the text "Invalid DateTime" instead of fields.
std::string Text(const COleDateTime& date) {
    return date.Format(u"%Y-%m-%d %H:%M:%S").ToUtf8();
}

// 1900 has no 29 February: 1 January is day 2, 28 February is day 60 and 1 March is day 61. The
// rows for year 100 and year 9999 are the two ends of the accepted range.
TEST(COleDateTimeTest, DayCountsFromTheOleEpoch) {
    struct Case {
        int year, month, day;
        double expected;
    };
    const std::vector<Case> cases = {
        {1899, 12, 30, 0},    {1899, 12, 31, 1},     {1900, 1, 1, 2},      {1899, 12, 29, -1},
        {1900, 3, 1, 61},     {1970, 1, 1, 25569},   {2000, 2, 29, 36585}, {2012, 3, 5, 40973},
        {2038, 1, 19, 50424}, {1600, 3, 1, -109511}, {100, 1, 1, -657434}, {9999, 12, 31, 2958465},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" +
                     std::to_string(c.day));
        COleDateTime date;
        // SetDate answers 0 for success, and SetDateTime answers 1 for a refused date, so the
        // result must not be read as a boolean for success.
        EXPECT_EQ(date.SetDate(c.year, c.month, c.day), 0);
        EXPECT_EQ(date.GetStatus(), COleDateTime::valid);
        // Whole day counts are exact in a double, so plain equality is right here.
        EXPECT_EQ(date.m_dt, c.expected);
        EXPECT_EQ(date.GetYear(), c.year);
        EXPECT_EQ(date.GetMonth(), c.month);
        EXPECT_EQ(date.GetDay(), c.day);
    }
}

TEST(COleDateTimeTest, FractionIsTheTimeOfDayOnBothSidesOfDayZero) {
    COleDateTime date(2012, 3, 5, 6, 0, 0);
    EXPECT_EQ(date.m_dt, 40973.25);
    date.SetDateTime(1899, 12, 29, 6, 0, 0);
    // Day -1 at 06:00 is stored as -1 with 0.25 appended, giving -1.25. Ordinary addition would
    // give -0.75, which stands for 18:00 on day zero.
    EXPECT_EQ(date.m_dt, -1.25);

    COleDateTime read;
    // Writing m_dt directly tests the reading side alone, without the conversion that SetDateTime
    // makes.
    read.m_dt = -1.25;
    EXPECT_EQ(Text(read), "1899-12-29 06:00:00");
    read.m_dt = -0.5;
    // The whole part of -0.5 is zero, so this is day zero itself at 12:00, the same moment as
    // +0.5.
    EXPECT_EQ(Text(read), "1899-12-30 12:00:00");
    read.m_dt = 40973.0 + (8 * 3600 + 7 * 60 + 9) / 86400.0;
    // 29229 / 86400 has no exact double, so cutting the seconds off instead of rounding them could
    // show 08:07:08.
    EXPECT_EQ(Text(read), "2012-03-05 08:07:09");
    // Read to the nearest second.
    read.m_dt = 40973.0 + 86399.6 / 86400.0;
    // 86399.6 seconds round to 86400, a full day, so the rounding has to carry into the date and
    // not show 24:00:00.
    EXPECT_EQ(Text(read), "2012-03-06 00:00:00");

    // -1.25 (06:00) comes before -1.75 (18:00) on the same day.
    COleDateTime morning;
    morning.m_dt = -1.25;
    COleDateTime evening;
    evening.m_dt = -1.75;
    // The raw numbers have the opposite order, -1.75 < -1.25, so the operators cannot simply
    // compare m_dt.
    EXPECT_LT(morning, evening);
    EXPECT_GT(evening, morning);
}

TEST(COleDateTimeTest, InvalidDatesSetTheStatus) {
    struct Case {
        const char* name;
        int year, month, day, hour, minute, second;
    };
    const std::vector<Case> cases = {
        {"29 February of a common year", 2013, 2, 29, 0, 0, 0},
        {"31 April", 2012, 4, 31, 0, 0, 0},
        {"month 0", 2012, 0, 1, 0, 0, 0},
        {"month 13", 2012, 13, 1, 0, 0, 0},
        {"day 0", 2012, 1, 0, 0, 0, 0},
        {"year 99", 99, 1, 1, 0, 0, 0},
        {"year 10000", 10000, 1, 1, 0, 0, 0},
        {"hour 24", 2012, 1, 1, 24, 0, 0},
        {"minute 60", 2012, 1, 1, 0, 60, 0},
        {"second -1", 2012, 1, 1, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        COleDateTime date(2012, 3, 5, 0, 0, 0);
        EXPECT_EQ(date.SetDateTime(c.year, c.month, c.day, c.hour, c.minute, c.second), 1);
        EXPECT_EQ(date.GetStatus(), COleDateTime::invalid);
        // With an invalid status the getters answer -1, which is no possible field value.
        EXPECT_EQ(date.GetYear(), -1);
        EXPECT_EQ(date.GetDayOfWeek(), -1);
        EXPECT_EQ(date.Format(u"%Y").ToUtf8(), "Invalid DateTime");
        SYSTEMTIME fields;
        EXPECT_FALSE(date.GetAsSystemTime(fields));
    }
    // 2000 is a leap year because 400 divides it. 1900 is divisible by 100 but not by 400, so its
    // 29 February is refused.
    EXPECT_EQ(COleDateTime(2012, 2, 29, 0, 0, 0).GetStatus(), COleDateTime::valid);
    EXPECT_EQ(COleDateTime(2000, 2, 29, 0, 0, 0).GetStatus(), COleDateTime::valid);
    EXPECT_EQ(COleDateTime(1900, 2, 29, 0, 0, 0).GetStatus(), COleDateTime::invalid);
}

// Weekdays count from 1 for Sunday to 7 for Saturday. The day of the year starts at 1: 5 March
// 2012 is 31 + 29 + 5 = 65.
TEST(COleDateTimeTest, WeekdayAndDayOfYear) {
    EXPECT_EQ(COleDateTime(2012, 3, 5, 0, 0, 0).GetDayOfWeek(), 2);   // Monday
    EXPECT_EQ(COleDateTime(1899, 12, 30, 0, 0, 0).GetDayOfWeek(), 7); // Saturday
    EXPECT_EQ(COleDateTime(1899, 12, 24, 0, 0, 0).GetDayOfWeek(), 1); // Sunday
    // Day -657434 is 93919 weeks and one day before the Saturday of day zero, hence Friday. The
    // remainder of a negative number is negative in C++, so this row guards the weekday sum for
    // early dates.
    EXPECT_EQ(COleDateTime(100, 1, 1, 0, 0, 0).GetDayOfWeek(), 6);    // Friday
    EXPECT_EQ(COleDateTime(2012, 3, 5, 0, 0, 0).GetDayOfYear(), 65);
    EXPECT_EQ(COleDateTime(2012, 12, 31, 0, 0, 0).GetDayOfYear(), 366);
    EXPECT_EQ(COleDateTime(2013, 12, 31, 0, 0, 0).GetDayOfYear(), 365);
    EXPECT_EQ(COleDateTime(2013, 1, 1, 0, 0, 0).GetDayOfYear(), 1);
}

// Either separator is taken, but not both in one text. Month, day and hour may have one digit, and
// a three-digit year passes where a five-digit one fails. A time needs at least hour and minute,
// and blanks around the text are ignored while other trailing characters refuse it.
TEST(COleDateTimeTest, ParsesTheDateTextsInUse) {
    struct Case {
        const char16_t* text;
        const char* expected; // nullptr: not a date
    };
    const std::vector<Case> cases = {
        {u"2012-03-05", "2012-03-05 00:00:00"},
        {u"2012-03-05 08:07", "2012-03-05 08:07:00"},
        {u"2012-03-05 08:07:09", "2012-03-05 08:07:09"},
        {u"2012/3/5", "2012-03-05 00:00:00"},
        {u"2012/3/5 8:07", "2012-03-05 08:07:00"},
        {u" 2012-3-5 ", "2012-03-05 00:00:00"},
        {u"999-01-02", "999-01-02 00:00:00"},
        {u"2012-13-01", nullptr},
        {u"2012-02-30", nullptr},
        {u"2012-03", nullptr},
        {u"2012-03/05", nullptr},
        {u"2012-03-05x", nullptr},
        {u"2012-03-05 25:00", nullptr},
        {u"2012-03-05 08", nullptr},
        {u"20120-03-05", nullptr},
        {u"abc", nullptr},
        {u"", nullptr},
        {nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? Utf16ToUtf8(c.text) : std::string("(null)"));
        // Starting from a valid date shows that a refused text also marks the old date invalid
        // instead of leaving it usable.
        COleDateTime date(2001, 1, 1, 0, 0, 0);
        const bool parsed = date.ParseDateTime(c.text);
        if (c.expected) {
            EXPECT_TRUE(parsed);
            EXPECT_EQ(date.GetStatus(), COleDateTime::valid);
            EXPECT_EQ(Text(date), c.expected);
        } else {
            EXPECT_FALSE(parsed);
            EXPECT_EQ(date.GetStatus(), COleDateTime::invalid);
        }
    }
}

TEST(COleDateTimeTest, FormatsWithStrftimeConversions) {
    const COleDateTime date(2012, 3, 5, 8, 7, 9);
    EXPECT_EQ(date.Format(u"%Y-%m-%d %H:%M:%S").ToUtf8(), "2012-03-05 08:07:09");
    EXPECT_EQ(date.Format(u"%Y年%m月%d日 %A").ToUtf8(), "2012年03月05日 Monday");
    EXPECT_EQ(date.Format(u"%j").ToUtf8(), "065");
    EXPECT_EQ(COleDateTime(100, 1, 1, 0, 0, 0).Format(u"%Y-%m-%d %a").ToUtf8(), "100-01-01 Fri");
    COleDateTime empty;
    // A null date formats to an empty text, unlike an invalid one, which gives "Invalid DateTime".
    empty.SetStatus(COleDateTime::null);
    EXPECT_EQ(empty.Format(u"%Y").ToUtf8(), "");
}

TEST(COleDateTimeTest, ArithmeticWithSpans) {
    const COleDateTime date(2012, 2, 28, 12, 0, 0);
    EXPECT_EQ(Text(date + COleDateTimeSpan(1, 0, 0, 0)), "2012-02-29 12:00:00");
    // Noon on 28 February plus one day is noon on the 29th, since 2012 is a leap year. Another 12
    // hours and one second reach 1 March.
    EXPECT_EQ(Text(date + COleDateTimeSpan(1, 12, 0, 1)), "2012-03-01 00:00:01");
    EXPECT_EQ(Text(date - COleDateTimeSpan(59, 0, 0, 0)), "2011-12-31 12:00:00");
    EXPECT_EQ((COleDateTime(2012, 3, 5, 0, 0, 0) - COleDateTime(2012, 1, 1, 0, 0, 0)).GetDays(),
              64);

    // Across day 0 the time of day is kept as the fraction's magnitude.
    const COleDateTime evening(1899, 12, 29, 18, 0, 0);
    // The stored -1.75 means day -1 plus 0.75, a true position of -0.25. Adding half a day gives
    // 0.25, while adding to the raw number would give -1.25, still 29 December.
    const COleDateTime morning = evening + COleDateTimeSpan(0, 12, 0, 0);
    EXPECT_EQ(morning.m_dt, 0.25);
    EXPECT_EQ((morning - COleDateTimeSpan(0, 12, 0, 0)).m_dt, -1.75);
    // Taken between the raw numbers, 0.25 and -1.75, the difference would be 48 hours. Both sides
    // must be turned into true positions first.
    EXPECT_EQ((morning - evening).GetTotalHours(), 12.0);
    EXPECT_EQ(
        (COleDateTime(1899, 12, 30, 0, 0, 0) - COleDateTime(1899, 12, 29, 12, 0, 0)).GetTotalDays(),
        0.5);

    // Leaving the range makes the result invalid.
    const COleDateTime last(9999, 12, 31, 0, 0, 0);
    EXPECT_EQ((last + COleDateTimeSpan(1, 0, 0, 0)).GetStatus(), COleDateTime::invalid);
}

TEST(COleDateTimeTest, FromTimeValueAndSystemTime) {
    const char* previous = std::getenv("TZ");
    // The value is copied because the pointer from getenv may stop being valid once setenv changes
    // the variable.
    const std::string saved = previous ? previous : "";
    setenv("TZ", "Asia/Shanghai", 1);
    tzset();
    // 1330906029 is 00:07:09 UTC, eight hours behind Shanghai. This check must stay an EXPECT: a
    // failing ASSERT would leave the function before the zone is put back and later tests would
    // run in the wrong one.
    EXPECT_EQ(Text(COleDateTime(static_cast<std::time_t>(1330906029))), "2012-03-05 08:07:09");
    if (previous) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        // A variable that was not set has to be removed again, as an empty TZ is not the same as
        // none.
        unsetenv("TZ");
    }
    tzset();

    SYSTEMTIME fields;
    fields.wYear = 2012;
    fields.wMonth = 3;
    fields.wDay = 5;
    fields.wHour = 8;
    fields.wMinute = 7;
    fields.wSecond = 9;
    const COleDateTime date(fields);
    EXPECT_EQ(Text(date), "2012-03-05 08:07:09");
    SYSTEMTIME back;
    ASSERT_TRUE(date.GetAsSystemTime(back));
    // SYSTEMTIME counts weekdays from 0 for Sunday, so Monday is 1 here but 2 from GetDayOfWeek.
    // The input left this field alone, so the value comes from the date.
    EXPECT_EQ(back.wDayOfWeek, 1);
    EXPECT_EQ(back.wDay, 5);
    EXPECT_EQ(back.wSecond, 9);

    EXPECT_EQ(COleDateTime::GetCurrentTime().GetStatus(), COleDateTime::valid);
}

} // namespace
