// The message being processed, as the scripts see it: the open message file
// with its header, the analysis of it, and whether a hand-over of it failed.
#ifndef VORELIN_TRACKER_STATE_MESSAGE_STATE_H
#define VORELIN_TRACKER_STATE_MESSAGE_STATE_H

#include <cstdint>

#include "tracker/state/message_analysis.h"
#include "tracker/state/open_message.h"

struct MessageState {
    OpenMessage file;
    MessageAnalysis analysis;
    // A hand-over of this message (COPY, FORWARD, PACK, ...) failed in this
    // run: DELETE must then keep the file. Set by the runner only.
    bool hand_over_failed = false;
    // Every hand-over that failed found its system busy and wrote nothing:
    // the message waits for the next run, which is no error.
    bool hand_over_only_waits = false;
    // Jumps the scripts made over this message; a script that loops for
    // ever must not hold the busy flag for ever.
    uint32_t jumps = 0;
    // New messages, packets, postings and program starts the scripts made
    // of this message; a loop of them must not flood the outbound.
    uint32_t outputs = 0;
};

#endif
