/*
 * Runs scripts over one message, line by line. run_scripts walks the configured list, and
 * run_script takes each text from the cache and reads it in a loop whose state, a ScriptRun, is
 * fresh for each script, while MessageState carries marks and counts from one script to the next.
 * A prefix takes effect late: execute_line only notes it, and the loop applies it when it reads
 * the following line, before testing break mode. Commands reach their handlers through
 * execute_command, which checks the output limit first.
 */
#include "tracker/script/run_script.h"

#include <memory>

#include "common/exit_codes.h"
#include "common/fatal_exit.h"
#include "common/script_line.h"
#include "platform/file_status.h"
#include "stringlib/quarvel.h"
#include "tracker/compose/line_macros.h"
#include "tracker/script/output_limit.h"
#include "tracker/state/logged_exit.h"

namespace {

// Notes the line's prefixes for the next line read.
void note_prefixes(ScriptRun& run, const LinePrefixes& prefixes) {
    // The flags are set, not toggled, so "--" negates once. They stay pending until the next line
    // is read, whatever its kind.
    run.pending_negation = run.pending_negation || prefixes.negation;
    run.pending_and = run.pending_and || prefixes.and_;
    run.pending_or = run.pending_or || prefixes.or_;
    run.pending_xor = run.pending_xor || prefixes.xor_;
}

// The keyword and the argument text with its macros expanded, as one text:
// what a trace shows of the line that runs.
std::string expanded_line(const ScriptContext& ctx) {
    std::string text = ctx.keyword;
    const std::string rest = ctx.raw_rest();
    if (!rest.empty())
        text += " " + ctx.expand_field(rest).text;
    return text;
}

// Executes one command line; false when the script is to end.
bool execute_line(Tracker& t, const ScriptMemory& memory, MessageState& message, ScriptRun& run,
                  const CommandHandlers& handlers, const std::string& raw, size_t line_start) {
    ScriptObserver* const observer = memory.observer;
    // The prefixes and the keyword come from the script's own text only;
    // the cursor expands macros inside each argument field it takes.
    CommandLineParts parts = split_command_line(raw);
    // Noted before the command runs but not applied yet: the handler still sees the result without
    // this line's own prefixes.
    note_prefixes(run, parts.prefixes);
    ScriptContext ctx{t,
                      message,
                      run,
                      std::move(parts.line),
                      std::move(parts.keyword),
                      parts.command,
                      parts.position,
                      line_field_expander(t.config.record, message, run.time)};
    // Every line of every message passes here; the trace level is seldom on.
    if (t.log.records('~'))
        t.log.write('~', "Parsing script command : '" + ctx.keyword + "'");
    // A line of prefixes alone lands here too, with an empty keyword. The return skips
    // execute_command, so the message is not marked as failed.
    if (ctx.command == Command::none) {
        t.log.write('!', "Unknown command '" + ctx.keyword + "' in script " + run.script_file);
        if (observer)
            observer->script_ended(run.script_file, "unknown command " + ctx.keyword);
        return false;
    }
    if (observer)
        observer->command_expanded(expanded_line(ctx));
    // The reader already stands behind this line, so a different position after the handler means
    // that the command jumped.
    const size_t next_line = run.reader.position();
    // The mark belongs to the message and may stem from an earlier command; the trace shows a
    // failure only where the mark goes from unset to set.
    const bool failed_before = message.hand_over_failed;
    OutcomeListener* const listener =
        memory.listener && memory.listener->records(ctx.command) ? memory.listener : nullptr;
    // The arguments as written: expanded again, a macro would log its
    // warnings twice.
    std::string arguments = listener ? ctx.raw_rest() : std::string();
    // The log fills this local through a pointer while the handler runs, so the pointer is taken
    // back right after the handler returns.
    std::string problem;
    if (listener)
        t.log.first_problem = &problem;
    const Outcome outcome = execute_command(handlers, ctx);
    if (listener) {
        t.log.first_problem = nullptr;
        const bool failed = outcome != Outcome::done;
        // The keyword is not moved, unlike the arguments and the target, because the observer's
        // block below still reads it. The problem text goes along only on failure, so a line
        // logged by a command that succeeded is not passed off as its error.
        listener->command_done({ctx.command, ctx.keyword, run.script_file,
                                run.reader.line_number_at(line_start), std::move(arguments), failed,
                                std::move(ctx.target.path), std::move(ctx.target.node),
                                failed ? std::move(problem) : std::string()});
    }
    if (observer) {
        ScriptCommandSeen seen;
        // What the split cut off the front: with raw "-&PACK" and line "PACK", 6 - 4 = 2
        // characters, "-&". Kept in a local because `seen` holds only a view of it.
        const std::string prefixes = raw.substr(0, raw.size() - ctx.line.size());
        seen.prefixes = prefixes;
        seen.result = run.current_result;
        seen.saved_result = run.saved_result;
        seen.failed = message.hand_over_failed && !failed_before;
        if (!run.ended && run.reader.position() != next_line)
            seen.jumped_to_line = run.reader.line_number_at(run.reader.position());
        observer->command_ran(seen);
        if (run.ended)
            observer->script_ended(run.script_file, ctx.command == Command::QUIT
                                                        ? std::string("QUIT")
                                                        : ctx.keyword + " (see the log)");
    }
    return !run.ended;
}

// The prefixes that are about to be applied, in the order they apply.
std::string pending_prefixes(const ScriptRun& run) {
    std::string prefixes;
    if (run.pending_negation)
        prefixes += '-';
    if (run.pending_and)
        prefixes += '&';
    if (run.pending_or)
        prefixes += '|';
    if (run.pending_xor)
        prefixes += '^';
    return prefixes;
}

// A closed message file stands for a moved or deleted message; with mode 0 this is false even
// then, and the script goes on.
bool message_removed(const Tracker& t, const MessageState& message) {
    return t.config.record.removed_message_mode != 0 && message.file.closed();
}

}  // namespace

