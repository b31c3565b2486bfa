/*
 * Fills the structs that encode_packet_header and encode_packed_heading turn into bytes, from the
 * clock and the caller's addresses or from a stored header. The date is handled apart, so that the
 * bytes read with a message go into its packed copy unaltered. The two mask functions only compute
 * a new attribute word; storing it is left to the caller.
 */
#include "tracker/delivery/packet_writer.h"

#include <string_view>

#include "formats/packet.h"
#include "platform/byte_fields.h"

namespace {

// The date field's bytes as the message holds them, as the whole header's
// encoding would give them (it keeps the bytes read while the text is
// unchanged), without encoding the other 170 bytes for every packed message.
std::string stored_date_field(const StoredMessageHeader& header) {
    using stored_message::kDateTime;
    using stored_message::kDateTimeSize;
    if (header.raw.size() == stored_message::kHeaderSize) {
        const std::string_view stored =
            std::string_view(header.raw).substr(kDateTime, kDateTimeSize);
        // A field of twenty characters has no NUL: find then gives npos and the whole field is
        // compared. Stored bytes "05 Mar 26", NUL, "junk!" match the text "05 Mar 26", so what
        // follows the NUL is kept as well.
        if (stored.substr(0, stored.find('\0')) == header.date_time)
            return std::string(stored);
    }
    std::string field(kDateTimeSize, '\0');
    platform::put_text(reinterpret_cast<unsigned char*>(field.data()), kDateTimeSize,
                       header.date_time);
    return field;
}

}  // namespace

std::string write_packet_header(platform::Clock& clock, const NetAddress& origin,
                                const NetAddress& destination, const std::string& password) {
    const platform::LocalTime now = clock.local_now();
    PacketHeader h;
    h.origin = origin;
    h.destination = destination;
    h.year = now.year;
    // The packet counts months from 0: March, 3 on the clock, goes in as 2.
    h.month = now.month - 1;
    h.day = now.day;
    h.hour = now.hour;
    h.minute = now.minute;
    h.second = now.second;
    h.password = password;
    return encode_packet_header(h);
}

std::string write_packed_heading_from_stored(const StoredMessageHeader& header) {
    PackedHeading h;
    h.orig_node = header.orig_node;
    h.dest_node = header.dest_node;
    h.orig_net = header.orig_net;
    h.dest_net = header.dest_net;
    h.attributes = header.attributes;
    h.cost = 0;
    h.date = stored_date_field(header);
    h.to_name = header.to_name;
    h.from_name = header.from_name;
    h.subject = header.subject;
    return encode_packed_heading(h);
}

uint16_t attributes_after_clear_mask(const ConfigRecord& config, uint16_t attributes) {
    // With an expanded mask of 0x0100, the word 0x0181 becomes 0x0081.
    return static_cast<uint16_t>(attributes &
                                 ~attributes_from_compact_mask(config.pack_clear_attrs));
}

uint16_t attributes_after_set_mask(const ConfigRecord& config, uint16_t attributes) {
    return static_cast<uint16_t>(attributes | attributes_from_compact_mask(config.pack_set_attrs));
}
