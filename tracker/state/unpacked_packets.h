// The memory of the packets /U unpacked, kept by the journal when the run
// keeps one: a packet whose messages reached the disk is never unpacked
// again, also when a stop or a failed removal left it in place. Kept
// abstract here so the unpacker knows nothing of how the journal is kept.
#ifndef VORELIN_TRACKER_STATE_UNPACKED_PACKETS_H
#define VORELIN_TRACKER_STATE_UNPACKED_PACKETS_H

#include <cstdint>
#include <string>

// Which packet file a path stood for when it was read: a new packet under
// an old name shows another size or time.
struct PacketStamp {
    int64_t size = 0;
    int64_t modified = 0;  // nanoseconds since 1970, UTC
};

class UnpackedPackets {
public:
    virtual ~UnpackedPackets() = default;
    // The run that unpacked this packet; 0 when none did, or when that
    // cannot be told (the packet is then unpacked: mail twice, not none).
    virtual int64_t unpacked_by(const std::string& path, const PacketStamp& stamp) = 0;
    // Every message of the packet is in durable batch `batch`: remembered
    // with that batch, once its files are durable and before the packet
    // goes; forgotten when they cannot be flushed.
    virtual void packet_unpacked(uint64_t batch, const std::string& path,
                                 const PacketStamp& stamp) = 0;
};

#endif
