/*
 * Picks the first reason that applies for keeping a message, logs that one alone and returns true;
 * with none it logs nothing.
 */
#include "tracker/script/hand_over.h"

bool keep_on_delete(Log& log, const MessageState& message) {
    // Tested before the plain failure, which also needs only hand_over_failed and would otherwise
    // hide this case.
    if (message.hand_over_failed && message.hand_over_only_waits) {
        log.write('^', "Message kept for the next run: its system is busy");
        return true;
    }
    if (message.hand_over_failed) {
        log.write('!', "Message kept: an earlier hand-over of it failed");
        return true;
    }
    if (!message.file.readable()) {
        log.write('!', "Message kept: it could not be read whole");
        return true;
    }
    return false;
}
