/*
 * Compares the message pieces byte for byte with expected text under a clock that stands still.
 * Since the clock never moves within a test, serials grow only through the counter, and the MSGID
 * at the end of each piece shows how many were drawn before it. Stored headers are decoded again
 * to check their fields, while packed headings are compared as raw bytes.
 */
#include "tracker/compose/message_writer.h"

#include <gtest/gtest.h>

#include "formats/stored_message.h"
#include "platform/byte_fields.h"
#include "testing/fixed_clock.h"

namespace {

// 5 March 2026, 09:07:03 local time; the offset varies per test.
constexpr std::time_t kNow = 1772698023;

// Built anew for each test, so the first serial is always kNow itself. The offset of 3600 seconds
// turns 08:07:03 UTC into the expected 09:07:03.
struct WriterFixture : ::testing::Test {
    testkit::FixedClock clock{kNow, 3600};
    SerialCounter serials;
};

TEST_F(WriterFixture, StoredHeaderAndAddressLines) {
    std::string out;
    write_message_header(serials, clock, /*kill_sent=*/true, out, "Vorelin", {2, 345, 1, 5},
                         std::string(40, 'T'), {2, 345, 2, 0}, "Your mail", "@fidonet");
    // Stops the test here if the output is too short, because substr(190) below would throw when
    // the string ends before that position.
    ASSERT_GT(out.size(), 190u);
    const StoredMessageHeader h = decode_message_header(out.substr(0, 190));
    EXPECT_EQ(h.from_name, "Vorelin");
    // The name field has 36 bytes; 35 letters leave one for the NUL.
    EXPECT_EQ(h.to_name, std::string(35, 'T')) << "cut to the field";
    EXPECT_EQ(h.date_time, "05 Mar 26  09:07:03");
    EXPECT_EQ(h.orig_node, 1);
    EXPECT_EQ(h.orig_net, 345);
    EXPECT_EQ(h.dest_node, 2);
    EXPECT_EQ(h.dest_net, 345);
    EXPECT_EQ(h.further, std::string(8, '\0'));
    // Private and local give 0x0101, and kill_sent adds 0x0080. The next test passes false and
    // gets 0x0101.
    EXPECT_EQ(h.attributes, 0x0181);
    const std::string serial = "69a939a7";  // kNow in hex, counter 0
    // The literal is split after \x01 because F is a hex digit: written together, "\x01F" would be
    // read as one longer escape.
    EXPECT_EQ(out.substr(190),
              "\x01INTL 2:345/2 2:345/1\r\x01"
              "FMPT 5\r\x01MSGID: 2:345/1.5@fidonet " +
                  serial + "\r");
}

TEST_F(WriterFixture, SerialsOfOneSecondDifferByOne) {
    std::string out;
    EXPECT_EQ(next_serial(serials, clock), static_cast<uint32_t>(kNow));
    EXPECT_EQ(next_serial(serials, clock), static_cast<uint32_t>(kNow) + 1);
    // The two direct calls used up ...a7 and ...a8, so this message's MSGID ends in a9.
    write_message_header(serials, clock, /*kill_sent=*/false, out, "a", {1, 2, 3, 0}, "b",
                         {1, 2, 4, 9}, "s", "");
    EXPECT_EQ(decode_message_header(out).attributes, 0x0101);
    EXPECT_EQ(out.substr(190), "\x01INTL 1:2/4 1:2/3\r\x01TOPT 9\r\x01MSGID: 1:2/3 69a939a9\r");
}

TEST_F(WriterFixture, PackedHeadingForNetmailAndEchomail) {
    std::string out;
    write_packed_heading(serials, clock, out, "From", {2, 5020, 1, 0}, "To", {2, 5030, 7, 0},
                         "Subj", "netmail");
    // Little-endian 16-bit values: 2, the nodes 1 and 7, the nets 5020 (0x139c) and 5030 (0x13a6),
    // the attributes 0x0101 and a zero. The length is given because the literal contains NULs.
    const std::string fixed("\x02\x00\x01\x00\x07\x00\x9c\x13\xa6\x13\x01\x01\x00\x00", 14);
    EXPECT_EQ(out.substr(0, 14), fixed);
    EXPECT_EQ(out.substr(14, 20), std::string("05 Mar 26  09:07:03\0", 20));
    EXPECT_EQ(out.substr(34), std::string("To\0From\0Subj\0", 13) +
                                  "\x01INTL 2:5030/7 2:5020/1\r\x01MSGID: 2:5020/1 69a939a7\r");

    out.clear();
    write_packed_heading(serials, clock, out, "From", {2, 5020, 1, 0}, "To", {2, 5030, 7, 0},
                         "Subj", "R50.SYSOP");
    // The variable part starts at 47: 14 fixed bytes, 20 for the date with its NUL and 13 for the
    // three texts with theirs. Clearing `out` did not reset the counter, hence a8.
    EXPECT_EQ(out.substr(47), "AREA:R50.SYSOP\r\x01MSGID: 2:5020/1 69a939a8\r");
}

TEST_F(WriterFixture, ViaTearAndOriginLines) {
    const std::pair<long, const char*> offsets[] = {
        {3600, "UTC+1"}, {0, "UTC+0"}, {-5 * 3600, "UTC-5"}, {-1800, "UTC+0"}};
    for (const auto& [offset, text] : offsets) {
        // The instant moves against the offset, so their sum stays the same. For -18000 the clock
        // stands at kNow + 21600, and the local time is again kNow + 3600.
        testkit::FixedClock local{kNow + 3600 - offset, offset};  // 09:07:03 local in every zone
        std::string out;
        write_via_line(local, out, "2:5020/100");
        EXPECT_EQ(out, std::string("\x01Via 2:5020/100 @20260305.090703.") + text +
                           " Vorelin 3.10.Beta1/Win32\r");
    }
    std::string out;
    write_tear_line(out);
    write_origin_line(out, "2:5020/100");
    EXPECT_EQ(out, std::string("\r--- Vorelin 3.10.Beta1/Win32 ") + kCreditText +
                       "\r * Origin: Vorelin 3.10.Beta1/Win32 " + kCreditText + " (2:5020/100)");
}

}  // namespace
