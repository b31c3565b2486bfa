// The script interpreter: runs the scripts of the run's list, one after the
// other, over the message that the reader has just analysed.
#ifndef VORELIN_TRACKER_SCRIPT_RUN_SCRIPT_H
#define VORELIN_TRACKER_SCRIPT_RUN_SCRIPT_H

#include <string>

#include "tracker/script/script_memory.h"
#include "tracker/state/command_handlers.h"
#include "tracker/state/message_state.h"
#include "tracker/state/script_context.h"
#include "tracker/state/tracker.h"

// Runs one script file over the message, each command by its handler in
// `handlers`, the text from the memory's cache and each line shown to its
// observer. A script that cannot be read ends the program with code 5.
void run_script(Tracker& tracker, ScriptMemory& memory, MessageState& message,
                const CommandHandlers& handlers, const std::string& script_file);

// Calls the handler of ctx.command and records what it did: a failed
// hand-over marks the message, so that a later DELETE keeps it. A command
// past the message's limit of outputs is not called and counts as failed.
Outcome execute_command(const CommandHandlers& handlers, ScriptContext& ctx);

// Runs every script of the list in order; stops early when the message was
// moved or deleted and removed_message_mode is 2.
void run_scripts(Tracker& tracker, ScriptMemory& memory, MessageState& message,
                 const CommandHandlers& handlers);

#endif
