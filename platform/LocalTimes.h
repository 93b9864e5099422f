#pragma once

#include <ctime>
#include <optional>
#include <unordered_map>

// localtime_r, remembered per day. For times after a zone's last listed transition (every
// recent time in zones without daylight saving, such as Asia/Tokyo) glibc parses the zone's
// rule again on every call, which costs more than the stat of a file. The offset from UTC is
// looked up once per UTC day and used for every time of that day whose offset at the day's
// start and end agree; a day with a change of offset asks localtime_r for each time.
class LocalTimes {
public:
    std::tm local(time_t time);

private:
    std::unordered_map<time_t, long> m_offsetOfDay;  // UTC day number -> offset, or kChanging
    // Files of one folder often share their day.
    std::optional<time_t> m_lastDay;
    long m_offsetOfLastDay = 0;
};
