// The single way a program of the suite ends early. fatal_exit removes the
// run's busy flag and throws ProgramExit, which main turns into the exit
// code; tests catch it in-process. The reason it carries also goes to
// standard error, so that cron mail shows why a run ended even when the
// console went nowhere.
#ifndef VORELIN_COMMON_FATAL_EXIT_H
#define VORELIN_COMMON_FATAL_EXIT_H

#include <functional>
#include <string>

#include "platform/console.h"
#include "platform/file_system.h"

// Exit code of a run that SIGINT, SIGTERM or SIGHUP asked to stop.
inline constexpr int kStoppedBySignal = 10;

// Why a program ended: the text for standard error (none for a normal end),
// and whether the console has shown that already.
struct ExitReason {
    std::string text;
    bool shown = false;
};

struct ProgramExit {
    int code;
    ExitReason reason;
};

// Ends the program with `code` and leaves the busy flag alone (usage,
// "busy", bad arguments: the flag is not ours).
[[noreturn]] void end_program(int code, ExitReason reason = {});

// Removes vorelin.bsy (a missing file is no error), then ends with `code`.
[[noreturn]] void fatal_exit(platform::FileSystem& fs, int code, ExitReason reason = {});

// When a stop signal came: `say` what is left undone (true when the console
// showed it), remove vorelin.bsy and end with kStoppedBySignal. Called where
// the run's work is whole.
void stop_if_asked(platform::FileSystem& fs, const std::function<bool(int signal)>& say);

// Writes "`program`: reason (exit code N)" on standard error, unless there
// is no reason or the console showed it where standard error goes too (a
// terminal, or one file for both), which would only repeat it.
void report_exit(platform::Console& console, const char* program, const ProgramExit& exit);

#endif
