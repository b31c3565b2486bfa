// The families of file and process actions, one file each;
// register_file_actions adds them all to the dispatch.
#ifndef VORELIN_TRACKER_SCRIPT_FILE_ACTION_FAMILIES_H
#define VORELIN_TRACKER_SCRIPT_FILE_ACTION_FAMILIES_H

#include "tracker/script/command_handlers.h"

// MOVE, COPY, DELETE and DELETEATTACH.
void register_message_file_actions(CommandHandlers& handlers);
// SEMAPHORE, APPENDTOFILE and WRITETOFILE.
void register_file_output_actions(CommandHandlers& handlers);
// EXEC.
void register_exec_action(CommandHandlers& handlers);

#endif
