// vorelincfg [--check] CONFFILE: reads the text configuration and, unless
// only checking, replaces the four binary files with what it says.
#ifndef VORELIN_SETUP_WRITE_COMMAND_H
#define VORELIN_SETUP_WRITE_COMMAND_H

#include <string>

#include "platform/env.h"

// Reports go to `env.console`, faults to `errors`. Returns the exit code.
int write_configuration(platform::Env env, platform::Console& errors, const std::string& conf_file,
                        bool check_only);

#endif