Outcome execute_command(const CommandHandlers& handlers, ScriptContext& ctx) {
    // output_allowed counts as it answers, so makes_output has to be asked first, or every command
    // would use up the limit. A refusal skips record_outcome and therefore sets the message's
    // marks here.
    if (makes_output(ctx.command) && !output_allowed(ctx)) {
        ctx.message.hand_over_failed = true;
        ctx.message.hand_over_only_waits = false;
        return Outcome::failed;
    }
    const Outcome outcome = handlers.find(ctx.command)(ctx);
    record_outcome(ctx.message, outcome);
    return outcome;
}

void run_script(Tracker& t, ScriptMemory& memory, MessageState& message,
                const CommandHandlers& handlers, const std::string& script_file) {
    ScriptRun run;
    // Read once, so that the macros of every line in this script run work from the same time.
    run.time = t.env.clock.local_now();
    run.script_file = script_file;
    platform::FileStatus failure;
    std::shared_ptr<const ScriptText> text =
        memory.scripts.text_of(t.env.fs, script_file, &failure);
    // The exit does not return, so the text is never null below.
    if (!text) {
        logged_fatal_exit(t, kTrackerScriptNotOpened,
                          "Can't open script " + script_file + ": " + failure.reason());
    }
    // The reader shares ownership of the text, which therefore outlives its cache entry if the
    // file is read again meanwhile.
    run.reader = ScriptReader(std::move(text));

    // A LOGSTART or LOGEND decoration belongs to this script run only.
    struct DropDecoration {
        // Done in a destructor because the function has several returns and a handler may leave by
        // an exception.
        Log& log;
        ~DropDecoration() {
            log.pending_prefix.clear();
            log.pending_suffix.clear();
        }
    } drop_decoration{t.log};

    ScriptObserver* const observer = memory.observer;
    if (observer)
        observer->script_started(script_file, t.message_path);
    // For the ends that the loop itself finds; execute_line reports its own.
    const auto ended = [&](std::string_view why) {
        if (observer)
            observer->script_ended(script_file, why);
    };

    std::string line;
    size_t line_start = run.reader.position();
    while (run.reader.next_line(line)) {
        // Tested only once a further line was read, so a script whose last line moves the message
        // ends with "the end of the file".
        if (message_removed(t, message))
            return ended("the message was moved or deleted");
        // Taken before the modifiers are applied, while the flags still tell which ones were
        // waiting.
        const std::string applied = observer ? pending_prefixes(run) : std::string();
        run.apply_pending_modifiers();
        if (observer) {
            // The observer gets a stripped copy before the break test, so a trace also shows the
            // line at which a false result stops the script.
            std::string shown = line;
            strip_line_end(shown);
            observer->line_read({script_file, run.reader.line_number_at(line_start), shown, applied,
                                 run.current_result});
        }
        const size_t this_line = line_start;
        line_start = run.reader.position();
        // Comes before the line's kind is looked at: a comment or label after a negated command
        // ends the script as well.
        if (!run.current_result && run.break_mode)
            return ended("a false result in break mode");
        strip_line_end(line);
        if (script_line_kind(line) != ScriptLineKind::command)
            continue;
        // No call of `ended` here, since execute_line has already told the observer why; a second
        // call would report the end twice.
        if (!execute_line(t, memory, message, run, handlers, line, this_line))
            return;
        // Taken again because the command may have jumped; the next line's number is worked out
        // from this position.
        line_start = run.reader.position();
    }
    ended("the end of the file");
}

void run_scripts(Tracker& t, ScriptMemory& memory, MessageState& message,
                 const CommandHandlers& handlers) {
    for (const MaskEntry& entry : t.config.scripts) {
        run_script(t, memory, message, handlers, entry.script_file);
        // With mode 1 the loop goes on: each later script is opened and ends at its first line,
        // and one that cannot be read is still fatal.
        if (t.config.record.removed_message_mode == 2 && message.file.closed())
            return;
    }
}
