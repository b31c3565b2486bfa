// The per-system busy flags of the outbound tree: base name + ".bsy" (held
// by whoever writes the system's files) and ".csy" (the mailer's, which we
// only ever remove). A system with either is busy.
#ifndef VORELIN_TRACKER_DELIVERY_BUSY_FLAGS_H
#define VORELIN_TRACKER_DELIVERY_BUSY_FLAGS_H

#include <string>

#include "formats/net_address.h"
#include "formats/outbound_names.h"
#include "tracker/delivery/outbound.h"
#include "tracker/state/node_flags.h"

// True while a .bsy or .csy flag of the system exists; the .bsy this run
// holds for its durable batch (node_hold.h) does not count.
bool busy_test(const OutboundTree& tree, const NodeFlags& flags, const NetAddress& address,
               const std::string& domain_text);

// Creates the system's .bsy flag, or empties it; a failure is not reported.
// The flag is then the script's: this run writes under it and leaves it.
void busy_set(const OutboundTree& tree, NodeFlags& flags, const NetAddress& address,
              const std::string& domain_text);

// Removes the system's .bsy and .csy flags; missing ones are no error.
void busy_clear(const OutboundTree& tree, NodeFlags& flags, const NetAddress& address,
                const std::string& domain_text);

#endif
