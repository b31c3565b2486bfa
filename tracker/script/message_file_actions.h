// MOVE, COPY, DELETE and DELETEATTACH.
#ifndef VORELIN_TRACKER_SCRIPT_MESSAGE_FILE_ACTIONS_H
#define VORELIN_TRACKER_SCRIPT_MESSAGE_FILE_ACTIONS_H

#include "tracker/state/command_handlers.h"

void register_message_file_actions(CommandHandlers& handlers);

#endif
