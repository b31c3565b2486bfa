/*
 * Lays out JAM records as byte strings in memory. A message is encoded back to front: its
 * subfields come first, because the fixed header placed before them stores their total length. The
 * base header is a plain byte array that starts out in new_base_header and is then read and
 * patched by offset through the two field accessors. An index record holds the offset of a message
 * header, so the caller must know where that header goes before encoding it.
 */
#include "formats/jam_records.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "platform/byte_fields.h"

namespace {

// The header carries the data length, so no terminator follows the data, and an empty text still
// produces a subfield, with length 0.
void append_subfield(std::string& out, uint16_t id, const std::string& data) {
    unsigned char head[jam::kSubfieldHeaderSize] = {};
    platform::put_u16(head + jam::subfield::kId, id);
    platform::put_u16(head + jam::subfield::kHighId, 0);
    platform::put_u32(head + jam::subfield::kDataLength, static_cast<uint32_t>(data.size()));
    out.append(reinterpret_cast<const char*>(head), sizeof head);
    out += data;
}

// The serial becomes eight lowercase hexadecimal digits with leading zeros: 0x1A2B gives the
// address, a space and "00001a2b". The cast makes the argument match %lx on platforms where
// uint32_t is not a long.
std::string msgid_text(const std::string& from_address, uint32_t serial) {
    char number[16];
    std::snprintf(number, sizeof number, "%08lx", static_cast<unsigned long>(serial));
    return from_address + " " + number;
}

std::string subfields_of(const JamMessageFields& fields, uint32_t serial) {
    std::string out;
    append_subfield(out, jam::kOriginAddress, fields.from_address);
    append_subfield(out, jam::kSenderName, fields.from_name);
    append_subfield(out, jam::kReceiverName, fields.to_name);
    append_subfield(out, jam::kSubject, fields.subject);
    append_subfield(out, jam::kMsgId, msgid_text(fields.from_address, serial));
    return out;
}

}  // namespace

// The offset is not checked: four bytes starting at it must lie inside the array. The same holds
// for the setter.
uint32_t base_header_field(const JamBaseHeader& header, size_t offset) {
    return platform::get_u32(header.data() + offset);
}

void set_base_header_field(JamBaseHeader& header, size_t offset, uint32_t value) {
    platform::put_u32(header.data() + offset, value);
}

JamBaseHeader new_base_header(uint32_t date_created) {
    // The braces zero the array, so each field not set below reads as 0.
    JamBaseHeader header{};
    std::copy(std::begin(jam::kSignature), std::end(jam::kSignature),
              header.begin() + jam::base::kSignatureAt);
    set_base_header_field(header, jam::base::kDateCreated, date_created);
    set_base_header_field(header, jam::base::kPasswordCrc, jam::kNoCrc);
    set_base_header_field(header, jam::base::kBaseMessageNumber, jam::kFirstBaseMessageNumber);
    return header;
}

std::string encode_jam_message(const JamMessageFields& fields, const JamPlacement& placement) {
    const std::string subfields = subfields_of(fields, placement.serial);
    unsigned char head[jam::kMessageHeaderSize] = {};
    std::copy(std::begin(jam::kSignature), std::end(jam::kSignature),
              head + jam::message::kSignatureAt);
    platform::put_u16(head + jam::message::kRevision, jam::kRevision);
    platform::put_u32(head + jam::message::kSubfieldLength,
                      static_cast<uint32_t>(subfields.size()));
    // No CRC is computed: the MSGID text is among the subfields, yet this field holds kNoCrc, as
    // the reply and password fields do.
    platform::put_u32(head + jam::message::kMsgIdCrc, jam::kNoCrc);
    platform::put_u32(head + jam::message::kReplyCrc, jam::kNoCrc);
    platform::put_u32(head + jam::message::kDateWritten, placement.date);
    platform::put_u32(head + jam::message::kDateReceived, placement.date);
    platform::put_u32(head + jam::message::kMessageNumber, placement.message_number);
    platform::put_u32(head + jam::message::kAttribute,
                      jam::kAttributeLocal | jam::kAttributeTypeEcho);
    platform::put_u32(head + jam::message::kTextOffset, placement.text_offset);
    platform::put_u32(head + jam::message::kTextLength, placement.text_length);
    platform::put_u32(head + jam::message::kPasswordCrc, jam::kNoCrc);
    // The explicit length is needed because the header contains zero bytes, at which a string
    // built from the pointer alone would end.
    return std::string(reinterpret_cast<const char*>(head), sizeof head) + subfields;
}

std::string encode_jam_index_record(uint32_t header_offset) {
    // Unlike the message header buffer this one is not zeroed, so the writes below must cover the
    // whole record.
    unsigned char record[jam::kIndexRecordSize];
    platform::put_u32(record + jam::index_record::kReceiverCrc, jam::kNoCrc);
    platform::put_u32(record + jam::index_record::kHeaderOffset, header_offset);
    return std::string(reinterpret_cast<const char*>(record), sizeof record);
}
