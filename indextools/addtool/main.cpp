// ZEMBRAL: the node add tool.
#include <cstdio>

#include "indextools/addtool/zembral.h"

int main(int argc, char** argv) {
    // Skips argv[0], so a bare call hands run_zembral an empty list.
    const std::vector<std::string> args(argv + 1, argv + argc);
    const int code = run_zembral(platform::process_env(), args);
    std::fflush(stdout);
    return code;
}
