#include "platform/dry_run_program_starter.h"

namespace platform {

ProgramRun DryRunProgramStarter::run_and_wait(const std::string& program,
                                              std::vector<std::string> arguments) {
    // The first argument is the program's name as written; the rest are
    // shown so that split_command_line gives them back.
    std::string line = "would run " + program;
    for (size_t i = 1; i < arguments.size(); ++i)
        line += " " + quote_argument(arguments[i]);
    if (report_)
        report_(line);
    ProgramRun run;
    run.started = true;
    return run;
}

}  // namespace platform
