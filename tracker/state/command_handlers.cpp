#include "tracker/state/command_handlers.h"

#include <utility>

namespace {

Outcome not_available(ScriptContext& ctx) {
    ctx.log('!', "Command " + ctx.keyword + " is not available in this build");
    return Outcome::done;
}

}  // namespace

void record_outcome(MessageState& message, Outcome outcome) {
    if (outcome == Outcome::done)
        return;
    message.hand_over_only_waits =
        outcome == Outcome::waits && (!message.hand_over_failed || message.hand_over_only_waits);
    message.hand_over_failed = true;
}

void CommandHandlers::add(Command command, CommandHandler handler) {
    handlers_[static_cast<size_t>(command)] = std::move(handler);
}

bool CommandHandlers::has(Command command) const {
    const auto i = static_cast<size_t>(command);
    return i < handlers_.size() && handlers_[i] != nullptr;
}

const CommandHandler& CommandHandlers::find(Command command) const {
    static const CommandHandler missing = not_available;
    return has(command) ? handlers_[static_cast<size_t>(command)] : missing;
}
