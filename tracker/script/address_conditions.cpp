// Tests of the derived addresses against lists of words: whole addresses,
// addresses without their point, and single address fields.
#include "tracker/script/address_conditions.h"

#include "common/address.h"
#include "tracker/script/row_lookup.h"
#include "tracker/script/script_words.h"

namespace {

// One function serves both senders and recipients, with or without the point, because everything
// that differs between the commands sits in the row.
struct AddressCondition {
    Command command;
    // A member pointer, applied to the analysis of the message at hand when the command runs.
    NetAddress MessageAnalysis::*address;
    bool three_d;  // the point is not compared
};

constexpr AddressCondition kAddressConditions[] = {
    {Command::FROMADR, &MessageAnalysis::from_address, false},
    {Command::FROMADR3D, &MessageAnalysis::from_address, true},
    {Command::TOADR, &MessageAnalysis::to_address, false},
    {Command::TOADR3D, &MessageAnalysis::to_address, true},
};

struct NumberCondition {
    Command command;
    NetAddress MessageAnalysis::*address;
    // Second step of the path: the field within the address that `address` selects.
    uint16_t NetAddress::*field;
};

constexpr NumberCondition kNumberConditions[] = {
    {Command::TOZONE, &MessageAnalysis::to_address, &NetAddress::zone},
    {Command::TONET, &MessageAnalysis::to_address, &NetAddress::net},
    {Command::TONODE, &MessageAnalysis::to_address, &NetAddress::node},
    {Command::TOPOINT, &MessageAnalysis::to_address, &NetAddress::point},
    {Command::FROMZONE, &MessageAnalysis::from_address, &NetAddress::zone},
    {Command::FROMNET, &MessageAnalysis::from_address, &NetAddress::net},
    {Command::FROMNODE, &MessageAnalysis::from_address, &NetAddress::node},
    {Command::FROMPOINT, &MessageAnalysis::from_address, &NetAddress::point},
};

// The domain takes no part, so 2:5020/100@fidonet matches 2:5020/100. With `three_d` set,
// 2:5020/100.1 matches it too.
bool same_system(const NetAddress& a, const NetAddress& b, bool three_d) {
    return a.zone == b.zone && a.net == b.net && a.node == b.node &&
           (three_d || a.point == b.point);
}

// One matching word is enough, and the search stops there. An empty list has no word to match, so
// the result is false.
Outcome address_condition(ScriptContext& ctx) {
    const AddressCondition& c = row_of(kAddressConditions, ctx.command);
    const NetAddress& address = ctx.message.analysis.*c.address;
    bool found = false;
    for (const std::string& word : blank_separated_words(ctx.next_argument())) {
        if (same_system(parse_address(word), address, c.three_d)) {
            found = true;
            break;
        }
    }
    ctx.set_condition(found);
    return Outcome::done;
}

// The word's value is compared whole, so -1 or 65536 never match a field.
Outcome number_condition(ScriptContext& ctx) {
    const NumberCondition& c = row_of(kNumberConditions, ctx.command);
    // Widened to long before comparing, so a field of 65535 stays 65535 and differs from -1.
    const long field = (ctx.message.analysis.*c.address).*c.field;
    bool found = false;
    for (const std::string& word : blank_separated_words(ctx.next_argument())) {
        // A word that is no number counts as 0, so "abc" matches a point of 0.
        if (decimal_value(word) == field) {
            found = true;
            break;
        }
    }
    ctx.set_condition(found);
    return Outcome::done;
}

}  // namespace

// Registers from the same tables the handlers search, so a command registered here has its row. A
// new row needs no further change.
void register_address_conditions(CommandHandlers& handlers) {
    for (const AddressCondition& c : kAddressConditions)
        handlers.add(c.command, address_condition);
    for (const NumberCondition& c : kNumberConditions)
        handlers.add(c.command, number_condition);
}
