// The trace of /T: every script line as read, with its file and line
// number, and for each command the line with its macros expanded, its
// prefixes, the result it left and the jump it took, so that a sysop sees
// why a message went where it went. Shown on the console, never logged.
#ifndef VORELIN_TRACKER_SCRIPT_SCRIPT_TRACE_H
#define VORELIN_TRACKER_SCRIPT_SCRIPT_TRACE_H

#include <string>
#include <string_view>

#include "tracker/script/script_observer.h"
#include "tracker/state/log.h"

class ScriptTrace final : public ScriptObserver {
public:
    // Prints through `log`, so that a trace line never runs on from a
    // progress line.
    explicit ScriptTrace(Log& log) : log_(log) {}

    void script_started(const std::string& script_file, const std::string& message_path) override;
    void line_read(const ScriptLineSeen& line) override;
    void command_expanded(std::string_view expanded) override;
    void command_ran(const ScriptCommandSeen& command) override;
    void script_ended(const std::string& script_file, std::string_view why) override;

private:
    void say(const std::string& text);

    Log& log_;
};

#endif
