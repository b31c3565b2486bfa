// What a script run shows of itself to whoever watches it line by line (the
// trace of /T): each line as read, each command as run, each jump and how
// the script ended. The runner calls it; nothing is called when no one
// watches.
#ifndef VORELIN_TRACKER_SCRIPT_SCRIPT_OBSERVER_H
#define VORELIN_TRACKER_SCRIPT_SCRIPT_OBSERVER_H

#include <cstddef>
#include <string>
#include <string_view>

// A line of a script as the runner read it.
struct ScriptLineSeen {
    const std::string& script_file;
    size_t line_number;     // in the file, from 1
    std::string_view text;  // its line end removed
    // The prefixes of the lines before that were applied when this line was
    // read ("-", "&", "|", "^" in that order), and the result they left.
    std::string_view applied_prefixes;
    bool result = true;
};

// A command line after its command ran.
struct ScriptCommandSeen {
    std::string_view prefixes;  // as written before the keyword
    bool result = true;
    bool saved_result = true;
    bool failed = false;        // what was to carry the message was not written
    size_t jumped_to_line = 0;  // the line read next after a jump; 0 when none
};

class ScriptObserver {
public:
    virtual ~ScriptObserver() = default;
    virtual void script_started(const std::string& script_file,
                                const std::string& message_path) = 0;
    virtual void line_read(const ScriptLineSeen& line) = 0;
    // The keyword and the argument text with the macros expanded, just
    // before the command runs.
    virtual void command_expanded(std::string_view expanded) = 0;
    virtual void command_ran(const ScriptCommandSeen& command) = 0;
    virtual void script_ended(const std::string& script_file, std::string_view why) = 0;
};

#endif
