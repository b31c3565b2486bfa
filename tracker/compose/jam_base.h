// Opening and closing a JAM message base for one posting. The base is
// created when it does not exist; its header is held in memory between the
// two calls and written back whole at the end.
#ifndef VORELIN_TRACKER_COMPOSE_JAM_BASE_H
#define VORELIN_TRACKER_COMPOSE_JAM_BASE_H

#include <memory>
#include <string>

#include "formats/jam_records.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "tracker/compose/compose_memory.h"
#include "tracker/state/log.h"

// The .jhr file of `base_path` open for writing, with `header` read from it
// (its modification counter already counted up) or, for a base created now,
// written to it; the first time in a run, an existing base's active count
// is set to the messages its index holds. A new base also gets an empty
// last-read file, without which the common JAM readers refuse the base.
// Null, after logging why, when the base can neither be opened nor
// created, or is damaged (its header file shorter than the base header or
// without the signature).
std::unique_ptr<platform::File> open_jam_base(platform::FileSystem& fs, platform::Clock& clock,
                                              Log& log, ComposeMemory& memory,
                                              const std::string& base_path, JamBaseHeader& header);

// Writes `header` back at the start of the .jhr file and closes it. False,
// after logging it with the reason of the step that failed, when that did
// not fully reach the file.
bool close_jam_base(Log& log, platform::File& header_file, const JamBaseHeader& header);

#endif
