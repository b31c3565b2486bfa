// ZEMBRAL, the node add tool, as a function so that tests can run it
// in-process: it appends one index record per address on its command line to
// vorelin.ndx, so that points and unlisted links count as listed until the
// next nodelist compilation.
#ifndef VORELIN_INDEXTOOLS_ADDTOOL_ZEMBRAL_H
#define VORELIN_INDEXTOOLS_ADDTOOL_ZEMBRAL_H

#include <string>
#include <vector>

#include "platform/env.h"

extern const char kZembralBanner[];
extern const char kZembralUsage[];
extern const char kZembralHelp[];

// `args` leaves out the program name. Returns the exit code.
int run_zembral(platform::Env env, const std::vector<std::string>& args);

#endif
