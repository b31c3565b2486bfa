/*
 * Walks the outbound trees of the domains and merges all that is found for one address into one
 * entry. The domains are first reduced to distinct trees; a tree leads to its zone directories,
 * these to files, and add_file works out the address from directory and file name together.
 * Entries collect in Walk::nodes across all trees. The mailer's state is read last, for the nodes
 * that are reported, from the base path their first file supplied.
 */
#include "viewer/status/outbound_nodes.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "common/address.h"
#include "formats/outbound_names.h"
#include "platform/path.h"
#include "viewer/mailer_state.h"
#include "viewer/message_text.h"
#include "viewer/viewed_file.h"

namespace status {

namespace {

using NodeKey = std::tuple<uint16_t, uint16_t, uint16_t, uint16_t>;

struct Gathered {
    NodeOutbound node;
    std::string base;  // its files' path without extension, for .hld and .try
};

// The numeric key joins files of one node even when they come from different directories or trees.
struct Walk {
    platform::FileSystem& fs;
    std::map<NodeKey, Gathered> nodes;
};

// "out/" and "out" become the same map key; the size check keeps the root "/" from turning into an
// empty path.
std::string without_trailing_separator(std::string dir) {
    while (dir.size() > 1 && platform::ends_with_separator(dir))
        dir.pop_back();
    return dir;
}

bool is_directory(platform::FileSystem& fs, const std::string& path) {
    const auto info = fs.link_status(path);
    return info && info->kind == platform::FileKind::directory;
}

// Lowers ASCII letters by hand, so the result does not depend on the locale: 'P' (80) becomes 'p'
// (112).
bool is_listed_packet(const std::string& path) {
    std::string ext = platform::split_path(path).extension;
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    return ext == outbound::kListedPacketExtension;
}

// A file that is gone since the listing gives size 0 and time 0, not an error.
int64_t modified_of(platform::FileSystem& fs, const std::string& path, int64_t& size) {
    const auto info = fs.stat(path);
    size = info ? static_cast<int64_t>(info->size) : 0;
    return info ? static_cast<int64_t>(info->modified) : 0;
}

// The files a flow file still has to send: every line but those marked
// as sent ("~").
void add_flow_lines(platform::FileSystem& fs, const std::string& flow, const std::string& flavour,
                    int64_t since, NodeOutbound& node) {
    // An unreadable flow file adds no items, but the node's entry exists already;
    // read_outbound_nodes drops it if nothing else fills it.
    const ViewedFile file = read_viewed_file(fs, flow);
    if (!file.bytes)
        return;
    for (const std::string& raw : text_lines(*file.bytes)) {
        if (raw.empty() || raw.front() == '~')
            continue;
        // The mark is not part of the path: "#/out/a.pkt" names /out/a.pkt.
        const bool prefixed = raw.front() == '^' || raw.front() == '#';
        WaitingItem item;
        item.file = prefixed ? raw.substr(1) : raw;
        item.kind = is_listed_packet(item.file) ? ItemKind::packet : ItemKind::attach;
        item.flavour = flavour;
        // The time is that of the flow file, so all its lines share it, whatever the age of the
        // files they name.
        item.since = since;
        const auto info = fs.stat(item.file);
        item.missing = !info;
        item.size = info ? static_cast<int64_t>(info->size) : 0;
        node.items.push_back(std::move(item));
    }
}

void add_file(Walk& walk, const std::string& path, const std::string& file_name, NetAddress address,
              bool in_point_directory) {
    const std::optional<OutboundName> name = parse_outbound_name(file_name);
    // Packets beside the flow files are counted from the lines that list them.
    if (!name || name->kind == OutboundFileKind::packet)
        return;
    // On entry the address holds what the directory tells: the zone, and in a point directory also
    // net and node. The file name completes it.
    address = outbound_name_address(address, *name, in_point_directory);
    Gathered& g =
        walk.nodes[std::make_tuple(address.zone, address.net, address.node, address.point)];
    g.node.address = format_address(address);
    // The first file seen for the node sets the base; later ones leave it alone.
    if (g.base.empty())
        g.base = mailer_base_of(path);
    int64_t size = 0;
    const int64_t since = modified_of(walk.fs, path, size);
    switch (name->kind) {
        case OutboundFileKind::netmail_packet:
            g.node.items.push_back(
                {path, ItemKind::packet, flavour_name(name->flavour), size, false, since, ""});
            break;
        case OutboundFileKind::flow_file:
            add_flow_lines(walk.fs, path, flavour_name(name->flavour), since, g.node);
            break;
        case OutboundFileKind::request: {
            WaitingItem item{path, ItemKind::request, "", size, false, since, ""};
            const ViewedFile file = read_viewed_file(walk.fs, path);
            // The names asked for are joined with blanks: lines "A", "" and "B" give "A B". A
            // request that cannot be read is still listed, with no names.
            for (const std::string& line : text_lines(file.bytes.value_or(""))) {
                if (line.empty())
                    continue;
                item.requested += item.requested.empty() ? "" : " ";
                item.requested += line;
            }
            g.node.items.push_back(std::move(item));
            break;
        }
        case OutboundFileKind::busy:
        case OutboundFileKind::second_busy:
            // A flag adds no item, yet it is enough to keep the node in the result.
            g.node.busy = true;
            break;
        case OutboundFileKind::packet:
            break;
    }
}

// A directory that cannot be listed counts as empty. Sorting makes the order of items independent
// of the file system.
std::vector<std::string> sorted_names(platform::FileSystem& fs, const std::string& dir) {
    std::vector<std::string> names = fs.list_directory(dir).value_or(std::vector<std::string>{});
    std::sort(names.begin(), names.end());
    return names;
}

void read_zone_directory(Walk& walk, const std::string& dir, uint16_t zone) {
    NetAddress base;
    base.zone = zone;
    for (const std::string& name : sorted_names(walk.fs, dir)) {
        const std::string path = platform::join_path(dir, name);
        const std::optional<uint32_t> point_node = parse_point_directory(name);
        // A name of this form that is no directory goes on to add_file like other names.
        if (point_node && is_directory(walk.fs, path)) {
            NetAddress node = base;
            // The net is in the upper 16 bits and the node in the lower: 0x139C0001 is net 5020,
            // node 1.
            node.net = static_cast<uint16_t>(*point_node >> 16);
            node.node = static_cast<uint16_t>(*point_node & 0xFFFF);
            for (const std::string& inner : sorted_names(walk.fs, path))
                add_file(walk, platform::join_path(path, inner), inner, node, true);
            continue;
        }
        add_file(walk, path, name, base, false);
    }
}

// The plain directory holds the own zone only where the domain says so;
// every other zone is in "<plain>.<zone>" beside it.
void read_tree(Walk& walk, const std::string& plain, std::optional<uint16_t> plain_zone,
               std::vector<std::string>& notes) {
    // "/var/out" splits into "/var" and "out", "/out" into "/" and "out", and a bare "out" has the
    // parent ".".
    const size_t slash = plain.find_last_of('/');
    const std::string parent =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : plain.substr(0, slash));
    const std::string plain_name = slash == std::string::npos ? plain : plain.substr(slash + 1);
    bool found = false;
    if (plain_zone && is_directory(walk.fs, plain)) {
        read_zone_directory(walk, plain, *plain_zone);
        found = true;
    }
    for (const std::string& name : sorted_names(walk.fs, parent)) {
        const std::optional<uint16_t> zone = zone_of_directory(plain_name, name);
        // Under the parent "." the name stays bare, so paths shown later do not begin with "./".
        const std::string path = parent == "." ? name : platform::join_path(parent, name);
        if (zone && is_directory(walk.fs, path)) {
            read_zone_directory(walk, path, *zone);
            found = true;
        }
    }
    // A plain directory that exists without any zone read from it is an empty tree, not a problem
    // to note.
    if (!found && !is_directory(walk.fs, plain))
        notes.push_back(plain + ": no outbound directory of that name");
}

}  // namespace

