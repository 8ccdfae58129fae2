// Lunar conversion against the edge cases of the table layout and the published dates
// of the lunar new year, leap months and year ends.

#include "LunarCalendar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A plain aggregate that checks nothing, so the tests can also pass it impossible dates such as
// 2023-02-29 or day 0.
struct SolarDate {
    int year;
    int month;
    int day;
};

// One expected conversion. The text is what a calendar cell shows: the month name on day 1 of a
// lunar month, otherwise the day name.
struct LunarCase {
    SolarDate solar;
    int lunarYear;
    int lunarMonth;
    int lunarDay;
    bool leap;
    const char16_t* text;
};

// Year-month-day without zero padding. It feeds SCOPED_TRACE, so a failing check inside a loop
// names its date.
std::string Describe(const SolarDate& d) {
    return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day);
}

// The day before a Gregorian date.
SolarDate PreviousDay(SolarDate d) {
    // February stands at 28 here; the leap day is added where the length is picked.
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (--d.day > 0) {
        return d;
    }
    // Only the first of a month gets here. January drops to 0 and becomes December of the year
    // before, so 2003-02-01 gives 2003-01-31 and 2000-01-01 would give 1999-12-31.
    if (--d.month == 0) {
        d.month = 12;
        --d.year;
    }
    // Worked out after the year may have been stepped back, so it belongs to the resulting date.
    // 2000 divides by 400 and is a leap year; 2100 divides by 100 but not by 400, so the day
    // before 2100-03-01 is 28 February.
    const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
    d.day = d.month == 2 && leap ? 29 : kDays[d.month - 1];
    return d;
}

TEST(LunarCalendarTest, ConvertsKnownDatesAndFormatsTheirCellText) {
    // Leap months come in pairs: the first day of the leap month and the first day of the month
    // after it. 2012-05-21 opens leap month 4 and 2012-06-19 opens month 5, which fixes the leap
    // month at 29 days. January dates before the new year belong to the lunar year before, as
    // 2000-01-01 does to 1999. For 2100, 9 February is day 1, 28 February is day 20 and 1 March is
    // day 21.
    const std::vector<LunarCase> cases = {
        {{1921, 2, 8}, 1921, 1, 1, false, u"正月"},
        {{2000, 1, 1}, 1999, 11, 25, false, u"廿五"},
        {{2012, 1, 23}, 2012, 1, 1, false, u"正月"},
        {{2012, 1, 22}, 2011, 12, 29, false, u"廿九"},
        {{2012, 5, 21}, 2012, 4, 1, true, u"闰四月"},
        {{2012, 6, 19}, 2012, 5, 1, false, u"五月"},
        {{2020, 5, 23}, 2020, 4, 1, true, u"闰四月"},
        {{2020, 6, 21}, 2020, 5, 1, false, u"五月"},
        {{2021, 2, 11}, 2020, 12, 30, false, u"三十"},
        // Beyond the years the original table held.
        {{2021, 2, 12}, 2021, 1, 1, false, u"正月"},
        {{2023, 3, 22}, 2023, 2, 1, true, u"闰二月"},
        {{2023, 4, 20}, 2023, 3, 1, false, u"三月"},
        {{2033, 12, 22}, 2033, 11, 1, true, u"闰十一月"},
        {{2034, 1, 20}, 2033, 12, 1, false, u"腊月"},
        // 2033: month 7 holds no major term yet is no leap month; the leap month follows 11.
        {{2033, 7, 26}, 2033, 7, 1, false, u"七月"},
        {{2033, 8, 25}, 2033, 8, 1, false, u"八月"},
        {{2025, 7, 25}, 2025, 6, 1, true, u"闰六月"},
        {{2100, 2, 9}, 2100, 1, 1, false, u"正月"},
        // Gregorian 2100 is no leap year: 1 March follows 28 February.
        {{2100, 3, 1}, 2100, 1, 21, false, u"廿一"},
        {{2101, 1, 28}, 2100, 12, 29, false, u"廿九"},
        {{1949, 10, 1}, 1949, 8, 10, false, u"初十"},
    };
    for (const LunarCase& c : cases) {
        SCOPED_TRACE(Describe(c.solar));
        LunarDate lunar;
        // Starts as TRUE so that a conversion that never writes the flag fails in the regular
        // months.
        BOOL leap = TRUE;
        // An assertion, because the checks below would read an unfilled result if the conversion
        // failed.
        ASSERT_TRUE(SolarToLunar(c.solar.year, c.solar.month, c.solar.day, lunar, leap));
        EXPECT_EQ(lunar.year, c.lunarYear);
        EXPECT_EQ(lunar.month, c.lunarMonth);
        EXPECT_EQ(lunar.day, c.lunarDay);
        // BOOL is an integer type, so it is turned into a bool before the comparison.
        EXPECT_EQ(leap != FALSE, c.leap);
        EXPECT_EQ(FormatLunarText(lunar, leap), CString(c.text));
    }
}

