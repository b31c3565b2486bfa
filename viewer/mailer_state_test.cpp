/*
 * Pins down how the hold and try files are decoded and where they are looked for. The decoder
 * tests feed bytes directly, including short and malformed ones; the last test goes through a
 * folder in memory, first without the two files and then with both.
 */
#include "viewer/mailer_state.h"

#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "testing/memory_folder.h"

namespace {

TEST(MailerState, HoldFileIsTheTimeAsDecimalText) {
    const struct {
        std::string bytes;
        std::optional<std::time_t> until;
    } cases[] = {
        {"1798761600", 1798761600},
        {"1798761600\n", 1798761600},
        {" 42", 42},
        {"", std::nullopt},
        {"soon", std::nullopt},
        {"1234567890123456789012", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const MailerHold hold = decode_hold_file(c.bytes);
        EXPECT_EQ(hold.until, c.until);
        // A problem text must be there exactly when the time is not.
        EXPECT_EQ(hold.problem.empty(), c.until.has_value());
    }
}

TEST(MailerState, TryFileCountsSessionsAndKeepsTheLastError) {
    // The length 4 is given because the counts contain a zero byte, at which a plain literal would
    // end. 0x0f is 15, the length of "connect refused".
    const std::string bytes = std::string("\x03\x01\x05\x00", 4) + "\x0f" + "connect refused";
    const MailerTries tries = decode_try_file(bytes);
    EXPECT_EQ(tries.good, 0x0103u);
    EXPECT_EQ(tries.bad, 5u);
    EXPECT_EQ(tries.last_error, "connect refused");
    EXPECT_FALSE(tries.cut);
}

TEST(MailerState, CutTryFileIsToldAndNeverReadPastItsEnd) {
    const MailerTries short_counts = decode_try_file(std::string("\x01\x00", 2));
    EXPECT_TRUE(short_counts.cut);
    EXPECT_EQ(short_counts.good, 0u);
    // Nine bytes in all: four of counts, a length byte that promises 9, and only four of text.
    const MailerTries short_text = decode_try_file(std::string("\x01\x00\x02\x00\x09oops", 9));
    EXPECT_TRUE(short_text.cut);
    EXPECT_EQ(short_text.bad, 2u);
    EXPECT_EQ(short_text.last_error, "oops");
    const MailerTries counts_only = decode_try_file(std::string("\x00\x00\x07\x00", 4));
    EXPECT_FALSE(counts_only.cut);
    EXPECT_EQ(counts_only.bad, 7u);
}

TEST(MailerState, FilesBesideTheNodesOutboundName) {
    testkit::MemoryFolder dir;
    const std::string base = dir.file("01f4000a");
    EXPECT_EQ(mailer_base_of(base + ".cut"), base);
    // The only dot stands in the directory's name, so nothing may be cut off.
    EXPECT_EQ(mailer_base_of("out.d/01f4000a"), "out.d/01f4000a");
    MailerState none = read_mailer_state(dir.file_system(), base);
    EXPECT_FALSE(none.hold);
    EXPECT_FALSE(none.tries);
    dir.write(base + ".hld", "1798761600");
    // The literal is split because "b" is a hex digit and would be read as part of \x04.
    dir.write(base + ".try", std::string("\x00\x00\x01\x00\x04"
                                         "busy",
                                         9));
    const MailerState state = read_mailer_state(dir.file_system(), base);
    ASSERT_TRUE(state.hold);
    EXPECT_EQ(state.hold->until, 1798761600);
    ASSERT_TRUE(state.tries);
    EXPECT_EQ(state.tries->bad, 1u);
    EXPECT_EQ(state.tries->last_error, "busy");
}

}  // namespace
