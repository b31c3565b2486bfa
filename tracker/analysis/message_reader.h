// Takes up one stored message: opens the current message path for reading
// and writing, reads it, scans the body and derives everything the scripts
// test about the message.
#ifndef VORELIN_TRACKER_ANALYSIS_MESSAGE_READER_H
#define VORELIN_TRACKER_ANALYSIS_MESSAGE_READER_H

#include "tracker/analysis/duplicate_check.h"
#include "tracker/state/message_state.h"
#include "tracker/state/tracker.h"

// Opens tracker.message_path into message.file and fills message.analysis,
// both from a fresh start; the file stays open for the scripts. False, after
// logging why, when the entry is no stored message (message_file_kind.h)
// or the file cannot be opened ("Can't open this message"). A file
// that cannot be read to its end is analysed as far as it was read and
// logged as unreadable.
bool analyse_message(Tracker& tracker, SeenMsgids& seen, MessageState& message);

// Closes the message file unless a script action already did.
void close_message(MessageState& message);

#endif
