// What a command handler works with: the run's tracker, the message, the
// script run, and the command line as the script wrote it, with a cursor
// over its arguments. Handlers take their arguments only through the
// cursor, field by field as the command's row in the command table lists
// them, so that the handler, the setup tool's check and the reference read
// a command's words alike. The cursor splits the script's own text into
// fields first and only then expands the macros inside each field: text
// from a message is data and never shapes the command.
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

// Where a command put what carries the message, for whoever keeps an
// account of it (the journal): a packet, flow or request file, a new
// message, a JAM base; `node` is the address it goes to, as text.
struct ActionTarget {
    std::string path;
    std::string node;
};

struct ScriptContext {
    Tracker& tracker;
    MessageState& message;
    ScriptRun& run;
    std::string line;     // the command line as written, prefixes removed
    std::string keyword;  // as written
    Command command = Command::none;
    uint32_t position = 0;  // start of the next argument
    FieldExpander expand;   // none: fields are taken as written
    size_t arguments_taken = 0;
    // Filled by the handler that wrote what carries the message; the
    // runner hands it on after the handler returns.
    ActionTarget target{};

    // The next field of the command's row, taken as its kind says (a word,
    // a field up to a double quote, runs of quotes counting as one, or the
    // rest of the line) and expanded; empty past the end of the line or of
    // the row.
    std::string next_argument();
    // As next_argument for a file or folder name: nothing, after a '!'
    // line, when a macro put a directory into it, or when macros make up
    // the whole name (the script writes no folder) and it is empty, "." or
    // one of the tracker's own files.
    std::optional<std::string> next_path_argument();
    // As next_argument, the field as written, macros not expanded.
    std::string next_raw_argument();

    // The next blank-separated word as written; empty past the end.
    std::string next_raw_word();
    // The whole argument text from the cursor to the end of the line.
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
