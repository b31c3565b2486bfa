// Tests of the subject and the two names against the argument text, in the
// run's case mode.
#include "tracker/script/text_conditions.h"

#include "tracker/script/row_lookup.h"
#include "tracker/script/text_match.h"

namespace {

struct TextCondition {
    Command command;
    std::string StoredMessageHeader::*field;
    bool substring;  // INxxx: the text occurs in the field; else equals it
};

constexpr TextCondition kTextConditions[] = {
    {Command::SUBJ, &StoredMessageHeader::subject, false},
    {Command::TONAME, &StoredMessageHeader::to_name, false},
    {Command::FROMNAME, &StoredMessageHeader::from_name, false},
    {Command::INSUBJ, &StoredMessageHeader::subject, true},
    {Command::INTONAME, &StoredMessageHeader::to_name, true},
    {Command::INFROMNAME, &StoredMessageHeader::from_name, true},
};

Outcome text_condition(ScriptContext& ctx) {
    const TextCondition& c = row_of(kTextConditions, ctx.command);
    const std::string& field = ctx.message.file.header().*c.field;
    const std::string argument = ctx.next_argument();
    const bool case_insensitive = ctx.run.case_insensitive;
    ctx.set_condition(c.substring ? text_contains(field, argument, case_insensitive)
                                  : text_equals(field, argument, case_insensitive));
    return Outcome::done;
}

}  // namespace

void register_text_conditions(CommandHandlers& handlers) {
    for (const TextCondition& c : kTextConditions)
        handlers.add(c.command, text_condition);
}