TEST(LunarCalendarTest, FailsOutsideTheTableAndOnImpossibleDates) {
    // The range is probed one day outside each end: 1921-02-08 and 2101-01-28 convert in the test
    // above, 1921-02-07 and 2101-01-29 must not. The rest are far outside or do not exist, such as
    // 29 February in 2023 and 2100, month 13, 31 April and day 0.
    const std::vector<SolarDate> outside = {{1921, 2, 7},  {1920, 12, 31}, {2101, 1, 29},
                                            {2150, 6, 1},  {2023, 2, 29},  {2100, 2, 29},
                                            {2024, 13, 1}, {2024, 4, 31},  {2024, 1, 0}};
    for (const SolarDate& d : outside) {
        SCOPED_TRACE(Describe(d));
        LunarDate lunar;
        BOOL leap = FALSE;
        EXPECT_FALSE(SolarToLunar(d.year, d.month, d.day, lunar, leap));
    }
}

TEST(LunarCalendarTest, TableKeepsTheLayoutOfItsKnownRows) {
    // Whole entries, compared bit for bit. The part above bit 15 is the number of the month the
    // leap month follows: 0x5164B holds 5, 0x40E95 holds 4, and 0xA4B holds 0 for a year without
    // one.
    const std::vector<std::pair<int, int32_t>> rows = {
        {1921, 0xA4B}, {1922, 0x5164B}, {2011, 0xB4A}, {2012, 0x416AA}, {2020, 0x40E95}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.first);
        // The table is indexed by the distance from its first year, so 2012 is entry 91 when
        // counting from 1921.
        EXPECT_EQ(LunarYearTable[row.first - LUNAR_FIRST_YEAR], row.second);
    }
    // A 13-month year walks its leap month as a month of its own: bits 12 to 0 in 2012.
    EXPECT_EQ(LunarMonthCount(LunarYearTable[2012 - LUNAR_FIRST_YEAR]), 13);
    EXPECT_EQ(LunarMonthCount(LunarYearTable[2011 - LUNAR_FIRST_YEAR]), 12);
    // Leap months of the published calendar, by the month they follow.
    const std::vector<std::pair<int, int>> leaps = {
        {1984, 10}, {1987, 6}, {1990, 5}, {1993, 3}, {1995, 8},  {1998, 5}, {2001, 4},
        {2004, 2},  {2006, 7}, {2009, 5}, {2012, 4}, {2014, 9},  {2017, 6}, {2020, 4},
        {2023, 2},  {2025, 6}, {2028, 5}, {2031, 3}, {2033, 11}, {2036, 6}};
    for (const auto& leap : leaps) {
        SCOPED_TRACE(leap.first);
        // The shift drops the month bits and leaves the leap number: 0x416AA >> 16 is 4, as listed
        // for 2012.
        EXPECT_EQ(LunarYearTable[leap.first - LUNAR_FIRST_YEAR] >> 16, leap.second);
    }
    // Rules that hold for each entry, so a mistyped row is caught even if no listed date falls in
    // its year.
    for (int index = 0; index < LUNAR_YEAR_COUNT; ++index) {
        SCOPED_TRACE(LUNAR_FIRST_YEAR + index);
        const int32_t entry = LunarYearTable[index];
        const int leapAfter = entry >> 16;
        // Month count and leap number must agree: 13 months exactly when a leap month is named,
        // otherwise 12.
        EXPECT_EQ(LunarMonthCount(entry) == 13, leapAfter != 0);
        EXPECT_LE(leapAfter, 12);
        EXPECT_EQ(entry & ~0xFFFF & ~(leapAfter << 16), 0);
        // No month bit may lie above the last month of the year. With 12 months the low part stays
        // below 0x1000, as 0xA4B does; with 13 it stays below 0x2000, as 0x164B does.
        EXPECT_LT(entry & 0xFFFF, 1 << LunarMonthCount(entry));
    }
}

