// The thirty SETxxx and CLEARxxx actions: setting and clearing one attribute
// bit of the message header, in memory and on disk, with the log line that
// names the attribute.
#ifndef VORELIN_TRACKER_SCRIPT_ATTRIBUTE_ACTIONS_H
#define VORELIN_TRACKER_SCRIPT_ATTRIBUTE_ACTIONS_H

#include <cstdint>

#include "tracker/state/command_handlers.h"
#include "tracker/state/script_context.h"

// Neither looks at the old value: the header is rewritten and the change
// logged even when the bit already was as asked.
void set_attribute(ScriptContext& ctx, uint16_t mask, const char* name);
void clear_attribute(ScriptContext& ctx, uint16_t mask, const char* name);

void register_attribute_actions(CommandHandlers& handlers);

#endif
