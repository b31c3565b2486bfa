// Templates: text files in which "~" macros stand for message data, the
// clock, configuration texts and the body of the current message. The
// bodies of new and packed messages, JAM postings and files written by
// scripts come from them.
#ifndef VORELIN_TRACKER_COMPOSE_TEMPLATE_EXPANDER_H
#define VORELIN_TRACKER_COMPOSE_TEMPLATE_EXPANDER_H

#include <string>

#include "tracker/state/message_state.h"
#include "tracker/state/tracker.h"

// Appends the expanded template at `template_path` to `output`; the caller
// writes the buffer in one go and checks that write. Returns false, with
// "Can't open" logged and nothing appended, when the template cannot be
// read.
bool expand_template(Tracker& tracker, const MessageState& message,
                     const std::string& template_path, std::string& output);

#endif
