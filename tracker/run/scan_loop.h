// The scan: every file that matches the scan mask, in sorted order, handed to
// the message reader one after the other.
#ifndef VORELIN_TRACKER_RUN_SCAN_LOOP_H
#define VORELIN_TRACKER_RUN_SCAN_LOOP_H

#include "tracker/run/floor_memories.h"
#include "tracker/state/command_handlers.h"
#include "tracker/state/tracker.h"

// Splits the scan mask into the tracker's mask drive and directory.
void split_scan_mask(Tracker& tracker);

// Processes every matching message; logs "Nothing to do" when none matches.
void scan_messages(Tracker& tracker, FloorMemories& memories, const CommandHandlers& handlers);

#endif
