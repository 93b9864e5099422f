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

}  // namespace

std::tm LocalTimes::local(time_t time) {
    const time_t day = floorDiv(time, kDay);
    auto known = m_offsetOfDay.find(day);
    if (known == m_offsetOfDay.end()) {
        const long first = offsetAt(day * kDay);
        const long last = offsetAt(day * kDay + kDay - 1);
        known = m_offsetOfDay.emplace(day, first == last ? first : kChanging).first;
    }
    std::tm result{};
    if (known->second == kChanging) {
        ::localtime_r(&time, &result);
        return result;
    }
    // The wall clock is UTC moved by the offset; gmtime_r needs no zone rules.
    const time_t wall = time + known->second;
    ::gmtime_r(&wall, &result);
    result.tm_gmtoff = known->second;
    result.tm_isdst = -1;
    return result;
}
