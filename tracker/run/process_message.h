// One message of the scan: analysed, run through the script list, closed.
#ifndef VORELIN_TRACKER_RUN_PROCESS_MESSAGE_H
#define VORELIN_TRACKER_RUN_PROCESS_MESSAGE_H

#include "tracker/state/tracker.h"

// Works on tracker.message_path; a message that cannot be opened is logged
// and skipped.
class RunJournal;

// `journal` hears of the message when the run keeps one.
void process_message(Tracker& tracker, RunJournal* journal = nullptr);

#endif
