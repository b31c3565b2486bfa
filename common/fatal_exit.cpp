/*
 * Ends a run by throwing: fatal_exit and a caught stop signal both end in end_program, and
 * report_exit later prints the reason the exception carried.
 */
#include "common/fatal_exit.h"

#include <utility>

#include "common/busy_flag.h"
#include "platform/stop_signals.h"

void end_program(int code, ExitReason reason) {
    throw ProgramExit{code, std::move(reason)};
}

void fatal_exit(platform::FileSystem& fs, int code, ExitReason reason) {
    // The flag goes first, because end_program throws and nothing after it would run.
    release_busy_flag(fs);
    end_program(code, std::move(reason));
}

void stop_if_asked(platform::FileSystem& fs, const std::function<bool(int signal)>& say) {
    const int signal = platform::stop_signal();
    if (signal == 0)
        return;
    // What `say` returns travels in the reason as `shown`, which lets report_exit leave out a
    // repeat.
    const bool shown = say(signal);
    fatal_exit(fs, kStoppedBySignal, {"Stopped by signal " + std::to_string(signal), shown});
}

void report_exit(platform::Console& console, const char* program, const ProgramExit& exit) {
    if (exit.reason.text.empty() || (exit.reason.shown && console.errors_reach_console()))
        return;
    console.write_error(std::string(program) + ": " + exit.reason.text + " (exit code " +
                        std::to_string(exit.code) + ")\n");
}
