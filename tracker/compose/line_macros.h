// The "~" macros of script lines: every command line is expanded before the
// runner looks at its prefixes and keyword, so message data, the clock and
// configuration texts can stand anywhere among a command's arguments.
#ifndef VORELIN_TRACKER_COMPOSE_LINE_MACROS_H
#define VORELIN_TRACKER_COMPOSE_LINE_MACROS_H

#include <string>
#include <string_view>

#include "formats/config_files.h"
#include "platform/clock.h"
#include "tracker/state/message_state.h"

// The longest expanded script line; the rest of a longer expansion is cut.
inline constexpr size_t kScriptLineLimit = 255;

// `line` with its macros replaced, using the time at which the script run
// began for the time macros.
std::string expand_line_macros(const ConfigRecord& config, const MessageState& message,
                               const platform::LocalTime& run_time, std::string_view line);

#endif
