#include "platform/LocalTimes.h"

#include <limits>

namespace {

constexpr time_t kDay = 86400;
constexpr long kChanging = std::numeric_limits<long>::min();

long offsetAt(time_t time) {
    std::tm local{};
    ::localtime_r(&time, &local);
    return local.tm_gmtoff;
}

time_t floorDiv(time_t value, time_t divisor) {
    return value / divisor - (value % divisor < 0 ? 1 : 0);
}

bool isLeapYear(time_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The broken-down time of a wall clock counted in seconds from 1970-01-01 00:00, by the
// proleptic Gregorian calendar in 400-year eras of 146,097 days. gmtime_r would do the same
// but takes the time-zone lock on every call.
std::tm brokenDown(time_t wall) {
    const time_t days = floorDiv(wall, kDay);
    const time_t seconds = wall - days * kDay;
    // Days from 0000-03-01, so that a leap day ends its year.
    const time_t shifted = days + 719468;
    const time_t era = floorDiv(shifted, 146097);
    const time_t dayOfEra = shifted - era * 146097;
    const time_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const time_t dayFromMarch = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const time_t monthFromMarch = (5 * dayFromMarch + 2) / 153;
    const bool januaryOrFebruary = monthFromMarch >= 10;
    const time_t year = yearOfEra + era * 400 + (januaryOrFebruary ? 1 : 0);

    std::tm result{};
    result.tm_year = int(year - 1900);
    result.tm_mon = int(januaryOrFebruary ? monthFromMarch - 10 : monthFromMarch + 2);
    result.tm_mday = int(dayFromMarch - (153 * monthFromMarch + 2) / 5 + 1);
    result.tm_yday = int(januaryOrFebruary ? dayFromMarch - 306
                                           : dayFromMarch + 59 + (isLeapYear(year) ? 1 : 0));
    result.tm_wday = int(days - floorDiv(days + 4, 7) * 7 + 4);
    result.tm_hour = int(seconds / 3600);
    result.tm_min = int(seconds / 60 % 60);
    result.tm_sec = int(seconds % 60);
    return result;
}

}  // namespace

std::tm LocalTimes::local(time_t time) {
    const time_t day = floorDiv(time, kDay);
    DayOffset& recent = m_recentDays[size_t(day) % kRecentDays];
    if (recent.day != day) {
        auto known = m_offsetOfDay.find(day);
        if (known == m_offsetOfDay.end()) {
            const long first = offsetAt(day * kDay);
            const long last = offsetAt(day * kDay + kDay - 1);
            known = m_offsetOfDay.emplace(day, first == last ? first : kChanging).first;
        }
        recent = {day, known->second};
    }
    const long offset = recent.offset;
    if (offset == kChanging) {
        std::tm result{};
        ::localtime_r(&time, &result);
        return result;
    }
    // The wall clock is UTC moved by the offset, which needs no zone rules.
    std::tm result = brokenDown(time + offset);
    result.tm_gmtoff = offset;
    result.tm_isdst = -1;
    return result;
}
