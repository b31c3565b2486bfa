/*
 * Passes one dispatch table through the six condition families, so that each adds its own
 * commands.
 */
#include "tracker/script/condition_families.h"

void register_conditions(CommandHandlers& handlers) {
    register_text_conditions(handlers);
    register_address_conditions(handlers);
    register_message_flag_conditions(handlers);
    register_body_conditions(handlers);
    register_file_conditions(handlers);
    register_time_conditions(handlers);
}
