#include "tracker/script/run_script.h"

#include <memory>

#include "common/fatal_exit.h"
#include "stringlib/quarvel.h"
#include "tracker/compose/line_macros.h"

namespace {

bool is_skipped_line(const std::string& line) {
    return line.empty() || line[0] == ';' || line[0] == ':';
}

// Notes the prefix characters at the start of the line for the next line
// read, and removes them.
void take_prefixes(ScriptRun& run, std::string& line) {
    size_t n = 0;
    for (; n < line.size(); ++n) {
        const char c = line[n];
        if (c == '-') {
            run.pending_negation = true;
        } else if (c == '&') {
            run.pending_and = true;
        } else if (c == '|') {
            run.pending_or = true;
        } else if (c == '^') {
            run.pending_xor = true;
        } else {
            break;
        }
    }
    line.erase(0, n);
}

// Executes one command line; false when the script is to end.
bool execute_line(Tracker& t, MessageState& message, ScriptRun& run,
                  const CommandHandlers& handlers, const std::string& raw) {
    // The prefixes and the keyword come from the script's own text only;
    // the cursor expands macros inside each argument field it takes.
    ScriptContext ctx{
        t,  message,       run, raw,
        {}, Command::none, 0,   line_field_expander(t.config.record, message, run.time)};
    take_prefixes(run, ctx.line);
    ctx.keyword = ctx.next_raw_word();
    t.log.write('~', "Parsing script command : '" + ctx.keyword + "'");
    ctx.command = lookup_command(ctx.keyword.c_str());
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
        t.log.write('!', "Can't open script " + script_file);
        fatal_exit(t.env.fs, 5);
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
        if (is_skipped_line(line))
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
