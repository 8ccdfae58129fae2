// CSysBLL date texts and conversions, in a zone without daylight saving east of Greenwich,
// one with daylight saving, and one west of Greenwich.

#include "ScopedTimeZone.h"
#include "SysBLL.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Has no seconds because the conversions under test yield whole minutes; ExpectLocal requires
// second 0.
struct Moment {
    int year;
    int month;
    int day;
    int hour;
    int minute;
};

struct ParseCase {
    const char* name;
    CString text;
    Moment expected;
};

// Reads the fields in the zone in force at the call. The assertion leaves only this helper, so the
// caller's loop goes on with the next row.
void ExpectLocal(CTime time, const Moment& expected) {
    ASSERT_TRUE(time.IsValid());
    EXPECT_EQ(time.GetYear(), expected.year);
    EXPECT_EQ(time.GetMonth(), expected.month);
    EXPECT_EQ(time.GetDay(), expected.day);
    EXPECT_EQ(time.GetHour(), expected.hour);
    EXPECT_EQ(time.GetMinute(), expected.minute);
    EXPECT_EQ(time.GetSecond(), 0);
}

// The parameter is a zone name. The zone member comes before m_sys, so it is set before the object
// is built and restored after the object is gone.
class SysBLLDateInZone : public ::testing::TestWithParam<const char*> {
protected:
    ScopedTimeZone m_zone{GetParam()};
    CSysBLL m_sys;
};

TEST_P(SysBLLDateInZone, CString2CTimeReadsTheDayAtMidnight) {
    // Clamping changes the year alone: 1969-12-31 becomes 1970-12-31, not 1970-01-01. The year is
    // compared as text, where "999" is greater than "2038" because its first character is.
    const std::vector<ParseCase> cases = {
        {"plain date", u"2012-03-05", {2012, 3, 5, 0, 0}},
        {"unpadded month and day", u"2012-3-5", {2012, 3, 5, 0, 0}},
        {"time of day ignored", u"2012-03-05 08:07:09", {2012, 3, 5, 0, 0}},
        {"year below 1970 raised", u"1969-12-31", {1970, 12, 31, 0, 0}},
        {"year above 2038 lowered", u"2050-01-01", {2038, 1, 1, 0, 0}},
        {"three-digit year is above 2038 as text", u"999-01-01", {2038, 1, 1, 0, 0}},
        {"late 2038 is a valid time value", u"2038-12-31", {2038, 12, 31, 0, 0}},
        {"summer day", u"2012-07-01", {2012, 7, 1, 0, 0}},
        {"day daylight saving starts in Europe", u"2012-03-25", {2012, 3, 25, 0, 0}},
    };
    for (const ParseCase& row : cases) {
        SCOPED_TRACE(row.name);
        ExpectLocal(m_sys.CString2CTime(row.text), row.expected);
    }
}

TEST_P(SysBLLDateInZone, TextsWithoutADateAndClampedFirstDaysRead1970January1) {
    // Each text lacks something: both separators, one of them, or the day after the second. The
    // last is a full date whose year is raised to 1970, which lands on the same day.
    const std::vector<CString> texts = {u"",         u"2012-3",      u"2012-3-",
                                        u"20120305", u"2012-0305xx", u"1969-01-01"};
    for (const CString& text : texts) {
        SCOPED_TRACE(text);
        // Both conversions must agree on these texts, as none of them holds a time of day either.
        for (const CTime time : {m_sys.CString2CTime(text), m_sys.CString2LongCTime(text)}) {
            ASSERT_TRUE(time.IsValid());
            // East of Greenwich, local midnight lies before time value 0, so 0 is returned
            // instead. That is 08:00 in Shanghai and 01:00 in Berlin, still on January 1, so the
            // text is the same in each zone.
            EXPECT_EQ(m_sys.CTime2CString(time), CString(u"1970-01-01"));
            // Local midnight where it is a time value, else the first time value.
            EXPECT_EQ(time.GetTime(),
                      std::max<std::int64_t>(0, CTime(1970, 1, 1, 0, 0, 0).GetTime()));
        }
    }
}

