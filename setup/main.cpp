// vorelincfg: the setup tool that writes the tracker's binary configuration.
#include <cstdio>

#include "setup/vorelincfg.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const int code = run_vorelincfg(platform::process_env(), platform::standard_error(), args);
    std::fflush(stdout);
    return code;
}
