// SETFROMZONE and SETTOZONE.
#ifndef VORELIN_TRACKER_SCRIPT_ZONE_ACTIONS_H
#define VORELIN_TRACKER_SCRIPT_ZONE_ACTIONS_H

#include "tracker/state/command_handlers.h"

// Enters one handler for both; it changes the address and its text together.
void register_zone_actions(CommandHandlers& handlers);

#endif
