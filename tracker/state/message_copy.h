// The bytes of the current message as the actions that hand it on take
// them. A read error yields nothing, so that no caller ever places a
// truncated copy of a message and then erases the original.
#ifndef VORELIN_TRACKER_STATE_MESSAGE_COPY_H
#define VORELIN_TRACKER_STATE_MESSAGE_COPY_H

#include <optional>
#include <string>

#include "tracker/state/message_state.h"

// Every byte of the open message file after its header, to the end of the
// file (a terminating NUL and anything after it included).
std::optional<std::string> read_bytes_after_header(const MessageState& message);

// What MOVE and COPY place: the header as the run holds it (with the edits
// made so far), then every byte of the file after the header, unchanged.
std::optional<std::string> message_copy(const MessageState& message);

#endif