// The lunar new year of every year of the table: the day is 正月初一 of that year and the
// day before it the last day (29th or 30th) of month 12 of the year before.
TEST(LunarCalendarTest, NewYearOfEveryYearFrom1921To2100) {
    // Kept in year order without gaps, because the checks below find a year by its position.
    const std::vector<SolarDate> newYears = {
        {1921, 2, 8},  {1922, 1, 28}, {1923, 2, 16}, {1924, 2, 5},  {1925, 1, 24}, {1926, 2, 13},
        {1927, 2, 2},  {1928, 1, 23}, {1929, 2, 10}, {1930, 1, 30}, {1931, 2, 17}, {1932, 2, 6},
        {1933, 1, 26}, {1934, 2, 14}, {1935, 2, 4},  {1936, 1, 24}, {1937, 2, 11}, {1938, 1, 31},
        {1939, 2, 19}, {1940, 2, 8},  {1941, 1, 27}, {1942, 2, 15}, {1943, 2, 5},  {1944, 1, 25},
        {1945, 2, 13}, {1946, 2, 2},  {1947, 1, 22}, {1948, 2, 10}, {1949, 1, 29}, {1950, 2, 17},
        {1951, 2, 6},  {1952, 1, 27}, {1953, 2, 14}, {1954, 2, 3},  {1955, 1, 24}, {1956, 2, 12},
        {1957, 1, 31}, {1958, 2, 18}, {1959, 2, 8},  {1960, 1, 28}, {1961, 2, 15}, {1962, 2, 5},
        {1963, 1, 25}, {1964, 2, 13}, {1965, 2, 2},  {1966, 1, 21}, {1967, 2, 9},  {1968, 1, 30},
        {1969, 2, 17}, {1970, 2, 6},  {1971, 1, 27}, {1972, 2, 15}, {1973, 2, 3},  {1974, 1, 23},
        {1975, 2, 11}, {1976, 1, 31}, {1977, 2, 18}, {1978, 2, 7},  {1979, 1, 28}, {1980, 2, 16},
        {1981, 2, 5},  {1982, 1, 25}, {1983, 2, 13}, {1984, 2, 2},  {1985, 2, 20}, {1986, 2, 9},
        {1987, 1, 29}, {1988, 2, 17}, {1989, 2, 6},  {1990, 1, 27}, {1991, 2, 15}, {1992, 2, 4},
        {1993, 1, 23}, {1994, 2, 10}, {1995, 1, 31}, {1996, 2, 19}, {1997, 2, 7},  {1998, 1, 28},
        {1999, 2, 16}, {2000, 2, 5},  {2001, 1, 24}, {2002, 2, 12}, {2003, 2, 1},  {2004, 1, 22},
        {2005, 2, 9},  {2006, 1, 29}, {2007, 2, 18}, {2008, 2, 7},  {2009, 1, 26}, {2010, 2, 14},
        {2011, 2, 3},  {2012, 1, 23}, {2013, 2, 10}, {2014, 1, 31}, {2015, 2, 19}, {2016, 2, 8},
        {2017, 1, 28}, {2018, 2, 16}, {2019, 2, 5},  {2020, 1, 25}, {2021, 2, 12}, {2022, 2, 1},
        {2023, 1, 22}, {2024, 2, 10}, {2025, 1, 29}, {2026, 2, 17}, {2027, 2, 6},  {2028, 1, 26},
        {2029, 2, 13}, {2030, 2, 3},  {2031, 1, 23}, {2032, 2, 11}, {2033, 1, 31}, {2034, 2, 19},
        {2035, 2, 8},  {2036, 1, 28}, {2037, 2, 15}, {2038, 2, 4},  {2039, 1, 24}, {2040, 2, 12},
        {2041, 2, 1},  {2042, 1, 22}, {2043, 2, 10}, {2044, 1, 30}, {2045, 2, 17}, {2046, 2, 6},
        {2047, 1, 26}, {2048, 2, 14}, {2049, 2, 2},  {2050, 1, 23}, {2051, 2, 11}, {2052, 2, 1},
        {2053, 2, 19}, {2054, 2, 8},  {2055, 1, 28}, {2056, 2, 15}, {2057, 2, 4},  {2058, 1, 24},
        {2059, 2, 12}, {2060, 2, 2},  {2061, 1, 21}, {2062, 2, 9},  {2063, 1, 29}, {2064, 2, 17},
        {2065, 2, 5},  {2066, 1, 26}, {2067, 2, 14}, {2068, 2, 3},  {2069, 1, 23}, {2070, 2, 11},
        {2071, 1, 31}, {2072, 2, 19}, {2073, 2, 7},  {2074, 1, 27}, {2075, 2, 15}, {2076, 2, 5},
        {2077, 1, 24}, {2078, 2, 12}, {2079, 2, 2},  {2080, 1, 22}, {2081, 2, 9},  {2082, 1, 29},
        {2083, 2, 17}, {2084, 2, 6},  {2085, 1, 26}, {2086, 2, 14}, {2087, 2, 3},  {2088, 1, 24},
        {2089, 2, 10}, {2090, 1, 30}, {2091, 2, 18}, {2092, 2, 7},  {2093, 1, 27}, {2094, 2, 15},
        {2095, 2, 5},  {2096, 1, 25}, {2097, 2, 12}, {2098, 2, 1},  {2099, 1, 21}, {2100, 2, 9},
    };
    // 1921 to 2100 makes 180 entries. The loop and the lookups by year at the end rely on a
    // complete list.
    ASSERT_EQ(newYears.size(), static_cast<size_t>(LUNAR_YEAR_COUNT));
    for (size_t i = 0; i < newYears.size(); ++i) {
        const SolarDate& d = newYears[i];
        SCOPED_TRACE(Describe(d));
        // Proves that position i holds year 1921 + i, so a skipped or doubled row stops the test
        // here instead of shifting later lookups.
        ASSERT_EQ(d.year, LUNAR_FIRST_YEAR + static_cast<int>(i));
        LunarDate lunar;
        BOOL leap = TRUE;
        ASSERT_TRUE(SolarToLunar(d.year, d.month, d.day, lunar, leap));
        EXPECT_EQ(lunar.year, d.year);
        EXPECT_EQ(lunar.month, 1);
        EXPECT_EQ(lunar.day, 1);
        EXPECT_FALSE(leap);
        // The eve of the first new year, 1921-02-07, lies before the table and does not convert,
        // so it has no result to check.
        if (i == 0) {
            continue;
        }
        // Checking the eve as well pins the length of the old year: an error of one day in its
        // months would show on one side of the boundary.
        const SolarDate eve = PreviousDay(d);
        ASSERT_TRUE(SolarToLunar(eve.year, eve.month, eve.day, lunar, leap));
        EXPECT_EQ(lunar.year, d.year - 1);
        EXPECT_EQ(lunar.month, 12);
        // The last month may have 29 or 30 days: 2012-01-22 is day 29, 2021-02-11 is day 30.
        EXPECT_GE(lunar.day, 29);
        EXPECT_FALSE(leap);
    }
    // Dates as the almanacs print them.
    const std::vector<SolarDate> published = {
        {1921, 2, 8},  {1949, 1, 29}, {1985, 2, 20}, {2000, 2, 5},  {2020, 1, 25},
        {2023, 1, 22}, {2033, 1, 31}, {2057, 2, 4},  {2058, 1, 24}, {2100, 2, 9}};
    for (const SolarDate& d : published) {
        SCOPED_TRACE(Describe(d));
        EXPECT_EQ(newYears[d.year - LUNAR_FIRST_YEAR].month, d.month);
        EXPECT_EQ(newYears[d.year - LUNAR_FIRST_YEAR].day, d.day);
    }
}

TEST(LunarCalendarTest, FormatGuardsItsOwnArguments) {
    // An invalid month or day yields an error text instead of an index beyond the name lists; 30
    // is the longest lunar month, so day 31 is refused.
    EXPECT_EQ(FormatLunarText({2020, 13, 1}, FALSE), CString(u"Error Month"));
    EXPECT_EQ(FormatLunarText({2020, 4, 31}, FALSE), CString(u"Error Day"));
    // The leap flag changes the text on day 1 only. Day 2 of a leap month reads like any other day
    // 2, while day 1 would carry the leap mark.
    EXPECT_EQ(FormatLunarText({2020, 4, 2}, TRUE), CString(u"初二"));
    EXPECT_EQ(FormatLunarText({2020, 11, 1}, FALSE), CString(u"十一月"));
    EXPECT_EQ(FormatLunarText({2020, 10, 30}, FALSE), CString(u"三十"));
}

} // namespace
