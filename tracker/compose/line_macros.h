// The "~" macros of script lines. The runner splits a command line into its
// keyword and fields as the script wrote them, and the macros inside each
// field are expanded on their own: message data, the clock and
// configuration texts fill a field but never add, end or split one.
#ifndef VORELIN_TRACKER_COMPOSE_LINE_MACROS_H
#define VORELIN_TRACKER_COMPOSE_LINE_MACROS_H

#include <string>
#include <string_view>

#include "formats/config_files.h"
#include "platform/clock.h"
#include "tracker/state/message_state.h"
#include "tracker/state/script_context.h"

// The longest expanded field; the rest of a longer expansion is cut.
inline constexpr size_t kScriptLineLimit = 255;

// `text` with its macros replaced, using the time at which the script run
// began for the time macros.
std::string expand_line_macros(const ConfigRecord& config, const MessageState& message,
                               const platform::LocalTime& run_time, std::string_view text);

// As expand_line_macros, and tells whether a macro put a directory into the
// field: a '/' or '\' of its own, or a ".." part made with its text.
ExpandedField expand_field_macros(const ConfigRecord& config, const MessageState& message,
                                  const platform::LocalTime& run_time, std::string_view raw);

// The expander of a script run's fields. The arguments must outlive it.
FieldExpander line_field_expander(const ConfigRecord& config, const MessageState& message,
                                  const platform::LocalTime& run_time);

#endif
