// PACK, PACKPKT and MAKEPKT: netmail into Type-2 packets for the mailer.
#ifndef VORELIN_TRACKER_DELIVERY_PACKING_ACTIONS_H
#define VORELIN_TRACKER_DELIVERY_PACKING_ACTIONS_H

#include "tracker/delivery/delivery_memory.h"
#include "tracker/state/command_handlers.h"

// The commands keep what they learn for the run in `memory`.
void register_packing_actions(CommandHandlers& handlers, DeliveryMemory& memory);

#endif
