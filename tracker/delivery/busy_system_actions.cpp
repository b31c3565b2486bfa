/*
 * Each handler takes one address word from the script line, splits it into address and domain, and
 * passes both to the busy flag functions. All three share the run's node_flags, which tell a flag
 * of the script from one held for the batch.
 */
#include "tracker/delivery/busy_system_actions.h"

#include <string>

#include "common/address.h"
#include "tracker/delivery/busy_flags.h"

namespace {

OutboundTree outbound_tree(Tracker& t) {
    return {t.env.fs, t.config.domains, t.log};
}

Outcome busy_system_check(ScriptContext& ctx) {
    const std::string word = ctx.next_argument();
    // A .bsy flag held only for this run's batch does not make the condition true.
    ctx.set_condition(busy_test(outbound_tree(ctx.tracker), ctx.tracker.node_flags,
                                parse_address(word), address_domain(word)));
    return Outcome::done;
}

Outcome busy_system_set(ScriptContext& ctx) {
    const std::string word = ctx.next_argument();
    // Also moves the system from the batch's flags to the script's.
    busy_set(outbound_tree(ctx.tracker), ctx.tracker.node_flags, parse_address(word),
             address_domain(word));
    ctx.log('+', "Created Busy Flag for " + word);
    return Outcome::done;
}

Outcome busy_system_unset(ScriptContext& ctx) {
    const std::string word = ctx.next_argument();
    // Forgets the system in both sets of node_flags before the files go.
    busy_clear(outbound_tree(ctx.tracker), ctx.tracker.node_flags, parse_address(word),
               address_domain(word));
    ctx.log('+', "Killed Busy Flags for " + word);
    return Outcome::done;
}

}  // namespace

void register_busy_system_actions(CommandHandlers& handlers) {
    handlers.add(Command::BUSYSYSTEMCHECK, busy_system_check);
    handlers.add(Command::BUSYSYSTEMSET, busy_system_set);
    handlers.add(Command::BUSYSYSTEMUNSET, busy_system_unset);
}
