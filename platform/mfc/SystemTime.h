#pragma once

#include "WinTypes.h"

#include <ctime>

// The Windows SYSTEMTIME record: calendar fields of a moment.
struct SYSTEMTIME {
    WORD wYear = 0;
    WORD wMonth = 0;
    WORD wDayOfWeek = 0; // 0 = Sunday
    WORD wDay = 0;
    WORD wHour = 0;
    WORD wMinute = 0;
    WORD wSecond = 0;
    WORD wMilliseconds = 0;
};

// Copies the calendar fields of tm into out; a leap second reads as the last ordinary one.
void FillSystemTime(const std::tm& fields, long nanoseconds, SYSTEMTIME* out);

// Current local time, and current UTC time.
void GetLocalTime(SYSTEMTIME* out);
void GetSystemTime(SYSTEMTIME* out);
// Milliseconds since an arbitrary start, steady.
DWORD GetTickCount();
std::uint64_t GetTickCount64();
void Sleep(DWORD milliseconds);
