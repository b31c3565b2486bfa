// One message of the scan: analysed, run through the script list, closed.
#ifndef VORELIN_TRACKER_RUN_PROCESS_MESSAGE_H
#define VORELIN_TRACKER_RUN_PROCESS_MESSAGE_H

#include "tracker/state/command_handlers.h"
#include "tracker/state/tracker.h"

// Works on tracker.message_path with the run's command handlers; a message
// that cannot be opened is logged and skipped.
void process_message(Tracker& tracker, const CommandHandlers& handlers);

#endif
