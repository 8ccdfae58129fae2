/*
 * Checks a time type that holds seconds since 1970 in UTC and shows them as local calendar fields,
 * together with the span type used for its arithmetic. Since the fields depend on the process-wide
 * TZ variable, the time tests run on a fixture that sets Shanghai, eight hours ahead of UTC, and
 * later puts the old setting back. Times that cannot be built hold -1 and give empty texts and
 * zero fields. A switch to New York shows that adding spans counts real seconds and not clock
 * hours.
 */
#include "CTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Runs each test in a fixed time zone and restores the previous one afterwards.
class ZonedTest : public ::testing::Test {
protected:
    // The C library may keep the zone it read earlier, so tzset has to follow each change of TZ.
    void UseZone(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }
    void SetUp() override {
        const char* previous = std::getenv("TZ");
        m_hadZone = previous != nullptr;
        // Copied before UseZone runs, because setenv may make the pointer from getenv invalid.
        m_previousZone = previous ? previous : "";
        UseZone("Asia/Shanghai");
    }
    // GoogleTest calls this after a failed ASSERT too, so the zone is also restored then. A test
    // may call UseZone again, since the values saved in SetUp stay untouched.
    void TearDown() override {
        if (m_hadZone) {
            setenv("TZ", m_previousZone.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    // Tells a variable that was not set from one set to an empty text, as m_previousZone is empty
    // in both cases.
    bool m_hadZone = false;
    std::string m_previousZone;
};

using CTimeTest = ZonedTest;

TEST_F(CTimeTest, BuildsFromLocalFields) {
    const CTime time(2012, 3, 5, 8, 7, 9);
    EXPECT_EQ(time.GetTime(), 1330906029); // 2012-03-05 00:07:09 UTC
    EXPECT_TRUE(time.IsValid());
    EXPECT_EQ(time.GetYear(), 2012);
    EXPECT_EQ(time.GetMonth(), 3);
    EXPECT_EQ(time.GetDay(), 5);
    EXPECT_EQ(time.GetHour(), 8);
    EXPECT_EQ(time.GetMinute(), 7);
    EXPECT_EQ(time.GetSecond(), 9);
    EXPECT_EQ(time.GetDayOfWeek(), 2); // Monday

    // 08:00 in Shanghai is midnight UTC, the earliest local time there that does not give a
    // negative count.
    EXPECT_EQ(CTime(1970, 1, 1, 8, 0, 0).GetTime(), 0);
    // Beyond the 32-bit range the count keeps going.
    EXPECT_EQ(CTime(2038, 1, 20, 0, 0, 0).GetTime(), 2147529600);
    // 3000 is the last accepted year; the next test has 3001 refused.
    EXPECT_TRUE(CTime(3000, 12, 31, 23, 59, 59).IsValid());
}

// The epoch row is refused for its result, not its fields: 07:00 in Shanghai is 23:00 UTC on the
// day before, which would be -3600.
TEST_F(CTimeTest, DatesThatCannotBeBuiltGiveMinusOne) {
    struct Case {
        const char* name;
        int year, month, day, hour;
    };
    const std::vector<Case> cases = {
        {"month 0", 2012, 0, 5, 0},
        {"month 13", 2012, 13, 5, 0},
        {"day 0", 2012, 3, 0, 0},
        {"day 32", 2012, 3, 32, 0},
        {"year 1969", 1969, 12, 31, 0},
        {"year 3001", 3001, 1, 1, 0},
        {"before the epoch in UTC", 1970, 1, 1, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CTime time(c.year, c.month, c.day, c.hour, 0, 0);
        EXPECT_EQ(time.GetTime(), -1);
        EXPECT_FALSE(time.IsValid());
        EXPECT_EQ(time.Format(u"%Y-%m-%d").ToUtf8(), "");
        // An invalid time answers 0 for its fields, whereas COleDateTime answers -1.
        EXPECT_EQ(time.GetYear(), 0);
        EXPECT_EQ(time.GetDayOfWeek(), 0);
        SYSTEMTIME fields;
        EXPECT_FALSE(time.GetAsSystemTime(fields));
    }
}

TEST_F(CTimeTest, FieldsBeyondTheirRangeAreCarriedOver) {
    // February 2013 has 28 days, so day 30 runs two days into March. Only days up to 31 are
    // carried like this, as day 32 is refused above.
    EXPECT_EQ(CTime(2013, 2, 30, 0, 0, 0), CTime(2013, 3, 2, 0, 0, 0));
    EXPECT_EQ(CTime(2012, 3, 5, 24, 0, 0), CTime(2012, 3, 6, 0, 0, 0));
}

TEST_F(CTimeTest, FormatsWithStrftimeConversions) {
    const CTime time(2012, 3, 5, 8, 7, 9);
    struct Case {
        const char16_t* format;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {u"%Y-%m-%d %H:%M:%S", "2012-03-05 08:07:09"},
        {u"%Y-%m-%d %H:%M", "2012-03-05 08:07"},
        {u"%Y-%m-%d", "2012-03-05"},
        {u"%Y年%m月%d日", "2012年03月05日"},
        {u"%A %a %B %b", "Monday Mon March Mar"},
        {u"%j %w %y %%", "065 1 12 %"},
        {u"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(time.Format(c.format).ToUtf8(), c.expected);
    }
    EXPECT_EQ(time.FormatGmt(u"%Y-%m-%d %H:%M:%S").ToUtf8(), "2012-03-05 00:07:09");
    const std::u16string wide(300, u'年');
    // 300 characters and the four digits of the year make 304, so a long result must not be cut to
    // a fixed buffer.
    EXPECT_EQ(time.Format((wide + u"%Y").c_str()).GetLength(), 304);
}

TEST_F(CTimeTest, ArithmeticCountsSeconds) {
    const CTime start(2012, 2, 28, 23, 30, 0);
    // The span is 86400 + 2700 = 89100 seconds. It crosses 29 February and midnight, which gives
    // 00:15 on 1 March.
    const CTime next = start + CTimeSpan(1, 0, 45, 0);
    EXPECT_EQ(next.Format(u"%Y-%m-%d %H:%M").ToUtf8(), "2012-03-01 00:15");
    EXPECT_EQ((next - start).GetTotalSeconds(), 89100);
    EXPECT_EQ((next - CTimeSpan(0, 0, 45, 0)).Format(u"%Y-%m-%d %H:%M").ToUtf8(),
              "2012-02-29 23:30");
    CTime moving = start;
    moving += CTimeSpan(60);
    EXPECT_EQ(moving.GetMinute(), 31);
    moving -= CTimeSpan(120);
    EXPECT_EQ(moving.GetMinute(), 29);
    EXPECT_LT(start, next);
}

TEST_F(CTimeTest, DaylightSavingIsDecidedByTheZone) {
    UseZone("America/New_York");
    // The night of 2012-03-11 is one hour short.
    const CTime before(2012, 3, 10, 12, 0, 0);
    const CTime after(2012, 3, 11, 12, 0, 0);
    // Noon to noon is only 23 hours because the clocks jump from 02:00 to 03:00 in between.
    EXPECT_EQ((after - before).GetTotalHours(), 23);
    EXPECT_EQ(after.GetHour(), 12);
    // Adding a day of seconds across the change lands an hour later on the clock.
    EXPECT_EQ((before + CTimeSpan(1, 0, 0, 0)).GetHour(), 13);
    // An explicit flag overrides the zone's choice.
    EXPECT_EQ(CTime(2012, 7, 1, 12, 0, 0, 0).GetTime() - CTime(2012, 7, 1, 12, 0, 0, 1).GetTime(),
              3600);
}

TEST_F(CTimeTest, SystemTimeRoundTrip) {
    SYSTEMTIME fields;
    fields.wYear = 2012;
    fields.wMonth = 3;
    fields.wDay = 5;
    fields.wHour = 8;
    fields.wMinute = 7;
    fields.wSecond = 9;
    // Times hold whole seconds, so these milliseconds are dropped and come back as 0.
    fields.wMilliseconds = 500;
    const CTime time(fields);
    EXPECT_EQ(time.GetTime(), 1330906029);
    SYSTEMTIME back;
    ASSERT_TRUE(time.GetAsSystemTime(back));
    EXPECT_EQ(back.wYear, 2012);
    EXPECT_EQ(back.wMonth, 3);
    EXPECT_EQ(back.wDay, 5);
    EXPECT_EQ(back.wDayOfWeek, 1);
    EXPECT_EQ(back.wHour, 8);
    EXPECT_EQ(back.wMinute, 7);
    EXPECT_EQ(back.wSecond, 9);
    EXPECT_EQ(back.wMilliseconds, 0);
}

TEST_F(CTimeTest, CurrentTimeIsTheSystemClock) {
    const std::int64_t before = std::time(nullptr);
    // The clock may tick between the calls, so the result is held between two readings instead of
    // compared with one.
    const CTime now = CTime::GetCurrentTime();
    const std::int64_t after = std::time(nullptr);
    EXPECT_GE(now.GetTime(), before);
    EXPECT_LE(now.GetTime(), after);
}

// The total is 86400 + 7200 + 180 + 4 = 93784 seconds. GetHours gives what is left after whole
// days, 2, while GetTotalHours includes the days, 26.
TEST(CTimeSpanTest, PartsAndFormat) {
    const CTimeSpan span(1, 2, 3, 4);
    EXPECT_EQ(span.GetTotalSeconds(), 93784);
    EXPECT_EQ(span.GetDays(), 1);
    EXPECT_EQ(span.GetHours(), 2);
    EXPECT_EQ(span.GetMinutes(), 3);
    EXPECT_EQ(span.GetSeconds(), 4);
    EXPECT_EQ(span.GetTotalHours(), 26);
    EXPECT_EQ(span.GetTotalMinutes(), 1563);

    EXPECT_EQ(span.Format(u"%D天%H:%M:%S %%").ToUtf8(), "1天02:03:04 %");
    EXPECT_EQ(CTimeSpan(400, 0, 0, 0).Format(u"%D").ToUtf8(), "400");
    // An unknown conversion and a lone percent sign at the end are copied as they stand.
    EXPECT_EQ(span.Format(u"%X|%").ToUtf8(), "%X|%");
    // In a negative span each part carries its own sign: -90 seconds are -1 minute and -30
    // seconds.
    EXPECT_EQ(CTimeSpan(-90).Format(u"%M:%S").ToUtf8(), "-1:-30");
}

} // namespace
