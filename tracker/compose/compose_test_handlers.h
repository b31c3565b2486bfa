// The commands a test of this floor may run: the families registered here
// and below, never the roof's whole list, so a test that needs a command
// of a floor above fails at its own link. Calls a handler as the runner
// does, without the runner's own counting of outputs.
#ifndef VORELIN_TRACKER_COMPOSE_COMPOSE_TEST_HANDLERS_H
#define VORELIN_TRACKER_COMPOSE_COMPOSE_TEST_HANDLERS_H

#include "tracker/compose/jam_actions.h"
#include "tracker/compose/reply_actions.h"
#include "tracker/state/command_handlers.h"
#include "tracker/state/script_context.h"

// `memory` must outlast the handlers, as the run's own memory does.
inline void add_compose_handlers(CommandHandlers& handlers, ComposeMemory& memory) {
    register_reply_actions(handlers, memory);
    register_jam_actions(handlers, memory);
}

inline CommandHandlers compose_test_handlers(ComposeMemory& memory) {
    CommandHandlers handlers;
    add_compose_handlers(handlers, memory);
    return handlers;
}

// As the runner records what the handler did.
inline void run_handler(const CommandHandlers& handlers, ScriptContext& ctx) {
    record_outcome(ctx.message, handlers.find(ctx.command)(ctx));
}

#endif
