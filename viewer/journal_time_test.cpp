/*
 * Checks both directions of the journal time conversion against fixed clocks with chosen offsets,
 * so that the results do not depend on the machine's time zone.
 */
#include "viewer/journal_time.h"

#include <gtest/gtest.h>

#include "testing/fixed_clock.h"

namespace {

TEST(JournalTime, ShownWithItsOffset) {
    testkit::FixedClock utc(0);
    EXPECT_EQ(journal_time_text(utc, 1798770600), "2027-01-01 02:30:00 +0000");
    testkit::FixedClock east(0, 3600);
    EXPECT_EQ(journal_time_text(east, 1798770600), "2027-01-01 03:30:00 +0100");
    // Two and a half hours west: checks the sign and the odd half hour together.
    testkit::FixedClock west(0, -9000);
    EXPECT_EQ(journal_time_text(west, 1798770600), "2027-01-01 00:00:00 -0230");
}

TEST(JournalTime, ReadInLocalTime) {
    testkit::FixedClock utc(0);
    // The refused texts cover a month or hour out of range, missing digits and a length between
    // the accepted ones. end_of_day must move a bare date only, not one with a time.
    const struct {
        const char* text;
        bool end_of_day;
        std::optional<int64_t> seconds;
    } cases[] = {
        {"2027-01-01", false, 1798761600},
        {"2027-01-01", true, 1798761600 + 86400},
        {"2027-01-01 02:30", true, 1798770600},
        {"2027-01-01T02:30:05", false, 1798770605},
        {"1970-01-01", false, 0},
        {"2024-02-29", false, 1709164800},
        {"2027-13-01", false, std::nullopt},
        {"2027-01-01 24:00", false, std::nullopt},
        {"2027-1-1", false, std::nullopt},
        {"2027-01-01 02:30:", false, std::nullopt},
        {"yesterday", false, std::nullopt},
        {"", false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_journal_time(utc, c.text, c.end_of_day), c.seconds);
    }
    // 03:30 at +0100 is the same moment as 02:30 in the UTC cases above.
    testkit::FixedClock east(0, 3600);
    EXPECT_EQ(parse_journal_time(east, "2027-01-01 03:30", false), 1798770600);
}

}  // namespace
