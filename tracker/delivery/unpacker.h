// /U: unpacks the netmail of the Type-2 packets in one directory into stored
// messages in another, before the scan. A packet goes only once every one
// of its messages is stored; echomail, damaged packets and files that are
// not Type-2 packets stay where they are.
#ifndef VORELIN_TRACKER_DELIVERY_UNPACKER_H
#define VORELIN_TRACKER_DELIVERY_UNPACKER_H

#include <string>

#include "tracker/compose/compose_memory.h"
#include "tracker/state/file_publishing.h"

// Attribute bits a message keeps when it is unpacked: Private, Crash, File
// attached, bit 10, the receipt and audit requests.
inline constexpr uint16_t kUnpackedAttributeMask = 0x7413;

// `use_lastread` keeps the lastread file of `to_directory` up to date.
void unpack_packets(const FilePublishing& publishing, bool use_lastread, ComposeMemory& memory,
                    const std::string& from_directory, const std::string& to_directory);

#endif