std::vector<NodeOutbound> read_outbound_nodes(platform::FileSystem& fs,
                                              const std::vector<DomainEntry>& domains,
                                              std::vector<std::string>& notes) {
    Walk walk{fs, {}};
    // Two domains may share one tree: it is read once.
    std::map<std::string, std::optional<uint16_t>> trees;
    for (const DomainEntry& d : domains) {
        if (d.outbound_dir.empty())
            continue;
        // The lookup creates the entry, so a tree is walked for its zone directories even if no
        // domain keeps its own zone in the plain one. Where several do, the first decides the
        // zone.
        std::optional<uint16_t>& plain_zone = trees[without_trailing_separator(d.outbound_dir)];
        if (d.own_zone_plain != 0 && !plain_zone)
            plain_zone = d.own_zone;
    }
    for (const auto& [plain, plain_zone] : trees)
        read_tree(walk, plain, plain_zone, notes);
    std::vector<NodeOutbound> nodes;
    for (auto& [key, g] : walk.nodes) {
        // Happens for instance when every line of the node's flow file is marked as sent.
        if (g.node.items.empty() && !g.node.busy)
            continue;
        const MailerState state = read_mailer_state(fs, g.base);
        g.node.hold = state.hold;
        g.node.tries = state.tries;
        nodes.push_back(std::move(g.node));
    }
    return nodes;
}

}  // namespace status
