// Builds the bytes of a Type-2 packet for tests: the header and each packed
// message made by the same encoders the tracker reads them with, then the
// terminator unless the test wants the packet cut short.
#ifndef VORELIN_TESTING_PACKET_BUILDER_H
#define VORELIN_TESTING_PACKET_BUILDER_H

#include <string>

#include "formats/net_address.h"
#include "formats/packet.h"

namespace testkit {

// A packed message's heading from `from` to `to` (nets and nodes only),
// with names, a subject and the date of the fixtures; a test sets what
// matters to it.
inline PackedHeading packed_heading(const NetAddress& from, const NetAddress& to) {
    PackedHeading h;
    h.orig_net = from.net;
    h.orig_node = from.node;
    h.dest_net = to.net;
    h.dest_node = to.node;
    h.date = "05 Mar 26  09:07:03";
    h.from_name = "Sender";
    h.to_name = "Sysop";
    h.subject = "Subject";
    return h;
}

// A packed message: its heading, its text and the NUL that ends it.
inline std::string packed_message(const PackedHeading& heading, const std::string& text) {
    return encode_packed_heading(heading) + text + std::string(1, '\0');
}

class PacketBuilder {
public:
    PacketBuilder(const NetAddress& from, const NetAddress& to) {
        header.origin = from;
        header.destination = to;
    }

    PacketBuilder& message(const PackedHeading& heading, const std::string& text) {
        body += packed_message(heading, text);
        return *this;
    }
    // Bytes as they are, after the messages so far.
    PacketBuilder& raw(const std::string& bytes) {
        body += bytes;
        return *this;
    }
    // Leaves out the terminator, as a packet still being written does.
    PacketBuilder& without_terminator() {
        terminated = false;
        return *this;
    }

    std::string bytes() const {
        return encode_packet_header(header) + body +
               (terminated ? std::string(packet::kTerminator, packet::kTerminatorSize) : "");
    }

    PacketHeader header;
    std::string body;
    bool terminated = true;
};

}  // namespace testkit

#endif
