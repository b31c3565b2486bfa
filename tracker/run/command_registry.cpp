/*
 * Builds the table of script command handlers by letting each command family add its own to one
 * collection. Families differ in whether they need something that lasts for the run, so a common
 * function type takes both the handlers and the memories. The caller owns the memories, and each
 * family is given only the part it works with.
 */
#include "tracker/run/command_registry.h"

#include "tracker/compose/jam_actions.h"
#include "tracker/compose/reply_actions.h"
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

namespace {

using RegisterFunction = void (*)(CommandHandlers&, FloorMemories&);

// A family that keeps nothing for the run.
template <void (*register_family)(CommandHandlers&)>
void keeping_nothing(CommandHandlers& handlers, FloorMemories&) {
    // The family is a template argument, not a run-time value, so each use becomes a plain
    // function of the common type and can stand in the table beside the lambdas.
    register_family(handlers);
}

// The lambdas capture nothing, which is what lets them turn into function pointers. Families
// handed the same part work from one memory: flow commands and flag conditions get script,
// replies, JAM posting and message files get compose, packing and attaching get delivery. A new
// family takes effect only once it is listed here.
constexpr RegisterFunction kFamilies[] = {
    // Steering the script.
    [](CommandHandlers& h, FloorMemories& m) { register_flow_commands(h, m.script); },
    // Conditions.
    keeping_nothing<register_text_conditions>,
    keeping_nothing<register_address_conditions>,
    [](CommandHandlers& h, FloorMemories& m) { register_message_flag_conditions(h, m.script); },
    keeping_nothing<register_body_conditions>,
    keeping_nothing<register_file_conditions>,
    keeping_nothing<register_time_conditions>,
    // Header actions.
    keeping_nothing<register_attribute_actions>,
    keeping_nothing<register_header_text_actions>,
    keeping_nothing<register_zone_actions>,
    // File and process actions.
    [](CommandHandlers& h, FloorMemories& m) { register_message_file_actions(h, m.compose); },
    keeping_nothing<register_file_output_actions>,
    keeping_nothing<register_exec_action>,
    // Replies and JAM posting.
    [](CommandHandlers& h, FloorMemories& m) { register_reply_actions(h, m.compose); },
    [](CommandHandlers& h, FloorMemories& m) { register_jam_actions(h, m.compose); },
    // Delivery to the mailer.
    [](CommandHandlers& h, FloorMemories& m) { register_packing_actions(h, m.delivery); },
    [](CommandHandlers& h, FloorMemories& m) { register_attach_actions(h, m.delivery); },
    keeping_nothing<register_busy_system_actions>,
};

}  // namespace

CommandHandlers registered_command_handlers(FloorMemories& memories) {
    // Starts empty and is filled in the order of the table.
    CommandHandlers handlers;
    for (RegisterFunction register_family : kFamilies)
        register_family(handlers, memories);
    return handlers;
}
