// The commands that steer a script rather than test or change the message:
// OUTLOG, LOGSTART, LOGEND, LOGDROP, the modes, QUIT and the jumps.
#ifndef VORELIN_TRACKER_SCRIPT_FLOW_COMMANDS_H
#define VORELIN_TRACKER_SCRIPT_FLOW_COMMANDS_H

#include "tracker/script/script_memory.h"
#include "tracker/state/command_handlers.h"

// The jumps read the script again through the memory's cache, which must
// outlast the handlers.
void register_flow_commands(CommandHandlers& handlers, ScriptMemory& memory);

#endif
