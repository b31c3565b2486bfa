// What a command handler works with: the run's tracker, the message, the
// script run, and the command line as the script wrote it, with a cursor
// over its arguments. Handlers take their arguments only through the
// cursor, which splits the script's own text into fields first and only
// then expands the macros inside each field: text from a message is data
// and never shapes the command.
#ifndef VORELIN_TRACKER_STATE_SCRIPT_CONTEXT_H
#define VORELIN_TRACKER_STATE_SCRIPT_CONTEXT_H

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/command_table.h"
#include "tracker/state/message_state.h"
#include "tracker/state/script_run.h"
#include "tracker/state/tracker.h"

// One field of the script's own text with its macros expanded.
struct ExpandedField {
    std::string text;
    // A macro put a directory into the field: its text holds '/' or '\',
    // or it makes up a ".." part. Such a field is no safe path.
    bool macro_made_path = false;
    // A macro stands in the field, whether or not it wrote anything.
    bool from_macros = false;
};

// Expands the macros of one field; the runner gives the real expander.
using FieldExpander = std::function<ExpandedField(std::string_view raw)>;

struct ScriptContext {
    Tracker& tracker;
    MessageState& message;
    ScriptRun& run;
    std::string line;     // the command line as written, prefixes removed
    std::string keyword;  // as written
    Command command = Command::none;
    uint32_t position = 0;  // start of the next argument
    FieldExpander expand;   // none: fields are taken as written

    // The next blank-separated word; empty past the end.
    std::string next_word();
    // The next field up to a double quote (runs of quotes count as one).
    std::string next_quoted();
    // The whole argument text from the cursor to the end of the line.
    std::string rest();

    // As next_word and rest for a file or directory name: nothing, after a
    // '!' line, when a macro put a directory into it, or when macros make
    // up the whole name (the script writes no folder) and it is empty, "."
    // or one of the tracker's own files.
    std::optional<std::string> next_path_word();
    std::optional<std::string> path_rest();

    // The same fields as written, macros not expanded.
    std::string next_raw_word();
    std::string raw_rest() const;

    // Expands one field taken as written.
    ExpandedField expand_field(std::string_view raw) const;
    // The expanded path, or nothing after a '!' line as above.
    std::optional<std::string> checked_path(std::string_view raw);

    // Conditions: remember the current result as the saved one, then store
    // the condition's own truth value.
    void set_condition(bool result);

    // True, after logging "Message file does not exist", when a script
    // action already closed (moved or deleted) the message.
    bool message_gone();

    void log(char level, const std::string& text) { tracker.log.write(level, text); }
};

#endif
