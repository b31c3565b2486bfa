/*
 * Tries the seven valid weekday numbers and the nearest ones outside, -1 and 7.
 */
#include "tracker/compose/date_names.h"

#include <gtest/gtest.h>

TEST(WeekdayName, SundayToSaturdayAndEmptyOutside) {
    const char* const expected[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    for (int day = 0; day < 7; ++day)
        EXPECT_EQ(weekday_name(day), expected[day]) << day;
    EXPECT_EQ(weekday_name(-1), "");
    EXPECT_EQ(weekday_name(7), "");
}
