/*
 * Checks the log level mask in both directions, from text to mask and back to its normal written
 * form, and the error texts for bad input.
 */
#include "setup/log_levels.h"

#include <gtest/gtest.h>

namespace {

TEST(LogLevels, CharactersAndNumbersBothWays) {
    // text and written differ where the input has blanks or another order. 0x0400 lies just above
    // 0x03FF, the mask of all ten characters, so it is written as a number.
    struct Case {
        const char* text;
        uint16_t mask;
        const char* written;
    } cases[] = {
        {"!^-#+&%@", 0x017F, "!^-#+&%@"},
        {"@ % & + # - ^ !", 0x017F, "!^-#+&%@"},
        {"~", 0x0080, "~"},
        {"?", 0x0200, "?"},
        {"!^-#+&%~@?", 0x03FF, "!^-#+&%~@?"},
        {"0", 0, "0"},
        {"65535", 0xFFFF, "65535"},  // bits above the levels only a number can carry
        {"1024", 0x0400, "1024"},
    };
    for (const Case& c : cases) {
        const ValueOr<uint16_t> parsed = parse_log_levels(c.text);
        ASSERT_TRUE(parsed.ok()) << c.text << ": " << parsed.error;
        EXPECT_EQ(parsed.value, c.mask) << c.text;
        EXPECT_EQ(format_log_levels(c.mask), c.written) << c.text;
    }
}

TEST(LogLevels, AnUnknownCharacterOrATooLargeNumberIsAnError) {
    EXPECT_EQ(parse_log_levels("!x").error,
              "'x' is not a log level (use the characters !^-#+&%~@? or a number)");
    EXPECT_EQ(parse_log_levels("65536").error, "'65536' is larger than 65535");
}

}  // namespace
