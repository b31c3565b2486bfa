// WRITETOJAMECHO.
#ifndef VORELIN_TRACKER_COMPOSE_JAM_ACTIONS_H
#define VORELIN_TRACKER_COMPOSE_JAM_ACTIONS_H

#include "tracker/compose/compose_memory.h"
#include "tracker/state/command_handlers.h"

// The commands keep what they learn for the run in `memory`.
void register_jam_actions(CommandHandlers& handlers, ComposeMemory& memory);

#endif
