// Starting an external program and waiting for it: no shell, no search along
// PATH. A command line is split the way sysops' Windows-born scripts
// expect: blanks separate, double quotes group, backslashes escape quotes.
#ifndef VORELIN_PLATFORM_PROCESS_H
#define VORELIN_PLATFORM_PROCESS_H

#include <string>
#include <string_view>
#include <vector>

namespace platform {

std::vector<std::string> split_command_line(std::string_view command_line);

// One argument written so that split_command_line gives it back whole.
std::string quote_argument(std::string_view argument);

struct ProgramRun {
    bool started = false;
    int error_number = 0;  // errno of a failed start
    int exit_code = 0;     // of a started program; 128 + signal when killed
};

class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    // Runs `program` (a path; relative to the current directory without a
    // '/') with `arguments`, the first of which is the program's name as
    // written; waits for its end.
    virtual ProgramRun run_and_wait(const std::string& program,
                                    std::vector<std::string> arguments) = 0;
};

ProgramStarter& posix_program_starter();

}  // namespace platform

#endif
