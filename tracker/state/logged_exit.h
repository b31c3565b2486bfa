// The tracker's fatal end after a log line: the error is logged at level
// '!' (and echoed, unless quiet), the originals whose mail is handed on are
// made durable and removed while the busy flag still stands, then the run
// ends through fatal_exit with the same text as its reason for standard
// error.
#ifndef VORELIN_TRACKER_STATE_LOGGED_EXIT_H
#define VORELIN_TRACKER_STATE_LOGGED_EXIT_H

#include <string>

#include "tracker/state/tracker.h"

[[noreturn]] void logged_fatal_exit(Tracker& tracker, int code, const std::string& text);

#endif
