// Changing the zone of the origin or destination address for the rest of
// the run. Only the analysis changes; the message file keeps its header,
// which holds no zones.
#include "tracker/script/zone_actions.h"

#include "common/address.h"
#include "tracker/script/row_lookup.h"

namespace {

struct ZoneAction {
    Command command;
    NetAddress MessageState::*address;
    std::string MessageState::*text;
};

constexpr ZoneAction kZoneActions[] = {
    {Command::SETFROMZONE, &MessageState::from_address, &MessageState::origin_text},
    {Command::SETTOZONE, &MessageState::to_address, &MessageState::destination_text},
};

Outcome set_zone(ScriptContext& ctx) {
    const ZoneAction& a = row_of(kZoneActions, ctx.command);
    NetAddress& address = ctx.message.*a.address;
    address.zone = static_cast<uint16_t>(decimal_value(ctx.rest()));
    ctx.message.*a.text = format_address(address);
    return Outcome::done;
}

}  // namespace

void register_zone_actions(CommandHandlers& handlers) {
    for (const ZoneAction& a : kZoneActions)
        handlers.add(a.command, set_zone);
}
