// PACK, PACKPKT and MAKEPKT: netmail into Type-2 packets for the mailer.
#ifndef VORELIN_TRACKER_DELIVERY_PACKING_ACTIONS_H
#define VORELIN_TRACKER_DELIVERY_PACKING_ACTIONS_H

#include "tracker/state/command_handlers.h"

void register_packing_actions(CommandHandlers& handlers);

#endif
