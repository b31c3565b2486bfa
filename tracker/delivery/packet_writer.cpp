#include "tracker/delivery/packet_writer.h"

#include "formats/packet.h"

std::string write_packet_header(Tracker& t, const NetAddress& origin, const NetAddress& destination,
                                const std::string& password) {
    const platform::LocalTime now = t.env.clock.local_now();
    PacketHeader h;
    h.origin = origin;
    h.destination = destination;
    h.year = now.year;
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
    // The date field's bytes as the message holds them.
    h.date = encode_message_header(header).substr(stored_message::kDateTime,
                                                  stored_message::kDateTimeSize);
    h.to_name = header.to_name;
    h.from_name = header.from_name;
    h.subject = header.subject;
    return encode_packed_heading(h);
}

uint16_t attributes_after_clear_mask(const ConfigRecord& config, uint16_t attributes) {
    return static_cast<uint16_t>(attributes &
                                 ~attributes_from_compact_mask(config.pack_clear_attrs));
}

uint16_t attributes_after_set_mask(const ConfigRecord& config, uint16_t attributes) {
    return static_cast<uint16_t>(attributes | attributes_from_compact_mask(config.pack_set_attrs));
}
