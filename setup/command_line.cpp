/*
 * Sorts the arguments into a mode and a configuration file name. The loop looks each argument up
 * in kOptions and only remembers what it saw; the mode is chosen after the loop, so the order of
 * --check and the file name does not matter. Help and faults leave the loop early. On a fault the
 * mode has no meaning, so a caller has to look at `error` before `options.mode`.
 */
#include "setup/command_line.h"

#include "stringlib/quarvel.h"

const char kToolUsage[] =
    "Usage: vorelincfg [--check] [CONFFILE]\n"
    "       vorelincfg --dump\n"
    "       vorelincfg -h | --help\n"
    "\n"
    "Reads the text configuration CONFFILE (default vorelin.conf) and writes\n"
    "vorelin.cfg, vorelin.aka, vorelin.msk and vorelin.dmn in the current\n"
    "directory: all four, or none of them when anything is wrong.\n"
    "\n"
    "  --check     check CONFFILE and what it names, and write nothing: the\n"
    "              folders and files of the configuration, every script line\n"
    "              by line (commands, arguments, labels, macros, the files and\n"
    "              folders they name) and the node index; each finding as\n"
    "              file:line: error: ... or file:line: warning: ...\n"
    "  --dump      print the text form of the four files in the current directory\n"
    "  -h, --help  print this text\n"
    "\n"
    "Exit codes: 0 done (with --check: nothing found), 1 the configuration is\n"
    "wrong (with --check: errors found), 2 a wrong command line, 3 the files\n"
    "could not be written (the old ones are kept), 4 --check found warnings only.\n";

namespace {

// The values start at 1 because 0 belongs to the closing table row and sends an argument to the
// switch's default branch.
enum Option : int32_t { kCheck = 1, kDump = 2, kHelp = 3 };

// Options are written as they are, in the Unix way.
const TokenEntry kOptions[] = {
    {"--check", kCheck}, {"--dump", kDump}, {"--help", kHelp}, {"-h", kHelp}, {"", 0}};

// A lone "-" is too short for an option and passes as a file name.
bool looks_like_option(const std::string& arg) {
    return arg.size() > 1 && arg[0] == '-';
}

}  // namespace

ParsedCommandLine parse_tool_command_line(const std::vector<std::string>& args) {
    ParsedCommandLine parsed;
    ToolOptions& options = parsed.options;
    bool check = false;
    bool dump = false;
    bool file_given = false;
    for (const std::string& arg : args) {
        switch (GetToken(kOptions, arg.c_str(), 0, 1)) {
            case kHelp:
                // Wins over what follows but not over an earlier fault: "--help --bogus" gives
                // help, "--bogus --help" the error.
                options.mode = ToolMode::help;
                return parsed;
            case kCheck:
                check = true;
                break;
            case kDump:
                dump = true;
                break;
            default:
                if (looks_like_option(arg)) {
                    parsed.error = "unknown option " + arg;
                } else if (file_given) {
                    parsed.error =
                        "more than one configuration file: " + options.conf_file + " and " + arg;
                } else {
                    options.conf_file = arg;
                    file_given = true;
                }
                break;
        }
        if (!parsed.error.empty())
            return parsed;
    }
    // Waits for the end of the loop so that "--dump x" and "x --dump" are refused alike.
    if (dump && (check || file_given))
        parsed.error =
            "--dump reads the binary files of the current directory and takes no "
            "other argument";
    options.mode = dump ? ToolMode::dump : check ? ToolMode::check : ToolMode::write;
    return parsed;
}
