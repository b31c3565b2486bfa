// Holding a node's busy flag while we write its outbound files (the packet
// of PACK, the packet and flow line of PACKPKT, the flow line of ATTACH, the
// request line of FREQ). The .bsy flag is taken in one step that fails when
// it exists, as the mailer takes it, stamped with our process id and host
// from its first byte on,
// at the node's first write in a durable batch; it stays until the batch is
// on stable storage (tracker/state/node_flags.h), so that the mailer never
// sends a file we are adding to, or one a crash could still cut.
//
// A node whose .bsy or .csy stands and is not ours is busy. Without the
// busy-flag mode its mail waits for the next run; in that mode the action
// waits for the node, polling every millisecond, for BusyWaitMinutes: a
// flag that never goes away cannot hang a cron run, and for the rest of the
// run actions for that node give up at once while the flag is still there.
#ifndef VORELIN_TRACKER_DELIVERY_NODE_HOLD_H
#define VORELIN_TRACKER_DELIVERY_NODE_HOLD_H

#include <string>

#include "platform/clock.h"
#include "tracker/delivery/delivery_memory.h"
#include "tracker/delivery/outbound.h"
#include "tracker/state/file_publishing.h"
#include "tracker/state/node_flags.h"

enum class NodeHold {
    held,    // write: the node's flag is ours for this batch
    busy,    // write nothing; logged at '^': the message is kept for the next run
    failed,  // write nothing; logged at '!'
};

// What holding a node uses: the publishing step that takes its flag, the
// flags this run holds, and the clock and the minutes that a wait for a
// busy node is measured by.
struct NodeHolder {
    FilePublishing publishing;
    NodeFlags& flags;
    platform::Clock& clock;
    unsigned busy_wait_minutes;
};

// Before a write into the files of `place`, named `address_text` in the
// log. Makes the node's folders, since its flag lies there.
NodeHold hold_node_for_batch(const NodeHolder& holder, DeliveryMemory& memory,
                             const OutboundPlace& place, const std::string& address_text,
                             bool wait_when_busy);

#endif
