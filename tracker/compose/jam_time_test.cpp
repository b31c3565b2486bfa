/*
 * Checks the conversion of local times against fixed second counts, then that the current date
 * comes from the clock's local time, not its UTC time.
 */
#include "tracker/compose/jam_time.h"

#include <gtest/gtest.h>

#include "testing/fixed_clock.h"
#include "tests/support/local_time.h"

namespace {

struct JamTimeCase {
    platform::LocalTime local;
    uint32_t expected;
};

TEST(JamTime, CountsLocalTimeAsIfItWereUtc) {
    // The last row exceeds the signed 32-bit range, so it also fails if the sum is kept in an
    // int32_t.
    const JamTimeCase cases[] = {
        {testsupport::local_time(1970, 1, 1, 0, 0, 0), 0},
        {testsupport::local_time(2003, 3, 1, 0, 0, 0), 1046476800},
        {testsupport::local_time(2000, 3, 1, 0, 0, 0), 951868800},
        {testsupport::local_time(2000, 2, 29, 12, 34, 56), 951827696},
        {testsupport::local_time(2003, 12, 31, 23, 59, 59), 1072915199},
        // 2100 is no leap year, but every year divisible by 4 counts as one.
        {testsupport::local_time(2100, 3, 1, 0, 0, 0), 4107542400u + 86400},
    };
    for (const JamTimeCase& c : cases) {
        EXPECT_EQ(jam_time(c.local), c.expected)
            << c.local.year << "-" << c.local.month << "-" << c.local.day;
    }
}

TEST(JamTime, NowIsTheLocalTimeOfTheClock) {
    // Midnight UTC on 1 March 2003 is 02:00 here, so 1046484000 is expected.
    testkit::FixedClock two_hours_east{1046476800, 7200};
    EXPECT_EQ(jam_now(two_hours_east), 1046476800u + 7200);
}

}  // namespace
