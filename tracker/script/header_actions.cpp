/*
 * Hands one handler table to the attribute, text and zone families.
 */
#include "tracker/script/header_action_families.h"

void register_header_actions(CommandHandlers& handlers) {
    register_attribute_actions(handlers);
    register_header_text_actions(handlers);
    register_zone_actions(handlers);
}
