// The bytes of the current message as MOVE and COPY place it. An unreadable
// message yields nothing, so that no caller ever places a truncated copy of
// a message and then erases the original. The bytes after the header are
// read and handed on piece by piece, so a message of any size is copied in
// little memory.
#ifndef VORELIN_TRACKER_SCRIPT_MESSAGE_COPY_H
#define VORELIN_TRACKER_SCRIPT_MESSAGE_COPY_H

#include <string>

#include "tracker/state/open_message.h"
#include "tracker/state/output_drain.h"

enum class MessageCopy {
    copied,
    unreadable,   // closed, unreadable, or a read failed on the way
    not_written,  // the drain failed
};

// Appends the header as the run holds it (with the edits made so far), then
// every byte of the file after the header, unchanged, draining `output` as
// it grows.
MessageCopy copy_message(const OpenMessage& message, std::string& output, const OutputDrain& drain);

#endif
