// The check of one script: every line read as the runner reads it (same
// line reading, prefixes, keyword and fields), and each fault the runner
// would meet only when a message reaches that line reported up front at
// its line: unknown commands, missing or surplus arguments, bad addresses
// and numbers, jumps to labels that are not there, macros that write
// nothing, and files and folders the arguments name.
#ifndef VORELIN_SETUP_SCRIPT_CHECK_H
#define VORELIN_SETUP_SCRIPT_CHECK_H

#include <string>
#include <string_view>

#include "setup/finding.h"
#include "setup/path_check.h"

// `file` names the script in the findings; `source` is its bytes.
void check_script(PathCheck& paths, Findings& findings, const std::string& file,
                  std::string_view source);

#endif
