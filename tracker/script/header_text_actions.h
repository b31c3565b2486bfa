// SETSUBJ, SETFROMNAME, SETTONAME and STRIPPATH.
#ifndef VORELIN_TRACKER_SCRIPT_HEADER_TEXT_ACTIONS_H
#define VORELIN_TRACKER_SCRIPT_HEADER_TEXT_ACTIONS_H

#include "tracker/state/command_handlers.h"

void register_header_text_actions(CommandHandlers& handlers);

#endif
