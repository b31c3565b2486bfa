// The words of a FLAGS control line: the ten that the scripts can test set
// their flags; words the node lists in extra_flags pass silently; any other
// word is reported.
#ifndef VORELIN_TRACKER_ANALYSIS_FLAGS_LINE_H
#define VORELIN_TRACKER_ANALYSIS_FLAGS_LINE_H

#include "tracker/analysis/line_words.h"
#include "tracker/state/message_state.h"
#include "tracker/state/tracker.h"

// Reads every word left in `words` into `message.flags`.
void read_flags_words(Tracker& tracker, MessageState& message, LineWords& words);

#endif
