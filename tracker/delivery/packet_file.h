// Adding one packed message to a packet file of the outbound tree. A sound
// packet is its header, whole messages and the two-byte terminator, which
// the new message overwrites; the terminator follows it in the same write,
// so the packet is sound again after every message. A packet found in any
// other shape (cut off while written, or with bytes after a terminator) is
// first cut back to its last complete message.
#ifndef VORELIN_TRACKER_DELIVERY_PACKET_FILE_H
#define VORELIN_TRACKER_DELIVERY_PACKET_FILE_H

#include <functional>
#include <string>

#include "tracker/delivery/delivery_memory.h"
#include "tracker/state/file_publishing.h"
#include "tracker/state/node_flags.h"

enum class PacketAdd {
    appended,  // to the packet that was there
    created,   // a new packet of `header` and the message
    failed,    // logged; the packet is as it was
};

// `message` is the packed message with the NUL that ends its text.
// `make_folders` makes the folders of a new packet; it is called only when
// the packet has to be created, and created where it is missing.
PacketAdd add_to_packet(
    const FilePublishing& publishing, NodeFlags& node_flags, DeliveryMemory& memory,
    const std::string& path, const std::string& header, const std::string& message,
    const std::function<void()>& make_folders = [] {});

// Cuts a packet that does not end with its terminator back to its last
// complete message; one without a whole header holds no message and is
// removed. True when the packet is sound now (noted for the durable
// batch when it was changed), false after logging why not.
bool repair_packet(const FilePublishing& publishing, NodeFlags& node_flags, DeliveryMemory& memory,
                   const std::string& path);

#endif
