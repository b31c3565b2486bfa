// A tracker that died while it held node flags (killed, or the machine went
// down) left them standing, and the mailer would never call those nodes
// again. At the start of a run every .bsy of the outbound trees that a
// tracker of this host stamped, and whose process no longer runs, is taken
// over: the node's packets are first cut back to their last complete
// message (the dead run may have been writing one), and the flag goes with
// this run's first durable batch, once the repaired packets are on the
// disk, so the mailer never sends a packet cut by a crash.
#ifndef VORELIN_TRACKER_DELIVERY_STALE_NODE_FLAGS_H
#define VORELIN_TRACKER_DELIVERY_STALE_NODE_FLAGS_H

#include <vector>

#include "formats/config_set.h"
#include "tracker/delivery/delivery_memory.h"
#include "tracker/state/file_publishing.h"
#include "tracker/state/node_flags.h"

void take_over_stale_node_flags(const FilePublishing& publishing, NodeFlags& node_flags,
                                const std::vector<DomainEntry>& domains, DeliveryMemory& memory);

#endif
