/*
 * Runs a table of lines, several of them a full line with one change, through the line test, then
 * tries the edges of the threshold comparison.
 */
#include "tracker/analysis/uue_line.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// "M" and 60 characters from 0x21 to 0x60, as a full UUE line has.
std::string uue_line() {
    std::string line = "M";
    // `i` stays below 60, so the characters run from 0x21 to 0x5C: no blank and nothing in the
    // lower-case range.
    for (int i = 0; i < 60; ++i)
        line += static_cast<char>(0x21 + i % 64);
    return line;
}

TEST(UueLine, WhatCountsAsEncoded) {
    std::string lower = uue_line();
    // Position 30 lies inside the line, so a blank put there is followed by other characters and
    // cannot pass as trailing.
    lower[30] = 'q';
    std::string inner_blank = uue_line();
    inner_blank[30] = ' ';
    std::string del = uue_line();
    del[30] = '\x7F';
    std::string high = uue_line();
    // Both ends of the range above 0x7F.
    high[30] = '\x80';
    high[31] = '\xFF';
    struct Case {
        const char* what;
        std::string line;
        bool uue;
    } cases[] = {
        {"full line", uue_line(), true},
        {"lower-case letter", lower, false},
        {"inner blank", inner_blank, false},
        {"0x7F", del, false},
        {"bytes from 0x80 up", high, true},
        {"trailing blanks", uue_line() + "   ", true},
        {"16 characters", "M" + std::string(15, '!'), true},
        {"15 characters", "M" + std::string(14, '!'), false},
        {"not starting with M", "N" + uue_line().substr(1), false},
        {"backquote is in range", "M" + std::string(20, '`'), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(looks_uue_encoded(c.line), c.uue) << c.what;
}

TEST(UueLine, ThresholdIsExceededOnlyAbove) {
    EXPECT_TRUE(exceeds_uue_threshold(1, 0));
    EXPECT_FALSE(exceeds_uue_threshold(0, 0));
    EXPECT_FALSE(exceeds_uue_threshold(5, 5));
    // At the top of the 16-bit range the comparison still holds.
    EXPECT_TRUE(exceeds_uue_threshold(65535, 65534));
}

}  // namespace
