// The commands that steer a script rather than test or change the message:
// logging, the modes, QUIT and the jumps.
#include "tracker/script/flow_commands.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace {

// Far more than any real script makes over one message (the language has
// no counters, so a loop that runs this long runs for ever), and few enough
// that a loop of file actions and program starts ends within seconds.
constexpr uint32_t kJumpLimit = 1000;

// Moves the reading position to the line after the first label of that
// name; the script ends when there is none.
Outcome jump(ScriptContext& ctx, ScriptCache& scripts) {
    const std::string label = ctx.next_argument();
    if (++ctx.message.jumps > kJumpLimit) {
        ctx.log('!', "Too many jumps (" + std::to_string(kJumpLimit) +
                         ") for this message; script " + ctx.run.script_file + " ends");
        ctx.run.ended = true;
        return Outcome::done;
    }
    ScriptReader& reader = ctx.run.reader;
    // Read afresh, so that lines the script added to its own file earlier
    // in this run are found too.
    if (std::shared_ptr<const ScriptText> text =
            scripts.text_of(ctx.tracker.env.fs, ctx.run.script_file))
        reader.reload(std::move(text));
    if (reader.jump_to(label, ctx.run.case_insensitive))
        return Outcome::done;
    ctx.log('!', "Label " + label + " no found");
    ctx.run.ended = true;
    return Outcome::done;
}

const std::pair<Command, CommandHandler> kFlowCommands[] = {
    {Command::OUTLOG,
     [](ScriptContext& ctx) {
         ctx.log('-', ctx.next_argument());
         return Outcome::done;
     }},
    {Command::LOGSTART,
     [](ScriptContext& ctx) {
         ctx.tracker.log.pending_prefix = ctx.next_argument();
         return Outcome::done;
     }},
    {Command::LOGEND,
     [](ScriptContext& ctx) {
         ctx.tracker.log.pending_suffix = ctx.next_argument();
         return Outcome::done;
     }},
    {Command::LOGDROP,
     [](ScriptContext& ctx) {
         ctx.tracker.log.pending_prefix.clear();
         ctx.tracker.log.pending_suffix.clear();
         return Outcome::done;
     }},
    {Command::BREAK,
     [](ScriptContext& ctx) {
         ctx.run.break_mode = true;
         return Outcome::done;
     }},
    {Command::NOBREAK,
     [](ScriptContext& ctx) {
         ctx.run.break_mode = false;
         return Outcome::done;
     }},
    {Command::NOCASE,
     [](ScriptContext& ctx) {
         ctx.run.case_insensitive = true;
         return Outcome::done;
     }},
    {Command::REALCASE,
     [](ScriptContext& ctx) {
         ctx.run.case_insensitive = false;
         return Outcome::done;
     }},
    {Command::QUIT,
     [](ScriptContext& ctx) {
         ctx.run.ended = true;
         return Outcome::done;
     }},
    {Command::BUSYSYSTEMFLAGS,
     [](ScriptContext& ctx) {
         ctx.run.busy_flag_mode = true;
         return Outcome::done;
     }},
    {Command::NOBUSYSYSTEMFLAGS,
     [](ScriptContext& ctx) {
         ctx.run.busy_flag_mode = false;
         return Outcome::done;
     }},
};

// The jumps, each with whether it jumps on the result as it stands.
struct JumpRow {
    Command command;
    bool (*taken)(const ScriptRun& run);
};

constexpr JumpRow kJumps[] = {
    {Command::GOTO, [](const ScriptRun&) { return true; }},
    {Command::JE, [](const ScriptRun& run) { return run.current_result; }},
    {Command::JNE, [](const ScriptRun& run) { return !run.current_result; }},
};

}  // namespace

void register_flow_commands(CommandHandlers& handlers, ScriptMemory& memory) {
    for (const auto& [command, handler] : kFlowCommands)
        handlers.add(command, handler);
    for (const JumpRow& row : kJumps) {
        handlers.add(row.command, [&memory, taken = row.taken](ScriptContext& ctx) {
            return taken(ctx.run) ? jump(ctx, memory.scripts) : Outcome::done;
        });
    }
}
