// Handing a message on (COPY, MOVE, FORWARD, PACK, ...) and then erasing it
// is the usual end of a script. When a hand-over of the message failed in
// this run, DELETE keeps the file so that the next run tries again: mail is
// never erased before it has gone somewhere. Nor is a message that could
// not be read whole: its analysis may be wrong, and nothing could carry it.
#ifndef VORELIN_TRACKER_SCRIPT_HAND_OVER_H
#define VORELIN_TRACKER_SCRIPT_HAND_OVER_H

#include "tracker/state/log.h"
#include "tracker/state/message_state.h"

// True, after logging why, when DELETE must leave the message file alone.
bool keep_on_delete(Log& log, const MessageState& message);

#endif
