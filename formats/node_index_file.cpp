/*
 * Converts between index bytes and addresses, with zone, net, node and point at offsets 0, 2, 4
 * and 6. Both directions spell out this layout separately, so a change to one must be made in the
 * other.
 */
#include "formats/node_index_file.h"

#include "platform/byte_fields.h"

std::vector<IndexRecord> decode_index_records(std::string_view bytes) {
    std::vector<IndexRecord> records;
    records.reserve(bytes.size() / kIndexRecordSize);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    // A record is read when all of it fits: 20 bytes give records at 0 and 8, and the last 4 bytes
    // are dropped.
    for (size_t at = 0; at + kIndexRecordSize <= bytes.size(); at += kIndexRecordSize) {
        records.push_back(IndexRecord{platform::get_u16(p + at), platform::get_u16(p + at + 2),
                                      platform::get_u16(p + at + 4),
                                      platform::get_u16(p + at + 6)});
    }
    return records;
}

std::string encode_index_record(const IndexRecord& record) {
    std::string bytes(kIndexRecordSize, '\0');
    auto* p = reinterpret_cast<unsigned char*>(bytes.data());
    platform::put_u16(p, record.zone);
    platform::put_u16(p + 2, record.net);
    platform::put_u16(p + 4, record.node);
    platform::put_u16(p + 6, record.point);
    return bytes;
}
