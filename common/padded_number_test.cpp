/*
 * Compares both number writers with snprintf over a grid of values and digit counts, so no
 * expected text is written by hand.
 */
#include "common/padded_number.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

namespace {

// Writes what printf writes for the same value and digit count.
TEST(PaddedNumber, WritesWhatPrintfWrites) {
    // LONG_MIN has no positive counterpart in a long, so it tests that the magnitude is formed in
    // unsigned arithmetic.
    const long decimals[] = {0, 5, 9, 10, 59, 99, 100, 2026, 12345, -1, -5, -10, -123,
                             LONG_MAX, LONG_MIN};
    const unsigned long hexes[] = {0, 1, 0xf, 0x10, 0x3f3, 0x3e8, 0xffff, 0x10000,
                                   0xdeadbeef, ULONG_MAX};
    for (int digits : {1, 2, 3, 4, 8}) {
        for (long value : decimals) {
            char expected[64];
            // A precision does not count the sign: -5 with 3 digits is "-005".
            std::snprintf(expected, sizeof expected, "%.*ld", digits, value);
            // The "x" shows that the text is appended, not replaced.
            std::string out = "x";
            append_padded_decimal(out, value, digits);
            EXPECT_EQ(out, "x" + std::string(expected)) << value << " in " << digits;
        }
        for (unsigned long value : hexes) {
            char expected[64];
            // This is a width, not a precision, but without a sign the two write the same.
            std::snprintf(expected, sizeof expected, "%0*lx", digits, value);
            std::string out;
            append_padded_hex(out, value, digits);
            EXPECT_EQ(out, expected) << value << " in " << digits;
        }
    }
}

}  // namespace
