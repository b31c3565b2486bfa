/*
 * Maps an address and a domain text to the directory and base name of its files. entry_for picks
 * the domain entry, zone_outbound_dir turns it into a directory, and outbound_place adds the node
 * and point names without touching the disk; outbound_base also makes the directories. A missing
 * entry is logged in zone_outbound_dir and passed up as nullopt, one log line for each lookup.
 */
#include "tracker/delivery/outbound.h"

#include <string_view>

#include "common/address.h"
#include "common/ascii.h"
#include "formats/outbound_names.h"
#include "platform/path.h"

namespace {

// The pointer leads into `domains` and holds only while that list is unchanged; the first of two
// equal names wins.
const DomainEntry* entry_named(const std::vector<DomainEntry>& domains,
                               const std::string& domain_text) {
    for (const DomainEntry& d : domains) {
        if (equal_ignoring_case(d.domain_name, domain_text))
            return &d;
    }
    return nullptr;
}

// The zone list is split as all_fields splits it (empty fields left out),
// without copying a field: every message packed asks. A field's whole value
// is compared, so 65538 is no zone 2.
bool serves_zone(const DomainEntry& d, uint16_t zone) {
    std::string_view list = d.zone_list;
    while (!list.empty()) {
        const size_t comma = list.find(',');
        const std::string_view field = list.substr(0, comma);
        if (!field.empty() && decimal_value(field) == zone)
            return true;
        // The last field has no comma. Without this break npos + 1 would wrap to 0, nothing would
        // be removed and the loop would not end.
        if (comma == std::string_view::npos)
            break;
        list.remove_prefix(comma + 1);
    }
    return false;
}

const DomainEntry* entry_for(const std::vector<DomainEntry>& domains, const NetAddress& address,
                             const std::string& domain_text) {
    if (const DomainEntry* named = entry_named(domains, domain_text))
        return named;
    for (const DomainEntry& d : domains)
        if (serves_zone(d, address.zone))
            return &d;
    for (const DomainEntry& d : domains)
        if (d.is_default != 0)
            return &d;
    return nullptr;
}

// "outbound/" and "outbound" name the same tree; the zone extension goes
// on the directory's name, never after its separator.
std::string without_trailing_separator(std::string dir) {
    // Stops at one character, so that a root directory "/" does not become empty.
    while (dir.size() > 1 && platform::ends_with_separator(dir))
        dir.pop_back();
    return dir;
}

}  // namespace

std::optional<std::string> zone_outbound_dir(const OutboundTree& tree, const NetAddress& address,
                                             const std::string& domain_text) {
    const DomainEntry* d = entry_for(tree.domains, address, domain_text);
    if (d == nullptr) {
        tree.log.write('!', "No default domain");
        return std::nullopt;
    }
    const std::string dir = without_trailing_separator(d->outbound_dir);
    // With own zone 2 and the plain flag set, zone 2 gets "out" and zone 3 "out.003"; without the
    // flag zone 2 gets "out.002".
    if (d->own_zone_plain != 0 && address.zone == d->own_zone)
        return dir;
    return zone_directory_name(dir, address.zone);
}

std::optional<OutboundPlace> outbound_place(const OutboundTree& tree, const NetAddress& address,
                                            const std::string& domain_text) {
    std::optional<std::string> zone_dir = zone_outbound_dir(tree, address, domain_text);
    if (!zone_dir)
        return std::nullopt;
    OutboundPlace place;
    place.zone_dir = std::move(*zone_dir);
    place.base = platform::join_path(place.zone_dir, node_file_stem(address.net, address.node));
    if (address.point != 0) {
        // For net 0x1234, node 5, point 7 the base changes from "out/12340005" to
        // "out/12340005.pnt/00000007".
        place.point_dir =
            platform::join_path(place.zone_dir, point_directory_name(address.net, address.node));
        place.base = platform::join_path(place.point_dir, point_file_stem(address.point));
    }
    return place;
}

void make_outbound_directories(platform::FileSystem& fs, const OutboundPlace& place) {
    // The point directory lies inside the zone directory, so the zone directory has to be made
    // first.
    fs.make_directory(place.zone_dir);
    if (!place.point_dir.empty())
        fs.make_directory(place.point_dir);
}

std::optional<std::string> outbound_base(const OutboundTree& tree, const NetAddress& address,
                                         const std::string& domain_text) {
    std::optional<OutboundPlace> place = outbound_place(tree, address, domain_text);
    if (!place)
        return std::nullopt;
    make_outbound_directories(tree.fs, *place);
    return std::move(place->base);
}
