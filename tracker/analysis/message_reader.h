// Takes up one stored message: opens the current message path for reading
// and writing and works on it while it is open.
#ifndef VORELIN_TRACKER_ANALYSIS_MESSAGE_READER_H
#define VORELIN_TRACKER_ANALYSIS_MESSAGE_READER_H

#include "tracker/run/tracker.h"

void process_message(Tracker& tracker);

#endif
