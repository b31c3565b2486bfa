// Templates: text files in which "~" macros stand for message data, the
// clock, configuration texts and the body of the current message. The
// bodies of new and packed messages, JAM postings and files written by
// scripts come from them.
#ifndef VORELIN_TRACKER_COMPOSE_TEMPLATE_EXPANDER_H
#define VORELIN_TRACKER_COMPOSE_TEMPLATE_EXPANDER_H

#include <string>

#include "formats/config_files.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "tracker/state/log.h"
#include "tracker/state/message_state.h"
#include "tracker/state/output_drain.h"

// Where the expanded text goes. Templates are text files of this platform,
// usually with line feeds; FidoNet readers end lines with carriage returns
// and ignore line feeds. So in the text of a message, a packed message or a
// JAM posting, each line feed of the template that does not directly follow
// a carriage return of the template is written as a carriage return (LF
// becomes CR, LF LF becomes CR CR, CR LF stays). A file keeps the
// template's bytes.
enum class TemplateTarget {
    message_text,
    file,
};

enum class TemplateResult {
    expanded,
    // "Can't open" logged with the system's reason, nothing appended.
    not_opened,
    // A body macro met an unreadable message, or the drain failed (either
    // logged): the text would lack the body it was to carry, so the caller
    // writes none of it.
    body_unreadable,
};

// Appends the expanded template at `template_path` to `output`; the caller
// writes the buffer and checks that write. With a drain, the body macros
// hand the output to it as it grows. A template that cannot be opened and
// read is logged at `unopened_level`: an error, since a text written without
// it would go out empty, unless the caller has a fall-back. The macros read
// the node's `record` and the `clock`.
TemplateResult expand_template(platform::FileSystem& fs, Log& log, const ConfigRecord& record,
                               platform::Clock& clock, const MessageState& message,
                               const std::string& template_path, TemplateTarget target,
                               std::string& output, const OutputDrain& drain = {},
                               char unopened_level = '!');

#endif
