/*
 * Shifts the time by the offset, then splits it without the host's zone.
 */
#include "testing/fixed_clock.h"

#include <time.h>

namespace testkit {

platform::LocalTime FixedClock::local(std::time_t t) {
    const std::time_t shifted = t + offset_;
    std::tm tm{};
    gmtime_r(&shifted, &tm);
    return platform::from_tm(tm, offset_);
}

}  // namespace testkit