TEST_P(SysBLLDateInZone, CString2LongCTimeReadsDateAndMinute) {
    // The time of day comes from the last five characters. In "2012-03-05 08:07:09" these are
    // "07:09", read as 7 hours 9 minutes; in "2012-3-5 8:07" they are " 8:07", where the leading
    // blank does no harm.
    const std::vector<ParseCase> cases = {
        {"date and minute", u"2012-03-05 08:07", {2012, 3, 5, 8, 7}},
        {"seconds shift the last five characters", u"2012-03-05 08:07:09", {2012, 3, 5, 7, 9}},
        {"unpadded hour", u"2012-3-5 8:07", {2012, 3, 5, 8, 7}},
        {"year clamped below", u"1969-12-31 10:30", {1970, 12, 31, 10, 30}},
        {"year clamped above", u"2050-06-01 23:59", {2038, 6, 1, 23, 59}},
        {"no time of day means midnight", u"2012-03-05", {2012, 3, 5, 0, 0}},
        {"summer time of day", u"2012-07-01 08:07", {2012, 7, 1, 8, 7}},
    };
    for (const ParseCase& row : cases) {
        SCOPED_TRACE(row.name);
        ExpectLocal(m_sys.CString2LongCTime(row.text), row.expected);
    }
}

TEST_P(SysBLLDateInZone, TimeValuesToTexts) {
    // The hour, minute and second are all set, so the texts show what each form drops. The round
    // trips below return midnight for the short form and second 0 for the long one.
    const CTime time(2012, 3, 5, 8, 7, 9);
    EXPECT_EQ(m_sys.CTime2CString(time), CString(u"2012-03-05"));
    EXPECT_EQ(m_sys.CTime2CString(CTime(2012, 12, 31, 23, 59, 59)), CString(u"2012-12-31"));
    EXPECT_EQ(m_sys.LongCTime2CString(time), CString(u"2012-03-05 08:07"));
    // Round trips through the stored forms.
    EXPECT_EQ(m_sys.CString2CTime(m_sys.CTime2CString(time)), CTime(2012, 3, 5, 0, 0, 0));
    EXPECT_EQ(m_sys.CString2LongCTime(m_sys.LongCTime2CString(time)), CTime(2012, 3, 5, 8, 7, 0));
}

// GoogleTest allows only letters, digits and underscores in a parameter's name, so "Europe/Berlin"
// becomes "Europe_Berlin".
std::string ZoneName(const ::testing::TestParamInfo<const char*>& info) {
    std::string name = info.param;
    for (char& ch : name) {
        if (ch == '/') {
            ch = '_';
        }
    }
    return name;
}

// Every TEST_P above runs once in each of these zones.
INSTANTIATE_TEST_SUITE_P(Zones, SysBLLDateInZone,
                         ::testing::Values("Asia/Shanghai", "Europe/Berlin", "America/New_York"),
                         ZoneName);

TEST(SysBLLDate, TimeValuesAreSecondsOfTheLocalMoment) {
    // Built before a zone is set and used in all the blocks, so the conversions have to look up
    // the zone at each call. Each block ends its zone before the next one begins.
    const CSysBLL sys;
    {
        ScopedTimeZone zone("Asia/Shanghai");
        // Shanghai is 8 hours ahead: midnight UTC of that day is 1330905600, and 28800 seconds
        // less is 1330876800.
        EXPECT_EQ(sys.CString2CTime(u"2012-03-05").GetTime(), 1330876800);
        // Greater than 2147483647, the largest signed 32-bit value, so this fails if the time is
        // kept in 32 bits.
        EXPECT_EQ(sys.CString2CTime(u"2038-12-31").GetTime(), 2177337600);
        // 08:07 adds 8 * 3600 + 7 * 60 = 29220 seconds to the midnight above.
        EXPECT_EQ(sys.CString2LongCTime(u"2012-03-05 08:07").GetTime(), 1330906020);
        // 1970-01-01 00:00 here is before the first time value.
        EXPECT_EQ(sys.CString2CTime(u"").GetTime(), 0);
    }
    {
        ScopedTimeZone zone("Europe/Berlin");
        EXPECT_EQ(sys.CString2CTime(u"2012-03-05").GetTime(), 1330902000);
        // Summer time puts midnight two hours before midnight UTC, against one hour in March.
        EXPECT_EQ(sys.CString2CTime(u"2012-07-01").GetTime(), 1341093600);
        // The clocks change at 02:00 on this day, so its midnight still has the winter offset of
        // one hour.
        EXPECT_EQ(sys.CString2CTime(u"2012-03-25").GetTime(), 1332630000);
        EXPECT_EQ(sys.CString2LongCTime(u"2012-07-01 08:07").GetTime(), 1341122820);
    }
    {
        ScopedTimeZone zone("America/New_York");
        // New York is 5 hours behind, so its midnight is 5 * 3600 seconds after time value 0 and
        // needs no clamping.
        EXPECT_EQ(sys.CString2CTime(u"1970-01-01").GetTime(), 18000);
    }
}

TEST(SysBLLDate, InvalidTimeValueGivesToday) {
    const CSysBLL sys;
    // Today is read before and after the conversion because midnight may pass in between; either
    // day is accepted.
    const CString before = sys.GetTimeNowShort();
    const CString text = sys.CTime2CString(CTime(-1));
    const CString after = sys.GetTimeNowShort();
    EXPECT_TRUE(text == before || text == after) << text;
}

