// The compiler's control file koblex.ctl: one command a line (NODELIST,
// NODELISTMASK, NODELISTMASKNUMERIC, NODELISTSEGMENT, ADDRESS), keywords in
// any letter case, ";" in the first column for a comment.
#ifndef VORELIN_INDEXTOOLS_COMPILER_CONTROL_FILE_H
#define VORELIN_INDEXTOOLS_COMPILER_CONTROL_FILE_H

#include <string>

#include "common/nodelist_control.h"
#include "indextools/compiler/compilation.h"
#include "platform/file_system.h"

// Carries out every command of the open control file, in order.
void run_control_file(Compilation& c, platform::File& control);

// One line as read from the control file.
void run_control_line(Compilation& c, std::string line);

#endif
