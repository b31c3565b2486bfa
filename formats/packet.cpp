/*
 * Translates Type 2+ packet headers and packed messages between bytes and plain structs. Header
 * fields go to fixed offsets in a zeroed buffer, while a packed message is appended piece by piece
 * because its texts vary in length. encode_packed_heading stops before the message text, so the
 * caller adds the text, its NUL and finally the packet terminator. To read, a caller starts an
 * offset just after the header and calls read_packed_message with it until the result is no longer
 * `message`.
 */
#include "formats/packet.h"

#include <algorithm>

#include "formats/stored_message.h"
#include "platform/byte_fields.h"

namespace {

using platform::get_u16;
using platform::put_u16;

// The value is reduced to 16 bits without a range check, so a date part of -1 would be stored as
// 0xFFFF.
void put(unsigned char* record, size_t offset, int value) {
    put_u16(record + offset, static_cast<uint16_t>(value));
}

// Low byte first: 0x0304 is appended as 04 03.
void append_u16(std::string& out, uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

// A text as a packed message carries it: cut at an embedded NUL and to what
// the stored-message field of `width` bytes holds, then its NUL.
void append_text(std::string& out, const std::string& text, size_t width) {
    // Building from c_str() ends the copy at the first NUL. A NUL kept inside would make a reader
    // take the remainder for the next text. `width` must be at least 1, since width - 1 is
    // unsigned.
    const std::string field(text.c_str());
    out += field.substr(0, width - 1);
    out += '\0';
}

// The NUL-ended text at `offset`; false when the bytes end before its NUL.
bool read_text(std::string_view bytes, size_t& offset, std::string& text, size_t keep) {
    const size_t nul = bytes.find('\0', offset);
    if (nul == std::string_view::npos)
        return false;
    // `keep` limits the copy, not the distance moved: a 300-byte name kept to 254 bytes still
    // leaves the offset after its own NUL, where the next text begins.
    text = std::string(bytes.substr(offset, std::min(nul - offset, keep)));
    offset = nul + 1;
    return true;
}

}  // namespace

std::string encode_packet_header(const PacketHeader& h) {
    using namespace packet;
    unsigned char r[kHeaderSize] = {};
    put(r, kOrigNode, h.origin.node);
    put(r, kDestNode, h.destination.node);
    put(r, kYear, h.year);
    put(r, kMonth, h.month);
    put(r, kDay, h.day);
    put(r, kHour, h.hour);
    put(r, kMinute, h.minute);
    put(r, kSecond, h.second);
    put(r, kPacketType, h.packet_type);
    put(r, kOrigNet, h.origin.net);
    put(r, kDestNet, h.destination.net);
    // Eight characters fill the field with no terminator, as FTS-0001 allows.
    for (size_t i = 0; i < kPasswordSize && i < h.password.size() && h.password[i] != '\0'; ++i)
        r[kPassword + i] = static_cast<unsigned char>(h.password[i]);
    put(r, kOrigZone, h.origin.zone);
    put(r, kDestZone, h.destination.zone);
    put(r, kCapabilitySwapped, kCapabilitySwappedCopy);
    put(r, kCapability, kCapabilityType2Plus);
    // The zones are stored a second time here; decode_packet_header takes them from the first
    // pair.
    put(r, kOrigZone2, h.origin.zone);
    put(r, kDestZone2, h.destination.zone);
    put(r, kOrigPoint, h.origin.point);
    put(r, kDestPoint, h.destination.point);
    return std::string(reinterpret_cast<const char*>(r), kHeaderSize);
}

PacketHeader decode_packet_header(std::string_view bytes) {
    using namespace packet;
    // Copying what there is into a zeroed buffer lets the reads below go without length checks,
    // even for empty input.
    unsigned char r[kHeaderSize] = {};
    for (size_t i = 0; i < kHeaderSize && i < bytes.size(); ++i)
        r[i] = static_cast<unsigned char>(bytes[i]);
    PacketHeader h;
    h.origin = NetAddress{get_u16(r + kOrigZone), get_u16(r + kOrigNet), get_u16(r + kOrigNode),
                          get_u16(r + kOrigPoint)};
    h.destination = NetAddress{get_u16(r + kDestZone), get_u16(r + kDestNet),
                               get_u16(r + kDestNode), get_u16(r + kDestPoint)};
    h.year = get_u16(r + kYear);
    h.month = get_u16(r + kMonth);
    h.day = get_u16(r + kDay);
    h.hour = get_u16(r + kHour);
    h.minute = get_u16(r + kMinute);
    h.second = get_u16(r + kSecond);
    h.packet_type = get_u16(r + kPacketType);
    h.password = platform::get_text(r + kPassword, kPasswordSize + 1);
    return h;
}

std::string encode_packed_heading(const PackedHeading& h) {
    std::string out;
    // No offsets are used here, so the order of these seven calls is the layout; it must follow
    // the kMessageType to kMsgCost offsets that the reader uses.
    append_u16(out, h.message_type);
    append_u16(out, h.orig_node);
    append_u16(out, h.dest_node);
    append_u16(out, h.orig_net);
    append_u16(out, h.dest_net);
    append_u16(out, h.attributes);
    append_u16(out, h.cost);
    std::string date = h.date.substr(0, packet::kDateSize);
    date.resize(packet::kDateSize, '\0');
    out += date;
    append_text(out, h.to_name, stored_message::kNameSize);
    append_text(out, h.from_name, stored_message::kNameSize);
    append_text(out, h.subject, stored_message::kSubjectSize);
    return out;
}

PacketRead read_packed_message(std::string_view bytes, size_t& offset, PackedMessage& message) {
    using namespace packet;
    // Comparing first keeps the unsigned subtraction from wrapping when the offset lies beyond the
    // end.
    const size_t left = offset < bytes.size() ? bytes.size() - offset : 0;
    if (left == 0)
        return PacketRead::end;
    // Message type 0 is the terminator: what follows it is not part of the packet.
    if (left >= kTerminatorSize && bytes[offset] == '\0' && bytes[offset + 1] == '\0')
        return PacketRead::end;
    // This has to follow the terminator test: two zero bytes are fewer than the 34 required here
    // and would otherwise count as incomplete.
    if (left < kFixedSize + kDateSize)
        return PacketRead::incomplete;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + offset);
    PackedHeading& h = message.heading;
    // Any non-zero type is read with this same layout and left for the caller to judge.
    h.message_type = get_u16(p + kMessageType);
    h.orig_node = get_u16(p + kMsgOrigNode);
    h.dest_node = get_u16(p + kMsgDestNode);
    h.orig_net = get_u16(p + kMsgOrigNet);
    h.dest_net = get_u16(p + kMsgDestNet);
    h.attributes = get_u16(p + kMsgAttributes);
    h.cost = get_u16(p + kMsgCost);
    h.date = std::string(bytes.substr(offset + kFixedSize, kDateSize));
    // A working copy: `offset` itself moves once all four texts have been found, so a cut message
    // leaves it at the message's start. `message` may be partly overwritten by then.
    size_t at = offset + kFixedSize + kDateSize;
    if (!read_text(bytes, at, h.to_name, kLongestText) ||
        !read_text(bytes, at, h.from_name, kLongestText) ||
        !read_text(bytes, at, h.subject, kLongestText) ||
        !read_text(bytes, at, message.text, std::string_view::npos)) {
        return PacketRead::incomplete;
    }
    offset = at;
    return PacketRead::message;
}
