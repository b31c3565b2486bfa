// Everything a program takes from its surroundings, in one object: the file
// system, the clock, the program starter and the console. Real runs use the
// process's own; tests hand in fakes.
#ifndef VORELIN_PLATFORM_ENV_H
#define VORELIN_PLATFORM_ENV_H

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/process.h"

namespace platform {

struct Env {
    FileSystem& fs;
    Clock& clock;
    ProgramStarter& starter;
    Console& console;
};

inline Env process_env() {
    return Env{posix_file_system(), system_clock(), posix_program_starter(), standard_output()};
}

}  // namespace platform

#endif
