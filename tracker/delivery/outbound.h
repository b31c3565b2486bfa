// Names in the mailer's outbound tree (BinkleyStyle): a directory per domain
// and zone, files named after net and node in hexadecimal, a directory per
// node for its points. The domain list of vorelin.dmn chooses the tree.
#ifndef VORELIN_TRACKER_DELIVERY_OUTBOUND_H
#define VORELIN_TRACKER_DELIVERY_OUTBOUND_H

#include <optional>
#include <string>
#include <vector>

#include "formats/config_set.h"
#include "formats/net_address.h"
#include "platform/file_system.h"
#include "tracker/state/log.h"

// What finding a system's place in the tree uses: the domain list that
// chooses it, the disk it lies on, and the log that hears of a missing
// default domain.
struct OutboundTree {
    platform::FileSystem& fs;
    const std::vector<DomainEntry>& domains;
    Log& log;
};

// The zone directory of `address`: the domain entry named by `domain_text`
// ("@fidonet", any case), else the first serving the zone, else the
// default one. Nothing, after "No default domain" is logged, when no entry
// fits.
std::optional<std::string> zone_outbound_dir(const OutboundTree& tree, const NetAddress& address,
                                             const std::string& domain_text);

// Where the files of an address go: the base name of its files, without
// extension (zone directory and "nnnnnnnn", and for a point ".pnt/pppppppp"
// after it), and the directories it lies in.
struct OutboundPlace {
    std::string zone_dir;
    std::string point_dir;  // empty unless the address is a point's
    std::string base;
};

// The place of the address's files; no directory is made.
std::optional<OutboundPlace> outbound_place(const OutboundTree& tree, const NetAddress& address,
                                            const std::string& domain_text);

// Makes the zone directory and the point directory of `place`; existing
// ones are what we want.
void make_outbound_directories(platform::FileSystem& fs, const OutboundPlace& place);

// The base name of the address's files, its directories made on the way.
std::optional<std::string> outbound_base(const OutboundTree& tree, const NetAddress& address,
                                         const std::string& domain_text);

#endif
