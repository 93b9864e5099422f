#include "platform/LocalTimes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

void expectSameWallClock(const std::tm& actual, const std::tm& expected, time_t time) {
    EXPECT_EQ(actual.tm_year, expected.tm_year) << time;
    EXPECT_EQ(actual.tm_mon, expected.tm_mon) << time;
    EXPECT_EQ(actual.tm_mday, expected.tm_mday) << time;
    EXPECT_EQ(actual.tm_hour, expected.tm_hour) << time;
    EXPECT_EQ(actual.tm_min, expected.tm_min) << time;
    EXPECT_EQ(actual.tm_sec, expected.tm_sec) << time;
    EXPECT_EQ(actual.tm_wday, expected.tm_wday) << time;
    EXPECT_EQ(actual.tm_yday, expected.tm_yday) << time;
}

// Zones with and without daylight saving, and one whose offset is not whole hours; every
// quarter hour around the changes of 2026 and across a leap day, as localtime_r gives them.
TEST(LocalTimes, GiveTheWallClockThatLocaltimeGives) {
    const char* previous = std::getenv("TZ");
    for (const char* zone : {"Asia/Tokyo", "Europe/Berlin", "America/St_Johns", "UTC"}) {
        ::setenv("TZ", zone, 1);
        ::tzset();
        LocalTimes times;
        const time_t starts[] = {1774659600 - 3 * 86400, 1792803600 - 3 * 86400, 951782400 - 86400,
                                 -86400 * 2};
        for (const time_t start : starts)
            for (time_t time = start; time < start + 6 * 86400; time += 900) {
                std::tm expected{};
                ::localtime_r(&time, &expected);
                expectSameWallClock(times.local(time), expected, time);
            }
        // Every 9 days and 7 hours from 1901 to 2099: leap years, centuries and 2000 alike.
        for (time_t time = -2177452800; time < 4102444800; time += 9 * 86400 + 7 * 3600 + 13) {
            std::tm expected{};
            ::localtime_r(&time, &expected);
            expectSameWallClock(times.local(time), expected, time);
        }
    }
    if (previous != nullptr)
        ::setenv("TZ", previous, 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

}  // namespace
