// EXISTATTACH and EXISTFILE.
#ifndef VORELIN_TRACKER_SCRIPT_FILE_CONDITIONS_H
#define VORELIN_TRACKER_SCRIPT_FILE_CONDITIONS_H

#include "tracker/state/command_handlers.h"

// Adds the two file-existence tests to the handler table passed in.
void register_file_conditions(CommandHandlers& handlers);

#endif
