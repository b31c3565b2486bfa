// The run's duplicate check: every MSGID control line is kept, and a line
// equal to one kept before (byte for byte) marks a duplicate. Only lines of
// this run count; nothing is carried over to the next run.
#ifndef VORELIN_TRACKER_ANALYSIS_DUPLICATE_CHECK_H
#define VORELIN_TRACKER_ANALYSIS_DUPLICATE_CHECK_H

#include <string>
#include <string_view>

#include "tracker/state/tracker.h"

// True when `msgid_line` was seen before in this run; otherwise keeps it.
// Ends the run with code 2 when memory for keeping it runs out.
bool seen_before(Tracker& tracker, std::string_view msgid_line);

#endif
