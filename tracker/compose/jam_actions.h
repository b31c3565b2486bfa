// WRITETOJAMECHO.
#ifndef VORELIN_TRACKER_COMPOSE_JAM_ACTIONS_H
#define VORELIN_TRACKER_COMPOSE_JAM_ACTIONS_H

#include "tracker/state/command_handlers.h"

// Adds the command's handler to `handlers`, which stays the caller's.
void register_jam_actions(CommandHandlers& handlers);

#endif
