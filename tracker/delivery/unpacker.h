// /U: unpacks the netmail of the Type-2 packets in one directory into stored
// messages in another, before the scan. A packet goes only once every one
// of its messages is stored and on stable storage: its removal waits in the
// durable batch its messages are in, and a batch is handed over once enough
// messages wait, so that a stopped run leaves only the last batch's packets
// to unpack again. Echomail, damaged packets and files that are not Type-2
// packets stay where they are.
#ifndef VORELIN_TRACKER_DELIVERY_UNPACKER_H
#define VORELIN_TRACKER_DELIVERY_UNPACKER_H

#include <string>

#include "tracker/compose/compose_memory.h"
#include "tracker/state/durable_batch.h"
#include "tracker/state/file_publishing.h"
#include "tracker/state/unpacked_packets.h"

// Attribute bits a message keeps when it is unpacked: Private, Crash, File
// attached, bit 10, the receipt and audit requests.
inline constexpr uint16_t kUnpackedAttributeMask = 0x7413;

// What unpacking works with: `use_lastread` keeps the lastread file of the
// target directory up to date; `packets` is none when the run keeps no
// journal.
struct Unpacking {
    const FilePublishing& publishing;
    const BatchFlush& flush;
    bool use_lastread = false;
    ComposeMemory& memory;
    UnpackedPackets* packets = nullptr;
};

// Every batch of it is durable and settled when it returns, so that what
// follows (another /U of the same directory, the scan) finds the packets
// that went gone.
void unpack_packets(const Unpacking& unpacking, const std::string& from_directory,
                    const std::string& to_directory);

#endif
