#include "common/fatal_exit.h"

#include "common/busy_flag.h"

void end_program(int code) {
    throw ProgramExit{code};
}

void fatal_exit(platform::FileSystem& fs, int code) {
    release_busy_flag(fs);
    end_program(code);
}
