// What a command handler works with: the run's tracker, the message, the
// script run, and the expanded command line with a cursor over its
// arguments. Handlers take their arguments only through the cursor.
#ifndef VORELIN_TRACKER_STATE_SCRIPT_CONTEXT_H
#define VORELIN_TRACKER_STATE_SCRIPT_CONTEXT_H

#include <cstdint>
#include <string>

#include "tracker/state/command_table.h"
#include "tracker/state/message_state.h"
#include "tracker/state/script_run.h"
#include "tracker/state/tracker.h"

struct ScriptContext {
    Tracker& tracker;
    MessageState& message;
    ScriptRun& run;
    std::string line;     // the expanded command line, prefixes removed
    std::string keyword;  // as written
    Command command = Command::none;
    uint32_t position = 0;  // start of the next argument

    // The next blank-separated word; empty past the end.
    std::string next_word();
    // The next field up to a double quote (runs of quotes count as one).
    std::string next_quoted();
    // The whole argument text from the cursor to the end of the line.
    std::string rest() const;

    // Conditions: remember the current result as the saved one, then store
    // the condition's own truth value.
    void set_condition(bool result);

    // True, after logging "Message file does not exist", when a script
    // action already closed (moved or deleted) the message.
    bool message_gone();

    void log(char level, const std::string& text) { tracker.log.write(level, text); }
};

#endif
