/*
 * Turns the interpreter's observer calls into console lines, in the order the calls arrive. Each
 * call builds its text and hands it to one printing method, which escapes it and adds the mark and
 * the newline. Nothing is kept between calls, so what a line shows comes from the call's own
 * arguments.
 */
#include "tracker/script/script_trace.h"

#include "common/shown_text.h"

namespace {

const char* truth(bool value) {
    return value ? "true" : "false";
}

// "- &" for "-&": the prefixes one by one.
std::string spaced(std::string_view prefixes) {
    std::string text;
    for (const char c : prefixes) {
        if (!text.empty())
            text += ' ';
        text += c;
    }
    return text;
}

}  // namespace

void ScriptTrace::say(const std::string& text) {
    // Expanded macros carry names and subjects from other systems.
    log_.print("Trace : " + shown_escaped(text) + "\n");
}

void ScriptTrace::script_started(const std::string& script_file, const std::string& message_path) {
    say("script " + script_file + " over " + message_path);
}

// The prefixes shown here belong to an earlier command and have just been applied; the result is
// the one they produced, before this line's own command runs.
void ScriptTrace::line_read(const ScriptLineSeen& line) {
    std::string text =
        line.script_file + ":" + std::to_string(line.line_number) + ": " + std::string(line.text);
    if (!line.applied_prefixes.empty())
        text += "   [prefixes " + spaced(line.applied_prefixes) + " make the result " +
                truth(line.result) + "]";
    say(text);
}

void ScriptTrace::command_expanded(std::string_view expanded) {
    say("  expanded: " + std::string(expanded));
}

void ScriptTrace::command_ran(const ScriptCommandSeen& command) {
    std::string text =
        "  result " + std::string(truth(command.result)) + ", saved " + truth(command.saved_result);
    if (!command.prefixes.empty())
        text += "; prefixes " + spaced(command.prefixes) + " apply when the next line is read";
    say(text);
    if (command.failed)
        say("  failed: the message was not handed on");
    // Zero stands for no jump, which works because script lines are counted from 1.
    if (command.jumped_to_line != 0)
        say("  jump: on at line " + std::to_string(command.jumped_to_line));
}

void ScriptTrace::script_ended(const std::string& script_file, std::string_view why) {
    say("script " + script_file + " ends: " + std::string(why));
}
