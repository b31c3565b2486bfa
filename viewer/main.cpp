// vorelinview: shows the files of the suite and changes none of them.
#include <cstdio>

#include "viewer/vorelinview.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const int code = run_vorelinview(platform::process_env(), platform::standard_error(), args);
    std::fflush(stdout);
    return code;
}
