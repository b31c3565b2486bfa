// The commands a test of the script floor may run: the script's families,
// those of the floors below it, and delivery's, which stands beside the
// script and is what a script hands its mail to.
#ifndef VORELIN_TRACKER_SCRIPT_SCRIPT_TEST_HANDLERS_H
#define VORELIN_TRACKER_SCRIPT_SCRIPT_TEST_HANDLERS_H

#include "tracker/compose/compose_test_handlers.h"
#include "tracker/delivery/attach_actions.h"
#include "tracker/delivery/busy_system_actions.h"
#include "tracker/delivery/packing_actions.h"
#include "tracker/script/address_conditions.h"
#include "tracker/script/attribute_actions.h"
#include "tracker/script/body_conditions.h"
#include "tracker/script/exec_action.h"
#include "tracker/script/file_conditions.h"
#include "tracker/script/file_output_actions.h"
#include "tracker/script/flow_commands.h"
#include "tracker/script/header_text_actions.h"
#include "tracker/script/message_file_actions.h"
#include "tracker/script/message_flag_conditions.h"
#include "tracker/script/text_conditions.h"
#include "tracker/script/time_conditions.h"
#include "tracker/script/zone_actions.h"

// The memories must outlast the handlers, as the run's own do.
inline CommandHandlers script_test_handlers(ComposeMemory& compose, DeliveryMemory& delivery,
                                            ScriptMemory& script) {
    CommandHandlers handlers;
    register_flow_commands(handlers, script);
    register_text_conditions(handlers);
    register_address_conditions(handlers);
    register_message_flag_conditions(handlers, script);
    register_body_conditions(handlers);
    register_file_conditions(handlers);
    register_time_conditions(handlers);
    register_attribute_actions(handlers);
    register_header_text_actions(handlers);
    register_zone_actions(handlers);
    register_message_file_actions(handlers, compose);
    register_file_output_actions(handlers);
    register_exec_action(handlers);
    add_compose_handlers(handlers, compose);
    register_packing_actions(handlers, delivery);
    register_attach_actions(handlers, delivery);
    register_busy_system_actions(handlers);
    return handlers;
}

#endif
