// ATTACH and FREQ: the files named in the subject go into the destination's
// flow file (to be sent) or request file (to be asked for).
#ifndef VORELIN_TRACKER_DELIVERY_ATTACH_ACTIONS_H
#define VORELIN_TRACKER_DELIVERY_ATTACH_ACTIONS_H

#include "tracker/state/command_handlers.h"

void register_attach_actions(CommandHandlers& handlers);

#endif
