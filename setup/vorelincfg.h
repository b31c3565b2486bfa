// vorelincfg, the setup tool, as a function so that tests can run it
// in-process: it turns the text configuration vorelin.conf into the
// tracker's four binary files, checks it, or prints the files as text.
#ifndef VORELIN_SETUP_VORELINCFG_H
#define VORELIN_SETUP_VORELINCFG_H

#include <string>
#include <vector>

#include "platform/env.h"

// `args` leaves out the program name. Reports and the text form go to
// `env.console`; faults go to `errors`, so that a redirected --dump holds the
// text form only. Returns the exit code.
int run_vorelincfg(platform::Env env, platform::Console& errors,
                   const std::vector<std::string>& args);

#endif
