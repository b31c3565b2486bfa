// SEMAPHORE, APPENDTOFILE and WRITETOFILE.
#ifndef VORELIN_TRACKER_SCRIPT_FILE_OUTPUT_ACTIONS_H
#define VORELIN_TRACKER_SCRIPT_FILE_OUTPUT_ACTIONS_H

#include "tracker/state/command_handlers.h"

// Adds the handlers that create semaphore files and expand templates into files.
void register_file_output_actions(CommandHandlers& handlers);

#endif
