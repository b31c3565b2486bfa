// Adding one message to an open JAM base: its text to the .jdt file, its
// header and subfields to the .jhr file, its index record to the .jdx file,
// in that order, so that an index record only ever points at a complete
// message.
#ifndef VORELIN_TRACKER_COMPOSE_JAM_POSTING_H
#define VORELIN_TRACKER_COMPOSE_JAM_POSTING_H

#include <cstdint>
#include <string>

#include "formats/jam_records.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "tracker/state/log.h"
#include "tracker/state/serial_counter.h"

// Where the text of a posting comes from: a file open for reading at its
// start and its length, copied piece by piece, so that a text of any size
// passes through little memory.
struct JamText {
    platform::File& file;
    uint64_t size;
    std::string name;  // of the file, for the log
};

// Stores the text as a new message of the base whose .jhr file is open as
// `header_file`, and counts it in `base_header`. False, after logging why,
// when the message was not completely stored; the base header's count is
// then unchanged, and a text cut short is cut off the .jdt file again.
bool post_jam_message(platform::FileSystem& fs, platform::Clock& clock, Log& log,
                      SerialCounter& serials, const std::string& base_path,
                      platform::File& header_file, JamBaseHeader& base_header, JamText text,
                      const JamMessageFields& fields);

#endif
