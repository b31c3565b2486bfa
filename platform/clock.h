// Time as the programs see it: calendar seconds, local time with its real
// offset from UTC, and the one-millisecond wait of the busy-flag polls.
#ifndef VORELIN_PLATFORM_CLOCK_H
#define VORELIN_PLATFORM_CLOCK_H

#include <ctime>

namespace platform {

struct LocalTime {
    int year = 1970;  // four digits
    int month = 1;    // 1 to 12
    int day = 1;      // 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 4;      // 0 = Sunday
    int yearday = 0;      // 0 to 365
    long utc_offset = 0;  // seconds east of UTC at that moment
    bool daylight_saving = false;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::time_t now() = 0;
    virtual LocalTime local(std::time_t t) = 0;
    virtual void sleep_one_millisecond() = 0;
    LocalTime local_now() { return local(now()); }
};

// The system clock and the local time zone of the process.
Clock& system_clock();

// The local time a broken-down time stands for, `offset` seconds east of UTC.
LocalTime from_tm(const std::tm& tm, long offset);

}  // namespace platform

#endif
