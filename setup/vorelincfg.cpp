/*
 * Turns the arguments into one action and its exit code. A bad command line ends the run before
 * any mode is looked at; checking and writing share write_configuration and differ in its last
 * argument.
 */
#include "setup/vorelincfg.h"

#include "setup/command_line.h"
#include "setup/dump_command.h"
#include "setup/exit_codes.h"
#include "setup/write_command.h"

int run_vorelincfg(platform::Env env, platform::Console& errors,
                   const std::vector<std::string>& args) {
    const ParsedCommandLine parsed = parse_tool_command_line(args);
    if (!parsed.error.empty()) {
        errors.write("vorelincfg: " + parsed.error + "\nTry vorelincfg --help.\n");
        return kExitBadCommandLine;
    }
    const ToolOptions& options = parsed.options;
    switch (options.mode) {
        case ToolMode::help:
            env.console.write(kToolUsage);
            return kExitDone;
        case ToolMode::dump:
            return dump_configuration(env, errors);
        case ToolMode::check:
            return write_configuration(env, errors, options.conf_file, true);
        // Leaves the switch for the return below, which ends the function for this mode.
        case ToolMode::write:
            break;
    }
    return write_configuration(env, errors, options.conf_file, false);
}
