// Changing the zone of the origin or destination address for the rest of
// the run. Only the analysis changes; the message file keeps its header,
// which holds no zones.
#include "tracker/script/zone_actions.h"

#include "common/address.h"
#include "tracker/script/row_lookup.h"

namespace {

struct ZoneAction {
    Command command;
    NetAddress MessageAnalysis::*address;
    std::string MessageAnalysis::*text;
};

constexpr ZoneAction kZoneActions[] = {
    {Command::SETFROMZONE, &MessageAnalysis::from_address, &MessageAnalysis::origin_text},
    {Command::SETTOZONE, &MessageAnalysis::to_address, &MessageAnalysis::destination_text},
};

Outcome set_zone(ScriptContext& ctx) {
    const ZoneAction& a = row_of(kZoneActions, ctx.command);
    NetAddress& address = ctx.message.analysis.*a.address;
    address.zone = static_cast<uint16_t>(decimal_value(ctx.next_argument()));
    ctx.message.analysis.*a.text = format_address(address);
    return Outcome::done;
}

}  // namespace

void register_zone_actions(CommandHandlers& handlers) {
    for (const ZoneAction& a : kZoneActions)
        handlers.add(a.command, set_zone);
}
