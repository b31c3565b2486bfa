// Handing a message on (COPY, MOVE, FORWARD, PACK, ...) and then erasing it
// is the usual end of a script. When a hand-over of the message failed in
// this run, DELETE keeps the file so that the next run tries again: mail is
// never erased before it has gone somewhere.
#ifndef VORELIN_TRACKER_STATE_HAND_OVER_H
#define VORELIN_TRACKER_STATE_HAND_OVER_H

#include "tracker/state/message_state.h"
#include "tracker/state/tracker.h"

// True, after logging why, when DELETE must leave the message file alone.
bool keep_after_failed_hand_over(Tracker& tracker, const MessageState& message);

#endif
