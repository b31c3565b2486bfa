/*
 * Ends the program by throwing ProgramExit; fatal_exit removes the busy flag first.
 */
#include "tracker/run/fatal_exit.h"

void end_program(int code) {
    throw ProgramExit{code};
}

void fatal_exit(platform::FileSystem& fs, int code) {
    fs.remove(kBusyFlagFile);
    end_program(code);
}
