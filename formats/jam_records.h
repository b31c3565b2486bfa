// The records one JAM posting adds, as bytes: the base header of a new base,
// the message header with its subfields, and the index record. Kept apart
// from the file handling so that every byte can be checked on its own.
#ifndef VORELIN_FORMATS_JAM_RECORDS_H
#define VORELIN_FORMATS_JAM_RECORDS_H

#include <array>
#include <cstdint>
#include <string>

#include "formats/jam_format.h"

// The base header as it stands at the start of the .jhr file; held in
// memory while a posting runs and written back whole at its end.
using JamBaseHeader = std::array<unsigned char, jam::kBaseHeaderSize>;

uint32_t base_header_field(const JamBaseHeader& header, size_t offset);
void set_base_header_field(JamBaseHeader& header, size_t offset, uint32_t value);

// The header of an empty base created at `date_created` (a JAM date).
JamBaseHeader new_base_header(uint32_t date_created);

// What the script says about the message.
struct JamMessageFields {
    std::string from_address;  // as written, domain included
    std::string from_name;
    std::string to_name;
    std::string subject;
};

// Where and when the message goes into the base.
struct JamPlacement {
    uint32_t date = 0;  // written and received
    uint32_t message_number = 0;
    uint32_t text_offset = 0;
    uint32_t text_length = 0;
    uint32_t serial = 0;  // of the MSGID subfield
};

// Message header and subfields (origin address, sender, receiver, subject,
// MSGID, in this order) of a locally written echomail message.
std::string encode_jam_message(const JamMessageFields& fields, const JamPlacement& placement);

// Index record of the message whose header starts at `header_offset`.
std::string encode_jam_index_record(uint32_t header_offset);

#endif
