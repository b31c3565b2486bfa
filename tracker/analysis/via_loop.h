// Loop detection: a Via line that this program wrote (its third word
// starts with "Vorelin") naming one of the node's own addresses means the
// message has passed through here before.
#ifndef VORELIN_TRACKER_ANALYSIS_VIA_LOOP_H
#define VORELIN_TRACKER_ANALYSIS_VIA_LOOP_H

#include <cstdint>
#include <string>
#include <string_view>

#include "tracker/state/config.h"

// `via_line` is the whole control line; its words start at `after_name`.
bool via_line_shows_loop(const Config& config, std::string_view via_line, uint32_t after_name);

#endif
