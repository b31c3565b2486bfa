// Tests of the local time at which the script run began: true when the
// number is less than the second, minute or hour.
#include "tracker/script/time_conditions.h"

#include "tracker/script/row_lookup.h"
#include "tracker/script/script_number.h"

namespace {

struct TimeCondition {
    Command command;
    int platform::LocalTime::*field;
};

constexpr TimeCondition kTimeConditions[] = {
    {Command::SECOND, &platform::LocalTime::second},
    {Command::MINUTE, &platform::LocalTime::minute},
    {Command::HOUR, &platform::LocalTime::hour},
};

Outcome time_condition(ScriptContext& ctx) {
    const TimeCondition& c = row_of(kTimeConditions, ctx.command);
    ctx.set_condition(script_number(ctx.next_argument()) < ctx.run.time.*c.field);
    return Outcome::done;
}

}  // namespace

void register_time_conditions(CommandHandlers& handlers) {
    for (const TimeCondition& c : kTimeConditions)
        handlers.add(c.command, time_condition);
}
