/*
 * Takes the message at t.message_path through analysis, the journal if there is one, and the
 * scripts, then closes it.
 */
#include "tracker/run/process_message.h"

#include "common/exit_codes.h"
#include "tracker/analysis/control_lines.h"
#include "tracker/analysis/message_reader.h"
#include "tracker/script/run_script.h"
#include "tracker/state/logged_exit.h"

void process_message(Tracker& t, FloorMemories& memories, const CommandHandlers& handlers) {
    MessageState message;
    try {
        if (!analyse_message(t.env.fs, t.log, t.config, t.message_path, memories.seen_msgids,
                             message))
            return;
    } catch (const SeenMsgidsOutOfMemory&) {
        logged_fatal_exit(t, kTrackerOutOfMemory, kSeenMsgidsOutOfMemory);
    }
    RunJournal* const journal = memories.journal.get();
    if (journal) {
        // Handed over by a run that died before removing it: only the
        // removal is left to do.
        if (journal->message_started(message)) {
            close_message(message);
            return;
        }
        // The journal can only add the duplicate mark, never clear it, and isn't asked when this
        // run has already found one.
        if (!message.analysis.duplicate && journal->seen_in_earlier_runs())
            message.analysis.duplicate = true;
    }
    // Counted before the scripts run, so that the journal can tell this message's removals from
    // those already waiting in the batch.
    const size_t removals_before = t.durable_batch.removals.size();
    run_scripts(t, memories.script, message, handlers);
    if (journal)
        journal->message_finished(message, removals_before);
    close_message(message);
}
