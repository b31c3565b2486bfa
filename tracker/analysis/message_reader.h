// Takes up one stored message: opens the current message path for reading
// and writing, reads the header, scans the body and derives everything the
// scripts test about the message, then closes the file once processing is
// over.
#ifndef VORELIN_TRACKER_ANALYSIS_MESSAGE_READER_H
#define VORELIN_TRACKER_ANALYSIS_MESSAGE_READER_H

#include "tracker/analysis/message_state.h"
#include "tracker/run/tracker.h"

// Opens tracker.message_path and fills `message` from a fresh start; the
// file stays open in message.file, positioned after the body. False, after
// logging "Can't open this message", when the file cannot be opened.
bool analyse_message(Tracker& tracker, MessageState& message);

// Analyses the current message, runs the scripts over it and closes it.
void process_message(Tracker& tracker);

#endif
