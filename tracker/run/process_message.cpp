#include "tracker/run/process_message.h"

#include "tracker/analysis/message_reader.h"
#include "tracker/journal/run_journal.h"
#include "tracker/run/command_registry.h"
#include "tracker/script/run_script.h"

void process_message(Tracker& t, RunJournal* journal) {
    MessageState message;
    if (!analyse_message(t, message))
        return;
    if (journal) {
        // Handed over by a run that died before removing it: only the
        // removal is left to do.
        if (journal->message_started(t, message)) {
            close_message(message);
            return;
        }
        if (!message.analysis.duplicate && journal->seen_in_earlier_runs(t))
            message.analysis.duplicate = true;
    }
    const size_t removals_before = t.durable_batch.removals.size();
    run_scripts(t, message, registered_command_handlers());
    if (journal)
        journal->message_finished(t, message, removals_before);
    close_message(message);
}
