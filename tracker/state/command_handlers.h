// The dispatch from command value to handler. Each module of the script
// language registers the commands it owns (the list of modules is the
// programs' own, in tracker/run); a command whose module is not part of
// this build answers that it is not available, so no script action
// silently pretends to work.
#ifndef VORELIN_TRACKER_STATE_COMMAND_HANDLERS_H
#define VORELIN_TRACKER_STATE_COMMAND_HANDLERS_H

#include <array>
#include <functional>

#include "common/command_table.h"
#include "tracker/state/script_context.h"

// What a command did, as the runner records it. A handler never marks the
// message itself: it says so, and the runner keeps the account.
enum class Outcome {
    done,    // done, or nothing to do (conditions: the result is set)
    failed,  // what was to carry the message is not written: DELETE keeps it
    waits,   // nothing written, as its system is busy: DELETE keeps it for the next run
};

// A handler with what its family was handed when it registered.
using CommandHandler = std::function<Outcome(ScriptContext&)>;

// The runner's account of what a command did to the message.
void record_outcome(MessageState& message, Outcome outcome);

class CommandHandlers {
public:
    void add(Command command, CommandHandler handler);
    // The handler of `command`; the not-available handler when none was added.
    const CommandHandler& find(Command command) const;
    bool has(Command command) const;

private:
    std::array<CommandHandler, kLastCommand + 1> handlers_{};
};

#endif
