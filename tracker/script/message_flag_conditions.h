// What the reader found: LOOP, DUPE, VIA, INTL, MSGID, EMPTY, UUE, the
// listing tests, the attribute bits and the FLAGS words.
#ifndef VORELIN_TRACKER_SCRIPT_MESSAGE_FLAG_CONDITIONS_H
#define VORELIN_TRACKER_SCRIPT_MESSAGE_FLAG_CONDITIONS_H

#include "tracker/script/script_memory.h"
#include "tracker/state/command_handlers.h"

// The memory must outlast the handlers.
void register_message_flag_conditions(CommandHandlers& handlers, ScriptMemory& memory);

#endif
