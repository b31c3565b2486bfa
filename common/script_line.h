// How a script's text becomes lines and a line becomes a command: the line
// reading (254 characters or a line feed, CR LF as a line end, a NUL ending
// a line early), the line kinds, and the split of a command line into its
// prefixes, its keyword and the position of its arguments. The runner and
// the setup tool's check both read scripts with these, so the check sees
// every line exactly as a run will.
#ifndef VORELIN_COMMON_SCRIPT_LINE_H
#define VORELIN_COMMON_SCRIPT_LINE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/command_table.h"

inline constexpr size_t kScriptReadLimit = 254;

// The script's bytes with every CR LF pair turned into a line feed.
std::string fold_line_ends(std::string_view source);

// The next raw line of `text` (folded as above) from `position` on, its line
// feed kept when it had one; false at the end of the text.
bool next_script_line(std::string_view text, size_t& position, std::string& line);

// Removes trailing carriage returns, line feeds and blanks (not tabs);
// `keep` leading characters are never removed.
void strip_line_end(std::string& line, size_t keep = 0);

enum class ScriptLineKind { blank, comment, label, command };

// Only the very first character of the stripped line decides.
ScriptLineKind script_line_kind(const std::string& stripped);

struct LinePrefixes {
    bool negation = false;  // '-'
    bool and_ = false;      // '&'
    bool or_ = false;       // '|'
    bool xor_ = false;      // '^'
};

// A command line taken apart as the runner takes it.
struct CommandLineParts {
    LinePrefixes prefixes;
    std::string line;       // the line with its prefix characters removed
    std::string keyword;    // as written
    uint32_t position = 0;  // where the argument text begins in `line`
    Command command = Command::none;
};

CommandLineParts split_command_line(std::string stripped);

#endif
