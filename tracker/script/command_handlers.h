// The dispatch from command value to handler. Each module of the script
// language registers the commands it owns; a command whose module is not
// part of this build answers that it is not available, so no script action
// silently pretends to work.
#ifndef VORELIN_TRACKER_SCRIPT_COMMAND_HANDLERS_H
#define VORELIN_TRACKER_SCRIPT_COMMAND_HANDLERS_H

#include <array>

#include "tracker/script/command_table.h"
#include "tracker/script/script_context.h"

using CommandHandler = void (*)(ScriptContext&);

class CommandHandlers {
public:
    void add(Command command, CommandHandler handler);
    // The handler of `command`; the not-available handler when none was added.
    CommandHandler find(Command command) const;
    bool has(Command command) const;

private:
    std::array<CommandHandler, kLastCommand + 1> handlers_{};
};

// The table of this build, filled once by every module's register function.
const CommandHandlers& command_handlers();

// Register functions of the modules (each in its own file).
void register_flow_commands(CommandHandlers& handlers);
void register_conditions(CommandHandlers& handlers);
void register_header_actions(CommandHandlers& handlers);
void register_jam_actions(CommandHandlers& handlers);
void register_file_actions(CommandHandlers& handlers);
void register_reply_actions(CommandHandlers& handlers);

#endif
