// Starting an external program and waiting for it: no shell, no search along
// PATH. The command line is split the way sysops' Windows-born scripts
// expect: blanks separate, double quotes group, backslashes escape quotes.
#ifndef VORELIN_PLATFORM_PROCESS_H
#define VORELIN_PLATFORM_PROCESS_H

#include <string>
#include <string_view>
#include <vector>

namespace platform {

std::vector<std::string> split_command_line(std::string_view command_line);

struct ProgramRun {
    bool started = false;
    int error_number = 0;  // errno of a failed start
    int exit_code = 0;     // of a started program; 128 + signal when killed
};

class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    // Runs `program` (a path; relative to the current directory without a
    // '/') with `command_line` split into its arguments, the first of which
    // is the program's name as written; waits for its end.
    virtual ProgramRun run_and_wait(const std::string& program,
                                    const std::string& command_line) = 0;
};

ProgramStarter& posix_program_starter();

}  // namespace platform

#endif
