/*
 * Counts the days from 1970 to a local date by whole-number arithmetic and adds the time of day,
 * with no zone conversion.
 */
#include "tracker/compose/jam_time.h"

namespace {

constexpr int kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

}  // namespace

uint32_t jam_time(const platform::LocalTime& local) {
    const int64_t years = local.year - 1900;
    const int month = local.month - 1;
    int64_t days = 365 * (years - 70) + (years - 69) / 4 + kDaysBeforeMonth[month] + local.day - 1;
    // The quotient above counts the leap days of earlier years only; this year's own is added from
    // March on.
    if (years % 4 == 0 && month > 1)
        ++days;
    const int64_t seconds = days * 86400 + local.hour * 3600 + local.minute * 60 + local.second;
    return static_cast<uint32_t>(seconds);
}

uint32_t jam_now(platform::Clock& clock) {
    return jam_time(clock.local_now());
}
