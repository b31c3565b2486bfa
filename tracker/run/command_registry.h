// The one list of the modules whose commands make up the script language of
// this build. Every handler family registers itself here, so the room of a
// command is found from the family names below.
#ifndef VORELIN_TRACKER_RUN_COMMAND_REGISTRY_H
#define VORELIN_TRACKER_RUN_COMMAND_REGISTRY_H

#include "tracker/run/floor_memories.h"
#include "tracker/state/command_handlers.h"

// Every family's commands, with `memories` handed to the families that keep
// something for the run; they must outlast the handlers.
CommandHandlers registered_command_handlers(FloorMemories& memories);

#endif
