// EXEC.
#ifndef VORELIN_TRACKER_SCRIPT_EXEC_ACTION_H
#define VORELIN_TRACKER_SCRIPT_EXEC_ACTION_H

#include "tracker/state/command_handlers.h"

// Adds the EXEC handler to the given dispatch table.
void register_exec_action(CommandHandlers& handlers);

#endif
