// MAKEMSG, FORWARD and BOUNCE.
#ifndef VORELIN_TRACKER_COMPOSE_REPLY_ACTIONS_H
#define VORELIN_TRACKER_COMPOSE_REPLY_ACTIONS_H

#include "tracker/state/command_handlers.h"

// The handlers are local to their source file; scripts reach them through this registration.
void register_reply_actions(CommandHandlers& handlers);

#endif
