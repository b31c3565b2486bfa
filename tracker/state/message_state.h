// The message being processed, as the scripts see it: the open message file
// with its header, the analysis of it, and whether a hand-over of it failed.
#ifndef VORELIN_TRACKER_STATE_MESSAGE_STATE_H
#define VORELIN_TRACKER_STATE_MESSAGE_STATE_H

#include "tracker/state/message_analysis.h"
#include "tracker/state/open_message.h"

struct MessageState {
    OpenMessage file;
    MessageAnalysis analysis;
    // A hand-over of this message (COPY, FORWARD, PACK, ...) failed in this
    // run: DELETE must then keep the file. Set by the runner only.
    bool hand_over_failed = false;
};

#endif
