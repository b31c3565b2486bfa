/*
 * Walks the zone directories of the domain list and the point directories inside them, reads each
 * busy flag it finds, and claims those whose stamp names a process of this host that is gone.
 * Claiming first repairs the packets that share the flag's base name, then enters the flag in
 * `flags.held` under that base name with the current batch number. Nothing here deletes a flag,
 * and one that fails a check or a repair is simply not entered. Names are built by joining
 * directory, base name and extension, so a flag's path is enough to find its packets.
 */
#include "tracker/delivery/stale_node_flags.h"

#include <ctime>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "formats/outbound_names.h"
#include "platform/directory_search.h"
#include "platform/path.h"
#include "platform/process_identity.h"
#include "tracker/delivery/busy_flags.h"
#include "tracker/delivery/packet_file.h"

namespace {

// The packets a node's base name can have: PACK's flavours and PACKPKT's.
std::vector<std::string> packet_extensions() {
    std::vector<std::string> extensions;
    for (const char flavour : {'o', 'i', 'd', 'c', 'h'})
        extensions.push_back(outbound_extension(OutboundFileKind::netmail_packet, flavour));
    extensions.push_back(outbound::kListedPacketExtension);
    return extensions;
}

// Takes a dot and exactly three hex digits of either case: ".00a" passes, ".zip" and ".0001" do
// not.
bool is_hex_zone(const std::string& extension) {
    if (extension.size() != 4 || extension[0] != '.')
        return false;
    for (size_t i = 1; i < extension.size(); ++i)
        if (std::string("0123456789abcdefABCDEF").find(extension[i]) == std::string::npos)
            return false;
    return true;
}

// The caller appends ".*" to the result, so "out/" has to become "out" for the pattern to match
// siblings instead of names inside the directory. One character is kept, so "/" stays as it is.
std::string without_trailing_separator(std::string dir) {
    while (dir.size() > 1 && platform::ends_with_separator(dir))
        dir.pop_back();
    return dir;
}

bool is_directory(platform::FileSystem& fs, const std::string& path) {
    const std::optional<platform::FileInfo> info = fs.link_status(path);
    return info && info->kind == platform::FileKind::directory;
}

// Every zone directory of the domain list: the outbound directories and
// their ".zzz" siblings.
std::set<std::string> zone_directories(platform::FileSystem& fs,
                                       const std::vector<DomainEntry>& domains) {
    // A set, so that domains sharing an outbound directory have its flags looked at once.
    std::set<std::string> zones;
    for (const DomainEntry& d : domains) {
        if (d.outbound_dir.empty())
            continue;
        const std::string dir = without_trailing_separator(d.outbound_dir);
        if (is_directory(fs, dir))
            zones.insert(dir);
        // The search yields bare names, so the parent goes back in front: for "/ftn/out" the
        // parent is "/ftn/", and "out.002" becomes "/ftn/out.002".
        const platform::PathParts parts = platform::split_path(dir);
        const std::string parent = parts.drive + parts.directory;
        for (const std::string& name : platform::find_files(fs, dir + ".*")) {
            const std::string path = parent + name;
            if (is_hex_zone(platform::split_path(path).extension) && is_directory(fs, path))
                zones.insert(path);
        }
    }
    return zones;
}

std::vector<std::string> flags_in(platform::FileSystem& fs, const std::string& dir) {
    std::vector<std::string> flags;
    for (const std::string& name : platform::find_files(
             fs, platform::join_path(dir, std::string("*") + outbound::kBusyExtension)))
        flags.push_back(platform::join_path(dir, name));
    return flags;
}

// The .bsy flags of nodes and points in one zone directory.
std::vector<std::string> node_flags_in(platform::FileSystem& fs, const std::string& zone) {
    std::vector<std::string> flags = flags_in(fs, zone);
    for (const std::string& name : platform::find_files(
             fs,
             platform::join_path(zone, std::string("*") + outbound::kPointDirectoryExtension))) {
        const std::string points = platform::join_path(zone, name);
        if (!is_directory(fs, points))
            continue;
        for (std::string& flag : flags_in(fs, points))
            flags.push_back(std::move(flag));
    }
    return flags;
}

// Goes on after a failure, so the other packets are still cut back; one failure is enough to make
// the result false. Extensions with no file are passed over.
bool repair_node_packets(const FilePublishing& p, NodeFlags& flags, DeliveryMemory& memory,
                         const std::string& base) {
    bool sound = true;
    for (const std::string& extension : packet_extensions()) {
        const std::string packet = base + extension;
        if (p.fs.link_status(packet) && !repair_packet(p, flags, memory, packet))
            sound = false;
    }
    return sound;
}

std::string process_of(const std::string& stamp) {
    return stamp.substr(0, stamp.find(' '));
}

// True when the process `id` of this host cannot have written a flag
// written at `written`: it does not run, or it started later (after a
// reboot, the id of a dead run may belong to any program). A second of
// leeway covers the boot time's rounding.
bool writer_is_gone(long id, std::time_t written) {
    if (!platform::process_exists(id))
        return true;
    // Without a known start time the process counts as the possible writer and the flag stays. For
    // a flag written at 1000, a start at 1001 is within the leeway, and one at 1002 proves another
    // process.
    const std::optional<std::time_t> started = platform::process_start_time(id);
    return started && *started > written + 1;
}

// True for a stamp "<process id> <host>" of this host whose process no
// longer runs. An empty flag, the mailer's, another host's, or one in any
// other form is never stale.
bool stamped_by_a_dead_run(const std::string& stamp, std::time_t written) {
    size_t end = 0;
    long id = 0;
    // At most twelve digits are taken: a longer number leaves a digit where the blank must be, and
    // the stamp is refused.
    while (end < stamp.size() && end < 12 && stamp[end] >= '0' && stamp[end] <= '9')
        id = id * 10 + (stamp[end++] - '0');
    if (end == 0 || end >= stamp.size() || stamp[end] != ' ')
        return false;
    std::string host = stamp.substr(end + 1);
    while (!host.empty() && (host.back() == '\n' || host.back() == '\r'))
        host.pop_back();
    return !host.empty() && host == platform::host_name() && writer_is_gone(id, written);
}

void take_over(const FilePublishing& p, NodeFlags& flags, DeliveryMemory& memory,
               const std::string& flag, const std::string& stamp) {
    const std::string base =
        flag.substr(0, flag.size() - std::string(outbound::kBusyExtension).size());
    // The repair has to come before the entry in `held`: a node whose packet could not be mended
    // keeps its flag, and the mailer stays away from it.
    if (!repair_node_packets(p, flags, memory, base)) {
        p.log.write('!', "Stale node flag " + flag + " kept: a packet of the node could not " +
                             "be cut back to its last complete message");
        return;
    }
    flags.held[base] = HeldNodeFlag{flag, p.batch.number};
    p.log.write('^', "Removing stale node flag " + flag + ": process " + process_of(stamp) +
                         " no longer runs");
}

}  // namespace

void take_over_stale_node_flags(const FilePublishing& p, NodeFlags& flags,
                                const std::vector<DomainEntry>& domains, DeliveryMemory& memory) {
    platform::FileSystem& fs = p.fs;
    for (const std::string& zone : zone_directories(fs, domains)) {
        for (const std::string& flag : node_flags_in(fs, zone)) {
            // A flag whose status or content cannot be had, for example because it went after the
            // listing, is left alone.
            const std::optional<platform::FileInfo> info = fs.link_status(flag);
            const std::optional<std::string> stamp =
                platform::read_whole_file(fs, flag, platform::OpenMode::read_regular);
            if (info && stamp && stamped_by_a_dead_run(*stamp, info->modified))
                take_over(p, flags, memory, flag, *stamp);
        }
    }
}
