#include "tracker/run/vorelinn.h"

#include <cstdio>
#include <new>
#include <optional>
#include <string>

#include "common/busy_flag.h"
#include "common/exit_codes.h"
#include "common/fatal_exit.h"
#include "common/version.h"
#include "tracker/delivery/stale_node_flags.h"
#include "tracker/journal/batch_take_back.h"
#include "tracker/journal/run_journal.h"
#include "tracker/run/command_line.h"
#include "tracker/run/command_registry.h"
#include "tracker/run/dry_run.h"
#include "tracker/run/load_configuration.h"
#include "tracker/run/scan_loop.h"
#include "tracker/script/script_trace.h"
#include "tracker/state/logged_exit.h"
#include "tracker/state/tracker.h"

const char kBanner[] = "Vorelin %s - netmail tracker for FidoNet-technology networks\n";

namespace {

// What cron mails: a run that logged errors says so on standard error, also
// under /Q, and a clean run says nothing there.
void report_errors(Tracker& t) {
    const int errors = t.log.error_lines();
    if (errors == 0)
        return;
    t.env.console.write_error("vorelinn: " + std::to_string(errors) +
                              (errors == 1 ? " error" : " errors") + " in this run, see " +
                              t.config.record.log_file + "\n");
}

void print_banner(Tracker& t) {
    char line[160];
    std::snprintf(line, sizeof line, kBanner, kVersionText);
    t.log.print(line);
}

int run_tracker(Tracker& t, const std::vector<std::string>& args, DryRun* dry_run,
                ScriptObserver* script_observer) {
    platform::Env env = t.env;
    try {
        print_banner(t);
        check_command_line(t, args);
        if (dry_run)
            dry_run->announce();
        load_configuration(t);
        t.log.open_before_work();
        try {
            FloorMemories memories;
            memories.script.observer = script_observer;
            // A dry run writes nothing, the journal included. /U tells the
            // journal of its packets, so it is open before the options act.
            if (!dry_run)
                memories.journal = RunJournal::open({t.env, t.log, t.config.record, t.message_path,
                                                     t.durable_batch, memories.script.listener});
            // It takes back what a stopped run wrote after its last durable
            // batch; without it, the notes of that run go.
            if (!dry_run && !memories.journal)
                drop_undo_notes(t.env.fs, t.log);
            apply_command_line(t, memories, args);
            split_scan_mask(t);
            take_over_stale_node_flags(t.publishing(), t.node_flags, t.config.domains,
                                       memories.delivery);
            if (dry_run && !t.config.record.journal.empty())
                dry_run->tell_journal(t.config.record.journal);
            scan_messages(t, memories, registered_command_handlers(memories));
            if (memories.journal)
                memories.journal->finish();
        } catch (const std::bad_alloc&) {
            logged_fatal_exit(t, kTrackerOutOfMemory, "Not Enough memmory.");
        }
        env.console.write("\n");
        release_busy_flag(env.fs);
        report_errors(t);
        return kTrackerDone;
    } catch (const ProgramExit& exit) {
        report_exit(env.console, "vorelinn", exit);
        return exit.code;
    }
}

}  // namespace

int run_vorelinn(platform::Env env, const std::vector<std::string>& args) {
    const RunModes modes = run_modes(args);
    // The only places a dry run or a trace differ: which seams the run
    // works through, and who watches its scripts.
    std::optional<DryRun> dry_run;
    if (modes.dry_run)
        dry_run.emplace(env);
    Tracker t(dry_run ? dry_run->env() : env);
    ScriptTrace trace(t.log);
    if (dry_run)
        dry_run->show_through(t);
    const int code =
        run_tracker(t, args, dry_run ? &*dry_run : nullptr, modes.trace ? &trace : nullptr);
    if (dry_run)
        dry_run->finish();
    return code;
}
