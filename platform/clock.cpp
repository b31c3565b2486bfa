#include "platform/clock.h"

#include <time.h>

#include <optional>
#include <utility>

namespace platform {

LocalTime from_tm(const std::tm& tm, long offset) {
    LocalTime t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec;
    t.weekday = tm.tm_wday;
    t.yearday = tm.tm_yday;
    t.utc_offset = offset;
    t.daylight_saving = tm.tm_isdst > 0;
    return t;
}

namespace {

LocalTime converted(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return from_tm(tm, tm.tm_gmtoff);
}

class SystemClock final : public Clock {
public:
    SystemClock() { tzset(); }
    std::time_t now() override { return std::time(nullptr); }
    LocalTime local(std::time_t t) override {
        // Every log line asks for the time, many in the same second, and
        // the zone conversion costs more than the line. The zone is read
        // once per process, so the same second always gives the same answer.
        thread_local std::optional<std::pair<std::time_t, LocalTime>> last;
        if (!last || last->first != t)
            last.emplace(t, converted(t));
        return last->second;
    }
    void sleep_one_millisecond() override {
        timespec wait{0, 1000000};
        while (nanosleep(&wait, &wait) != 0) {
        }
    }
};

}  // namespace

Clock& system_clock() {
    static SystemClock clock;
    return clock;
}

}  // namespace platform
