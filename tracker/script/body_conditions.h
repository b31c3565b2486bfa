// INBODY and MSGSIZE, which read the message file itself.
#ifndef VORELIN_TRACKER_SCRIPT_BODY_CONDITIONS_H
#define VORELIN_TRACKER_SCRIPT_BODY_CONDITIONS_H

#include "tracker/state/command_handlers.h"

void register_body_conditions(CommandHandlers& handlers);

#endif
