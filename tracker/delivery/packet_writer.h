// The bytes the packing actions put into a Type-2 packet: the packet header
// of this moment, and the heading of a stored message being packed.
#ifndef VORELIN_TRACKER_DELIVERY_PACKET_WRITER_H
#define VORELIN_TRACKER_DELIVERY_PACKET_WRITER_H

#include <cstdint>
#include <string>

#include "formats/net_address.h"
#include "formats/stored_message.h"
#include "platform/clock.h"
#include "tracker/state/config.h"

// A Type 2+ header with the local time of now and the first eight
// characters of `password`.
std::string write_packet_header(platform::Clock& clock, const NetAddress& origin,
                                const NetAddress& destination, const std::string& password);

// Fixed fields, date, names and subject of a stored message as packed:
// its attribute word as it stands, cost 0, the 20 date bytes unchanged.
std::string write_packed_heading_from_stored(const StoredMessageHeader& header);

// The attribute word after the configured clear or set mask of packing.
uint16_t attributes_after_clear_mask(const ConfigRecord& config, uint16_t attributes);
uint16_t attributes_after_set_mask(const ConfigRecord& config, uint16_t attributes);

#endif
