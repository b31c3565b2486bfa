#include "common/fatal_exit.h"

#include "common/busy_flag.h"
#include "platform/stop_signals.h"

void end_program(int code) {
    throw ProgramExit{code};
}

void fatal_exit(platform::FileSystem& fs, int code) {
    release_busy_flag(fs);
    end_program(code);
}

void stop_if_asked(platform::FileSystem& fs, const std::function<void(int signal)>& say) {
    const int signal = platform::stop_signal();
    if (signal == 0)
        return;
    say(signal);
    fatal_exit(fs, kStoppedBySignal);
}
