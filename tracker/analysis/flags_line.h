// The words of a FLAGS control line: the ten that the scripts can test set
// their flags; words the node lists in extra_flags pass silently; any other
// word is reported.
#ifndef VORELIN_TRACKER_ANALYSIS_FLAGS_LINE_H
#define VORELIN_TRACKER_ANALYSIS_FLAGS_LINE_H

#include <cstdint>
#include <string>

#include "tracker/analysis/line_words.h"
#include "tracker/state/log.h"

// Reads every word left in `words`; returns the FlagsWord bits of the known
// ones. `extra_flags` is the configured comma-separated list.
uint16_t read_flags_words(Log& log, const std::string& extra_flags, LineWords& words);

#endif
