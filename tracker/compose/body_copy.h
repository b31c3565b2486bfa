// The body copier behind the ~BC, ~BT and ~BK macros and FORWARD: the text
// of the current message with its control lines shown as "@" lines or
// dropped, and with tear and origin lines defused so that the copy cannot
// pass for the end of the message it is put into.
#ifndef VORELIN_TRACKER_COMPOSE_BODY_COPY_H
#define VORELIN_TRACKER_COMPOSE_BODY_COPY_H

#include <string>
#include <string_view>

#include "tracker/state/log.h"
#include "tracker/state/open_message.h"

// Appends `body` to `output`, up to its first NUL or its end. `text` keeps
// the text (a dash after a dash and an asterisk after a blank become '+');
// `control_lines` keeps the control lines with their SOH shown as '@'.
// Returns false when a control line runs into the end of the body; what
// came before it stays written.
bool copy_body(std::string& output, std::string_view body, bool text, bool control_lines);

// Appends the copy of the current message's body, logging a control line
// cut short. A closed message is logged and adds nothing. An unreadable one
// is logged and returns false: what was to carry the body must not be
// written at all.
bool copy_message_body(Log& log, const OpenMessage& message, std::string& output, bool text,
                       bool control_lines);

#endif
