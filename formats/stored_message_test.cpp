#include "formats/stored_message.h"

#include <gtest/gtest.h>

namespace {

// The expected bytes are put together here by hand, field by field at the
// documented offsets, so that they owe nothing to the encoder or to the
// offsets in stored_message.h.

std::string text_field(const std::string& text, size_t width) {
    return text + std::string(width - text.size(), '\0');
}

std::string le16(uint16_t value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

const std::string kFurther("\x11\x12\x13\x14\x15\x16\x17\x18", 8);

// Every number differs from the others in both bytes, so a field read from
// a neighbour's place or in the wrong byte order shows.
const std::string kGolden = text_field("Sysop Name", 36)             // 0: from name
                            + text_field("All", 36)                  // 36: to name
                            + text_field("Re: routing", 72)          // 72: subject
                            + text_field("01 Jan 26  12:34:56", 20)  // 144: date and time
                            + le16(0x0102)                           // 164: times read
                            + le16(0x0304)                           // 166: destination node
                            + le16(0x0506)                           // 168: origin node
                            + le16(0x0708)                           // 170: cost
                            + le16(0x090A)                           // 172: origin net
                            + le16(0x0B0C)                           // 174: destination net
                            + kFurther                               // 176: eight further bytes
                            + le16(0x1A1B)                           // 184: reply to
                            + le16(0x0181)                           // 186: attributes
                            + le16(0x2E2F);                          // 188: next reply

StoredMessageHeader golden_header() {
    StoredMessageHeader h;
    h.from_name = "Sysop Name";
    h.to_name = "All";
    h.subject = "Re: routing";
    h.date_time = "01 Jan 26  12:34:56";
    h.times_read = 0x0102;
    h.dest_node = 0x0304;
    h.orig_node = 0x0506;
    h.cost = 0x0708;
    h.orig_net = 0x090A;
    h.dest_net = 0x0B0C;
    h.further = kFurther;
    h.reply_to = 0x1A1B;
    h.attributes = 0x0181;
    h.next_reply = 0x2E2F;
    return h;
}

void expect_same_fields(const StoredMessageHeader& got, const StoredMessageHeader& want) {
    EXPECT_EQ(got.from_name, want.from_name);
    EXPECT_EQ(got.to_name, want.to_name);
    EXPECT_EQ(got.subject, want.subject);
    EXPECT_EQ(got.date_time, want.date_time);
    EXPECT_EQ(got.times_read, want.times_read);
    EXPECT_EQ(got.dest_node, want.dest_node);
    EXPECT_EQ(got.orig_node, want.orig_node);
    EXPECT_EQ(got.cost, want.cost);
    EXPECT_EQ(got.orig_net, want.orig_net);
    EXPECT_EQ(got.dest_net, want.dest_net);
    EXPECT_EQ(got.further, want.further);
    EXPECT_EQ(got.reply_to, want.reply_to);
    EXPECT_EQ(got.attributes, want.attributes);
    EXPECT_EQ(got.next_reply, want.next_reply);
}

TEST(StoredMessage, HeaderMatchesTheGoldenBytesBothWays) {
    ASSERT_EQ(kGolden.size(), 190u);
    EXPECT_EQ(stored_message::kHeaderSize, 190u);
    EXPECT_EQ(encode_message_header(golden_header()), kGolden);
    const StoredMessageHeader decoded = decode_message_header(kGolden);
    expect_same_fields(decoded, golden_header());
    EXPECT_EQ(decoded.raw, kGolden);
}

TEST(StoredMessage, TextsThatFillTheirFieldsWithoutATerminator) {
    // As other software may write them: every byte of the field is text.
    std::string full = kGolden;
    full.replace(36, 36, std::string(36, 'T'));
    full.replace(72, 72, std::string(72, 'S'));
    full.replace(144, 20, std::string(20, 'D'));
    const StoredMessageHeader h = decode_message_header(full);
    EXPECT_EQ(h.from_name, "Sysop Name");
    EXPECT_EQ(h.to_name, std::string(36, 'T'));
    EXPECT_EQ(h.subject, std::string(72, 'S'));
    EXPECT_EQ(h.date_time, std::string(20, 'D'));
    EXPECT_EQ(h.times_read, 0x0102) << "the next field starts where it should";
    EXPECT_EQ(encode_message_header(h), full) << "unchanged texts keep every byte";

    // A text of our own is cut so that its terminator fits.
    StoredMessageHeader composed = golden_header();
    composed.to_name = std::string(50, 'T');
    composed.subject = std::string(100, 'S');
    std::string expected = kGolden;
    expected.replace(36, 36, std::string(35, 'T') + '\0');
    expected.replace(72, 72, std::string(71, 'S') + '\0');
    EXPECT_EQ(encode_message_header(composed), expected);
}

TEST(StoredMessage, AShortHeaderReadsItsMissingBytesAsZero) {
    const StoredMessageHeader h = decode_message_header(kGolden.substr(0, 171));
    EXPECT_EQ(h.cost, 0x0008) << "only its low byte was there";
    EXPECT_EQ(h.orig_net, 0);
    EXPECT_EQ(h.further, std::string(8, '\0'));
    EXPECT_EQ(h.next_reply, 0);
    EXPECT_EQ(h.dest_node, 0x0304);
}

}  // namespace
