// One message of the scan: analysed, run through the script list, closed.
#ifndef VORELIN_TRACKER_RUN_PROCESS_MESSAGE_H
#define VORELIN_TRACKER_RUN_PROCESS_MESSAGE_H

#include "tracker/run/floor_memories.h"
#include "tracker/state/command_handlers.h"
#include "tracker/state/tracker.h"

// Works on tracker.message_path with the run's memories and command
// handlers; a message that cannot be opened is logged and skipped.
void process_message(Tracker& tracker, FloorMemories& memories, const CommandHandlers& handlers);

#endif
