#pragma once

// Gregorian to Chinese lunar dates by walking a packed table of lunar years, and the text
// a calendar day cell shows for a lunar date. Pure functions, callable from any thread.

#include "CString.h"

#include <cstdint>

constexpr int LUNAR_FIRST_YEAR = 1921;
constexpr int LUNAR_LAST_YEAR = 2100;
constexpr int LUNAR_YEAR_COUNT = LUNAR_LAST_YEAR - LUNAR_FIRST_YEAR + 1;

// One entry per lunar year from LUNAR_FIRST_YEAR (LunarTable.cpp, generated).
extern const int32_t LunarYearTable[LUNAR_YEAR_COUNT];

struct LunarDate {
    int year = 0;  // Gregorian number of the year in which the lunar year begins
    int month = 0; // 1 to 12; a leap month carries the number of the month it follows
    int day = 0;   // 1 to 30
};

// FALSE outside the table: before 8 February 1921 (lunar 1921-01-01) and after the last
// day of lunar year 2100 (28 January 2101), and for impossible Gregorian dates.
BOOL SolarToLunar(int year, int month, int day, LunarDate& lunar, BOOL& leap);

// The day name, or on day 1 the month name with "月" ("闰" before it for a leap month).
// "Error Month" for a month of 13 or more, "Error Day" for a day over 30.
CString FormatLunarText(const LunarDate& lunar, BOOL leap);

// Months of the lunar year of the table entry: 13 for a year with a leap month.
int LunarMonthCount(int32_t entry);
