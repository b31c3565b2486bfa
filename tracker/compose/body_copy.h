// The body copier behind the ~BC, ~BT and ~BK macros and FORWARD: the text
// of the current message with its control lines shown as "@" lines or
// dropped, and with tear and origin lines defused so that the copy cannot
// pass for the end of the message it is put into. The body is read and
// copied piece by piece: with a drain, a body of any size passes through
// little memory.
#ifndef VORELIN_TRACKER_COMPOSE_BODY_COPY_H
#define VORELIN_TRACKER_COMPOSE_BODY_COPY_H

#include <string>
#include <string_view>

#include "tracker/state/log.h"
#include "tracker/state/open_message.h"
#include "tracker/state/output_drain.h"

enum class BodyCopy {
    whole,
    // A control line ran into the end of the body; what came before it
    // stays written.
    control_line_cut,
    // The body could not be read again: what was to carry it must not be
    // written.
    unreadable,
    // The drain failed: its owner says why.
    not_written,
};

// Appends `body` to `output`, up to its first NUL or its end. `text` keeps
// the text (a dash after a dash and an asterisk after a blank become '+');
// `control_lines` keeps the control lines with their SOH shown as '@'.
BodyCopy copy_body(std::string& output, std::string_view body, bool text, bool control_lines);

// The same from the file, piece by piece, with `drain` taking the output
// out of memory as it grows.
BodyCopy copy_body(std::string& output, MessageBytes body, bool text, bool control_lines,
                   const OutputDrain& drain);

// Appends the copy of the current message's body, logging a control line
// cut short. A closed message is logged and adds nothing. An unreadable one
// is logged and returns false: what was to carry the body must not be
// written at all; so does a failed drain.
bool copy_message_body(Log& log, const OpenMessage& message, std::string& output, bool text,
                       bool control_lines, const OutputDrain& drain = {});

#endif
