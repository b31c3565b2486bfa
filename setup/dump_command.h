// vorelincfg --dump: prints the text form of the binary files of the current
// directory, and checks that the text would write back the same files.
#ifndef VORELIN_SETUP_DUMP_COMMAND_H
#define VORELIN_SETUP_DUMP_COMMAND_H

#include <string>
#include <vector>

#include "platform/env.h"
#include "formats/config_set.h"

// The text goes to `env.console`, faults to `errors`. The text is printed
// even when it would not write back the same files, since it is still the
// best reading of them; the exit code is then 1.
int dump_configuration(platform::Env env, platform::Console& errors);

// What of `original` would not come back as it is from `reread`, one line
// per field or record ("vorelin.cfg: LogLevels").
std::vector<std::string> differences(const ConfigSet& original, const ConfigSet& reread);

#endif
