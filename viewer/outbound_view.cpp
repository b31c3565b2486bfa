/*
 * Builds the report of an outbound tree, or of a single flow file, by walking directories and
 * reading what the file names point to. view_outbound finds the zone directories, zone_report goes
 * through each one and its point directories, and add_entry groups the files by address in a
 * sorted map. waiting_file then describes a file by its kind, and flow files lead on to the files
 * they list. Damage found on the way is collected in one list passed down through all of them.
 */
#include "viewer/outbound_view.h"

#include <algorithm>
#include <map>

#include "common/address.h"
#include "formats/config_files.h"
#include "formats/outbound_names.h"
#include "platform/path.h"
#include "viewer/message_text.h"
#include "viewer/packet_view.h"
#include "viewer/viewed_file.h"

namespace {

std::string without_trailing_separator(std::string dir) {
    // The size check keeps the root "/" from being emptied.
    while (dir.size() > 1 && platform::ends_with_separator(dir))
        dir.pop_back();
    return dir;
}

// The directory holding `path` and the last name of it.
std::pair<std::string, std::string> parent_and_name(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return {".", path};
    // "/srv/out" gives "/srv" and "out"; for "/out" the slash is at 0 and the parent must stay
    // "/", not become empty.
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

std::vector<std::string> sorted_names(platform::FileSystem& fs, const std::string& dir) {
    // A directory that cannot be listed counts as empty. Sorting makes the report independent of
    // the order in which the file system lists names.
    std::vector<std::string> names = fs.list_directory(dir).value_or(std::vector<std::string>{});
    std::sort(names.begin(), names.end());
    return names;
}

bool is_directory(platform::FileSystem& fs, const std::string& path) {
    const auto info = fs.link_status(path);
    return info && info->kind == platform::FileKind::directory;
}

// The zone of the plain directory: --zone, else the domain entry of
// vorelin.dmn in the current directory that names this directory.
std::optional<int> plain_directory_zone(platform::FileSystem& fs, const std::string& directory,
                                        const ViewOptions& options) {
    // A zone given by the user wins, and the domain file is then not read at all.
    if (options.plain_zone)
        return options.plain_zone;
    const ViewedFile file = read_viewed_file(fs, kDomainFile);
    if (!file.bytes)
        return std::nullopt;
    // The file is a row of records of fixed size; an incomplete record at its end is left out.
    for (size_t at = 0; at + config_format::kDomainSize <= file.bytes->size();
         at += config_format::kDomainSize) {
        const DomainEntry d =
            decode_domain(std::string_view(*file.bytes).substr(at, config_format::kDomainSize));
        // `directory` comes in without trailing separator, so the entry's path is trimmed the same
        // way: "out/" in the file matches "out". The first matching entry decides, and one with
        // own_zone_plain at 0 never does.
        if (d.own_zone_plain != 0 && without_trailing_separator(d.outbound_dir) == directory)
            return d.own_zone;
    }
    return std::nullopt;
}

const char* line_action(char prefix) {
    switch (prefix) {
        case '^':
            return "send, then delete";
        case '#':
            return "send, then truncate";
        case '~':
            return "skip";
        // Also reached by '\0', which flow_lines passes for a line without prefix.
        default:
            return "send";
    }
}

// The number of messages of the packet at `path`, when it can be read.
void add_message_count(platform::FileSystem& fs, const std::string& path, Report& r,
                       Damage& damage) {
    const ViewedFile file = read_viewed_file(fs, path);
    if (!file.bytes)
        return;
    // Collected apart from the caller's list so that each finding can be given the packet's path
    // in front.
    Damage found;
    r.add_number("messages", static_cast<int64_t>(count_packet_messages(*file.bytes, found)));
    for (const std::string& d : found)
        damage.push_back(path + ": " + d);
}

Report listed_file(platform::FileSystem& fs, char prefix, const std::string& path, Damage& damage) {
    Report r = Report::object();
    r.add("action", line_action(prefix));
    r.add("path", path);
    const auto info = fs.stat(path);
    // For a missing file the report ends here: size and message count need the file itself.
    if (!info) {
        r.add_truth("missing", true);
        return r;
    }
    r.add_truth("missing", false);
    r.add_number("size", static_cast<int64_t>(info->size));
    const std::string ext = platform::split_path(path).extension;
    // Other listed files, such as mail bundles, are not opened; they get only their size.
    if (ext == ".pkt" || ext == ".PKT")
        add_message_count(fs, path, r, damage);
    return r;
}

// The lines of a flow file, each with its file.
Report flow_lines(platform::FileSystem& fs, std::string_view bytes, Damage& damage) {
    Report lines = Report::list();
    for (const std::string& raw : text_lines(bytes)) {
        // An empty line has no first character, so it must be skipped before front().
        if (raw.empty())
            continue;
        const char prefix = raw.front();
        const bool has_prefix = prefix == '^' || prefix == '#' || prefix == '~';
        // "^/out/a.pkt" becomes prefix '^' and path "/out/a.pkt"; "/out/a.pkt" keeps its whole
        // text as path.
        lines.push(
            listed_file(fs, has_prefix ? prefix : '\0', has_prefix ? raw.substr(1) : raw, damage));
    }
    return lines;
}

Report waiting_file(platform::FileSystem& fs, const std::string& path, const OutboundName& name,
                    Damage& damage) {
    Report r = Report::object();
    r.add("file", path);
    const auto info = fs.stat(path);
    // The file may have gone since the directory was listed; the entry then stays, without a size.
    if (info)
        r.add_number("size", static_cast<int64_t>(info->size));
    switch (name.kind) {
        case OutboundFileKind::netmail_packet: {
            r.add("what", "netmail packet");
            r.add("flavour", flavour_name(name.flavour));
            add_message_count(fs, path, r, damage);
            break;
        }
        case OutboundFileKind::flow_file: {
            r.add("what", "flow file");
            r.add("flavour", flavour_name(name.flavour));
            const ViewedFile file = read_viewed_file(fs, path);
            // An unreadable flow file has no "files" field at all, which sets it apart from one
            // that lists nothing.
            if (file.bytes)
                r.add("files", flow_lines(fs, *file.bytes, damage));
            break;
        }
        case OutboundFileKind::request: {
            r.add("what", "file request");
            Report names = Report::list();
            const ViewedFile file = read_viewed_file(fs, path);
            if (file.bytes) {
                for (const std::string& line : text_lines(*file.bytes)) {
                    if (!line.empty())
                        names.push(Report::text(line));
                }
            }
            // Added in any case, so an unreadable or empty request shows an empty list.
            r.add("requested", std::move(names));
            break;
        }
        case OutboundFileKind::busy:
            r.add("what", "busy flag");
            break;
        case OutboundFileKind::second_busy:
            r.add("what", "second busy flag");
            break;
        case OutboundFileKind::packet:
            r.add("what", "packet for a flow file");
            add_message_count(fs, path, r, damage);
            break;
    }
    return r;
}

// What is gathered for one address while a zone directory is read; the map's key holds the same
// four numbers, so addresses come out in numeric order.
struct AddressFiles {
    NetAddress address;
    Report files = Report::list();
    bool busy = false;
};

using AddressMap = std::map<std::tuple<uint16_t, uint16_t, uint16_t, uint16_t>, AddressFiles>;

// A file of a zone or point directory: added under its address, or to the
// directory's other files.
void add_entry(platform::FileSystem& fs, const std::string& path, const std::string& file_name,
               NetAddress address, bool in_point_directory, AddressMap& addresses, Report& others,
               Damage& damage) {
    const std::optional<OutboundName> name = parse_outbound_name(file_name);
    if (!name) {
        others.push(Report::text(path));
        return;
    }
    // `address` arrives with what the directory tells (the zone, and for a point directory net and
    // node); the file name supplies the rest.
    address = outbound_name_address(address, *name, in_point_directory);
    // The first file of an address creates its entry and later ones join it, so a flow file and a
    // netmail packet for the same node appear together.
    AddressFiles& entry =
        addresses[std::make_tuple(address.zone, address.net, address.node, address.point)];
    entry.address = address;
    // A busy flag marks the address and is still listed among its files below.
    if (name->kind == OutboundFileKind::busy || name->kind == OutboundFileKind::second_busy)
        entry.busy = true;
    entry.files.push(waiting_file(fs, path, *name, damage));
}

Report zone_report(platform::FileSystem& fs, const std::string& dir, std::optional<int> zone,
                   Damage& damage) {
    Report r = Report::object();
    r.add("directory", dir);
    if (zone)
        r.add_number("zone", *zone);
    else
        r.add("zone", "unknown (give --zone)");
    AddressMap addresses;
    Report others = Report::list();
    NetAddress base;
    // An unknown zone is carried as 0 and is taken off again when the address is printed.
    base.zone = static_cast<uint16_t>(zone.value_or(0));
    for (const std::string& name : sorted_names(fs, dir)) {
        const std::string path = platform::join_path(dir, name);
        const std::optional<uint32_t> point_node = parse_point_directory(name);
        // Both conditions are needed: a plain file that has the name of a point directory is
        // handled as any other file below.
        if (point_node && is_directory(fs, path)) {
            NetAddress node = base;
            // The upper 16 bits are the net, the lower 16 the node: 0x01f4000a is net 500, node
            // 10.
            node.net = static_cast<uint16_t>(*point_node >> 16);
            node.node = static_cast<uint16_t>(*point_node & 0xFFFF);
            for (const std::string& inner : sorted_names(fs, path)) {
                add_entry(fs, platform::join_path(path, inner), inner, node, true, addresses,
                          others, damage);
            }
            continue;
        }
        add_entry(fs, path, name, base, false, addresses, others, damage);
    }
    Report list = Report::list();
    for (auto& [key, entry] : addresses) {
        Report& item = list.push(Report::object());
        // Without a known zone the address starts with "0:", and substr(2) cuts this off:
        // "0:500/10" is shown as "500/10".
        item.add("address",
                 zone ? format_address(entry.address) : format_address(entry.address).substr(2));
        item.add_truth("busy", entry.busy);
        item.add("waiting", std::move(entry.files));
    }
    r.add("addresses", std::move(list));
    r.add("other_files", std::move(others));
    return r;
}

}  // namespace

Report view_flow_file(platform::FileSystem& fs, std::string_view bytes, Damage& damage) {
    Report r = Report::object();
    r.add("kind", "flow file");
    r.add("files", flow_lines(fs, bytes, damage));
    return r;
}

Report view_outbound(platform::FileSystem& fs, const std::string& directory,
                     const ViewOptions& options, Damage& damage) {
    const std::string plain = without_trailing_separator(directory);
    const auto [parent, plain_name] = parent_and_name(plain);
    Report r = Report::object();
    r.add("kind", "outbound");
    r.add("directory", plain);
    Report zones = Report::list();
    // The plain directory may be missing while zone directories exist beside it, so this alone is
    // no damage.
    if (is_directory(fs, plain))
        zones.push(zone_report(fs, plain, plain_directory_zone(fs, plain, options), damage));
    // Zone directories are siblings of the plain one, so its parent is searched for names that
    // extend plain_name.
    for (const std::string& name : sorted_names(fs, parent)) {
        const std::optional<uint16_t> zone = zone_of_directory(plain_name, name);
        // Names in the current directory are kept without "./", in the form the user would type.
        const std::string path = parent == "." ? name : platform::join_path(parent, name);
        if (zone && is_directory(fs, path))
            zones.push(zone_report(fs, path, *zone, damage));
    }
    if (zones.items().empty())
        damage.push_back(plain + ": no outbound directory of that name");
    r.add("zones", std::move(zones));
    return r;
}
