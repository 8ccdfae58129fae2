/*
 * Checks the clock functions against each other: local time against UTC in a zone with a fixed
 * offset, local time against CTime, and both tick counts against a sleep. The zone is set for the
 * whole process through TZ and put back at the end.
 */
#include "SystemTime.h"
#include "CTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(SystemTimeTest, LocalAndUtcClocksDifferByTheZoneOffset) {
    const char* previous = std::getenv("TZ");
    // Copied, because setenv may invalidate the text getenv returned.
    const std::string saved = previous ? previous : "";
    setenv("TZ", "Asia/Shanghai", 1);
    tzset();

    SYSTEMTIME local;
    SYSTEMTIME utc;
    GetLocalTime(&local);
    GetSystemTime(&utc);
    const CTime now = CTime::GetCurrentTime();

    // Shanghai is eight hours ahead of UTC all year.
    const int localMinutes = local.wHour * 60 + local.wMinute;
    const int utcMinutes = utc.wHour * 60 + utc.wMinute;
    // Local time may already be in the next day: 02:00 against 18:00 is -960 minutes, which
    // becomes 480.
    const int offset = ((localMinutes - utcMinutes) % 1440 + 1440) % 1440;
    EXPECT_NEAR(offset, 480, 1);
    EXPECT_LT(local.wMilliseconds, 1000);
    EXPECT_LE(local.wDayOfWeek, 6);
    // The same clock as CTime (a date boundary between the two reads is a second away).
    EXPECT_EQ(local.wYear, now.GetYear());
    EXPECT_EQ(local.wDayOfWeek + 1, now.GetDayOfWeek());

    if (previous) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

TEST(SystemTimeTest, TickCountIsSteadyAndSleepWaitsAtLeastTheTime) {
    const std::uint64_t before = GetTickCount64();
    const DWORD shortBefore = GetTickCount();
    Sleep(30);
    const std::uint64_t after = GetTickCount64();
    EXPECT_GE(after - before, 30u);
    // The unsigned DWORD difference stays right when the 32-bit count wraps between the reads.
    EXPECT_GE(static_cast<DWORD>(GetTickCount() - shortBefore), 30u);
}

} // namespace
