#include "tracker/script/command_handlers.h"

// The header-editing actions register here as they are built.
void register_header_actions(CommandHandlers&) {}
