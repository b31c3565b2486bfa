// ATTACH and FREQ: the files named in the subject go into the destination's
// flow file (to be sent) or request file (to be asked for).
#ifndef VORELIN_TRACKER_DELIVERY_ATTACH_ACTIONS_H
#define VORELIN_TRACKER_DELIVERY_ATTACH_ACTIONS_H

#include "tracker/delivery/delivery_memory.h"
#include "tracker/state/command_handlers.h"

// The commands keep what they learn for the run in `memory`.
void register_attach_actions(CommandHandlers& handlers, DeliveryMemory& memory);

#endif
