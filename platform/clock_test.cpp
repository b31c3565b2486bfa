#include "platform/clock.h"

#include <gtest/gtest.h>
#include <time.h>

#include <vector>

namespace platform {
namespace {

// The system clock keeps the last second it converted: asked again for
// that second, or for others in any order, it must still answer as the
// C library's local time does.
TEST(SystemClock, GivesTheLocalTimeOfEverySecondAsked) {
    const std::time_t base = 1772701623;  // 2026-03-05 09:07:03 UTC
    const std::vector<std::time_t> asked = {base,         base,      base + 1,  base,
                                            base + 86400, base + 59, base + 60, base - 3600,
                                            base + 86400, 0,         base};
    for (const std::time_t t : asked) {
        std::tm expected{};
        localtime_r(&t, &expected);
        const LocalTime got = system_clock().local(t);
        EXPECT_EQ(got.year, expected.tm_year + 1900) << t;
        EXPECT_EQ(got.month, expected.tm_mon + 1) << t;
        EXPECT_EQ(got.day, expected.tm_mday) << t;
        EXPECT_EQ(got.hour, expected.tm_hour) << t;
        EXPECT_EQ(got.minute, expected.tm_min) << t;
        EXPECT_EQ(got.second, expected.tm_sec) << t;
        EXPECT_EQ(got.weekday, expected.tm_wday) << t;
        EXPECT_EQ(got.yearday, expected.tm_yday) << t;
        EXPECT_EQ(got.utc_offset, expected.tm_gmtoff) << t;
    }
}

}  // namespace
}  // namespace platform
