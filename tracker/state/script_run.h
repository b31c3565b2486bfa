// The state of one script run over one message: results, pending prefixes,
// modes, the time the run began, and the script's lines. Set afresh for every
// script; nothing carries over.
#ifndef VORELIN_TRACKER_STATE_SCRIPT_RUN_H
#define VORELIN_TRACKER_STATE_SCRIPT_RUN_H

#include <string>

#include "platform/clock.h"
#include "tracker/state/script_reader.h"

struct ScriptRun {
    bool current_result = true;
    bool saved_result = true;  // left operand of the AND, OR and XOR prefixes
    bool pending_negation = false;
    bool pending_and = false;
    bool pending_or = false;
    bool pending_xor = false;
    bool case_insensitive = false;  // NOCASE; REALCASE is exact
    bool break_mode = true;         // a false result ends the script
    bool busy_flag_mode = false;    // delivery honours the systems' busy flags
    platform::LocalTime time;       // when the run began
    std::string script_file;
    ScriptReader reader;
    bool ended = false;  // QUIT or a missing label

    // Applies the pending prefixes to the current result in their fixed
    // order (negation, AND, OR, XOR) and clears them.
    void apply_pending_modifiers();
};

#endif
