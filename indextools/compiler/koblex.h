// KOBLEX, the nodelist compiler, as a function so that tests can run it
// in-process: it rebuilds vorelin.ndx from the nodelists and addresses named
// in koblex.ctl, holding the busy flag vorelin.bsy for the whole run.
#ifndef VORELIN_INDEXTOOLS_COMPILER_KOBLEX_H
#define VORELIN_INDEXTOOLS_COMPILER_KOBLEX_H

#include <string>
#include <vector>

#include "platform/env.h"

extern const char kKoblexBanner[];

// `args` leaves out the program name. Returns the exit code.
int run_koblex(platform::Env env, const std::vector<std::string>& args);

#endif
