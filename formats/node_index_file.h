// The node index vorelin.ndx: a plain sequence of 8-byte records, each an
// address as stored, with no header. Written by KOBLEX (rebuild) and ZEMBRAL
// (append), read whole by the tracker.
#ifndef VORELIN_FORMATS_NODE_INDEX_FILE_H
#define VORELIN_FORMATS_NODE_INDEX_FILE_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "formats/net_address.h"

inline constexpr char kNodeIndexFile[] = "vorelin.ndx";
inline constexpr size_t kIndexRecordSize = 8;

using IndexRecord = NetAddress;

// Every complete record of the file's bytes, in file order; trailing bytes
// that do not make a whole record are ignored.
std::vector<IndexRecord> decode_index_records(std::string_view bytes);

// The 8 bytes of one record.
std::string encode_index_record(const IndexRecord& record);

#endif
