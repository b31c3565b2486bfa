// The bytes of the current message as MOVE and COPY place it. An unreadable
// message yields nothing, so that no caller ever places a truncated copy of
// a message and then erases the original.
#ifndef VORELIN_TRACKER_STATE_MESSAGE_COPY_H
#define VORELIN_TRACKER_STATE_MESSAGE_COPY_H

#include <optional>
#include <string>

#include "tracker/state/open_message.h"

// The header as the run holds it (with the edits made so far), then every
// byte of the file after the header, unchanged. Nothing when the message is
// closed or unreadable.
std::optional<std::string> message_copy(const OpenMessage& message);

#endif
