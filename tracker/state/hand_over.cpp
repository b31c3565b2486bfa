/*
 * Answers from the message's failure flag, which stays set, so each call logs again.
 */
#include "tracker/state/hand_over.h"

bool keep_after_failed_hand_over(Tracker& tracker, const MessageState& message) {
    if (!message.hand_over_failed)
        return false;
    tracker.log.write('!', "Message kept: an earlier hand-over of it failed");
    return true;
}
