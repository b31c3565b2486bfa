// The body copier behind the ~BC, ~BT and ~BK macros and FORWARD: the text
// of the current message with its control lines shown as "@" lines or
// dropped, and with tear and origin lines defused so that the copy cannot
// pass for the end of the message it is put into.
#ifndef VORELIN_TRACKER_COMPOSE_BODY_COPY_H
#define VORELIN_TRACKER_COMPOSE_BODY_COPY_H

#include <optional>
#include <string>
#include <string_view>

#include "tracker/state/message_state.h"
#include "tracker/state/tracker.h"

// Appends `body` to `output`, up to its first NUL or its end. `text` keeps
// the text (a dash after a dash and an asterisk after a blank become '+');
// `control_lines` keeps the control lines with their SOH shown as '@'.
// Returns false when a control line runs into the end of the body; what
// came before it stays written.
bool copy_body(std::string& output, std::string_view body, bool text, bool control_lines);

// The body of the open message: the bytes after the header up to the first
// NUL or the end of the file. Nothing once the message file is closed.
std::optional<std::string> read_message_body(const MessageState& message);

// Reads the current message's body and appends its copy, logging a closed
// message file and a control line cut short.
void copy_message_body(Tracker& tracker, const MessageState& message, std::string& output,
                       bool text, bool control_lines);

#endif
