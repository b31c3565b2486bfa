/*
 * Lets three families of file and process actions fill one table.
 */
#include "tracker/script/file_action_families.h"

void register_file_actions(CommandHandlers& handlers) {
    register_message_file_actions(handlers);
    register_file_output_actions(handlers);
    register_exec_action(handlers);
}
