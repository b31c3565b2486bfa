#include "tracker/script/command_handlers.h"

// The conditions register here as they are built.
void register_conditions(CommandHandlers&) {}
