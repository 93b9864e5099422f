#pragma once

#include <ctime>
#include <limits>
#include <unordered_map>
#include <vector>

// localtime_r, remembered per day. For times after a zone's last listed transition (every
// recent time in zones without daylight saving, such as Asia/Tokyo) glibc parses the zone's
// rule again on every call, which costs more than the stat of a file. The offset from UTC is
// looked up once per UTC day and used for every time of that day whose offset at the day's
// start and end agree; a day with a change of offset asks localtime_r for each time.
class LocalTimes {
public:
    std::tm local(time_t time);

private:
    struct DayOffset {
        time_t day = std::numeric_limits<time_t>::min();  // none yet
        long offset = 0;
    };
    std::unordered_map<time_t, long> m_offsetOfDay;  // UTC day number -> offset, or kChanging
    // The days met last, by the low bits of their number: room for eleven years of consecutive
    // days, as a listing meets the days of its files in no order.
    static constexpr size_t kRecentDays = 4096;
    std::vector<DayOffset> m_recentDays = std::vector<DayOffset>(kRecentDays);
};
