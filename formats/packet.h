// The Type-2 packet (FTS-0001 with the FSC-0039 capability word, "Type 2+"):
// a 58-byte header, packed messages, and a terminator of two zero bytes.
// Sizes, offsets and constants, and the encoders and decoders shared by the
// packing actions and the unpacker.
#ifndef VORELIN_FORMATS_PACKET_H
#define VORELIN_FORMATS_PACKET_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/net_address.h"

namespace packet {

inline constexpr size_t kHeaderSize = 58;
inline constexpr size_t kTerminatorSize = 2;
inline constexpr char kTerminator[] = {'\0', '\0'};

// Header offsets.
inline constexpr size_t kOrigNode = 0;
inline constexpr size_t kDestNode = 2;
inline constexpr size_t kYear = 4;
inline constexpr size_t kMonth = 6;  // counted from 0
inline constexpr size_t kDay = 8;
inline constexpr size_t kHour = 10;
inline constexpr size_t kMinute = 12;
inline constexpr size_t kSecond = 14;
inline constexpr size_t kBaud = 16;
inline constexpr size_t kPacketType = 18;
inline constexpr size_t kOrigNet = 20;
inline constexpr size_t kDestNet = 22;
inline constexpr size_t kProductLow = 24;
inline constexpr size_t kRevisionMajor = 25;
inline constexpr size_t kPassword = 26;  // 8 bytes, no terminator needed
inline constexpr size_t kOrigZone = 34;
inline constexpr size_t kDestZone = 36;
inline constexpr size_t kAuxNet = 38;
inline constexpr size_t kCapabilitySwapped = 40;
inline constexpr size_t kProductHigh = 42;
inline constexpr size_t kRevisionMinor = 43;
inline constexpr size_t kCapability = 44;
inline constexpr size_t kOrigZone2 = 46;
inline constexpr size_t kDestZone2 = 48;
inline constexpr size_t kOrigPoint = 50;
inline constexpr size_t kDestPoint = 52;
inline constexpr size_t kProductData = 54;  // 4 bytes

inline constexpr size_t kPasswordSize = 8;
inline constexpr uint16_t kType2 = 2;
inline constexpr uint16_t kCapabilityType2Plus = 0x0001;
inline constexpr uint16_t kCapabilitySwappedCopy = 0x0100;

// Packed message: 14 bytes of fixed fields, the 20-byte date field, then
// recipient, sender, subject and text, each ended by a NUL.
inline constexpr size_t kMessageType = 0;
inline constexpr size_t kMsgOrigNode = 2;
inline constexpr size_t kMsgDestNode = 4;
inline constexpr size_t kMsgOrigNet = 6;
inline constexpr size_t kMsgDestNet = 8;
inline constexpr size_t kMsgAttributes = 10;
inline constexpr size_t kMsgCost = 12;
inline constexpr size_t kFixedSize = 14;
inline constexpr size_t kDateSize = 20;
inline constexpr uint16_t kPackedMessageType = 2;
// The longest name, subject or date text that readers use.
inline constexpr size_t kLongestText = 254;

}  // namespace packet

struct PacketHeader {
    NetAddress origin;
    NetAddress destination;
    int year = 1970;
    int month = 0;  // 0 = January
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    uint16_t packet_type = packet::kType2;
    std::string password;  // the first 8 characters are kept
};

// The 58 header bytes: Type 2+, every field not in PacketHeader zero
// except the capability word and its swapped copy.
std::string encode_packet_header(const PacketHeader& header);

// Reads the fields of PacketHeader from 58 bytes; missing bytes read as 0.
PacketHeader decode_packet_header(std::string_view bytes);

// The fixed fields and texts of a packed message, before its text.
struct PackedHeading {
    uint16_t message_type = packet::kPackedMessageType;
    uint16_t orig_node = 0;
    uint16_t dest_node = 0;
    uint16_t orig_net = 0;
    uint16_t dest_net = 0;
    uint16_t attributes = 0;
    uint16_t cost = 0;
    std::string date;  // the 20 bytes of the date field, as they are
    std::string to_name;
    std::string from_name;
    std::string subject;
};

// Fixed fields, the date field (cut or padded with NUL to 20 bytes), and
// the three texts, each cut at an embedded NUL and to `width` - 1 of its
// stored-message field, then ended by a NUL.
std::string encode_packed_heading(const PackedHeading& heading);

// One packed message as read from a packet.
struct PackedMessage {
    PackedHeading heading;
    std::string text;  // up to, not including, its NUL
};

enum class PacketRead {
    message,     // a complete message was read
    end,         // the terminator (or the end of the file after a message)
    incomplete,  // the bytes stop in the middle of a message
};

// Reads the message at `offset` of a packet's bytes and moves `offset`
// past it. The date is its fixed 20-byte field; each text is read to its
// NUL, however long, and at most kLongestText of its bytes are kept.
PacketRead read_packed_message(std::string_view packet_bytes, size_t& offset,
                               PackedMessage& message);

#endif
