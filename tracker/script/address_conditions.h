// Address lists (FROMADR, TOADR, their 3D forms) and number lists (TOZONE...).
#ifndef VORELIN_TRACKER_SCRIPT_ADDRESS_CONDITIONS_H
#define VORELIN_TRACKER_SCRIPT_ADDRESS_CONDITIONS_H

#include "tracker/state/command_handlers.h"

void register_address_conditions(CommandHandlers& handlers);

#endif
