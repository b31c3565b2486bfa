// The single way a program of the suite ends early. fatal_exit removes the
// run's busy flag and throws ProgramExit, which main turns into the exit
// code; tests catch it in-process.
#ifndef VORELIN_COMMON_FATAL_EXIT_H
#define VORELIN_COMMON_FATAL_EXIT_H

#include <functional>

#include "platform/file_system.h"

// Exit code of a run that SIGINT, SIGTERM or SIGHUP asked to stop.
inline constexpr int kStoppedBySignal = 10;

struct ProgramExit {
    int code;
};

// Ends the program with `code` and leaves the busy flag alone (usage,
// "busy", bad arguments: the flag is not ours).
[[noreturn]] void end_program(int code);

// Removes vorelin.bsy (a missing file is no error), then ends with `code`.
[[noreturn]] void fatal_exit(platform::FileSystem& fs, int code);

// When a stop signal came: `say` what is left undone, remove vorelin.bsy
// and end with kStoppedBySignal. Called where the run's work is whole.
void stop_if_asked(platform::FileSystem& fs, const std::function<void(int signal)>& say);

#endif
