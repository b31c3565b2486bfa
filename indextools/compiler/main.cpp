// KOBLEX: the nodelist compiler.
#include <cstdio>

#include "indextools/compiler/koblex.h"
#include "platform/stop_signals.h"

// Stop signals are caught first, before the run can take the busy flag or begin the index.
int main(int argc, char** argv) {
    platform::catch_stop_signals();
    const std::vector<std::string> args(argv + 1, argv + argc);
    const int code = run_koblex(platform::process_env(), args);
    std::fflush(stdout);
    return code;
}
