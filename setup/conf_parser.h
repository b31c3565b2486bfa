// vorelin.conf, the text form of the binary configuration, read into a
// ConfigSet: one keyword and its value a line, keywords in any letter case,
// lines whose first non-blank character is ';' or '#' are comments. Every
// fault is collected with its file and line, so one run shows them all.
#ifndef VORELIN_SETUP_CONF_PARSER_H
#define VORELIN_SETUP_CONF_PARSER_H

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "formats/config_set.h"

// Lines of every level but debugging, for a configuration that names none.
inline constexpr uint16_t kDefaultLogMask = 0x017F;

// One fault of the text: its line (0 for the file as a whole) and what is wrong.
struct ConfFault {
    int line;
    std::string text;
};

struct ConfParse {
    ConfigSet set;
    // "vorelin.conf:12: UueThreshold: 'ten' is not a number"; none when the
    // text is sound.
    std::vector<std::string> errors;
    // The same faults, their lines apart.
    std::vector<ConfFault> faults;
    // Where things were given, for the check: the line of each record
    // keyword by its name, and of each script and domain in list order.
    std::map<std::string, int> keyword_lines;
    std::vector<int> script_lines;
    std::vector<int> domain_lines;
};

// `file_name` only labels the messages.
ConfParse parse_conf(std::string_view file_name, std::string_view text);

#endif
