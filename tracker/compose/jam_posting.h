// Adding one message to an open JAM base: its text to the .jdt file, its
// header and subfields to the .jhr file, its index record to the .jdx file,
// in that order, so that an index record only ever points at a complete
// message.
#ifndef VORELIN_TRACKER_COMPOSE_JAM_POSTING_H
#define VORELIN_TRACKER_COMPOSE_JAM_POSTING_H

#include <string>

#include "formats/jam_records.h"
#include "platform/file_system.h"
#include "tracker/state/tracker.h"

// Stores `text` as a new message of the base whose .jhr file is open as
// `header_file`, and counts it in `base_header`. False, after logging why,
// when the message was not completely stored; the base header's count is
// then unchanged.
bool post_jam_message(Tracker& tracker, const std::string& base_path, platform::File& header_file,
                      JamBaseHeader& base_header, const std::string& text,
                      const JamMessageFields& fields);

#endif
