// The "~" macro codes that templates and script lines share: header texts,
// addresses, version, the configured text and the clock. Each expander reads
// the '~' and the code letter itself and keeps its own rules for what is
// left: the body macros, unknown codes and a '~' at the very end.
#ifndef VORELIN_TRACKER_COMPOSE_MACRO_CODES_H
#define VORELIN_TRACKER_COMPOSE_MACRO_CODES_H

#include <cstddef>
#include <string>
#include <string_view>

#include "common/ascii.h"
#include "formats/config_files.h"
#include "platform/clock.h"
#include "tracker/state/message_state.h"

// The input of an expander, read one character at a time.
struct MacroCursor {
    std::string_view text;
    size_t position = 0;

    bool at_end() const { return position >= text.size(); }
    char take() { return text[position++]; }
};

// Where the macros take their data from.
struct MacroSource {
    const ConfigRecord& config;
    const MessageState& message;
    // Script lines use the time their run began; templates, with no fixed
    // time, read the clock for every time macro.
    const platform::LocalTime* fixed_time = nullptr;
    platform::Clock* clock = nullptr;

    platform::LocalTime local_time() const;
};

// Expands the shared macro whose code letter (the character after '~') was
// just taken, consuming the further characters it needs. A code that
// completes no macro writes nothing; a macro cut short by the end of the
// input writes nothing, except that ~LO, ~LW and ~LY then write the month
// name, the weekday name or the four-digit year. Returns false, touching
// nothing, when `code` starts none of these macros.
bool expand_shared_macro(const MacroSource& source, char code, MacroCursor& cursor,
                         std::string& output);

#endif
