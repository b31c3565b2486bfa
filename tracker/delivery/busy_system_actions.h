// BUSYSYSTEMCHECK, BUSYSYSTEMSET and BUSYSYSTEMUNSET: a system's busy flags
// tested, raised and removed by the script itself.
#ifndef VORELIN_TRACKER_DELIVERY_BUSY_SYSTEM_ACTIONS_H
#define VORELIN_TRACKER_DELIVERY_BUSY_SYSTEM_ACTIONS_H

#include "tracker/state/command_handlers.h"

void register_busy_system_actions(CommandHandlers& handlers);

#endif
