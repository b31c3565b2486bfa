// vorelinn: the netmail tracker.
#include <cstdio>

#include "platform/stop_signals.h"
#include "tracker/run/vorelinn.h"

// Stop signals are caught before any work begins; the value returned is the run's own exit code.
int main(int argc, char** argv) {
    platform::catch_stop_signals();
    const std::vector<std::string> args(argv + 1, argv + argc);
    const int code = run_vorelinn(platform::process_env(), args);
    std::fflush(stdout);
    return code;
}