TEST(SysBLLDate, CString2COleDateTimeKeepsTheYear) {
    struct OleCase {
        const char* name;
        CString text;
        int year;
        int month;
        int day;
    };
    // Unlike CString2CTime, this conversion leaves years outside 1970 to 2038 as they are. Texts
    // without a full date still give 1970-01-01.
    const std::vector<OleCase> cases = {
        {"plain date", u"2012-03-05", 2012, 3, 5},
        {"unpadded", u"2012-3-5", 2012, 3, 5},
        {"time of day ignored", u"2012-03-05 08:07:09", 2012, 3, 5},
        {"before 1970", u"1969-12-31", 1969, 12, 31},
        {"after 2038", u"2050-01-01", 2050, 1, 1},
        {"three-digit year", u"999-01-02", 999, 1, 2},
        {"short text", u"2012-3", 1970, 1, 1},
        {"empty", u"", 1970, 1, 1},
        {"no separators", u"20120305", 1970, 1, 1},
    };
    const CSysBLL sys;
    for (const OleCase& row : cases) {
        SCOPED_TRACE(row.name);
        const COleDateTime date = sys.CString2COleDateTime(row.text);
        // Stops at the first invalid date, whose fields would say nothing useful.
        ASSERT_EQ(date.GetStatus(), COleDateTime::valid);
        EXPECT_EQ(date.GetYear(), row.year);
        EXPECT_EQ(date.GetMonth(), row.month);
        EXPECT_EQ(date.GetDay(), row.day);
        EXPECT_EQ(date.GetHour(), 0);
        EXPECT_EQ(date.GetMinute(), 0);
        EXPECT_EQ(date.GetSecond(), 0);
    }
}

TEST(SysBLLDate, COleDateTimeToTextPadsMonthAndDayOnly) {
    const CSysBLL sys;
    EXPECT_EQ(sys.COleDateTime2CString(COleDateTime(2012, 3, 5, 8, 7, 9)), CString(u"2012-03-05"));
    // The year is written without leading zeros, so this text has nine characters instead of ten.
    EXPECT_EQ(sys.COleDateTime2CString(COleDateTime(999, 1, 2, 0, 0, 0)), CString(u"999-01-02"));
}

// Whether the text has the shape of the pattern, "9" standing for any digit.
bool HasShape(const CString& text, const CString& pattern) {
    // Equal lengths are checked first, so the loop can index both texts with one counter.
    if (text.GetLength() != pattern.GetLength()) {
        return false;
    }
    for (int index = 0; index < text.GetLength(); ++index) {
        const bool digit = text[index] >= u'0' && text[index] <= u'9';
        // At a "9" any digit passes; at any other character the two must be equal. "2012-03-05"
        // fits "9999-99-99", while "2012/03/05" fails at index 4.
        if (pattern[index] == u'9' ? !digit : text[index] != pattern[index]) {
            return false;
        }
    }
    return true;
}

TEST(SysBLLDate, FixedAndCurrentTexts) {
    const CSysBLL sys;
    EXPECT_EQ(sys.GetSysStartDate(), CString(u"1970-01-01"));
    const CString now = sys.GetTimeNowLong();
    // The clock can't be predicted here, so only the shape is checked.
    EXPECT_TRUE(HasShape(now, u"9999-99-99 99:99:99")) << now;
    const CString today = sys.GetTimeNowShort();
    EXPECT_TRUE(HasShape(today, u"9999-99-99")) << today;
}

TEST(SysBLLDate, GetMonthDays) {
    struct MonthCase {
        int year;
        int month;
        int days;
    };
    // 2000 is divisible by 400 and is a leap year; 2100 is divisible by 100 only and is not.
    // December checks the month at the end of the year.
    const std::vector<MonthCase> cases = {
        {2000, 2, 29}, {2012, 2, 29}, {2013, 2, 28}, {2100, 2, 28},  {2012, 1, 31},
        {2012, 4, 30}, {2012, 6, 30}, {2012, 9, 30}, {2012, 11, 30}, {2012, 12, 31},
    };
    const CSysBLL sys;
    for (const MonthCase& row : cases) {
        SCOPED_TRACE(::testing::Message() << row.year << "-" << row.month);
        // Noon in the middle of the month keeps the moment well away from the month's edges,
        // whatever zone the machine uses.
        EXPECT_EQ(sys.GetMonthDays(CTime(row.year, row.month, 15, 12, 0, 0)), row.days);
    }
}

} // namespace
