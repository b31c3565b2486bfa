// The command line of vorelincfg: [--check] [CONFFILE], --dump, --help.
#ifndef VORELIN_SETUP_COMMAND_LINE_H
#define VORELIN_SETUP_COMMAND_LINE_H

#include <string>
#include <vector>

enum class ToolMode { write, check, dump, help };

inline constexpr char kDefaultConfFile[] = "vorelin.conf";

struct ToolOptions {
    ToolMode mode = ToolMode::write;
    std::string conf_file = kDefaultConfFile;
};

struct ParsedCommandLine {
    ToolOptions options;
    std::string error;  // empty when the command line is sound
};

extern const char kToolUsage[];

// `args` leaves out the program name.
ParsedCommandLine parse_tool_command_line(const std::vector<std::string>& args);

#endif
