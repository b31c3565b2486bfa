/*
 * Builds the table of script command handlers by calling the register function of each family in
 * turn. The first call to registered_command_handlers fills it, and later calls return the same
 * object.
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

using RegisterFunction = void (*)(CommandHandlers&);

// A new family needs its header included above and its function added here; otherwise its commands
// have no handler. The functions are called in this order.
constexpr RegisterFunction kFamilies[] = {
    // Steering the script.
    register_flow_commands,
    // Conditions.
    register_text_conditions,
    register_address_conditions,
    register_message_flag_conditions,
    register_body_conditions,
    register_file_conditions,
    register_time_conditions,
    // Header actions.
    register_attribute_actions,
    register_header_text_actions,
    register_zone_actions,
    // File and process actions.
    register_message_file_actions,
    register_file_output_actions,
    register_exec_action,
    // Replies and JAM posting.
    register_reply_actions,
    register_jam_actions,
    // Delivery to the mailer.
    register_packing_actions,
    register_attach_actions,
    register_busy_system_actions,
};

}  // namespace

const CommandHandlers& registered_command_handlers() {
    // The lambda fills a local table and hands it over finished, so the static can be const.
    // Initialisation of a local static happens once, even with several threads, and the reference
    // returned stays valid until the program's statics are destroyed.
    static const CommandHandlers handlers = [] {
        CommandHandlers h;
        for (RegisterFunction register_family : kFamilies)
            register_family(h);
        return h;
    }();
    return handlers;
}
