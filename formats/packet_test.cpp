/*
 * Compares the packet encoders and the reader with byte strings written out by hand, so a mistake
 * made alike in encoding and decoding cannot cancel itself out. Literal offsets and sizes are used
 * in place of the packet constants, which means a changed constant fails here too. The reader
 * tests build their input with message_bytes and follow the offset as well as the decoded fields.
 */
#include "formats/packet.h"

#include <gtest/gtest.h>

namespace {

// Bytes written out by hand from the Type 2+ layout, little-endian.
std::string bytes(std::initializer_list<int> values) {
    // Appending one value at a time keeps zero bytes, which would end a plain literal converted to
    // a string.
    std::string out;
    for (int v : values)
        out += static_cast<char>(v);
    return out;
}

// Both nets and the destination node consist of two different non-zero bytes, such as 5020 =
// 0x139C, so a swapped byte order shows up.
TEST(Packet, HeaderFieldsSitAtTheirOffsets) {
    PacketHeader h;
    h.origin = NetAddress{2, 5020, 100, 7};
    h.destination = NetAddress{1, 0x1234, 0x0506, 0};
    h.year = 2026;
    h.month = 11;
    h.day = 31;
    h.hour = 23;
    h.minute = 58;
    h.second = 59;
    h.password = "secret";
    const std::string expected = bytes({
        0x64, 0x00,  // origin node 100
        0x06, 0x05,  // destination node
        0xEA, 0x07,  // year 2026
        0x0B, 0x00,  // month, December counted from 0
        0x1F, 0x00,  // day
        0x17, 0x00,  // hour
        0x3A, 0x00,  // minute
        0x3B, 0x00,  // second
        0x00, 0x00,  // baud
        0x02, 0x00,  // packet type
        0x9C, 0x13,  // origin net 5020, also for a point
        0x34, 0x12,  // destination net
        0x00,        // product code, low
        0x00,        // revision, major
        's',  'e',  'c',  'r',  'e', 't', 0x00, 0x00, 0x02, 0x00,  // origin zone
        0x01, 0x00,                                                // destination zone
        0x00, 0x00,                                                // auxiliary net
        0x00, 0x01,                                                // capability word, swapped copy
        0x00,                                                      // product code, high
        0x00,                                                      // revision, minor
        0x01, 0x00,                                                // capability word
        0x02, 0x00,                                                // origin zone again
        0x01, 0x00,                                                // destination zone again
        0x07, 0x00,                                                // origin point
        0x00, 0x00,                                                // destination point
        0x00, 0x00, 0x00, 0x00,                                    // product data
    });
    // Checks the hand-written list itself first: a byte left out would shift all that follows and
    // make the comparison hard to read.
    ASSERT_EQ(expected.size(), 58u);
    EXPECT_EQ(encode_packet_header(h), expected);

    // Decoding starts from the hand-written bytes, not from the encoder's output, so each
    // direction is tested on its own.
    const PacketHeader back = decode_packet_header(expected);
    EXPECT_EQ(back.origin, h.origin);
    EXPECT_EQ(back.destination, h.destination);
    EXPECT_EQ(back.packet_type, 2);
    EXPECT_EQ(back.password, "secret");
    EXPECT_EQ(back.month, 11);
}

TEST(Packet, PasswordFillsItsEightBytesAtMost) {
    const struct {
        const char* password;
        // A std::string, since the padded values contain NULs that a comparison with a plain
        // literal would not see.
        std::string field;
    } cases[] = {
        {"", std::string(8, '\0')},
        {"abc", std::string("abc\0\0\0\0\0", 8)},
        {"12345678", "12345678"},
        {"1234567890", "12345678"},
    };
    for (const auto& c : cases) {
        PacketHeader h;
        h.password = c.password;
        const std::string header = encode_packet_header(h);
        EXPECT_EQ(header.substr(26, 8), c.field) << c.password;
        // The zone starts directly after the password. Without the limit of eight, "1234567890"
        // would put '9' and '0' into bytes 34 and 35, which are zero here because the origin is
        // left at its default.
        EXPECT_EQ(header.substr(34, 2), std::string(2, '\0')) << "the zone after it is untouched";
    }
}

TEST(Packet, PackedHeadingHasFixedFieldsDateAndThreeTexts) {
    PackedHeading h;
    h.orig_node = 1;
    h.dest_node = 2;
    h.orig_net = 0x0304;
    h.dest_net = 0x0506;
    h.attributes = 0x0181;
    h.cost = 9;
    h.date = "01 Jan 26  12:00:00";
    h.to_name = "Sysop";
    h.from_name = "John";
    h.subject = "Hi";
    // The parts are 14, 20 and 14 bytes long. The date text has 19 characters, so the encoder has
    // to add one NUL to fill its field. The lengths are given explicitly because the literals
    // contain NULs.
    const std::string expected = bytes({2, 0, 1, 0, 2, 0, 4, 3, 6, 5, 0x81, 0x01, 9, 0}) +
                                 std::string("01 Jan 26  12:00:00\0", 20) +
                                 std::string("Sysop\0John\0Hi\0", 14);
    EXPECT_EQ(encode_packed_heading(h), expected);
}

TEST(Packet, PackedTextsAreCutToTheStoredFields) {
    // Each text is longer than its field: 25 date bytes become 20, 40 name characters become 35
    // and 80 subject characters become 71, the last two leaving one byte for the NUL.
    PackedHeading h;
    h.date = std::string(25, 'd');
    h.to_name = std::string(40, 't');
    // The length 5 puts "cd" really into the string; without it the literal would already end at
    // "ab" and the cut would not be tested.
    h.from_name = std::string("ab\0cd", 5);
    h.subject = std::string(80, 's');
    const std::string out = encode_packed_heading(h);
    EXPECT_EQ(out.substr(14, 20), std::string(20, 'd'));
    // The date has no NUL of its own after it, so the recipient begins at byte 14 + 20 = 34.
    EXPECT_EQ(out.substr(34),
              std::string(35, 't') + '\0' + "ab" + '\0' + std::string(71, 's') + '\0');
}

// The fixed fields are type 2, nodes 1 and 2, nets 3 and 4, attributes 0x0010 and cost 0. `date`
// must be exactly 20 bytes, since nothing pads it here and the texts would shift.
std::string message_bytes(const std::string& date, const std::string& texts) {
    return bytes({2, 0, 1, 0, 2, 0, 3, 0, 4, 0, 0x10, 0, 0, 0}) + date + texts;
}

TEST(Packet, ReaderTakesTheDateAsItsFixedField) {
    // A date text shorter than its field: the names still start at byte 34.
    const std::string date = std::string("1 Jan 26\0", 9) + std::string(11, 'x');
    const std::string packet =
        message_bytes(date, std::string("To\0From\0Subj\0Text\r\0", 19)) + std::string(2, '\0');
    size_t offset = 0;
    PackedMessage m;
    ASSERT_EQ(read_packed_message(packet, offset, m), PacketRead::message);
    // The NUL and the filler after it are expected back as well. A reader that stopped at the NUL
    // would look for the recipient at byte 23, among the x's.
    EXPECT_EQ(m.heading.date, date);
    EXPECT_EQ(m.heading.to_name, "To");
    EXPECT_EQ(m.heading.from_name, "From");
    EXPECT_EQ(m.heading.subject, "Subj");
    EXPECT_EQ(m.heading.attributes, 0x0010);
    EXPECT_EQ(m.heading.orig_net, 3);
    EXPECT_EQ(m.text, "Text\r");
    // The offset carries over from the first call and now stands on the two zero bytes of the
    // terminator.
    EXPECT_EQ(read_packed_message(packet, offset, m), PacketRead::end);
}

TEST(Packet, LongTextsAreReadToTheirNulAndKeptTo254) {
    const std::string long_name(300, 'n');
    // Of the two NULs at the end, the first closes the subject and the second closes an empty
    // message text; no terminator follows.
    const std::string packet =
        message_bytes(std::string(20, '\0'), long_name + '\0' + "From" + '\0' + "S" + '\0' + '\0');
    size_t offset = 0;
    PackedMessage m;
    ASSERT_EQ(read_packed_message(packet, offset, m), PacketRead::message);
    EXPECT_EQ(m.heading.to_name, std::string(254, 'n'));
    // If the reader had moved on by the 254 bytes it kept, the sender would come out as the
    // remaining 46 n's.
    EXPECT_EQ(m.heading.from_name, "From");
    EXPECT_EQ(m.heading.subject, "S");
    EXPECT_EQ(m.text, "");
    EXPECT_EQ(offset, packet.size());
}

TEST(Packet, ReaderTellsTheEndFromACutMessage) {
    // 14 fixed bytes, 20 date bytes and 11 text bytes, 45 in all. The cuts below fall inside the
    // fixed fields (13), inside the date (30) and just before the last NUL (44).
    const std::string whole =
        message_bytes(std::string(20, '\0'), std::string("T\0F\0S\0body\0", 11));
    const struct {
        std::string bytes;
        PacketRead expected;
    } cases[] = {
        {"", PacketRead::end},
        {std::string(2, '\0'), PacketRead::end},
        {std::string(2, '\0') + "junk after the terminator", PacketRead::end},
        {std::string(1, '\0'), PacketRead::incomplete},
        {whole.substr(0, 13), PacketRead::incomplete},
        {whole.substr(0, 30), PacketRead::incomplete},
        {whole.substr(0, whole.size() - 1), PacketRead::incomplete},  // text without its NUL
        {whole, PacketRead::message},
    };
    for (const auto& c : cases) {
        size_t offset = 0;
        PackedMessage m;
        EXPECT_EQ(read_packed_message(c.bytes, offset, m), c.expected) << c.bytes.size();
        // The 44-byte case matters most here: three texts have been read when the fourth turns out
        // to be cut, and the caller's offset must still not have moved.
        if (c.expected != PacketRead::message) {
            EXPECT_EQ(offset, 0u) << "the offset stays where the message began";
        }
    }
}

}  // namespace
