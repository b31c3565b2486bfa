// SECOND, MINUTE, HOUR.
#ifndef VORELIN_TRACKER_SCRIPT_TIME_CONDITIONS_H
#define VORELIN_TRACKER_SCRIPT_TIME_CONDITIONS_H

#include "tracker/state/command_handlers.h"

// Enters one shared handler for the three commands; ctx.command selects the field.
void register_time_conditions(CommandHandlers& handlers);

#endif
