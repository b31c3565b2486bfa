// The commands that steer a script rather than test or change the message:
// OUTLOG, LOGSTART, LOGEND, LOGDROP, the modes, QUIT and the jumps.
#ifndef VORELIN_TRACKER_SCRIPT_FLOW_COMMANDS_H
#define VORELIN_TRACKER_SCRIPT_FLOW_COMMANDS_H

#include "tracker/state/command_handlers.h"

void register_flow_commands(CommandHandlers& handlers);

#endif
