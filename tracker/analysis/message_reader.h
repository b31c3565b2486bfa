// Takes up one stored message: opens the current message path for reading
// and writing, reads the header, scans the body and derives everything the
// scripts test about the message.
#ifndef VORELIN_TRACKER_ANALYSIS_MESSAGE_READER_H
#define VORELIN_TRACKER_ANALYSIS_MESSAGE_READER_H

#include "tracker/state/message_state.h"
#include "tracker/state/tracker.h"

// Opens tracker.message_path and fills `message` from a fresh start; the
// file stays open in message.file, positioned after the body. False, after
// logging "Can't open this message", when the file cannot be opened.
bool analyse_message(Tracker& tracker, MessageState& message);

// Closes the message file unless a script action already did, and marks
// the message closed.
void close_message(MessageState& message);

#endif
