/*
 * Checks the month lookup at both ends of its range and just outside them, and the year at a
 * century's turn.
 */
#include "common/date_text.h"

#include <gtest/gtest.h>

TEST(DateText, MonthAbbreviationAndTwoDigitYear) {
    EXPECT_EQ(month_abbreviation(1), "Jan");
    EXPECT_EQ(month_abbreviation(3), "Mar");
    EXPECT_EQ(month_abbreviation(12), "Dec");
    EXPECT_EQ(month_abbreviation(0), "");
    EXPECT_EQ(month_abbreviation(13), "");
    EXPECT_EQ(two_digit_year(2026), 26);
    // The result is a plain int, so "00" needs padding by whoever prints it.
    EXPECT_EQ(two_digit_year(2000), 0);
    EXPECT_EQ(two_digit_year(1999), 99);
}
