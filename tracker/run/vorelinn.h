// The tracker program as a function, so that tests can run it in-process:
// banner, command line, configuration, scan, and the exit code.
#ifndef VORELIN_TRACKER_RUN_VORELINN_H
#define VORELIN_TRACKER_RUN_VORELINN_H

#include <string>
#include <vector>

#include "platform/env.h"

extern const char kBanner[];

// `args` leaves out the program name. Returns the exit code.
int run_vorelinn(platform::Env env, const std::vector<std::string>& args);

#endif
