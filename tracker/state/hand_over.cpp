#include "tracker/state/hand_over.h"

void report_hand_over_failure(MessageState& message) {
    message.hand_over_failed = true;
}

bool keep_after_failed_hand_over(Tracker& tracker, const MessageState& message) {
    if (!message.hand_over_failed)
        return false;
    tracker.log.write('!', "Message kept: an earlier hand-over of it failed");
    return true;
}
