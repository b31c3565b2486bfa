#include "tracker/script/run_script.h"

#include <memory>

#include "common/fatal_exit.h"
#include "common/script_line.h"
#include "stringlib/quarvel.h"
#include "tracker/compose/line_macros.h"
#include "tracker/state/logged_exit.h"

namespace {

// Notes the line's prefixes for the next line read.
void note_prefixes(ScriptRun& run, const LinePrefixes& prefixes) {
    run.pending_negation = run.pending_negation || prefixes.negation;
    run.pending_and = run.pending_and || prefixes.and_;
    run.pending_or = run.pending_or || prefixes.or_;
    run.pending_xor = run.pending_xor || prefixes.xor_;
}

// Executes one command line; false when the script is to end.
bool execute_line(Tracker& t, MessageState& message, ScriptRun& run,
                  const CommandHandlers& handlers, const std::string& raw) {
    // The prefixes and the keyword come from the script's own text only;
    // the cursor expands macros inside each argument field it takes.
    CommandLineParts parts = split_command_line(raw);
    note_prefixes(run, parts.prefixes);
    ScriptContext ctx{t,
                      message,
                      run,
                      std::move(parts.line),
                      std::move(parts.keyword),
                      parts.command,
                      parts.position,
                      line_field_expander(t.config.record, message, run.time)};
    t.log.write('~', "Parsing script command : '" + ctx.keyword + "'");
    if (ctx.command == Command::none) {
        t.log.write('!', "Unknown command '" + ctx.keyword + "' in script " + run.script_file);
        return false;
    }
    execute_command(handlers, ctx);
    return !run.ended;
}

bool message_removed(const Tracker& t, const MessageState& message) {
    return t.config.record.removed_message_mode != 0 && message.file.closed();
}

}  // namespace

void execute_command(const CommandHandlers& handlers, ScriptContext& ctx) {
    if (handlers.find(ctx.command)(ctx) == Outcome::failed)
        ctx.message.hand_over_failed = true;
}

void run_script(Tracker& t, MessageState& message, const CommandHandlers& handlers,
                const std::string& script_file) {
    ScriptRun run;
    run.time = t.env.clock.local_now();
    run.script_file = script_file;
    std::shared_ptr<const ScriptText> text = t.scripts.text_of(t.env.fs, script_file);
    if (!text) {
        logged_fatal_exit(t, 5, "Can't open script " + script_file);
    }
    run.reader = ScriptReader(std::move(text));

    // A LOGSTART or LOGEND decoration belongs to this script run only.
    struct DropDecoration {
        Log& log;
        ~DropDecoration() {
            log.pending_prefix.clear();
            log.pending_suffix.clear();
        }
    } drop_decoration{t.log};

    std::string line;
    while (run.reader.next_line(line)) {
        if (message_removed(t, message))
            return;
        run.apply_pending_modifiers();
        if (!run.current_result && run.break_mode)
            return;
        strip_line_end(line);
        if (script_line_kind(line) != ScriptLineKind::command)
            continue;
        if (!execute_line(t, message, run, handlers, line))
            return;
    }
}

void run_scripts(Tracker& t, MessageState& message, const CommandHandlers& handlers) {
    for (const MaskEntry& entry : t.config.scripts) {
        run_script(t, message, handlers, entry.script_file);
        if (t.config.record.removed_message_mode == 2 && message.file.closed())
            return;
    }
}
