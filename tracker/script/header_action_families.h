// The families of header-editing actions, one file each;
// register_header_actions adds them all to the dispatch.
#ifndef VORELIN_TRACKER_SCRIPT_HEADER_ACTION_FAMILIES_H
#define VORELIN_TRACKER_SCRIPT_HEADER_ACTION_FAMILIES_H

#include "tracker/script/command_handlers.h"

// The thirty SETxxx and CLEARxxx attribute actions.
void register_attribute_actions(CommandHandlers& handlers);
// SETSUBJ, SETFROMNAME, SETTONAME and STRIPPATH.
void register_header_text_actions(CommandHandlers& handlers);
// SETFROMZONE and SETTOZONE.
void register_zone_actions(CommandHandlers& handlers);

#endif
